#include "cli/ItemLoader.h"

#include "core/FileReport.h"
#include "core/RegularFile.h"
#include "fields/FieldValues.h"
#include "preview/ItemPreview.h"
#include "record/ProtoFile.h"
#include "record/RecordNotices.h"

namespace {

// The item test on the first bytes of a file too big to open: which of the
// two the window would say.
void refuseTooBig(QByteArrayView firstBytes, ErrorNotifier &notifier, ItemTest itemTest, QByteArray *read)
{
    if (read)
        *read = firstBytes.toByteArray();
    notifier.notice(ItemPreview::isItemFile(firstBytes, itemTest) ? RecordNotices::tooBig()
                                                                  : RecordNotices::notItemFile());
}

// The tests after a whole read, wherever the bytes came from.
std::optional<ItemLoader::Item> itemOf(QByteArray bytes, ErrorNotifier &notifier, ItemTest itemTest, QByteArray *read)
{
    ProtoBuffer buffer(std::move(bytes));
    if (read)
        *read = buffer.bytes();
    if (!ItemPreview::isItemFile(buffer.bytes(), itemTest)) {
        notifier.notice(RecordNotices::notItemFile());
        return std::nullopt;
    }
    const std::optional<ItemKind> kind = FieldValues::kindOf(buffer);
    if (!kind) {
        notifier.notice(RecordNotices::unknownType());
        return std::nullopt;
    }
    return ItemLoader::Item{std::move(buffer), *kind};
}

} // namespace

std::optional<ItemLoader::Item> ItemLoader::load(const QString &path, ErrorNotifier &notifier, ItemTest itemTest,
                                                 QByteArray *read)
{
    // A file too big to open is not read whole; the item test comes first,
    // as in the window, where the chooser makes it before Open measures.
    Result<QByteArray> bytes = RegularFile::read(path, MaxRecordSize);
    if (!bytes && bytes.failure().step == Failure::Step::Size) {
        char first[ItemPreview::FirstByteCount];
        const qsizetype got = ItemPreview::readFirstBytes(path, first);
        if (got >= 0) {
            refuseTooBig(QByteArrayView(first, got), notifier, itemTest, read);
            return std::nullopt;
        }
    }
    if (!bytes) {
        FileReport::report(bytes.failure(), FileAction::Load);
        notifier.failed(bytes.failure(), FileAction::Load);
        return std::nullopt;
    }
    return itemOf(std::move(*bytes), notifier, itemTest, read);
}

std::optional<ItemLoader::Item> ItemLoader::load(const GameFiles &files, const GameFiles::Found &found,
                                                 ErrorNotifier &notifier, ItemTest itemTest, QByteArray *read)
{
    // The entry's size is known without reading it; its first bytes are
    // those of its content, read within the bound of any game file.
    const GameArchive &archive = files.archives()[std::size_t(found.archive)];
    const bool tooBig = archive.realSize(found.entry) > MaxRecordSize;
    const Result<QByteArray> bytes = files.read(found, tooBig ? GameFiles::MaxFileSize : MaxRecordSize);
    if (!bytes) {
        notifier.failed(bytes.failure(), FileAction::Load);
        return std::nullopt;
    }
    if (tooBig) {
        refuseTooBig(QByteArrayView(*bytes).first(std::min<qsizetype>(bytes->size(), ItemPreview::FirstByteCount)),
                     notifier, itemTest, read);
        return std::nullopt;
    }
    return itemOf(*bytes, notifier, itemTest, read);
}
