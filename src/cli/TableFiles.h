#pragma once

#include "cli/ItemLoader.h"
#include "messages/MessageLines.h"
#include "record/ProtoBuffer.h"

#include <QString>

#include <optional>

// The reads and writes of apply, each in one place: an item file loaded with
// the window's tests, an item file and pro_item.msg written atomically.
class TableFiles
{
public:
    // nullopt with the window's notice of the first test it fails.
    static std::optional<ItemLoader::Item> loadItem(const QString &path, int highestItemNumber, QString &notice);
    // False after the reason on standard error; the old file is then whole.
    static bool writeItem(const QString &path, const ProtoBuffer &buffer);
    static bool writeMessages(const QString &path, const MessageLines &lines);
    // What writing path would refuse before it writes, said as writing says
    // it: a dry run fails where the real run would.
    static bool writable(const QString &path);
};
