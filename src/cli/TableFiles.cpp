#include "cli/TableFiles.h"

#include "cli/ErrorNotifier.h"
#include "messages/MessageFile.h"
#include "record/ProtoFile.h"

namespace {

// Keeps the first notice instead of saying it.
class KeptNotice : public Notifier
{
public:
    void notice(const QString &text, const QString & = QString()) override
    {
        if (m_text.isEmpty())
            m_text = text;
    }
    QString m_text;
};

} // namespace

std::optional<ItemLoader::Item> TableFiles::loadItem(const QString &path, int highestItemNumber, QString &notice)
{
    KeptNotice kept;
    std::optional<ItemLoader::Item> item = ItemLoader::load(path, kept, highestItemNumber);
    notice = kept.m_text;
    return item;
}

bool TableFiles::writeItem(const QString &path, const ProtoBuffer &buffer)
{
    ErrorNotifier notifier;
    notifier.setFile(path);
    return WriteProtoFile(path, buffer, notifier);
}

bool TableFiles::writeMessages(const QString &path, const MessageLines &lines)
{
    ErrorNotifier notifier;
    notifier.setFile(path);
    return WriteMessageFile(path, lines, notifier);
}
