#include "preview/ItemPreview.h"

#include "core/FileNameBytes.h"

#include "core/RegularFile.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <cstdio>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>

namespace {

// Bytes past the end of a short file count as 0.
int byteAt(QByteArrayView bytes, qsizetype index)
{
    return index < bytes.size() ? int(quint8(bytes.at(index))) : 0;
}

} // namespace

#ifndef Q_OS_WIN
qsizetype ItemPreview::readFirstBytesAt(int folderFd, const char *name, char *bytes, bool listedRegular)
{
    // QFile checks the type of a file twice (two stat calls) on every open,
    // which costs as much as the open itself, and a listing previews every
    // file of the folder: this makes one open, one fstat, one read and one
    // close, and no fstat for an entry the listing gave as a regular file.
    // Should the name have become a FIFO or a device since, the open and the
    // read still do not wait (O_NONBLOCK).
    int fd = -1;
    if (listedRegular) {
        fd = ::openat(folderFd, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } else if (const Result<int> opened = RegularFile::openForReading(folderFd, name)) {
        fd = *opened;
    }
    if (fd < 0)
        return -1;
    const qint64 got = RegularFile::readFully(fd, bytes, FirstByteCount);
    ::close(fd);
    return qsizetype(got);
}
#endif

qsizetype ItemPreview::readFirstBytes(const QString &path, char *bytes)
{
#ifdef Q_OS_WIN
    FILE *file = _wfopen(reinterpret_cast<const wchar_t *>(path.utf16()), L"rb");
    if (!file)
        return -1;
    const std::size_t got = std::fread(bytes, 1, std::size_t(FirstByteCount), file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return failed ? -1 : qsizetype(got);
#else
    return readFirstBytesAt(AT_FDCWD, FileNameBytes::encodePath(path).constData(), bytes);
#endif
}

QString ItemPreview::PadFileName(const QString &name, int width)
{
    return paddedName(name, width, 0);
}

QString ItemPreview::paddedName(const QString &name, int width, qsizetype room)
{
    // Built in the string that is returned, with room for what follows: a
    // listing makes thousands of rows.
    QString padded;
    padded.reserve(std::max(name.size(), qsizetype(width)) + room);
    padded += name;
    padded = std::move(padded).toLower();
    if (padded.size() < width)
        padded.resize(width, u' ');
    return padded;
}

qint64 ItemPreview::textIdOf(QByteArrayView firstBytes, ItemTest itemTest)
{
    // Unsigned: text ids from 32800 on stay positive.
    const qint64 low = byteAt(firstBytes, 6) * 256 + byteAt(firstBytes, 7);
    if (!itemTest.wideTextId)
        return low;
    return (qint64(byteAt(firstBytes, 4)) << 24) + (byteAt(firstBytes, 5) << 16) + low;
}

bool ItemPreview::isItemFile(QByteArrayView firstBytes, ItemTest itemTest)
{
    const int itemNumber = byteAt(firstBytes, 2) * 256 + byteAt(firstBytes, 3);
    return itemNumber >= 1 && itemNumber <= itemTest.highestItemNumber
        && textIdOf(firstBytes, itemTest) == 100 * qint64(itemNumber);
}

std::optional<QByteArrayView> ItemPreview::itemNameBytes(QByteArrayView firstBytes, const MessageLines &lines,
                                                         ItemTest itemTest)
{
    if (!isItemFile(firstBytes, itemTest))
        return std::nullopt;
    const qint32 textId = qint32(textIdOf(firstBytes, itemTest));

    // The closing brace keeps {100} from matching {1000}. When several lines
    // carry the key, the last one names the item.
    const MessageKey key = MessageKey::ofNumber(textId);
    const int index = lines.lastLineWithKey(key);
    if (index < 0)
        return QByteArrayView();
    // A line too short to hold a name names nothing.
    return key.textIn(lines.bytes(index)).value_or(QByteArrayView());
}

QString ItemPreview::PreviewItemName(QByteArrayView firstBytes, const MessageLines &lines, ItemTest itemTest)
{
    const std::optional<QByteArrayView> name = itemNameBytes(firstBytes, lines, itemTest);
    // Only the name is decoded.
    return name ? lines.codePage().decode(*name) : notItemFile();
}

std::optional<QString> ItemPreview::PreviewItemName(const QString &path, const MessageLines &lines, ItemTest itemTest)
{
    char bytes[FirstByteCount] = {};
    const qsizetype got = readFirstBytes(path, bytes);
    if (got < 0)
        return std::nullopt;
    return PreviewItemName(QByteArrayView(bytes, got), lines, itemTest);
}

QString ItemPreview::Row(const QString &fileName, const QString &path, const MessageLines &lines, ItemTest itemTest)
{
    return rowText(fileName, PreviewItemName(path, lines, itemTest));
}

QStringList ItemPreview::Rows(const QString &folder, const QStringList &fileNames, const MessageLines &lines,
                              ItemTest itemTest)
{
    QStringList rows;
    rows.reserve(fileNames.size());
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
#ifdef Q_OS_WIN
    for (const QString &name : fileNames)
        rows.append(Row(name, prefix + name, lines, itemTest));
#else
    // Each file is opened by its name in the folder opened once: opening it
    // by its whole path would look up every folder of the path again.
    const int folderFd = ::open(FileNameBytes::encodePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const QString &name : fileNames) {
        if (folderFd < 0) {
            rows.append(Row(name, prefix + name, lines, itemTest));
            continue;
        }
        char bytes[FirstByteCount] = {};
        const qsizetype got = readFirstBytesAt(folderFd, FileNameBytes::encodePath(name).constData(), bytes);
        std::optional<QString> preview;
        if (got >= 0)
            preview = PreviewItemName(QByteArrayView(bytes, got), lines, itemTest);
        rows.append(rowText(name, preview));
    }
    if (folderFd >= 0)
        ::close(folderFd);
#endif
    return rows;
}

QString ItemPreview::rowText(const QString &fileName, const std::optional<QString> &name)
{
    const QString text = name.value_or(unreadableText());
    QString row = paddedName(fileName, NameColumnWidth, text.size());
    row += text;
    return row;
}
