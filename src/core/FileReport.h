#pragma once

#include "core/Failure.h"

#include <QString>

// One line on standard error for every load or save that fails, and for
// every property of a file that a save could not carry over. The message
// boxes name only the path; these lines say which step failed and why.
class FileReport
{
public:
    // "protowright: can not load <path>: <step>: <reason>", or "can not save"
    // for a save.
    static void report(const Failure &failure, FileAction action);
    // "protowright: saved <path> without its <what>: <reason>"
    static void notKept(const QString &path, const QString &what, const QString &reason);
    // "protowright: skipped archive <path>: <step>: <reason>"
    static void archiveSkipped(const Failure &failure);
    // "protowright: <path> changed on disk since it was read; <what>"
    static void changedOnDisk(const QString &path, const QString &what);
    // "protowright: <path> holds no usable line: <meaning>", for a list
    // read without failure that will still refuse what it should take.
    static void noUsableLine(const QString &path, const QString &meaning);

    // The system's text for an errno value.
    static QString systemReason(int error);
    // What a file of this st_mode is, for a file that is not a regular one:
    // "a FIFO", "a socket", "a character device", "a folder".
    static QString kindOf(unsigned mode);
};
