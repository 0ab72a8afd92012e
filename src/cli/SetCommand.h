#pragma once

#include "cli/Assignments.h"
#include "cli/CommandLine.h"
#include "cli/ErrorNotifier.h"
#include "cli/ShowContext.h"

// set: stores values into item files as the window's Save does and writes
// each file atomically, or with --dry-run only says what would change. A
// file with a value that cannot be stored is not written; the others are.
class SetCommand
{
public:
    static int run(const CommandLine &line);

private:
    // False after the notice of what failed for this file; a file written
    // is added to saved.
    static bool setFile(const QString &file, const Assignments &assignments, const ShowContext &context, bool dryRun,
                        ErrorNotifier &notifier, QStringList &saved);
};
