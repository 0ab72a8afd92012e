#pragma once

#include <QString>

// Runs a program to its end through the launcher (launch.cpp) and reports
// how long it took, from just before it was started to just after it ended,
// and its peak memory.
class ProcessRun
{
public:
    struct Result
    {
        bool ok = false;    // started, and ended by itself with exit status 0
        double seconds = 0; // wall-clock time
        long peakKiB = 0;   // largest resident set size
    };

    static Result run(const QString &launcher, const QString &program);
};
