#pragma once

#include <QString>
#include <QStringList>

// Runs a command-line program in a folder until it ends, its output and
// messages going to files (by default /dev/null), and times it from just
// before it is started to just after it has ended.
class ToolRun
{
public:
    struct Result
    {
        bool ended = false; // started, and ended by itself
        int exitCode = -1;
        double seconds = 0;
    };

    static Result run(const QString &program, const QStringList &arguments, const QString &folder,
                      const QString &output = QStringLiteral("/dev/null"),
                      const QString &errors = QStringLiteral("/dev/null"));
};
