#include "messages/MessageFile.h"

#include "core/SafeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace {

// Makes the memory of a new buffer present in one call: otherwise the read
// that fills it stops at every page of a file of megabytes for the system to
// provide it, which on some virtual machines costs more than the read.
void prefault(QByteArray &buffer)
{
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    constexpr quintptr page = 4096;
    const quintptr start = (quintptr(buffer.data()) + page - 1) & ~(page - 1);
    const quintptr end = quintptr(buffer.data() + buffer.size()) & ~(page - 1);
    // Only a hint: older systems refuse it, and the read then works as ever.
    if (end > start)
        madvise(reinterpret_cast<void *>(start), end - start, MADV_POPULATE_WRITE);
#else
    Q_UNUSED(buffer);
#endif
}

// The whole file; nullopt when it cannot be read.
std::optional<QByteArray> readWhole(QFile &file)
{
    QByteArray bytes(file.size(), Qt::Uninitialized);
    prefault(bytes);
    const qint64 got = file.read(bytes.data(), bytes.size());
    if (got < 0)
        return std::nullopt;
    bytes.truncate(got);
    // The file may have grown since its size was taken.
    bytes += file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace

QString MessageFile::pathIn(const QString &folder)
{
    return QDir::toNativeSeparators(QDir(folder).filePath(fileName()));
}

bool ReadMessageFile(const QString &path, const CodePage &codePage, MessageLines &lines, Notifier &notifier)
{
    std::optional<MessageLines> read;
    QFile file(path);
    if (QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly)) {
        if (const std::optional<QByteArray> bytes = readWhole(file))
            read = MessageLines::fromBytes(*bytes, codePage);
        file.close();
    }
    if (!read) {
        notifier.notice(QStringLiteral("Can not load ") + path + QStringLiteral(" !"), QStringLiteral("Load Error"));
        return false;
    }
    lines = std::move(*read);
    return true;
}

bool WriteMessageFile(const QString &path, const MessageLines &lines, Notifier &notifier)
{
    if (!SafeFileWriter::replace(path, lines.toBytes())) {
        notifier.notice(QStringLiteral("Can not save ") + path + QStringLiteral(" !"), QStringLiteral("Save Error"));
        return false;
    }
    return true;
}
