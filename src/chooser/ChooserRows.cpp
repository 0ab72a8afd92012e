/*
 * Builds and serves the preview rows of a folder listing. build sorts the names, then reads the
 * first bytes of each file: from a game archive when its origin names one, otherwise from the
 * folder. It packs each item name's bytes end to end in one buffer, and each row keeps its start,
 * size, preview kind and source. Row text, accessible text and item names are decoded only when
 * asked for, using the code page saved at build time. fits and listsUnchanged let a later opening
 * decide whether the kept rows still describe a listing, and filtered gives a subset of them.
 */
#include "chooser/ChooserRows.h"

#include "core/FileNameBytes.h"
#include "gamefiles/GameFiles.h"
#include "preview/ItemPreview.h"

#include <QFileInfo>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

ChooserRows ChooserRows::build(const QString &folder, const QString &pattern, ListedNames names,
                               const MessageLines &lines, ItemTest itemTest, const GameFiles *game)
{
    ChooserRows built;
    built.m_folder = folder;
    built.m_pattern = pattern;
    // Sorting before the move makes row k match name k of the sorted list, the order that fits
    // compares against a freshly sorted listing.
    names.sortByName();
    built.m_names = std::move(names);
    built.m_codePage = lines.codePage();
    built.m_built = true;

    const ListedNames &listed = built.m_names;
    built.m_rows.reserve(listed.size());
    // One reader per archive, in the same order as m_sources, so origin.archive picks both the
    // reader and the source's name.
    std::vector<std::unique_ptr<GameArchive::StartReader>> archives;
    if (game) {
        for (const GameArchive &archive : game->archives()) {
            built.m_sources.append(QFileInfo(archive.path()).fileName());
            archives.push_back(std::make_unique<GameArchive::StartReader>(archive));
        }
    }
#ifdef Q_OS_WIN
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
#else
    // Each file is opened by its bytes in the folder opened once: opening it
    // by its whole path would look up every folder of the path again.
    const int folderFd = ::open(FileNameBytes::encodePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
    for (qsizetype k = 0; k < listed.size(); ++k) {
        char bytes[ItemPreview::FirstByteCount] = {};
        const ListedNames::Origin origin = listed.origin(k);
        // The file is read from an archive only when the index is non-negative and within the
        // game's archives. For example, archive 3 with two archives falls back to the folder.
        const bool archived = origin.archive >= 0 && game && origin.archive < built.m_sources.size();
        qsizetype got = -1;
        if (archived) {
            got = archives[std::size_t(origin.archive)]->read(qsizetype(origin.entry), bytes,
                                                              ItemPreview::FirstByteCount);
        } else {
#ifdef Q_OS_WIN
            got = ItemPreview::readFirstBytes(prefix + listed.name(k), bytes);
#else
            // When the folder could not be opened, every folder row gets -1 and shows as
            // unreadable.
            got = folderFd < 0
                ? -1
                : ItemPreview::readFirstBytesAt(folderFd, listed.nameData(k), bytes, listed.isListedRegular(k));
#endif
        }
        // itemNameStart is the buffer's current end, where this row's name is appended if it has
        // one. Size stays 0 and preview stays Unreadable unless bytes were read.
        Row row{quint32(built.m_itemNames.size()), 0, Preview::Unreadable,
                archived ? qint8(origin.archive) : qint8(-1)};
        // A read of zero bytes still counts: the item test decides on the empty view.
        if (got >= 0) {
            const std::optional<QByteArrayView> name =
                ItemPreview::itemNameBytes(QByteArrayView(bytes, got), lines, itemTest);
            row.preview = name ? Preview::Item : Preview::NotItem;
            if (name) {
                // A message line is far shorter than this; the cut only keeps the size in its field.
                const QByteArrayView kept = name->first(std::min(name->size(), qsizetype(65535)));
                row.itemNameSize = quint16(kept.size());
                built.m_itemNames.append(kept.data(), kept.size());
            }
        }
        built.m_rows.append(row);
    }
#ifndef Q_OS_WIN
    if (folderFd >= 0)
        ::close(folderFd);
#endif
    // Drops the reserve slack, since these rows may be kept for the whole run.
    built.m_itemNames.squeeze();
    return built;
}

QString ChooserRows::shownName(qsizetype row) const
{
    return FileNameBytes::displayText(m_names.name(row));
}

QString ChooserRows::previewText(qsizetype row) const
{
    const Row &r = m_rows.at(row);
    switch (r.preview) {
    case Preview::Item:
        // The bytes are decoded with the code page recorded when they were stored.
        return m_codePage.decode(QByteArrayView(m_itemNames.constData() + r.itemNameStart, r.itemNameSize));
    case Preview::NotItem:
        return ItemPreview::notItemFile();
    case Preview::Unreadable:
        break;
    }
    return ItemPreview::unreadableText();
}

QString ChooserRows::text(qsizetype row) const
{
    return ItemPreview::PadFileName(shownName(row), ItemPreview::NameColumnWidth) + previewText(row);
}

QString ChooserRows::accessibleText(qsizetype row) const
{
    // The name is lower-cased and not padded. The joining blank is added only when there is
    // preview text.
    const QString name = shownName(row).toLower();
    const QString rest = previewText(row);
    const QString shown = rest.isEmpty() ? name : name + u' ' + rest;
    const QString source = sourceOf(row);
    return source.isEmpty() ? shown : shown + QStringLiteral(", in ") + source;
}

QString ChooserRows::sourceOf(qsizetype row) const
{
    const qint8 source = m_rows.at(row).source;
    return source >= 0 ? m_sources.at(source) : QString();
}

QString ChooserRows::itemNameOf(qsizetype row) const
{
    return m_rows.at(row).preview == Preview::Item ? previewText(row) : QString();
}

ChooserRows ChooserRows::filtered(const std::function<bool(qsizetype)> &keep) const
{
    // Copying the whole object keeps the full item-name buffer, so the kept rows' itemNameStart
    // offsets still point at their names.
    ChooserRows part = *this;
    QList<qsizetype> kept;
    for (qsizetype k = 0; k < size(); ++k) {
        if (keep(k))
            kept.append(k);
    }
    part.m_names = m_names.subset(kept);
    part.m_rows.clear();
    for (const qsizetype k : kept)
        part.m_rows.append(m_rows.at(k));
    return part;
}

QStringList ChooserRows::texts() const
{
    QStringList texts;
    texts.reserve(size());
    for (qsizetype k = 0; k < size(); ++k)
        texts.append(text(k));
    return texts;
}

bool ChooserRows::fits(const QString &listedFolder, const QString &listedPattern, const ListedNames &listedNames) const
{
    // Cheap checks come first: a different folder, pattern or name count rules out a fit before
    // any name is compared.
    if (!m_built || m_folder != listedFolder || m_pattern != listedPattern || m_names.size() != listedNames.size())
        return false;
    // A folder that gives its names as it gave them last time is unchanged;
    // otherwise the sorted lists decide.
    if (m_names.sameAsListed(listedNames))
        return true;
    // Sorting a copy puts the listing in the order of m_names, so equality compares name by name.
    ListedNames sorted = listedNames;
    sorted.sortByName();
    return m_names == sorted;
}

void ChooserRows::keepListing(const QStringList &subfolders, std::shared_ptr<FolderWatch> watch)
{
    m_subfolders = subfolders;
    m_watch = std::move(watch);
}

bool ChooserRows::listsUnchanged(const QString &folder, const QString &pattern) const
{
    // Without a watch this is false, so the caller must list the folder again.
    return m_built && m_watch && m_folder == folder && m_pattern == pattern && m_watch->unchanged();
}
