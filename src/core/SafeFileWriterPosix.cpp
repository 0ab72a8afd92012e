#include "core/SafeFileWriter.h"

// Whole in its #if: the build takes every file in src/core, and the Windows
// writer is SafeFileWriterWindows.cpp.
#ifndef Q_OS_WIN

#include "core/FileNameBytes.h"
#include "core/FileReport.h"

#include <QByteArrayList>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#ifdef Q_OS_LINUX
#include <sys/xattr.h>
#endif

namespace {

using Step = Failure::Step;

// What of the old file the new one could not keep, and why; said once the
// new file is in place.
struct Lost
{
    QString what;
    QString reason;
};
using LostList = QList<Lost>;

QString systemReason()
{
    return FileReport::systemReason(errno);
}

// A step that failed; the path is the caller's to fill in.
Failure failed(Step step, const QString &reason)
{
    return Failure::ofFile(QString(), step, reason);
}

// The file a save replaces: the path with its links followed, so that a
// linked file stays a link and the file it points to gets the content.
Result<QByteArray> resolveTarget(const QByteArray &path)
{
    struct stat entry;
    if (::lstat(path.constData(), &entry) != 0) {
        // Nothing there yet: a new file. A missing folder fails at creating.
        if (errno == ENOENT)
            return path;
        return failed(Step::Resolve, systemReason());
    }
    if (!S_ISLNK(entry.st_mode))
        return path;
    char *resolved = ::realpath(path.constData(), nullptr);
    if (!resolved) {
        // A file created at a dangling link's target could be anywhere.
        return failed(Step::Resolve, errno == ENOENT ? QStringLiteral("the link leads to no file") : systemReason());
    }
    QByteArray target(resolved);
    std::free(resolved);
    return target;
}

QByteArray folderOf(const QByteArray &file)
{
    const qsizetype slash = file.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : file.left(slash);
}

// A short hidden name beside target: ".pw" and six letters, so that a
// target whose name is as long as the system allows still gets a neighbour.
QByteArray temporaryName(const QByteArray &target)
{
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = folderOf(target);
    if (!name.endsWith('/'))
        name += '/';
    name += ".pw";
    for (int i = 0; i < 6; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return name;
}

// A new file of a temporary name beside target, open as the result; its
// name in created.
Result<int> createBeside(const QByteArray &target, mode_t mode, QByteArray &created)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = temporaryName(target);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0) {
            created = name;
            return fd;
        }
        if (errno != EEXIST)
            return failed(Step::Create, systemReason());
    }
    return failed(Step::Create, QStringLiteral("every temporary name tried is taken"));
}

