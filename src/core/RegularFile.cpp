/*
 * Reads whole regular files. On POSIX, read opens the file through openForReading, which refuses
 * anything but a regular file without blocking. readOpen then sizes a buffer from fstat, prefaults
 * it, fills it with readFully and keeps reading in 16384-byte chunks in case the file grew,
 * holding to maxSize throughout. On Windows, QFileInfo and QFile make the check and the read. A
 * failed allocation becomes a Read failure, and identity is taken only on success.
 */
#include "core/RegularFile.h"

#include "core/FileNameBytes.h"

#include "core/FileReport.h"

#include <QFile>

#include <new>

#ifdef Q_OS_WIN
#include <QFileInfo>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace {

using Step = Failure::Step;

Failure tooLarge(const QString &path, qint64 maxSize)
{
    return Failure::ofFile(path, Step::Size, QStringLiteral("larger than the limit of %1 bytes").arg(maxSize));
}

Failure outOfMemory(const QString &path)
{
    return Failure::ofFile(path, Step::Read, QStringLiteral("not enough memory"));
}

} // namespace

void RegularFile::prefault(QByteArray &buffer)
{
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    constexpr quintptr page = 4096;
    // Start rounds up and end rounds down to a 4096 boundary, so only whole pages inside the
    // buffer are advised. Example: data at 0x1010, size 0x3000 gives start 0x2000 and end 0x4000.
    const quintptr start = (quintptr(buffer.data()) + page - 1) & ~(page - 1);
    const quintptr end = quintptr(buffer.data() + buffer.size()) & ~(page - 1);
    // Only a hint: older systems refuse it, and the fill then works as ever.
    if (end > start)
        madvise(reinterpret_cast<void *>(start), end - start, MADV_POPULATE_WRITE);
#else
    Q_UNUSED(buffer);
#endif
}

#ifndef Q_OS_WIN
qint64 RegularFile::readFully(int fd, char *data, qint64 count)
{
    qint64 got = 0;
    while (got < count) {
        const ssize_t n = ::read(fd, data + got, std::size_t(count - got));
        // EINTR retries; n == 0 is the end of the file, so a result below count means the end was
        // reached.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

namespace {

// The rest of the file, read from fd; the size fstat gave is only a first guess.
Result<QByteArray> readOpen(int fd, const QString &path, qint64 size, qint64 maxSize)
{
    const auto readFailed = [&] { return Failure::ofFile(path, Step::Read, FileReport::systemReason(errno)); };
    // Checked before allocating, so a huge st_size never allocates.
    if (size > maxSize)
        return tooLarge(path, maxSize);
    QByteArray bytes(size, Qt::Uninitialized);
    RegularFile::prefault(bytes);
    const qint64 got = RegularFile::readFully(fd, bytes.data(), size);
    if (got < 0)
        return readFailed();
    bytes.truncate(got);
    // A short read already hit the end of the file.
    if (got < size)
        return bytes;
    // The file may have grown since its size was taken.
    char chunk[16384];
    for (;;) {
        const qint64 more = RegularFile::readFully(fd, chunk, qint64(sizeof chunk));
        if (more < 0)
            return readFailed();
        if (more == 0)
            return bytes;
        // Checked before appending, so bytes never exceeds maxSize.
        if (bytes.size() + more > maxSize)
            return tooLarge(path, maxSize);
        bytes.append(chunk, more);
    }
}

} // namespace
#endif

#ifdef Q_OS_WIN
Result<QByteArray> RegularFile::read(const QString &path, qint64 maxSize, FileIdentity *identity)
{
    // isFile follows links, so a link to a regular file is accepted.
    if (!QFileInfo(path).isFile())
        return Failure::ofFile(path, Step::Type, QStringLiteral("not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure::ofFile(path, Step::Open, file.errorString());
    // Size is checked before and after readAll, since the file may grow between the two.
    if (file.size() > maxSize)
        return tooLarge(path, maxSize);
    try {
        QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return Failure::ofFile(path, Step::Read, file.errorString());
        if (bytes.size() > maxSize)
            return tooLarge(path, maxSize);
        if (identity)
            *identity = FileIdentity::of(path);
        return bytes;
    } catch (const std::bad_alloc &) {
        return outOfMemory(path);
    }
}
#else
Result<int> RegularFile::openForReading(int folderFd, const char *name)
{
    // O_NONBLOCK: opening a FIFO would otherwise wait for a writer, and some
    // devices wait for a carrier. Regular files ignore it.
    const int fd = ::openat(folderFd, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // The path is left empty here; read fills it in.
    if (fd < 0)
        return Failure::ofFile(QString(), Step::Open, FileReport::systemReason(errno));
    struct stat file;
    // fstat on the open descriptor checks the file actually opened, not whatever the name leads to
    // now.
    if (::fstat(fd, &file) != 0) {
        const Failure failure = Failure::ofFile(QString(), Step::Open, FileReport::systemReason(errno));
        ::close(fd);
        return failure;
    }
    if (!S_ISREG(file.st_mode)) {
        ::close(fd);
        return Failure::ofFile(QString(), Step::Type,
                               FileReport::kindOf(unsigned(file.st_mode)) + QStringLiteral(", not a regular file"));
    }
    return fd;
}

Result<QByteArray> RegularFile::read(const QString &path, qint64 maxSize, FileIdentity *identity)
{
    const Result<int> opened = openForReading(AT_FDCWD, FileNameBytes::encodePath(path).constData());
    if (!opened) {
        Failure failure = opened.failure();
        failure.path = path;
        return failure;
    }
    const int fd = *opened;
    // Every branch stores one result, so the single close below runs on all paths.
    std::optional<Result<QByteArray>> bytes;
    struct stat file;
    if (::fstat(fd, &file) != 0) {
        bytes.emplace(Failure::ofFile(path, Step::Open, FileReport::systemReason(errno)));
    } else {
        try {
            bytes.emplace(readOpen(fd, path, qint64(file.st_size), maxSize));
        } catch (const std::bad_alloc &) {
            bytes.emplace(outOfMemory(path));
        }
    }
    // Identity comes from the descriptor, naming the very file read, and only on success.
    if (*bytes && identity)
        *identity = FileIdentity::ofOpenFile(fd, path);
    ::close(fd);
    return std::move(*bytes);
}
#endif
