#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Where table and picture write their -o: "-" is standard output, and a
// file that is one of the command's own inputs is refused, so that a slip
// of the shell's completion cannot put a table in place of an item.
class OutputFile
{
public:
    static bool isStandardOutput(const QString &output) { return output.isEmpty() || output == u"-"; }

    // False after the line that says so, when output is the same file as
    // one of inputs (links followed); a missing output is none of them.
    static bool notAnInput(const QString &output, const QStringList &inputs);

    // Writes bytes to standard output or, atomically, to the file. False
    // after the line on standard error.
    static bool write(const QString &output, const QByteArray &bytes);
};
