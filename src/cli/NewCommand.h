#pragma once

#include "cli/CommandLine.h"

// new: a new item of the game made from a source item, its number the next
// line of the game's item list; the new file, the list's line and the name
// and description lines of pro_item.msg are all written, or none.
class NewCommand
{
public:
    static int run(const CommandLine &line);
};
