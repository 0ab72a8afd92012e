#pragma once

#include "core/Failure.h"
#include "core/FileIdentity.h"

#include <QByteArray>
#include <QString>

#include <limits>

// Reading files that must be ordinary files. Whatever a path names, a read
// never waits: files are opened without blocking, and a FIFO, socket, device
// or folder (after following links) is refused before a byte is read, so a
// name that leads to /dev/zero or to a pipe nobody writes cannot hang the
// editor.
class RegularFile
{
public:
    static constexpr qint64 NoLimit = std::numeric_limits<qint64>::max();

    // The whole file, refused when it holds more than maxSize bytes. On
    // success identity, when given, becomes that of the file actually read.
    // A lack of memory is a failure like any other. The failure says nothing
    // on its own: the caller reports it.
    static Result<QByteArray> read(const QString &path, qint64 maxSize, FileIdentity *identity = nullptr);

    // Makes the memory of a new buffer present in one call: otherwise what
    // fills it stops at every page of a file of megabytes for the system to
    // provide it, which on some virtual machines costs more than the filling.
    static void prefault(QByteArray &buffer);

#ifndef Q_OS_WIN
    // Opens name inside the open folder folderFd (a path, with AT_FDCWD) for
    // reading: the open file, or the failure when it cannot be opened or is
    // no regular file (its path is left to the caller).
    static Result<int> openForReading(int folderFd, const char *name);
    // read() until count bytes or the end of the file; -1 on an error.
    static qint64 readFully(int fd, char *data, qint64 count);
#endif
};
