#include "preview/ItemPreview.h"

#include <QFile>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int PreviewByteCount = 8;
// Item numbers the game accepts: 1 to 531.
constexpr int HighestItemNumber = 531;

// Bytes past the end of a short file count as 0.
int byteAt(QByteArrayView bytes, qsizetype index)
{
    return index < bytes.size() ? int(quint8(bytes.at(index))) : 0;
}

// A listing previews every file of the folder. QFile checks the type of a
// file twice (two stat calls) on every open, which costs as much as the open
// itself; C stdio opens, reads and closes, and no more.
FILE *openForReading(const QString &path)
{
#ifdef Q_OS_WIN
    return _wfopen(reinterpret_cast<const wchar_t *>(path.utf16()), L"rb");
#else
    return std::fopen(QFile::encodeName(path).constData(), "rb");
#endif
}

} // namespace

QString ItemPreview::PadFileName(const QString &name, int width)
{
    return name.toLower().leftJustified(width, u' ');
}

QString ItemPreview::PreviewItemName(QByteArrayView firstBytes, const MessageLines &lines)
{
    // Both numbers are unsigned: text ids from 32800 on stay positive.
    const int itemNumber = byteAt(firstBytes, 2) * 256 + byteAt(firstBytes, 3);
    const int textId = byteAt(firstBytes, 6) * 256 + byteAt(firstBytes, 7);
    if (itemNumber < 1 || itemNumber > HighestItemNumber || textId != 100 * itemNumber)
        return notItemFile();

    // The closing brace keeps {100} from matching {1000}.
    const QString key = u'{' + QString::number(textId) + u'}';
    // When several lines carry the key, the last one names the item.
    const int index = lines.lastLineContaining(key);
    if (index < 0)
        return QString();

    // The name starts after "{id}{}{" and runs to the last character but one.
    // Only the name is decoded: one byte is one character.
    const QByteArrayView line = lines.bytes(index);
    const qsizetype length = line.size() - key.size() - 4;
    if (length < 0)
        return QString();
    return lines.codePage().decode(line.sliced(key.size() + 3, length));
}

std::optional<QString> ItemPreview::PreviewItemName(const QString &path, const MessageLines &lines)
{
    FILE *file = openForReading(path);
    if (!file)
        return std::nullopt;
    // Unbuffered: one read of the eight bytes, and nothing else.
    std::setvbuf(file, nullptr, _IONBF, 0);
    char bytes[PreviewByteCount] = {};
    const std::size_t got = std::fread(bytes, 1, PreviewByteCount, file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return std::nullopt;
    return PreviewItemName(QByteArrayView(bytes, qsizetype(got)), lines);
}

QString ItemPreview::Row(const QString &fileName, const QString &path, const MessageLines &lines)
{
    const QString name = PreviewItemName(path, lines).value_or(unreadableText());
    // PadFileName's column, built in the row's own string: a listing makes
    // thousands of rows.
    QString row;
    row.reserve(std::max(fileName.size(), qsizetype(NameColumnWidth)) + name.size());
    row += fileName;
    row = std::move(row).toLower();
    if (row.size() < NameColumnWidth)
        row.resize(NameColumnWidth, u' ');
    row += name;
    return row;
}
