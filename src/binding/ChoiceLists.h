#pragma once

class ChoiceEntries;
class FormMainLayout;
struct FrameCatalogues;
class MessageLines;
class Dialogs;

// Fills the thirteen drop-down lists once at start-up, from the frame
// catalogues, the fixed tables and, for the default ammunition, the message
// lines; lists receives the entries that showing and storing match against.
// False after "Load error" when the message lines break its rules.
bool FillChoiceLists(FormMainLayout &ui, const FrameCatalogues &frames, const MessageLines &lines, ChoiceEntries &lists,
                     Dialogs &notifier);
