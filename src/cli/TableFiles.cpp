#include "cli/TableFiles.h"

#include "cli/ErrorNotifier.h"
#include "core/FileReport.h"
#include "core/SafeFileWriter.h"
#include "messages/MessageFile.h"
#include "record/ProtoFile.h"

std::optional<ItemLoader::Item> TableFiles::loadItem(const QString &path, int highestItemNumber, QString &notice)
{
    ErrorNotifier kept;
    kept.keepFirstIn(&notice);
    return ItemLoader::load(path, kept, highestItemNumber);
}

namespace {

// False after the save message of the file on standard error.
bool saved(const QString &path, const Result<void> &written)
{
    if (written)
        return true;
    ErrorNotifier notifier;
    notifier.setFile(path);
    notifier.failed(written.failure(), FileAction::Save);
    return false;
}

} // namespace

bool TableFiles::writeItem(const QString &path, const ProtoBuffer &buffer)
{
    return saved(path, WriteProtoFile(path, buffer));
}

bool TableFiles::writeMessages(const QString &path, const MessageLines &lines)
{
    return saved(path, WriteMessageFile(path, lines));
}

bool TableFiles::writable(const QString &path)
{
    const Result<void> checked = SafeFileWriter::check(path);
    if (!checked)
        FileReport::report(checked.failure(), FileAction::Save);
    return saved(path, checked);
}
