// pro_item.msg from random bytes: reading, the default ammunition list, the
// name and description look-up, one replacement of a name and description,
// and writing. Every line that was not replaced must come back byte for byte,
// and every answer must equal a plain reading of the lines.
//
// Input: byte 0 picks the code page, byte 1 holds flags, bytes 2-3 a number,
// bytes 4-5 the lengths of the new name and description, which follow; the
// rest is the file.

#include "FuzzCheck.h"
#include "FuzzLines.h"

#include "catalogues/DefaultAmmo.h"
#include "messages/CodePage.h"
#include "messages/ItemTexts.h"
#include "messages/MessageKey.h"
#include "messages/MessageLines.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

constexpr int HeaderSize = 6;

// Lines as plain texts, searched from the top without any index.
struct PlainLines
{
    QList<QByteArray> raw;
    QStringList texts;

    int first(const QString &key) const
    {
        for (qsizetype i = 0; i < texts.size(); ++i) {
            if (texts.at(i).contains(key))
                return int(i);
        }
        return -1;
    }
    int last(const QString &key) const
    {
        for (qsizetype i = texts.size() - 1; i >= 0; --i) {
            if (texts.at(i).contains(key))
                return int(i);
        }
        return -1;
    }
};

const CodePage &codePageFor(quint8 selector)
{
    static const QList<CodePage> pages = {
        CodePage::named(QStringLiteral("windows-1252")),
        CodePage::named(QStringLiteral("windows-1250")),
        CodePage::named(QStringLiteral("windows-1251")),
        CodePage::named(QStringLiteral("windows-1253")),
    };
    return pages.at(selector % pages.size());
}

QString keyText(qint16 itemNumber, const char *suffix)
{
    return u'{' + QString::number(itemNumber) + QLatin1StringView(suffix) + u'}';
}

// The item numbers whose name keys stand in the lines, as "{n00}" with n as
// the editor writes a 16-bit number.
QList<qint16> nameNumbersIn(const QStringList &texts)
{
    QList<qint16> numbers;
    for (const QString &text : texts) {
        for (qsizetype at = text.indexOf(u'{'); at >= 0; at = text.indexOf(u'{', at + 1)) {
            const qsizetype end = text.indexOf(u'}', at);
            if (end < 0)
                break;
            const QString inner = text.mid(at + 1, end - at - 1);
            if (!inner.endsWith(QLatin1StringView("00")) || inner.size() < 3)
                continue;
            bool ok = false;
            const int n = inner.chopped(2).toInt(&ok);
            if (ok && n >= -32768 && n <= 32767 && QString::number(n) == inner.chopped(2))
                numbers.append(qint16(n));
        }
    }
    return numbers;
}

// Whether a text is a key read plainly: "{", an optional "-", 1 to 17 digits
// and "}", then "{}{" or nothing.
bool isKeyText(const QString &text)
{
    if (text.isEmpty() || text[0] != u'{')
        return false;
    qsizetype at = 1;
    if (at < text.size() && text[at] == u'-')
        ++at;
    const qsizetype digitsStart = at;
    while (at < text.size() && text[at] >= u'0' && text[at] <= u'9')
        ++at;
    const qsizetype digits = at - digitsStart;
    if (digits < 1 || digits > 17 || at >= text.size() || text[at] != u'}')
        return false;
    const QStringView rest = QStringView(text).sliced(at + 1);
    return rest.isEmpty() || rest == u"{}{";
}

// The key the text spells finds the lines that contain the text.
void checkIndex(const MessageLines &lines, const PlainLines &plain, const QString &keyText)
{
    const std::optional<MessageKey> key = MessageKey::parse(keyText);
    if (!key)
        FuzzFail("key text not parsed", keyText, keyText);
    if (key->text() != keyText)
        FuzzFail("parsed key's text", key->text(), keyText);
    if (lines.firstLineWithKey(*key) != plain.first(keyText))
        FuzzFail("first line with key", QString::number(lines.firstLineWithKey(*key)) + u' ' + keyText,
                 QString::number(plain.first(keyText)));
    if (lines.lastLineWithKey(*key) != plain.last(keyText))
        FuzzFail("last line with key", QString::number(lines.lastLineWithKey(*key)) + u' ' + keyText,
                 QString::number(plain.last(keyText)));
}

