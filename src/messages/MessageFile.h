#pragma once

#include "core/Failure.h"
#include "messages/MessageFileStamp.h"
#include "messages/MessageLines.h"

#include <QString>

// pro_item.msg.
class MessageFile
{
public:
    static QString fileName() { return QStringLiteral("pro_item.msg"); }
    // folder + separator + "pro_item.msg", in the platform's native form.
    static QString pathIn(const QString &folder);

    // The largest file that is read. A real pro_item.msg is a few hundred
    // KiB, and even one of the most lines the editor takes with long texts
    // stays far below; anything larger is no message file, and reading it
    // whole would only exhaust memory.
    static constexpr qint64 MaxFileSize = qint64(64) * 1024 * 1024;
};

// The lines of the file at path, in the given code page, and its stamp when
// asked for; the failure when it cannot be read as a message file (missing,
// no regular file, larger than MessageFile::MaxFileSize, more than
// MessageLines::MaxLines lines, too large for the memory left), after its
// line on standard error.
Result<MessageLines> loadMessageFile(const QString &path, const CodePage &codePage, MessageFileStamp *stamp = nullptr);

// The lines of a message file's bytes; the failure names the file path
// (too many lines, too little memory). Writes nothing on standard error.
Result<MessageLines> messageLinesOf(const QByteArray &bytes, const CodePage &codePage, const QString &path);

// loadMessageFile into lines. On failure lines and the stamp stay as they
// were.
Result<void> ReadMessageFile(const QString &path, const CodePage &codePage, MessageLines &lines,
                             MessageFileStamp *stamp = nullptr);

// Replaces the file whole and atomically. On failure, a read-only file
// included, the line on standard error is written and the stamp stays as it
// was; on success the stamp becomes that of the written file.
Result<void> WriteMessageFile(const QString &path, const MessageLines &lines, MessageFileStamp *stamp = nullptr);

// Whether the file at path is still the one of the stamp: the same file,
// size and times, or else the same bytes (a file only touched, or replaced
// by a copy, is unchanged). Only a file of the stamp's size is read. A file
// that cannot be read is not the stamped one.
bool isMessageFileUnchanged(const QString &path, const MessageFileStamp &stamp);
