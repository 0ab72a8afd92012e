#pragma once

#include "cli/CommandLine.h"

// The game's files as the game reads them (--data: a game folder or a data
// folder).
class GameFilesCommands
{
public:
    // extract: copies each PATH, as the game would read it, from its archive
    // into the game's loose folder, and prints the path really written, links
    // resolved. A PATH that is loose already is never overwritten.
    static int extract(const CommandLine &line);
    // ls: every file the game sees, loose or archived, the winner per path,
    // with where it comes from, as the lookup sees them; only those matching
    // PATTERN when given. Printed while the game is listed.
    static int list(const CommandLine &line);
};
