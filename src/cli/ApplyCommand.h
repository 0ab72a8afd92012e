#pragma once

#include "cli/CommandLine.h"

// apply: reads a table that table wrote (or show's JSON), possibly edited in
// a spreadsheet, and stores the cells that differ from the files with set's
// rules. Every row is checked before anything is written: one bad cell and
// nothing is.
class ApplyCommand
{
public:
    static int run(const CommandLine &line);
};
