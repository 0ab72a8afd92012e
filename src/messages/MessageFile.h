#pragma once

#include "core/Notifier.h"
#include "messages/MessageLines.h"

#include <QString>

// pro_item.msg in the program's folder.
class MessageFile
{
public:
    static QString fileName() { return QStringLiteral("pro_item.msg"); }
    // folder + separator + "pro_item.msg", in the platform's native form.
    static QString pathIn(const QString &folder);
};

// Fills lines from the file at path (MessageFile::pathIn of the program's
// folder unless the user named another), in the given code page. On failure
// (missing, unreadable, more than 32766 lines) shows "Can not load <path> !"
// (title "Load Error") and leaves lines as they were.
bool ReadMessageFile(const QString &path, const CodePage &codePage, MessageLines &lines, Notifier &notifier);

// Replaces the file whole and atomically. On failure, a read-only file
// included, shows "Can not save <path> !" (title "Save Error").
bool WriteMessageFile(const QString &path, const MessageLines &lines, Notifier &notifier);
