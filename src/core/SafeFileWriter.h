#pragma once

#include "core/Failure.h"
#include "core/FileIdentity.h"

#include <QByteArray>
#include <QString>

// Replaces a file whole and atomically: the new content is written to a new
// file beside the old one, flushed to the disk and moved over the old file
// only when complete, so a failed or interrupted save leaves the old file as
// it was.
//
// The file written is the one the path leads to: a path that is a link stays
// a link, and the file it points to gets the content. Only ordinary files
// are replaced; a FIFO, device, socket or folder at the path, or a link that
// leads nowhere, is refused and left alone.
//
// The new file keeps what the old one was: its mode (set-user-ID, set-group-ID
// and sticky bits included), owner and group where this process may set
// them, and its extended attributes (access control lists are among them).
// What cannot be kept is reported on standard error; the save still succeeds.
// A failure is returned with its step and the system's reason, and the
// caller reports it.
class SafeFileWriter
{
public:
    // The failure when the file could not be replaced; the old file is then
    // whole. A read-only file (see isReadOnly) is never replaced. On success,
    // written, when given, becomes the identity of the new file.
    static Result<void> replace(const QString &path, const QByteArray &content, FileIdentity *written = nullptr);

    // What replace checks before it writes anything: the path leads to a
    // regular file or to none, the file is not read-only and its folder takes
    // new files. A dry run says with it what the real run would refuse.
    static Result<void> check(const QString &path);

    // True when an existing file may not be written by this process, or when
    // none of its write permission bits is set (so also for root).
    static bool isReadOnly(const QString &path);
};
