#include "chooser/ChooserSession.h"

#include "catalogues/GameData.h"
#include "chooser/FolderListing.h"
#include "core/FileNameBytes.h"
#include "core/PathBytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <utility>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

QString cleanFolder(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool isFolder(const QString &path)
{
#ifdef Q_OS_WIN
    return QFileInfo(path).isDir();
#else
    struct stat status
    { };
    return ::stat(FileNameBytes::encodePath(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
#endif
}

// The folder itself when it exists, else its nearest existing parent; empty
// when none of them exists.
QString nearestExistingFolder(const QString &path)
{
    QString folder = QDir::cleanPath(path);
    for (;;) {
        if (isFolder(folder))
            return folder;
        const QString parent = QFileInfo(folder).path();
        if (parent == folder || parent.isEmpty() || parent == QLatin1String("."))
            return QString();
        folder = parent;
    }
}

// Whether text matches pattern, where "*" stands for any run of characters
// and "?" for one, letter case aside; every other character stands for
// itself.
bool wildcardMatch(const QString &text, const QString &pattern)
{
    const QString t = text.toCaseFolded();
    const QString p = pattern.toCaseFolded();
    qsizetype ti = 0;
    qsizetype pi = 0;
    qsizetype star = -1;
    qsizetype resume = 0;
    while (ti < t.size()) {
        if (pi < p.size() && (p.at(pi) == u'?' || p.at(pi) == t.at(ti))) {
            ++ti;
            ++pi;
        } else if (pi < p.size() && p.at(pi) == u'*') {
            star = pi++;
            resume = ti;
        } else if (star >= 0) {
            pi = star + 1;
            ti = ++resume;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p.at(pi) == u'*')
        ++pi;
    return pi == p.size();
}

} // namespace

ChooserSession::ChooserSession(const Opening &opening, ChooserRows &cache, const MessageLines &lines, DriveList drives)
    : m_mode(opening.mode), m_programFolder(opening.programFolder), m_cache(cache), m_lines(lines),
      m_itemTest(opening.itemTest), m_drives(std::move(drives)), m_game(opening.game)
{
    if (m_game)
        m_gameItemFolder = cleanFolder(QDir::fromNativeSeparators(m_game->loosePathFor(GameData::itemFolder())));
    // No row is built until the folder is restored: with a known path the
    // rows of the last listing may stand for it, and reading every file of
    // the folder again is what reopening must not cost.
    m_suppressRefresh = true;
    chooseFilter(opening.filterIndex == 0 ? 0 : 1);

    if (!opening.currentPath.isEmpty()) {
        const QString folder = cleanFolder(startFolder(opening.currentPath));
        if (m_cache.listsUnchanged(folder, m_pattern)) {
            // Nothing in the folder changed since the cached rows were built:
            // a listing would give the very names and subfolders they keep.
            m_folder = folder;
            m_chain = FolderChain(m_folder, m_drives.rootOf(m_folder), m_cache.subfolders());
        } else {
            openFolder(folder);
            // The cached rows stand for File1 only when they were built from
            // the very names it lists now; a row pick copies the entry of its
            // row.
            if (m_cache.fits(m_folder, m_pattern, m_files)) {
                m_cache.keepListing(m_listedSubfolders, m_listedWatch);
            } else {
                m_suppressRefresh = false;
                rebuildRows();
            }
        }
        m_suppressRefresh = false;
        m_files = m_cache.names();
        m_rows = m_cache;
    } else {
        m_suppressRefresh = false;
        openFolder(programFolder());
    }
}

QString ChooserSession::programFolder() const
{
    if (!m_gameItemFolder.isEmpty())
        return m_gameItemFolder;
    const QString folder = m_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_programFolder;
    const QString existing = nearestExistingFolder(cleanFolder(folder));
    return existing.isEmpty() ? QDir::rootPath() : existing;
}

// The folder of currentPath, or the nearest one that still exists.
QString ChooserSession::startFolder(const QString &currentPath) const
{
    const QString folderPart =
        QDir::fromNativeSeparators(currentPath.left(currentPath.size() - ChooserPath::FileNameOf(currentPath).size()));
    if (folderPart.isEmpty() || QDir::isRelativePath(folderPart))
        return programFolder();
    // The game's item folder is shown whether or not it is on disk.
    if (onWayToGameItemFolder(cleanFolder(folderPart)))
        return folderPart;
    const QString existing = nearestExistingFolder(folderPart);
    return existing.isEmpty() ? programFolder() : existing;
}

ChooserSession::Changes ChooserSession::openFolder(const QString &folder)
{
    const QString clean = cleanFolder(folder);
    if (clean == m_folder)
        return {};
    m_folder = clean;
    listFiles();
    m_chain = FolderChain(m_folder, m_drives.rootOf(m_folder), m_listedSubfolders);
    rebuildRows();
    return FolderChanged | RowsChanged;
}

ChooserSession::Changes ChooserSession::chooseDrive(int index)
{
    if (index < 0 || index >= m_drives.roots().size())
        return {};
    return openFolder(m_drives.roots().at(index));
}

ChooserSession::Changes ChooserSession::chooseFilter(int index)
{
    if (index == 0) {
        m_filterIndex = 0;
        m_pattern = FolderListing::itemPattern();
    } else {
        m_filterIndex = 1;
        m_pattern = FolderListing::allPattern();
    }
    // A change of pattern alone is no change of folder: the files are listed
    // again here, and the rows rebuilt.
    listFiles();
    rebuildRows();
    return RowsChanged;
}

// One pass over the folder gives File1 and the subfolders; a filter choice
// keeps the folder list shown, and the subfolders go with the rows that the
// next opening may reuse.
void ChooserSession::listFiles()
{
    if (inGameItemFolder()) {
        listGameItems();
        return;
    }
    const FolderListing listing = FolderListing::read(m_folder, m_pattern);
    m_files = listing.names();
    m_listedSubfolders = listing.subfolders();
    m_listedWatch = listing.watch();
    // The way to the game's item folder is shown before it is on disk.
    if (onWayToGameItemFolder(m_folder) && m_folder != m_gameItemFolder) {
        const QString below = m_folder.endsWith(u'/') ? m_folder : m_folder + u'/';
        const QString next = m_gameItemFolder.mid(below.size()).section(u'/', 0, 0);
        if (!m_listedSubfolders.contains(next))
            m_listedSubfolders.append(next);
    }
}

bool ChooserSession::onWayToGameItemFolder(const QString &folder) const
{
    if (m_gameItemFolder.isEmpty())
        return false;
    if (folder == m_gameItemFolder)
        return true;
    const QString below = folder.endsWith(u'/') ? folder : folder + u'/';
    return m_gameItemFolder.startsWith(below);
}

// The files the game sees in its item folder, loose or archived, each name
// once; the folder on disk gives only its subfolders.
void ChooserSession::listGameItems()
{
    const bool all = m_pattern == FolderListing::allPattern();
    const QString suffix = m_pattern.mid(1);
    ListedNames names;
    for (const GameFiles::Listed &listed : m_game->listFolder(GameData::itemFolder())) {
        const QString name = listed.path.section(u'/', -1);
        if ((!all && !name.endsWith(suffix, Qt::CaseInsensitive)) || name.startsWith(u'.'))
            continue;
        ListedNames::Origin origin;
        if (listed.found.where == GameFiles::Found::Where::Archive)
            origin = {qint16(listed.found.archive), quint32(listed.found.entry)};
        names.append(FileNameBytes::encodePath(name), false, origin);
    }
    names.squeeze();
    m_files = std::move(names);
    m_listedSubfolders = isFolder(m_folder) ? FolderListing::read(m_folder, m_pattern).subfolders() : QStringList();
    // Rows are kept only while the listing gives the same names from the
    // same places: no watch covers the archives and a folder not yet made.
    m_listedWatch.reset();
}

void ChooserSession::rebuildRows()
{
    if (m_suppressRefresh)
        return;
    m_cache = ChooserRows::build(m_folder, m_pattern, m_files, m_lines, m_itemTest, m_game.get());
    m_cache.keepListing(m_listedSubfolders, m_listedWatch);
    // The rows keep the names sorted: File1 is in their order.
    m_files = m_cache.names();
    m_rows = m_cache;
}

QString ChooserSession::fileOfRow(int row) const
{
    return row >= 0 && row < m_files.size() ? m_files.name(row) : QString();
}

ChooserPath::Result ChooserSession::ok(const QString &typed)
{
    m_acceptedArchived.reset();
    const bool nameOnly = ChooserPath::FileNameOf(typed) == typed;
    if (m_game && nameOnly && (typed.contains(u'*') || typed.contains(u'?'))) {
        const QString path = ChooserPath::requestedPath(m_folder, typed);
        if (!path.isEmpty() && PathBytes::kindOf(path) == PathBytes::Kind::Missing) {
            matchRows(typed);
            return {ChooserPath::Outcome::RowsMatched, QString()};
        }
    }
    ChooserPath::Result result = ChooserPath::check(m_folder, typed, m_mode, m_lines, m_itemTest);
    if (inGameItemFolder() && nameOnly)
        result = checkGameItem(result);
    if (result.outcome == ChooserPath::Outcome::Accept)
        accept(result.path);
    return result;
}

// A name in the game's item folder that is not on disk: the game's archived
// file of that name, or a new loose file whose folders a save makes.
ChooserPath::Result ChooserSession::checkGameItem(const ChooserPath::Result &onDisk)
{
    using Outcome = ChooserPath::Outcome;
    if (onDisk.path.isEmpty() || PathBytes::kindOf(onDisk.path) != PathBytes::Kind::Missing)
        return onDisk;
    const GameFiles::Found found = m_game->find(GameData::itemFolder() + u'/' + ChooserPath::FileNameOf(onDisk.path));
    if (found.where != GameFiles::Found::Where::Archive)
        return m_mode == ChooserMode::Save ? ChooserPath::Result{Outcome::Accept, onDisk.path} : onDisk;
    // Saving under an archived item's name puts a loose file before it.
    if (m_mode == ChooserMode::Save)
        return {Outcome::AskOverwrite, onDisk.path};
    char bytes[ItemPreview::FirstByteCount] = {};
    const qsizetype got = m_game->archives()[std::size_t(found.archive)].readStart(found.entry, bytes, sizeof bytes);
    if (got < 0)
        return {Outcome::WrongFileName, onDisk.path};
    if (!ItemPreview::isItemFile(QByteArrayView(bytes, got), m_itemTest))
        return {Outcome::NotItemFile, onDisk.path};
    m_acceptedArchived = found;
    return {Outcome::Accept, onDisk.path};
}

// The rows of the listing (the cache's) whose file name or item name match;
// the next listing shows all again.
void ChooserSession::matchRows(const QString &pattern)
{
    m_rows = m_cache.filtered([this, &pattern](qsizetype row) {
        return wildcardMatch(m_cache.names().name(row), pattern) || wildcardMatch(m_cache.itemNameOf(row), pattern);
    });
    m_files = m_rows.names();
}

void ChooserSession::agreeToOverwrite(const ChooserPath::Result &asked)
{
    if (asked.outcome == ChooserPath::Outcome::AskOverwrite)
        accept(asked.path);
}

void ChooserSession::cancel()
{
    m_ending = Ending::Cancelled;
}

void ChooserSession::accept(const QString &path)
{
    m_ending = Ending::Accepted;
    m_acceptedPath = path;
}
