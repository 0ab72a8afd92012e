#pragma once

#include "cli/ItemLoader.h"
#include "cli/ItemSource.h"
#include "messages/MessageLines.h"
#include "record/ProtoBuffer.h"

#include <QString>

#include <optional>
#include <vector>

// The reads and writes of apply, each in one place: an item file loaded with
// the window's tests, an item file and pro_item.msg written atomically.
class TableFiles
{
public:
    // nullopt with the window's notice of the first test it fails.
    static std::optional<ItemLoader::Item> loadItem(const ItemSource &source, ItemTest itemTest, QString &notice);
    // False after the reason on standard error; the old file is then whole.
    static bool writeItem(const QString &path, const ProtoBuffer &buffer);
    static bool writeMessages(const QString &path, const MessageLines &lines);

    // A file to write and the size of its new content.
    struct Write
    {
        QString path;
        qint64 size = 0;
    };
    // Every check that can fail before the first write, so that one that
    // fails writes nothing: each file may be replaced, the folders missing
    // above it can be made, and each disk has room for the new files beside
    // the old ones. False after every reason on standard error.
    static bool checkWrites(const std::vector<Write> &writes);
    // Makes the missing folders above path, as the window's save does for
    // the loose copy of an archive's pro_item.msg; false after the reason.
    static bool makeFoldersOf(const QString &path);
};
