#include "preview/ItemPreview.h"

#include <QFile>

namespace {

constexpr int PreviewByteCount = 8;
// Item numbers the game accepts: 1 to 531.
constexpr int HighestItemNumber = 531;

// Bytes past the end of a short file count as 0.
int byteAt(QByteArrayView bytes, qsizetype index)
{
    return index < bytes.size() ? int(quint8(bytes.at(index))) : 0;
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
    const QString &line = lines.text(index);
    const qsizetype length = line.size() - key.size() - 4;
    if (length < 0)
        return QString();
    return line.mid(key.size() + 3, length);
}

std::optional<QString> ItemPreview::PreviewItemName(const QString &path, const MessageLines &lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    char bytes[PreviewByteCount] = {};
    const qint64 got = file.read(bytes, PreviewByteCount);
    file.close();
    if (got < 0)
        return std::nullopt;
    return PreviewItemName(QByteArrayView(bytes, got), lines);
}

QString ItemPreview::Row(const QString &fileName, const QString &path, const MessageLines &lines)
{
    const std::optional<QString> name = PreviewItemName(path, lines);
    return PadFileName(fileName, NameColumnWidth) + name.value_or(unreadableText());
}
