#pragma once

struct AppState;
class FormMainLayout;
class Notifier;

// Fills the thirteen drop-down lists once at start-up, from the frame
// catalogues, the fixed tables and, for the default ammunition, the message
// lines. False after "Load error" when the message lines break its rules.
bool FillChoiceLists(FormMainLayout &ui, const AppState &state, Notifier &notifier);
