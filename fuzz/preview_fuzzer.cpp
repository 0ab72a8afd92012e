// The chooser's item name for random first bytes of a file and random message
// lines, against a plain reading of the preview rule.
//
// Input: byte 0 gives how many first bytes the file has (0 to 8), those bytes
// follow, and the rest is pro_item.msg in windows-1252.

#include "FuzzCheck.h"
#include "FuzzLines.h"

#include "messages/CodePage.h"
#include "messages/MessageLines.h"
#include "preview/ItemPreview.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace {

// The rule as the chooser states it: a passing file is named by the last line
// that contains "{id}", cut by counting from the start of the line; a line too
// short to cut gives empty text.
QString expectedName(QByteArrayView firstBytes, const QStringList &lines)
{
    auto byteAt = [&](qsizetype i) { return i < firstBytes.size() ? int(quint8(firstBytes[i])) : 0; };
    const int itemNumber = byteAt(2) * 256 + byteAt(3);
    const int textId = byteAt(6) * 256 + byteAt(7);
    if (itemNumber <= 0 || itemNumber >= 532 || textId != 100 * itemNumber)
        return QStringLiteral("not .pro file type");

    const QString key = QStringLiteral("{%1}").arg(textId);
    QString result;
    for (const QString &line : lines) {
        if (!line.contains(key))
            continue;
        const qsizetype length = line.size() - key.size() - 4;
        result = length < 0 ? QString() : line.mid(key.size() + 3, length);
    }
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const auto input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype firstCount = std::min<qsizetype>(quint8(input.at(0)) % 9, input.size() - 1);
    const QByteArrayView firstBytes(input.constData() + 1, firstCount);
    const QByteArray fileBytes = input.mid(1 + firstCount);

    static const CodePage codePage = CodePage::named(QStringLiteral("windows-1252"));
    const std::optional<MessageLines> lines = MessageLines::fromBytes(fileBytes, codePage);
    const QList<QByteArray> rawLines = SplitLines(fileBytes);
    if (rawLines.size() > MessageLines::MaxLines) {
        FUZZ_CHECK(!lines);
        return 0;
    }
    FUZZ_CHECK(lines && lines->count() == rawLines.size());

    QStringList texts;
    for (const QByteArray &raw : rawLines)
        texts.append(codePage.decode(raw));

    const QString got = ItemPreview::PreviewItemName(firstBytes, *lines);
    const QString want = expectedName(firstBytes, texts);
    if (got != want)
        FuzzFail("preview name", got, want);
    return 0;
}
