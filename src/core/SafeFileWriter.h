#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file whole and atomically: the new content is written beside the
// old file and moved over it only when complete, so a failed or interrupted
// save leaves the old file as it was. The replaced file keeps its permissions.
class SafeFileWriter
{
public:
    // False when the file could not be replaced; the old file is then whole.
    // A read-only file (see isReadOnly) is never replaced.
    static bool replace(const QString &path, const QByteArray &content);

    // True when an existing file may not be written by this process, or when
    // none of its write permission bits is set (so also for root).
    static bool isReadOnly(const QString &path);
};
