#include "cli/ItemLoader.h"

#include "fields/FieldValues.h"
#include "preview/ItemPreview.h"
#include "record/ProtoFile.h"
#include "record/RecordNotices.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr qsizetype ItemTestBytes = 8;

} // namespace

std::optional<ItemLoader::Item> ItemLoader::load(const QString &path, ErrorNotifier &notifier, int highestItemNumber)
{
    // A file too big to open is not read whole; the item test comes first,
    // as in the window, where the chooser makes it before Open measures.
    const QFileInfo info(path);
    if (info.isFile() && info.size() > MaxRecordSize) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            notifier.notice(ItemPreview::isItemFile(file.read(ItemTestBytes), highestItemNumber)
                                ? RecordNotices::tooBig()
                                : RecordNotices::notItemFile());
            return std::nullopt;
        }
        // One that cannot be opened fails to load below.
    }

    ProtoBuffer buffer;
    if (const Result<void> read = ReadProtoFile(path, buffer); !read) {
        notifier.failed(read.failure(), FileAction::Load);
        return std::nullopt;
    }
    if (!ItemPreview::isItemFile(buffer.bytes(), highestItemNumber)) {
        notifier.notice(RecordNotices::notItemFile());
        return std::nullopt;
    }
    const std::optional<ItemKind> kind = FieldValues::kindOf(buffer);
    if (!kind) {
        notifier.notice(RecordNotices::unknownType());
        return std::nullopt;
    }
    return Item{std::move(buffer), *kind};
}
