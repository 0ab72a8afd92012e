#pragma once

#include "cli/CommandLine.h"

// show: every file's fields as text or JSON on standard output; a file that
// fails is said on standard error and the others are still shown.
class ShowCommand
{
public:
    static int run(const CommandLine &line);
};
