/*
 * Builds the list of drive roots the chooser offers and finds which root holds a given folder. On
 * Linux it parses the text of /proc/self/mountinfo line by line: it undoes the octal escapes in
 * each field and drops the kernel's own file systems. Elsewhere it keeps the volumes that
 * QStorageInfo reports as valid and ready. On both paths, sortedRoots puts the system's root
 * first, once, ahead of the rest sorted without duplicates. driveOf and rootOf pick the longest
 * root that holds a folder, and holds decides whether a root holds it.
 */
#include "chooser/DriveList.h"

#include "core/FileNameBytes.h"

#include <QDir>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#else
#include <QFileInfo>
#include <QStorageInfo>
#endif

#include <algorithm>

namespace {

// A mount table field with its octal escapes ("\040" for a blank) undone.
QByteArray unescapedField(QByteArrayView field)
{
    QByteArray bytes;
    bytes.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const auto isOctal = [&](qsizetype at) { return field.at(at) >= '0' && field.at(at) <= '7'; };
        // An escape needs three octal digits after the backslash; "\040" gives (0<<6)|(4<<3)|0 =
        // 32, a blank. A backslash without them is kept as it is.
        if (field.at(i) == '\\' && i + 3 < field.size() && isOctal(i + 1) && isOctal(i + 2) && isOctal(i + 3)) {
            bytes += char(((field.at(i + 1) - '0') << 6) | ((field.at(i + 2) - '0') << 3) | (field.at(i + 3) - '0'));
            // Skips the three digits; the loop's ++i then moves past the last one.
            i += 3;
        } else {
            bytes += field.at(i);
        }
    }
    return bytes;
}

bool isAtOrBelow(const QByteArray &folder, QByteArrayView path)
{
    // The byte after the prefix must be '/' so that "/devices" does not count as below "/dev",
    // while "/dev" itself matches by its equal size.
    return path.startsWith(folder) && (path.size() == folder.size() || path.at(folder.size()) == '/');
}

bool isKernelFileSystem(const QByteArray &mountPoint, const QByteArray &type, const QByteArray &source)
{
    static const QByteArray kernelFolders[] = {"/dev", "/proc", "/sys", "/run", "/var/run", "/var/lock"};
    for (const QByteArray &folder : kernelFolders) {
        if (isAtOrBelow(folder, mountPoint))
            return true;
    }
    if (type == "rootfs")
        return true;
    // A source without a leading '/' (such as "proc" for proc) marks a kernel file system, except
    // tmpfs, which is kept.
    return type != "tmpfs" && !source.startsWith('/');
}

QStringList sortedRoots(QStringList roots)
{
    // The root is removed and then prepended, so it comes first exactly once, even when the input
    // never listed it.
    roots.removeAll(QDir::rootPath());
    roots.removeDuplicates();
    // QString comparison is by code units and case-sensitive, so "/Zip" sorts before "/mnt".
    std::sort(roots.begin(), roots.end());
    roots.prepend(QDir::rootPath());
    return roots;
}

#ifdef Q_OS_LINUX
// The whole of a proc file; procfs answers at once, whatever the volumes do.
QByteArray readProcFile(const char *path)
{
    QByteArray text;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[16384];
    for (;;) {
        // Reads until end of file or an error, retrying on EINTR. On a failed open or read, the
        // text read so far is returned, and an empty text leaves only the system's root.
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, n);
    }
    ::close(fd);
    return text;
}
#endif

} // namespace

QStringList DriveList::rootsOfMountTable(QByteArrayView mountInfo)
{
    QStringList roots;
    const QByteArray text = mountInfo.toByteArray();
    for (const QByteArray &line : text.split('\n')) {
        // ID parent major:minor root mount-point options [optional...] - type source super-options
        const QList<QByteArray> fields = line.split(' ');
        // The search for "-" starts at field 6, past the six fixed fields, because any number of
        // optional fields may come before it.
        const qsizetype separator = fields.indexOf(QByteArray("-"), 6);
        // The mount point is field 4, and the type and source are the two fields after the
        // separator; a line without them, including the empty last line, is skipped.
        if (fields.size() < 5 || separator < 0 || separator + 2 >= fields.size())
            continue;
        const QByteArray mountPoint = unescapedField(fields.at(4));
        const QByteArray type = unescapedField(fields.at(separator + 1));
        const QByteArray source = unescapedField(fields.at(separator + 2));
        if (!mountPoint.startsWith('/') || isKernelFileSystem(mountPoint, type, source))
            continue;
        // decodePath keeps bytes that are not UTF-8, and cleanPath drops redundant separators.
        roots.append(QDir::cleanPath(FileNameBytes::decodePath(mountPoint)));
    }
    return sortedRoots(roots);
}

DriveList DriveList::mounted()
{
#ifdef Q_OS_LINUX
    return DriveList(rootsOfMountTable(readProcFile("/proc/self/mountinfo")));
#else
    QStringList roots;
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &volume : volumes) {
        if (volume.isValid() && volume.isReady())
            roots.append(QDir::cleanPath(QFileInfo(volume.rootPath()).absoluteFilePath()));
    }
    return DriveList(sortedRoots(roots));
#endif
}
int DriveList::driveOf(const QString &folder) const
{
    int best = -1;
    for (int i = 0; i < m_roots.size(); ++i) {
        // The longest holding root wins, and on equal lengths the earlier one stays. With roots
        // "/", "/home" and "/home/me/usb", the folder "/home/me/usb/x" gives 2.
        if (holds(m_roots.at(i), folder) && (best < 0 || m_roots.at(i).size() > m_roots.at(best).size()))
            best = i;
    }
    return best;
}

QString DriveList::rootOf(const QString &folder) const
{
    // The search starts from the system's root, so a folder that no listed root holds gets "/",
    // and only a strictly longer root replaces it.
    QString root = QDir::rootPath();
    for (const QString &candidate : m_roots) {
        if (holds(candidate, folder) && candidate.size() > root.size())
            root = candidate;
    }
    return root;
}

bool DriveList::holds(const QString &root, const QString &folder)
{
    if (folder == root)
        return true;
    // Root "/" already ends in '/'. Root "/home" becomes "/home/", so "/homework" is not held.
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return folder.startsWith(prefix);
}
