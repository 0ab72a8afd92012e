#pragma once

#include "core/Notifier.h"
#include "messages/MessageFileStamp.h"
#include "messages/MessageLines.h"

#include <QString>

#include <optional>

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
// asked for; nullopt when it cannot be read as a message file (missing, no
// regular file, larger than MessageFile::MaxFileSize, more than
// MessageLines::MaxLines lines, too large for the memory left). Shows nothing:
// the reason goes to standard error alone.
std::optional<MessageLines> LoadMessageFile(const QString &path, const CodePage &codePage,
                                            MessageFileStamp *stamp = nullptr);

// The lines of a message file's bytes, named name on standard error when
// they cannot be taken (too many lines, too little memory).
std::optional<MessageLines> MessageLinesOf(const QByteArray &bytes, const CodePage &codePage, const QString &name);

// LoadMessageFile into lines. On failure shows "Can not load <path> !"
// (title "Load Error") and leaves lines and the stamp as they were.
bool ReadMessageFile(const QString &path, const CodePage &codePage, MessageLines &lines, Notifier &notifier,
                     MessageFileStamp *stamp = nullptr);

// What ReadMessageFile does with LoadMessageFile's result read from path.
bool AcceptMessageFile(const QString &path, std::optional<MessageLines> read, MessageLines &lines, Notifier &notifier);

// Replaces the file whole and atomically. On failure, a read-only file
// included, shows "Can not save <path> !" (title "Save Error") and leaves
// the stamp as it was; on success the stamp becomes that of the written file.
bool WriteMessageFile(const QString &path, const MessageLines &lines, Notifier &notifier,
                      MessageFileStamp *stamp = nullptr);

// Whether the file at path is still the one of the stamp: the same file,
// size and times, or else the same bytes (a file only touched, or replaced
// by a copy, is unchanged). Only a file of the stamp's size is read. A file
// that cannot be read is not the stamped one.
bool IsMessageFileUnchanged(const QString &path, const MessageFileStamp &stamp);
