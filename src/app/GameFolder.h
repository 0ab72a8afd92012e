#pragma once

#include <QString>

struct AppState;
class Dialogs;

// The game folder of a start with neither --data nor --msg from a program
// folder that holds no pro_item.msg (as the desktop menu starts it): the
// folder chosen at the first such start, remembered in the user's settings,
// and asked for again when it no longer works.
namespace GameFolder {

// Whether this start takes its files from a remembered or chosen folder.
bool isNeeded(const AppState &state);

// Whether folder can serve as --data: pro_item.msg and the three lists are
// found in it, loose or in an archive.
bool works(const QString &folder);

// Sets state.dataFolder to the remembered folder when it works, else to the
// one the user chooses now. False when the user cancelled: the load message
// of a start without pro_item.msg has been shown.
bool choose(AppState &state, Dialogs &dialogs);

// The remembered folder; empty when there is none.
QString remembered();
// Called once a start-up on folder succeeded.
void remember(const QString &folder);

// Where the settings are, for the About window and the help.
QString settingsPath();

} // namespace GameFolder
