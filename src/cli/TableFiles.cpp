#include "cli/TableFiles.h"

#include "cli/ErrorNotifier.h"
#include "messages/MessageFile.h"
#include "record/ProtoFile.h"

std::optional<ItemLoader::Item> TableFiles::loadItem(const QString &path, int highestItemNumber, QString &notice)
{
    ErrorNotifier kept;
    kept.keepFirstIn(&notice);
    return ItemLoader::load(path, kept, highestItemNumber);
}

bool TableFiles::writeItem(const QString &path, const ProtoBuffer &buffer)
{
    if (const Result<void> written = WriteProtoFile(path, buffer); !written) {
        ErrorNotifier notifier;
        notifier.setFile(path);
        notifier.failed(written.failure(), FileAction::Save);
        return false;
    }
    return true;
}

bool TableFiles::writeMessages(const QString &path, const MessageLines &lines)
{
    if (const Result<void> written = WriteMessageFile(path, lines); !written) {
        ErrorNotifier notifier;
        notifier.setFile(path);
        notifier.failed(written.failure(), FileAction::Save);
        return false;
    }
    return true;
}
