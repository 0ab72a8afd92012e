/*
 * Reads up to FirstBytes::Count bytes from the start of a regular file. Off Windows, the path or
 * the name within an open folder is opened non-blocking, and readOpened checks the type with fstat
 * on that descriptor, reads, and closes it on every path. On Windows, QFileInfo checks the type
 * and QFile reads.
 */
#include "chooser/FirstBytes.h"

#ifdef Q_OS_WIN
#include <QFile>
#include <QFileInfo>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifndef Q_OS_WIN
namespace {

std::optional<QByteArray> readOpened(int fd)
{
    // A failed open arrives here as a negative descriptor.
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> result;
    struct stat status
    { };
    // fstat looks at the file actually opened, so a name swapped after the open cannot change the
    // answer. A file that is not regular gives nullopt but is still closed.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        QByteArray bytes(FirstBytes::Count, '\0');
        qsizetype got = 0;
        bool failed = false;
        // read may return fewer bytes than asked, so the loop goes on until the buffer is full,
        // the file ends or read fails. A 3-byte file gives 3 bytes, and an empty file gives an
        // empty array, not nullopt.
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, std::size_t(bytes.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                failed = true;
            if (n <= 0)
                break;
            got += n;
        }
        // A failed read discards any bytes already read.
        if (!failed) {
            bytes.truncate(got);
            result = bytes;
        }
    }
    ::close(fd);
    return result;
}

} // namespace

std::optional<QByteArray> FirstBytes::readAt(int folderFd, const QByteArray &name)
{
    // name is a QByteArray, so constData ends in a NUL, and openat resolves the name against
    // folderFd.
    return readOpened(::openat(folderFd, name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
}

std::optional<QByteArray> FirstBytes::read(const QByteArray &path)
{
    return readOpened(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
}
#else
std::optional<QByteArray> FirstBytes::read(const QByteArray &path)
{
    const QString name = QFile::decodeName(path);
    if (!QFileInfo(name).isFile())
        return std::nullopt;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(Count);
    // An empty read counts as failure only when QFile reports an error, so an empty file still
    // gives an empty array.
    if (bytes.isEmpty() && file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}
#endif