void checkIndexForItem(const MessageLines &lines, const PlainLines &plain, qint16 itemNumber)
{
    for (const char *suffix : {"00", "01"}) {
        const QString key = keyText(itemNumber, suffix);
        const MessageKey made =
            suffix[1] == '0' ? MessageKey::itemName(itemNumber) : MessageKey::itemDescription(itemNumber);
        if (made.text() != key)
            FuzzFail("item key", made.text(), key);
        checkIndex(lines, plain, key);
        checkIndex(lines, plain, key + QStringLiteral("{}{"));
    }
}

// The look-up read plainly: the first line holding the name key, cut by
// counting; the description only from the line right after it.
std::optional<ItemTexts> expectedTexts(const PlainLines &plain, qint16 itemNumber)
{
    ItemTexts texts;
    texts.description = QStringLiteral("none");
    const QString nameKey = keyText(itemNumber, "00");
    const int nameLine = plain.first(nameKey);
    if (nameLine < 0)
        return texts;
    const QString &line = plain.texts.at(nameLine);
    if (line.size() < nameKey.size() + 4)
        return std::nullopt;
    texts.name = line.mid(nameKey.size() + 3, line.size() - nameKey.size() - 4);

    const QString descriptionKey = keyText(itemNumber, "01");
    if (nameLine + 1 < plain.texts.size() && plain.texts.at(nameLine + 1).startsWith(descriptionKey)) {
        const QString &next = plain.texts.at(nameLine + 1);
        if (next.size() < descriptionKey.size() + 4)
            return std::nullopt;
        texts.description = next.mid(descriptionKey.size() + 3, next.size() - descriptionKey.size() - 4);
        texts.hasDescription = true;
    }
    return texts;
}

// The default ammunition rule read plainly, positions counted from 1.
std::optional<QList<AmmoEntry>> expectedAmmo(const QStringList &texts)
{
    static const QString numbers =
        QStringLiteral(",3400,11100,3100,35700,3000,2900,3300,35800,35900,3600,3500,36300,36000,"
                       "12100,16300,1400,3200,38200,36200,36100,3900,27400,3700,9500,3800,");
    if (texts.isEmpty())
        return std::nullopt;
    QList<AmmoEntry> entries = {{QStringLiteral("None"), -1}};
    for (const QString &line : texts) {
        const qsizetype k = line.indexOf(u'}') + 1;
        if (k < 4)
            return std::nullopt;
        const QString num = line.mid(1, k - 2);
        const QString head = num.left(num.size() - 2);
        if (!numbers.contains(u',' + num + u','))
            continue;
        const qsizetype n = line.size() - head.size() - 8;
        if (n < 0)
            return std::nullopt;
        entries.append({line.mid(head.size() + 7, n), head.toInt()});
    }
    return entries;
}

void replaceFirst(PlainLines &plain, const CodePage &codePage, const QString &key, const QString &text)
{
    const int at = plain.first(key);
    if (at < 0)
        return;
    plain.raw[at] = codePage.encode(key + text + u'}');
    plain.texts[at] = codePage.decode(plain.raw.at(at));
}

