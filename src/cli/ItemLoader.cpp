#include "cli/ItemLoader.h"

#include "core/FileReport.h"
#include "core/RegularFile.h"
#include "fields/FieldValues.h"
#include "preview/ItemPreview.h"
#include "record/ProtoFile.h"
#include "record/RecordNotices.h"

std::optional<ItemLoader::Item> ItemLoader::load(const QString &path, ErrorNotifier &notifier, int highestItemNumber,
                                                 QByteArray *read)
{
    // A file too big to open is not read whole; the item test comes first,
    // as in the window, where the chooser makes it before Open measures.
    Result<QByteArray> bytes = RegularFile::read(path, MaxRecordSize);
    if (!bytes && bytes.failure().step == Failure::Step::Size) {
        char first[ItemPreview::FirstByteCount];
        const qsizetype got = ItemPreview::readFirstBytes(path, first);
        if (got >= 0) {
            const QByteArrayView firstBytes(first, got);
            if (read)
                *read = firstBytes.toByteArray();
            notifier.notice(ItemPreview::isItemFile(firstBytes, highestItemNumber) ? RecordNotices::tooBig()
                                                                                   : RecordNotices::notItemFile());
            return std::nullopt;
        }
    }
    if (!bytes) {
        FileReport::report(bytes.failure(), FileAction::Load);
        notifier.failed(bytes.failure(), FileAction::Load);
        return std::nullopt;
    }
    ProtoBuffer buffer(std::move(*bytes));
    if (read)
        *read = buffer.bytes();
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
