#include "chooser/FolderListing.h"

#include "core/FileNameBytes.h"

#ifdef Q_OS_WIN
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#else
#include <dirent.h>
#include <sys/stat.h>
#endif

#include <algorithm>
#include <utility>

const QString &FolderListing::itemPattern()
{
    static const QString pattern = QStringLiteral("*.pro");
    return pattern;
}

const QString &FolderListing::allPattern()
{
    static const QString pattern = QStringLiteral("*.*");
    return pattern;
}

#ifdef Q_OS_WIN
// One QDirIterator pass: QDir's name filters and sorting cost several times
// the listing itself in a folder of thousands of files.
FolderListing FolderListing::read(const QString &folder, const QString &pattern, bool withSubfolders)
{
    FolderListing listing;
    if (folder.isEmpty())
        return listing;
    QDir::Filters filters = QDir::Files;
    if (withSubfolders)
        filters |= QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden;
    // "*.*" means every file, also one without a dot in its name.
    const QString suffix = pattern == allPattern() ? QString() : pattern.mid(1);
    QDirIterator it(folder, filters);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString name = info.fileName();
        if (info.isDir()) {
            listing.m_subfolders.append(name);
        } else if (info.isFile() && !info.isHidden() && name.endsWith(suffix, Qt::CaseInsensitive)) {
            listing.m_names.append(FileNameBytes::encodePath(name));
        }
    }
    listing.m_names.squeeze();
    sortByName(listing.m_subfolders);
    return listing;
}
#else
namespace {

// Whether a name ends in suffix without regard to letter case; ASCII names
// without making text of them (this runs for every file of the folder).
bool matches(QByteArrayView name, const QString &suffix)
{
    if (suffix.isEmpty())
        return true;
    const qsizetype length = suffix.size();
    if (name.size() < length)
        return false;
    const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return quint8(c) < 0x80; });
    if (!ascii)
        return FileNameBytes::decodePath(name).endsWith(suffix, Qt::CaseInsensitive);
    const char *tail = name.data() + name.size() - length;
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t wanted = suffix.at(i).toLower().unicode();
        const char16_t got = char16_t(tail[i] >= 'A' && tail[i] <= 'Z' ? tail[i] - 'A' + 'a' : tail[i]);
        if (got != wanted)
            return false;
    }
    return true;
}

} // namespace

// readdir keeps each name's bytes, which QDirIterator does not for a name
// that is not valid UTF-8, and it gives the entry's type without a stat: only
// links (and file systems that do not tell the type) cost one.
FolderListing FolderListing::read(const QString &folder, const QString &pattern, bool withSubfolders)
{
    FolderListing listing;
    if (folder.isEmpty())
        return listing;
    DIR *dir = ::opendir(FileNameBytes::encodePath(folder).constData());
    if (!dir)
        return listing;
    // "*.*" means every file, also one without a dot in its name.
    const QString suffix = pattern == allPattern() ? QString() : pattern.mid(1);
    const int folderFd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const char *bytes = entry->d_name;
        if (bytes[0] == '.' && (bytes[1] == '\0' || (bytes[1] == '.' && bytes[2] == '\0')))
            continue;
        bool isDir = entry->d_type == DT_DIR;
        bool isFile = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            // What the name leads to: a dangling link or a loop lists nothing.
            struct stat status
            { };
            if (::fstatat(folderFd, bytes, &status, 0) != 0)
                continue;
            isDir = S_ISDIR(status.st_mode);
            isFile = S_ISREG(status.st_mode);
        }
        if (isDir && withSubfolders) {
            listing.m_subfolders.append(FileNameBytes::decodePath(bytes));
        } else if (isFile && bytes[0] != '.') {
            const QByteArrayView name(bytes);
            if (matches(name, suffix))
                listing.m_names.append(name);
        }
    }
    ::closedir(dir);
    listing.m_names.squeeze();
    sortByName(listing.m_subfolders);
    return listing;
}
#endif

QStringList FolderListing::files() const
{
    ListedNames sorted = m_names;
    sorted.sortByName();
    return sorted.toStringList();
}

void FolderListing::sortByName(QStringList &names)
{
    QList<std::pair<QString, QString>> keyed;
    keyed.reserve(names.size());
    for (const QString &name : std::as_const(names))
        keyed.append({name.toLower(), name});
    std::sort(keyed.begin(), keyed.end());
    for (qsizetype i = 0; i < names.size(); ++i)
        names[i] = keyed.at(i).second;
}
