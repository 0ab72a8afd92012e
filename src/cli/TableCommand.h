#pragma once

#include "cli/CommandLine.h"

// table: one CSV row per item file, for a spreadsheet; apply reads it back.
// A file that is no item file is said on standard error and left out.
class TableCommand
{
public:
    static int run(const CommandLine &line);
};
