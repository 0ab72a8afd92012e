/*
 * Answers questions about paths. On Windows it uses QFileInfo and QDir directly. Elsewhere each
 * function encodes the path with FileNameBytes::encodePath, calls stat, lstat, opendir/readdir or
 * mkdir on those bytes, and decodes listed names with decodePath. Failures fold into the plain
 * results: Missing, false or an empty list.
 */
#include "core/PathBytes.h"

#include "core/FileNameBytes.h"

#ifdef Q_OS_WIN
#include <QDir>
#include <QFileInfo>

// Windows names are UTF-16 throughout: Qt's classes reach every one.
PathBytes::Kind PathBytes::kindOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Kind::Missing;
    return info.isDir() ? Kind::Folder : Kind::File;
}

bool PathBytes::isLink(const QString &path)
{
    return QFileInfo(path).isSymLink();
}

QStringList PathBytes::namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
}

bool PathBytes::makeFolders(const QString &path)
{
    return QDir().mkpath(path);
}
#else
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

PathBytes::Kind PathBytes::kindOf(const QString &path)
{
    struct stat status
    { };
    // Any stat failure, EACCES included and not only ENOENT, reports Missing.
    if (path.isEmpty() || ::stat(FileNameBytes::encodePath(path).constData(), &status) != 0)
        return Kind::Missing;
    // stat follows links, so a link to a folder is Folder, and a FIFO, device or socket counts as
    // File.
    return S_ISDIR(status.st_mode) ? Kind::Folder : Kind::File;
}

bool PathBytes::isLink(const QString &path)
{
    struct stat status
    { };
    return !path.isEmpty() && ::lstat(FileNameBytes::encodePath(path).constData(), &status) == 0
        && S_ISLNK(status.st_mode);
}

QStringList PathBytes::namesIn(const QString &folder)
{
    QStringList names;
    DIR *dir = ::opendir(FileNameBytes::encodePath(folder).constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const char *bytes = entry->d_name;
        // Skips exactly "." and ".."; names such as ".hidden" or "..a" are kept.
        if (bytes[0] == '.' && (bytes[1] == '\0' || (bytes[1] == '.' && bytes[2] == '\0')))
            continue;
        names.append(FileNameBytes::decodePath(bytes));
    }
    ::closedir(dir);
    return names;
}

bool PathBytes::makeFolders(const QString &path)
{
    const QByteArray bytes = FileNameBytes::encodePath(path);
    if (bytes.isEmpty())
        return false;
    // Each folder from the top: one that is there already is fine.
    for (qsizetype slash = bytes.indexOf('/', 1); slash >= 0; slash = bytes.indexOf('/', slash + 1)) {
        const QByteArray above = bytes.first(slash);
        if (::mkdir(above.constData(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    if (::mkdir(bytes.constData(), 0777) != 0 && errno != EEXIST)
        return false;
    // EEXIST is also returned when a regular file stands at the path, so this checks that a folder
    // is really there.
    return kindOf(path) == Kind::Folder;
}
#endif
