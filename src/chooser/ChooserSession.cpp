#include "chooser/ChooserSession.h"

#include "chooser/FolderListing.h"
#include "core/FileNameBytes.h"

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

} // namespace

ChooserSession::ChooserSession(const Opening &opening, ChooserRows &cache, const MessageLines &lines, DriveList drives)
    : m_mode(opening.mode), m_programFolder(opening.programFolder), m_cache(cache), m_lines(lines),
      m_highestItemNumber(opening.highestItemNumber), m_drives(std::move(drives))
{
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
    const FolderListing listing = FolderListing::read(m_folder, m_pattern);
    m_files = listing.names();
    m_listedSubfolders = listing.subfolders();
    m_listedWatch = listing.watch();
}

void ChooserSession::rebuildRows()
{
    if (m_suppressRefresh)
        return;
    m_cache = ChooserRows::build(m_folder, m_pattern, m_files, m_lines, m_highestItemNumber);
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
    const ChooserPath::Result result = ChooserPath::check(m_folder, typed, m_mode, m_lines, m_highestItemNumber);
    if (result.outcome == ChooserPath::Outcome::Accept)
        accept(result.path);
    return result;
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
