#pragma once

#include "cli/CommandLine.h"

// diff: the fields whose values differ between two item files, as
// "Field: old -> new"; 0 when none do, 1 when some do, 2 on an error.
class DiffCommand
{
public:
    static int run(const CommandLine &line);
};
