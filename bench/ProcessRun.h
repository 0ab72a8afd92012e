#pragma once

#include <QString>
#include <QStringList>

// Runs a program to its end through the launcher (launch.cpp) and reports
// how long it took, from just before it was started to just after it ended,
// how long until its main window was shown, and its peak memory.
class ProcessRun
{
public:
    struct Result
    {
        bool ok = false;          // started, and ended by itself with exit status 0
        double seconds = 0;       // wall-clock time
        double shownSeconds = -1; // until the main window was shown and painted; -1 when not said
        long peakKiB = 0;         // largest resident set size
    };

    static Result run(const QString &launcher, const QString &program, const QStringList &arguments = {});
};
