/*
 * Builds a FileIdentity from stat on POSIX systems and from QFileInfo on Windows. On Windows the
 * device and inode are zero, the modification time comes in milliseconds scaled to nanoseconds,
 * and no status change time is taken.
 */
#include "core/FileIdentity.h"

#include "core/FileNameBytes.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <QDateTime>
#include <QFileInfo>
#else
#include <sys/stat.h>
#endif

#ifdef Q_OS_WIN
FileIdentity FileIdentity::of(const QString &path)
{
    const QFileInfo info(path);
    // Nothing at the path gives the invalid identity.
    if (!info.exists())
        return FileIdentity();
    return FileIdentity(0, 0, info.size(), info.lastModified().toMSecsSinceEpoch() * 1000000, info.isSymLink());
}
#else
namespace {

FileIdentity identityOf(const struct stat &file, const QString &path)
{
    struct stat link;
    // A separate lstat is needed because stat follows links. When lstat fails, the path is taken
    // as no link.
    const bool symLink = ::lstat(FileNameBytes::encodePath(path).constData(), &link) == 0 && S_ISLNK(link.st_mode);
    // Seconds times 10^9 plus the nanosecond part.
    const auto ns = [](const timespec &time) { return qint64(time.tv_sec) * 1000000000 + qint64(time.tv_nsec); };
    return FileIdentity(quint64(file.st_dev), quint64(file.st_ino), qint64(file.st_size), ns(file.st_mtim), symLink,
                        ns(file.st_ctim));
}

} // namespace

FileIdentity FileIdentity::of(const QString &path)
{
    struct stat file;
    // A stat that fails, for a missing path, a dangling link or a link loop, gives the invalid
    // identity.
    if (::stat(FileNameBytes::encodePath(path).constData(), &file) != 0)
        return FileIdentity();
    return identityOf(file, path);
}

FileIdentity FileIdentity::ofOpenFile(int fd, const QString &path)
{
    struct stat file;
    // The identity comes from the open descriptor, so it describes the file actually opened even
    // if the path has changed since.
    if (::fstat(fd, &file) != 0)
        return FileIdentity();
    return identityOf(file, path);
}
#endif