#ifdef O_TMPFILE
// A new file without a name in target's folder, named only once it is
// complete: a save killed part way then leaves nothing behind. -1 where the
// file system has no such files.
int createUnnamed(const QByteArray &target, mode_t mode)
{
    return ::open(folderOf(target).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

// Gives the unnamed file fd a temporary name beside target; false when the
// system does not let it (no /proc).
bool nameBeside(int fd, const QByteArray &target, QByteArray &named)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = temporaryName(target);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            named = name;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}
#endif

bool writeAll(int fd, const QByteArray &content)
{
    const char *data = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, std::size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

// Which of the old file's owner and group the new file got.
struct Ownership
{
    bool owner = true;
    bool group = true;
};

Ownership keepOwner(int fd, const struct stat &old, LostList &lost)
{
    struct stat now;
    if (::fstat(fd, &now) != 0 || (now.st_uid == old.st_uid && now.st_gid == old.st_gid))
        return {};
    if (::fchown(fd, old.st_uid, old.st_gid) == 0)
        return {};
    const QString reason = systemReason();
    // A user may give the file a group of its own, though not its owner.
    if (now.st_uid != old.st_uid && (now.st_gid == old.st_gid || ::fchown(fd, uid_t(-1), old.st_gid) == 0)) {
        lost.append(Lost{QStringLiteral("owner %1").arg(old.st_uid), reason});
        return {false, true};
    }
    if (now.st_uid == old.st_uid) {
        lost.append(Lost{QStringLiteral("group %1").arg(old.st_gid), reason});
        return {true, false};
    }
    lost.append(Lost{QStringLiteral("owner and group %1:%2").arg(old.st_uid).arg(old.st_gid), reason});
    return {false, false};
}

#ifdef Q_OS_LINUX
// The names of a file's extended attributes; nullopt with errno set when
// they cannot be listed.
std::optional<QByteArrayList> attributeNames(const QByteArray &path, int fd)
{
    QByteArray names;
    for (;;) {
        const ssize_t size = fd >= 0 ? ::flistxattr(fd, nullptr, 0) : ::listxattr(path.constData(), nullptr, 0);
        if (size < 0)
            return std::nullopt;
        names.resize(size);
        const ssize_t got = fd >= 0 ? ::flistxattr(fd, names.data(), std::size_t(size))
                                    : ::listxattr(path.constData(), names.data(), std::size_t(size));
        if (got >= 0) {
            names.truncate(got);
            break;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
    QByteArrayList list = names.split('\0');
    list.removeAll(QByteArray());
    return list;
}

std::optional<QByteArray> attributeValue(const QByteArray &path, const QByteArray &name)
{
    QByteArray value;
    for (;;) {
        const ssize_t size = ::getxattr(path.constData(), name.constData(), nullptr, 0);
        if (size < 0)
            return std::nullopt;
        value.resize(size);
        const ssize_t got = ::getxattr(path.constData(), name.constData(), value.data(), std::size_t(size));
        if (got >= 0) {
            value.truncate(got);
            return value;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
}

// Every extended attribute of the old file, access control lists among them
// (system.posix_acl_access), and none that the new file got on its own (the
// folder's default list).
void keepExtendedAttributes(const QByteArray &old, int fd, LostList &lost)
{
    const std::optional<QByteArrayList> names = attributeNames(old, -1);
    if (!names) {
        if (errno != ENOTSUP)
            lost.append(Lost{QStringLiteral("extended attributes"), systemReason()});
        return;
    }
    for (const QByteArray &name : *names) {
        const std::optional<QByteArray> value = attributeValue(old, name);
        if (!value || ::fsetxattr(fd, name.constData(), value->constData(), std::size_t(value->size()), 0) != 0)
            lost.append(Lost{QStringLiteral("extended attribute ") + QString::fromLocal8Bit(name), systemReason()});
    }
    if (const std::optional<QByteArrayList> own = attributeNames(QByteArray(), fd)) {
        for (const QByteArray &name : *own) {
            if (!names->contains(name))
                ::fremovexattr(fd, name.constData());
        }
    }
}
#endif

QString octal(mode_t mode)
{
    return QStringLiteral("%1").arg(mode, 4, 8, QLatin1Char('0'));
}

// Last: changing the owner clears the set-group-ID bit, and so may setting
// an access control list. Set-user-ID and set-group-ID are not handed to an
// owner or group other than the old file's: they would give another user's
// rights to whoever runs the file.
void keepMode(int fd, const struct stat &old, Ownership kept, LostList &lost)
{
    const mode_t mode = old.st_mode & 07777;
    mode_t wanted = mode;
    if (!kept.owner)
        wanted &= mode_t(~S_ISUID);
    if (!kept.group)
        wanted &= mode_t(~S_ISGID);
    if (::fchmod(fd, wanted) != 0) {
        lost.append(Lost{QStringLiteral("mode ") + octal(mode), systemReason()});
        return;
    }
    // The system drops set-group-ID silently for a group the user is not in.
    struct stat now;
    if (::fstat(fd, &now) == 0 && (now.st_mode & 07777) != mode) {
        const QString reason = wanted != mode
            ? QStringLiteral("set-user-ID and set-group-ID stay with the old owner and group")
            : QStringLiteral("the system set ") + octal(now.st_mode & 07777);
        lost.append(Lost{QStringLiteral("mode ") + octal(mode), reason});
    }
}

// The refusal when an existing file must not be replaced.
Result<void> mayWrite(const QByteArray &target, const struct stat &old)
{
    if (!(old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
        return failed(Step::Permissions, QStringLiteral("none of the file's write permission bits is set"));
    if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        return failed(Step::Permissions, systemReason());
    return {};
}

// Writes the content and what the old file was (when there was one) into
// fd, and flushes it to the disk: a full disk may show only then, and the
// old file must not be replaced by a copy cut short.
Result<void> fill(int fd, const QByteArray &content, const QByteArray &target, const struct stat *old, LostList &lost)
{
    if (!writeAll(fd, content))
        return failed(Step::Write, systemReason());
    if (old) {
        const Ownership kept = keepOwner(fd, *old, lost);
#ifdef Q_OS_LINUX
        keepExtendedAttributes(target, fd, lost);
#else
        Q_UNUSED(target);
#endif
        keepMode(fd, *old, kept, lost);
    }
    if (::fsync(fd) != 0)
        return failed(Step::Flush, systemReason());
    return {};
}

// Closes the complete file temporary, open as fd, and moves it over target;
// on failure it is removed.
Result<void> moveOver(int fd, const QByteArray &temporary, const QByteArray &target)
{
    std::optional<Step> step;
    if (::close(fd) != 0)
        step = Step::Close;
    else if (::rename(temporary.constData(), target.constData()) != 0)
        step = Step::Rename;
    if (!step)
        return {};
    const Failure failure = failed(*step, systemReason());
    ::unlink(temporary.constData());
    return failure;
}

void reportLost(const QString &path, const LostList &lost)
{
    for (const Lost &item : lost)
        FileReport::notKept(path, item.what, item.reason);
}

// The identity of the file just moved into place, taken before it was
// closed. Renaming sets its status change time; that is taken again from
// the path, unless another file has taken its place already.
FileIdentity identityInPlace(const FileIdentity &written, const QString &path)
{
    const FileIdentity now = FileIdentity::of(path);
    return now.isValid() && now.device() == written.device() && now.inode() == written.inode() ? now : written;
}

// The file a save would replace, once it is known that it may.
struct Target
{
    QByteArray path; // links followed
    bool exists = false;
    struct stat old = {};
};

// The checks made before anything is written.
Result<Target> checkTarget(const QString &path)
{
    const Result<QByteArray> resolved = resolveTarget(FileNameBytes::encodePath(path));
    if (!resolved)
        return resolved.failure();
    Target target{*resolved};
    target.exists = ::stat(target.path.constData(), &target.old) == 0;
    if (!target.exists && errno != ENOENT)
        return failed(Step::Resolve, systemReason());
    if (target.exists && !S_ISREG(target.old.st_mode)) {
        return failed(Step::Type,
                      QFile::decodeName(target.path) + QStringLiteral(" is ")
                          + FileReport::kindOf(unsigned(target.old.st_mode)) + QStringLiteral(", not a regular file"));
    }
    // Renaming over a read-only file would succeed where writing it would
    // not; refuse it, as the file's owner asked.
    if (target.exists) {
        if (Result<void> allowed = mayWrite(target.path, target.old); !allowed)
            return allowed.failure();
    }
    return target;
}

// The replacement itself, or why it did not happen.
Result<void> replaceFile(const QString &path, const QByteArray &content, FileIdentity *written)
{
    const Result<Target> checked = checkTarget(path);
    if (!checked)
        return checked.failure();
    const QByteArray *const target = &checked->path;
    const bool exists = checked->exists;
    const struct stat &old = checked->old;

    // A new file gets the mode any new file gets (0666 less the umask); a
    // replacement stays private until it has the old file's.
    const mode_t mode = exists ? 0600 : 0666;
    const struct stat *const keep = exists ? &old : nullptr;
    LostList lost;
    QByteArray temporary;
    // The filled file, named temporary beside the target, takes its place.
    const auto putInPlace = [&](int fd) -> Result<void> {
        const FileIdentity identity = FileIdentity::ofOpenFile(fd, path);
        if (Result<void> moved = moveOver(fd, temporary, *target); !moved)
            return moved;
        reportLost(path, lost);
        if (written)
            *written = identityInPlace(identity, path);
        return {};
    };
#ifdef O_TMPFILE
    if (const int fd = createUnnamed(*target, mode); fd >= 0) {
        if (Result<void> filled = fill(fd, content, *target, keep, lost); !filled) {
            ::close(fd);
            return filled;
        }
        if (nameBeside(fd, *target, temporary))
            return putInPlace(fd);
        // Without /proc (or with it closed to a process that changed its
        // user) the unnamed file cannot be named; write a named one.
        ::close(fd);
        lost.clear();
    }
#endif
    const Result<int> fd = createBeside(*target, mode, temporary);
    if (!fd)
        return fd.failure();
    if (Result<void> filled = fill(*fd, content, *target, keep, lost); !filled) {
        ::close(*fd);
        ::unlink(temporary.constData());
        return filled;
    }
    return putInPlace(*fd);
}

} // namespace

bool SafeFileWriter::isReadOnly(const QString &path)
{
    const QByteArray name = FileNameBytes::encodePath(path);
    struct stat file;
    if (::stat(name.constData(), &file) != 0)
        return false;
    return !mayWrite(name, file);
}

Result<void> SafeFileWriter::check(const QString &path)
{
    const Result<Target> target = checkTarget(path);
    Failure failure;
    if (!target) {
        failure = target.failure();
    } else if (::faccessat(AT_FDCWD, folderOf(target->path).constData(), W_OK | X_OK, AT_EACCESS) != 0) {
        // Where the new file would be created.
        failure = failed(Step::Create, systemReason());
    } else {
        return {};
    }
    failure.path = path;
    return failure;
}

Result<void> SafeFileWriter::replace(const QString &path, const QByteArray &content, FileIdentity *written)
{
    Result<void> replaced = replaceFile(path, content, written);
    if (replaced)
        return replaced;
    // The steps name no path; the failure is the path's.
    Failure failure = replaced.failure();
    failure.path = path;
    return failure;
}

#endif // !Q_OS_WIN
