#pragma once

struct AppState;
class Dialogs;
class EditorCommands;
class FormMain;
class MessageFileLoad;

// The start-up sequence: the splash window, the three loads, and the window
// put into its state without a record. False when a load failed; its message
// has been shown and the main window must never be shown. pro_item.msg comes
// from preload when given (started on state.messageFilePath()), else it is
// read here.
bool RunStartup(AppState &state, FormMain &form, EditorCommands &commands, Dialogs &dialogs,
                MessageFileLoad *preload = nullptr);