// A new name or description as the window would hold it: one line of the file.
QString boxText(const CodePage &codePage, QByteArrayView bytes)
{
    QByteArray line = bytes.toByteArray();
    line.replace('\r', ' ').replace('\n', ' ');
    return codePage.decode(line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < HeaderSize)
        return 0;
    const auto input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto header = [&](int i) { return quint8(input.at(i)); };

    const CodePage &codePage = codePageFor(header(0));
    const quint8 flags = header(1);
    const auto number = qint16(quint16(header(2) << 8 | header(3)));
    qsizetype at = HeaderSize;
    const qsizetype nameLength = std::min<qsizetype>(header(4), input.size() - at);
    const QString newName = boxText(codePage, QByteArrayView(input).sliced(at, nameLength));
    at += nameLength;
    const qsizetype descriptionLength = std::min<qsizetype>(header(5), input.size() - at);
    const QString newDescription = boxText(codePage, QByteArrayView(input).sliced(at, descriptionLength));
    at += descriptionLength;
    const QByteArray fileBytes = input.mid(at);

    // Reading.
    std::optional<MessageLines> read = MessageLines::fromBytes(fileBytes, codePage);
    PlainLines plain;
    plain.raw = SplitLines(fileBytes);
    if (plain.raw.size() > MessageLines::MaxLines) {
        FUZZ_CHECK(!read);
        return 0;
    }
    FUZZ_CHECK(read.has_value());
    MessageLines &lines = *read;
    FUZZ_CHECK(lines.count() == plain.raw.size());
    for (const QByteArray &raw : plain.raw)
        plain.texts.append(codePage.decode(raw));
    for (int i = 0; i < lines.count(); ++i) {
        FUZZ_CHECK(lines.raw(i) == plain.raw.at(i));
        FUZZ_CHECK(lines.text(i) == plain.texts.at(i));
    }

    // The default ammunition list.
    const std::optional<QList<AmmoEntry>> ammo = defaultAmmoEntries(lines);
    const std::optional<QList<AmmoEntry>> wantAmmo = expectedAmmo(plain.texts);
    FUZZ_CHECK(ammo.has_value() == wantAmmo.has_value());
    if (ammo) {
        FUZZ_CHECK(ammo->size() == wantAmmo->size());
        for (qsizetype i = 0; i < ammo->size(); ++i) {
            if (ammo->at(i).text != wantAmmo->at(i).text || ammo->at(i).itemData != wantAmmo->at(i).itemData)
                FuzzFail("default ammunition entry", ammo->at(i).text, wantAmmo->at(i).text);
        }
    }

    // The items to look up: the number of the input and up to four whose
    // name keys stand in the file, so that the look-up finds lines.
    QList<qint16> items = {number};
    const QList<qint16> named = nameNumbersIn(plain.texts);
    for (qsizetype i = 0; i < named.size() && items.size() < 5; ++i) {
        if (!items.contains(named.at(i)))
            items.append(named.at(i));
    }
    for (const qint16 item : items) {
        checkIndexForItem(lines, plain, item);
        const std::optional<ItemTexts> texts = lookupItemTexts(lines, item);
        const std::optional<ItemTexts> want = expectedTexts(plain, item);
        FUZZ_CHECK(texts.has_value() == want.has_value());
        if (!texts)
            continue;
        if (texts->name != want->name)
            FuzzFail("looked-up name", texts->name, want->name);
        if (texts->description != want->description)
            FuzzFail("looked-up description", texts->description, want->description);
        FUZZ_CHECK(texts->hasDescription == want->hasDescription);
    }

    // A text cut from the file itself, of any shape: a key when it reads as
    // one, and then it finds what a plain search finds.
    if (!plain.texts.isEmpty()) {
        const QString &line = plain.texts.at(header(2) % plain.texts.size());
        const qsizetype brace = line.indexOf(u'{', header(3) % (line.size() + 1));
        if (brace >= 0) {
            const QString cut = line.mid(brace, 1 + flags % 12);
            if (MessageKey::parse(cut).has_value() != isKeyText(cut))
                FuzzFail("text read as a key", cut, QString::fromLatin1(isKeyText(cut) ? "a key" : "no key"));
            if (isKeyText(cut))
                checkIndex(lines, plain, cut);
        }
    }

    // Replacing the name and description of one item.
    const qint16 item = (flags & 2) || named.isEmpty() ? number : named.at(header(3) % named.size());
    const bool descriptionEnabled = flags & 1;
    StoreNameAndDescription(lines, item, newName, descriptionEnabled, newDescription);
    replaceFirst(plain, codePage, keyText(item, "00") + QStringLiteral("{}{"), newName);
    if (descriptionEnabled)
        replaceFirst(plain, codePage, keyText(item, "01") + QStringLiteral("{}{"), newDescription);
    for (const qint16 other : items)
        checkIndexForItem(lines, plain, other);
    checkIndexForItem(lines, plain, item);

    // Writing: every line as it now stands, each followed by CR LF.
    const QByteArray written = lines.toBytes();
    QByteArray want;
    for (const QByteArray &raw : plain.raw)
        want += raw + "\r\n";
    if (written != want) {
        const QList<QByteArray> got = SplitLines(written);
        for (qsizetype i = 0; i < std::min(got.size(), plain.raw.size()); ++i) {
            if (got.at(i) != plain.raw.at(i))
                FuzzFail("written line", QString::fromLatin1(got.at(i)), QString::fromLatin1(plain.raw.at(i)));
        }
        FuzzFail("written file");
    }
    return 0;
}
