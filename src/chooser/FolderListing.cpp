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
FolderListing FolderListing::read(const QString &folder, const QString &pattern)
{
    FolderListing listing;
    if (folder.isEmpty())
        return listing;
    const QDir::Filters filters = QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden;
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

// Whether a name ends in a suffix without regard to letter case. This runs
// for every file of the folder: an ASCII suffix is compared with the name's
// last bytes when they are ASCII, which gives what comparing the texts gives
// (an ASCII byte is a character of its own in any name), without making text.
class SuffixMatch
{
public:
    explicit SuffixMatch(const QString &suffix) : m_suffix(suffix)
    {
        m_ascii = std::all_of(suffix.begin(), suffix.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (m_ascii)
            m_lowered = suffix.toLower().toLatin1();
    }

    bool operator()(QByteArrayView name) const
    {
        if (m_suffix.isEmpty())
            return true;
        if (m_ascii) {
            if (name.size() < m_lowered.size())
                return false;
            const char *tail = name.data() + name.size() - m_lowered.size();
            bool tailAscii = true;
            for (qsizetype i = 0; i < m_lowered.size() && tailAscii; ++i)
                tailAscii = quint8(tail[i]) < 0x80;
            if (tailAscii) {
                for (qsizetype i = 0; i < m_lowered.size(); ++i) {
                    const char got = tail[i] >= 'A' && tail[i] <= 'Z' ? char(tail[i] - 'A' + 'a') : tail[i];
                    if (got != m_lowered.at(i))
                        return false;
                }
                return true;
            }
        }
        return FileNameBytes::decodePath(name).endsWith(m_suffix, Qt::CaseInsensitive);
    }

private:
    QString m_suffix;
    QByteArray m_lowered; // the suffix lower-cased, when ASCII
    bool m_ascii = false;
};

} // namespace

// readdir keeps each name's bytes, which QDirIterator does not for a name
// that is not valid UTF-8, and it gives the entry's type without a stat: only
// links (and file systems that do not tell the type) cost one.
FolderListing FolderListing::read(const QString &folder, const QString &pattern)
{
    FolderListing listing;
    if (folder.isEmpty())
        return listing;
    listing.m_watch = FolderWatch::start(folder);
    DIR *dir = ::opendir(FileNameBytes::encodePath(folder).constData());
    if (!dir) {
        listing.m_watch.reset();
        return listing;
    }
    // "*.*" means every file, also one without a dot in its name.
    const SuffixMatch matches(pattern == allPattern() ? QString() : pattern.mid(1));
    const int folderFd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const char *bytes = entry->d_name;
        if (bytes[0] == '.' && (bytes[1] == '\0' || (bytes[1] == '.' && bytes[2] == '\0')))
            continue;
        bool isDir = entry->d_type == DT_DIR;
        bool isFile = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            // What the name leads to: a dangling link or a loop lists nothing.
            listing.m_watch.reset();
            struct stat status
            { };
            if (::fstatat(folderFd, bytes, &status, 0) != 0)
                continue;
            isDir = S_ISDIR(status.st_mode);
            isFile = S_ISREG(status.st_mode);
        }
        if (isDir) {
            listing.m_subfolders.append(FileNameBytes::decodePath(bytes));
        } else if (isFile && bytes[0] != '.') {
            const QByteArrayView name(bytes);
            // A link is opened through to what it names, and its type asked again then.
            if (matches(name))
                listing.m_names.append(name, entry->d_type == DT_REG);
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
