#pragma once

struct AppState;
class Dialogs;
class EditorCommands;
class FormMain;
struct StartupLoads;

// The start-up sequence: the splash window, the three loads, and the window
// put into its state without a record. False when a load failed; its message
// has been shown and the main window must never be shown. The splash picture
// and pro_item.msg come from loads, started as early as the caller could.
bool runStartup(AppState &state, FormMain &form, EditorCommands &commands, Dialogs &dialogs, StartupLoads &loads);
