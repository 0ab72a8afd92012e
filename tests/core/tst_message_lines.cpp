/*
 * Tests MessageLines, which splits file bytes into lines, keeps each line's raw bytes with the
 * code page, and finds lines by MessageKey through an index. Plain substring searches of the
 * decoded lines are the reference that index lookups must agree with, checked by compareWithScan
 * after loading and after replacements, including random ones. Other tests cover line-end handling
 * and the CR LF output of toBytes, the line limit, encoding on replace, the memory held after many
 * replacements, how many index entries each line adds, which texts parse as keys, and keys made
 * from numbers.
 */
#include "CoreTestSupport.h"
#include "messages/MessageLines.h"

#include <QRandomGenerator>
#include <QTest>

using Replacement = QPair<int, QString>;

class TstMessageLines : public QObject
{
    Q_OBJECT
private slots:
    void splitsAtEveryLineEnd_data();
    void splitsAtEveryLineEnd();
    void keepsRawBytes_data();
    void keepsRawBytes();
    void lineLimit_data();
    void lineLimit();
    void replaceEncodesInCodePage_data();
    void replaceEncodesInCodePage();
    void manyReplacementsKeepLinesAndBoundMemory();
    void indexMatchesScan_data();
    void indexMatchesScan();
    void replacedBeforeFirstLookup_data();
    void replacedBeforeFirstLookup();
    void indexMatchesScanOnRandomLines_data();
    void indexMatchesScanOnRandomLines();
    void indexStaysSmall_data();
    void indexStaysSmall();
    void keyParsing_data();
    void keyParsing();
    void keysMadeFromNumbers_data();
    void keysMadeFromNumbers();

private:
    // A failed QVERIFY2 here returns only from this helper, so callers that loop check
    // QTest::currentTestFailed() to stop.
    static void compareWithScan(const MessageLines &lines, const QStringList &keys, const QString &when);
};

namespace {

// Shared code page for the tests that do not name another.
const CodePage cp1252 = CodePage::named(QStringLiteral("windows-1252"));

// The texts are decoded once per comparison: text() decodes on every call.
int scanFirst(const QStringList &texts, const QString &key)
{
    // A key counts wherever its text occurs, so "{500}" is found in "{{500}}" and in "{1}{}{text
    // with {500} inside}", but not in "{5000}", where a digit follows 500.
    for (int i = 0; i < texts.size(); ++i) {
        if (texts.at(i).contains(key))
            return i;
    }
    return -1;
}

int scanLast(const QStringList &texts, const QString &key)
{
    // -1 when no text holds the key, as in scanFirst; otherwise the last index that holds it.
    int last = -1;
    for (int i = 0; i < texts.size(); ++i) {
        if (texts.at(i).contains(key))
            last = i;
    }
    return last;
}

// Keys next to each other: other digit counts, leading zeros, signs, and
// with and without "{}{".
const QStringList trickyKeys = {
    QStringLiteral("{500}"),    QStringLiteral("{50}"),      QStringLiteral("{5000}"),
    QStringLiteral("{5}"),      QStringLiteral("{-5}"),      QStringLiteral("{-500}"),
    QStringLiteral("{000}"),    QStringLiteral("{001}"),     QStringLiteral("{0}"),
    QStringLiteral("{-0}"),     QStringLiteral("{0500}"),    QStringLiteral("{12345678901234567}"),
    QStringLiteral("{501}"),    QStringLiteral("{1200}"),    QStringLiteral("{1201}"),
    QStringLiteral("{500}{}{"), QStringLiteral("{1200}{}{"), QStringLiteral("{1201}{}{"),
    QStringLiteral("{-5}{}{"),  QStringLiteral("{-500}{}{"), QStringLiteral("{000}{}{"),
    QStringLiteral("{50}{}{"),  QStringLiteral("{5000}{}{"), QStringLiteral("{0}{}{"),
};

} // namespace

// Every key is looked up in the index and compared with a plain search of
// the lines' texts for the key's text.
void TstMessageLines::compareWithScan(const MessageLines &lines, const QStringList &keys, const QString &when)
{
    // The texts are decoded once here and shared by both scans of every key.
    QStringList texts;
    for (int i = 0; i < lines.count(); ++i)
        texts << lines.text(i);
    for (const QString &keyText : keys) {
        const QByteArray what = (when + QStringLiteral(", key ") + keyText).toUtf8();
        // Each key text must parse; the index is queried with the parsed key and the scan with the
        // same text.
        const std::optional<MessageKey> key = MessageKey::parse(keyText);
        QVERIFY2(key, (what + " is no key").constData());
        // On a mismatch, the message gives the key, when it was checked, and both line numbers.
        QVERIFY2(lines.firstLineWithKey(*key) == scanFirst(texts, keyText),
                 (what + " first: " + QByteArray::number(lines.firstLineWithKey(*key)) + " expected "
                  + QByteArray::number(scanFirst(texts, keyText)))
                     .constData());
        QVERIFY2(lines.lastLineWithKey(*key) == scanLast(texts, keyText),
                 (what + " last: " + QByteArray::number(lines.lastLineWithKey(*key)) + " expected "
                  + QByteArray::number(scanLast(texts, keyText)))
                     .constData());
    }
}

void TstMessageLines::splitsAtEveryLineEnd_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<QByteArray>("written");

    // Each row also gives what toBytes writes: every line followed by CR LF, whatever ended it in
    // the input.
    QTest::newRow("empty file") << QByteArray() << QByteArrayList{} << QByteArray();
    QTest::newRow("CR LF") << QByteArray("{500}{}{a}\r\n{501}{}{b}\r\n") << QByteArrayList{"{500}{}{a}", "{501}{}{b}"}
                           << QByteArray("{500}{}{a}\r\n{501}{}{b}\r\n");
    QTest::newRow("lone LF") << QByteArray("a\nb\n") << QByteArrayList{"a", "b"} << QByteArray("a\r\nb\r\n");
    QTest::newRow("lone CR") << QByteArray("a\rb\r") << QByteArrayList{"a", "b"} << QByteArray("a\r\nb\r\n");
    QTest::newRow("last line without end")
        << QByteArray("a\r\nb") << QByteArrayList{"a", "b"} << QByteArray("a\r\nb\r\n");
    QTest::newRow("one line without end") << QByteArray("a") << QByteArrayList{"a"} << QByteArray("a\r\n");
    QTest::newRow("mixed ends") << QByteArray("a\rb\nc\r\nd") << QByteArrayList{"a", "b", "c", "d"}
                                << QByteArray("a\r\nb\r\nc\r\nd\r\n");
    // A lone line end makes one empty line, not two: the end after the last line starts no new
    // line.
    QTest::newRow("only a line end") << QByteArray("\r\n") << QByteArrayList{""} << QByteArray("\r\n");
    QTest::newRow("empty lines") << QByteArray("\r\n\r\na\r\n\r\n") << QByteArrayList{"", "", "a", ""}
                                 << QByteArray("\r\n\r\na\r\n\r\n");
    // The first CR ends "a", and the CR LF then ends an empty line.
    QTest::newRow("CR then CR LF") << QByteArray("a\r\r\nb") << QByteArrayList{"a", "", "b"}
                                   << QByteArray("a\r\n\r\nb\r\n");
    // LF followed by CR is two line ends, unlike CR followed by LF.
    QTest::newRow("LF then CR") << QByteArray("a\n\rb") << QByteArrayList{"a", "", "b"} << QByteArray("a\r\n\r\nb\r\n");
    QTest::newRow("trailing lone CR") << QByteArray("a\r\nb\r") << QByteArrayList{"a", "b"} << QByteArray("a\r\nb\r\n");
    // The length argument keeps the NUL inside the QByteArray, and the line keeps it too.
    QTest::newRow("NUL inside a line") << QByteArray("a\0b\r\n", 5) << QByteArrayList{QByteArray("a\0b", 3)}
                                       << QByteArray("a\0b\r\n", 5);
}

void TstMessageLines::splitsAtEveryLineEnd()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArrayList, lines);
    QFETCH(QByteArray, written);

    const std::optional<MessageLines> read = MessageLines::fromBytes(bytes, cp1252);
    QVERIFY(read);
    QCOMPARE(read->count(), int(lines.size()));
    QCOMPARE(read->isEmpty(), lines.isEmpty());
    for (int i = 0; i < read->count(); ++i) {
        QCOMPARE(read->raw(i), lines.at(i));
        // These rows hold only ASCII and NUL, so the text must equal the bytes read as Latin-1.
        QCOMPARE(read->text(i), QString::fromLatin1(lines.at(i)));
    }
    QCOMPARE(read->toBytes(), written);
}

void TstMessageLines::keepsRawBytes_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("text");

    // A byte undefined in windows-1252 is expected to come out as the character with the same
    // number.
    QTest::newRow("1252 undefined 0x81") << "windows-1252" << QByteArray("{500}{}{a\x81z}")
                                         << QStringLiteral("{500}{}{a") + QChar(0x81) + QStringLiteral("z}");
    // 0xD2 and 0xFF are undefined in 1253: each decodes to a private-use
    // character of its own (U+F700 + byte), which encodes to it again.
    QTest::newRow("1253 undefined 0xD2") << "windows-1253" << QByteArray("{500}{}{\xC1\xD2\xFF}")
                                         << QStringLiteral("{500}{}{") + QChar(0x0391) + QChar(0xF7D2) + QChar(0xF7FF)
            + u'}';
    // The same check in windows-1255, next to a defined byte.
    QTest::newRow("1255 undefined 0xCA") << "windows-1255" << QByteArray("{1}{}{\xCA\xE0}")
                                         << QStringLiteral("{1}{}{") + QChar(0xF7CA) + QChar(0x05D0) + u'}';
    // Bytes that are invalid as UTF-8 give one character per byte in windows-1252.
    QTest::newRow("not UTF-8") << "windows-1252" << QByteArray("{500}{}{\xC3\x28\xFF\xFE}")
                               << QStringLiteral("{500}{}{") + QChar(0xC3) + u'(' + QChar(0xFF) + QChar(0xFE) + u'}';
    QTest::newRow("1251 Cyrillic") << "windows-1251" << QByteArray("{500}{}{\xCD\xEE\xE6}")
                                   << QStringLiteral("{500}{}{") + QChar(0x041D) + QChar(0x043E) + QChar(0x0436) + u'}';
    // Control bytes and a tab pass through unchanged.
    QTest::newRow("control bytes") << "windows-1252" << QByteArray("\x01\x1A\x7F\t x")
                                   << QString::fromLatin1("\x01\x1A\x7F\t x");
}

void TstMessageLines::keepsRawBytes()
{
    QFETCH(QString, page);
    QFETCH(QByteArray, line);
    QFETCH(QString, text);

    const CodePage codePage = CodePage::named(page);
    const QByteArray bytes = QByteArray("{100}{}{first}\r\n") + line + "\n{102}{}{last}";
    std::optional<MessageLines> read = MessageLines::fromBytes(bytes, codePage);
    QVERIFY(read);
    QCOMPARE(read->count(), 3);
    QCOMPARE(read->codePage().name(), page);
    QCOMPARE(read->text(1), text);
    QCOMPARE(read->raw(1), line);

    // Replacing the other lines leaves this one's bytes alone.
    read->replace(0, QStringLiteral("{100}{}{changed}"));
    read->replace(2, QStringLiteral("{102}{}{changed}"));
    QCOMPARE(read->toBytes(), QByteArray("{100}{}{changed}\r\n") + line + "\r\n{102}{}{changed}\r\n");
}

void TstMessageLines::lineLimit_data()
{
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::addColumn<bool>("lastLineEnded");
    QTest::addColumn<bool>("loads");

    // 32766 lines load whatever the line end, and 32767 lines fail even when the last line is
    // unended, so the limit counts lines, not line ends.
    QTest::newRow("32766 CR LF") << 32766 << QByteArray("\r\n") << true << true;
    QTest::newRow("32766, last without end") << 32766 << QByteArray("\r\n") << false << true;
    QTest::newRow("32766 LF") << 32766 << QByteArray("\n") << true << true;
    QTest::newRow("32767 CR LF") << 32767 << QByteArray("\r\n") << true << false;
    QTest::newRow("32767, last without end") << 32767 << QByteArray("\r\n") << false << false;
    QTest::newRow("32767 CR") << 32767 << QByteArray("\r") << true << false;
}

void TstMessageLines::lineLimit()
{
    QFETCH(int, lineCount);
    QFETCH(QByteArray, lineEnd);
    QFETCH(bool, lastLineEnded);
    QFETCH(bool, loads);

    QByteArray bytes;
    for (int i = 1; i <= lineCount; ++i) {
        bytes += "{" + QByteArray::number(i) + "}{}{x}";
        // Every line but the last gets lineEnd; the last gets one only when lastLineEnded is set.
        if (i < lineCount || lastLineEnded)
            bytes += lineEnd;
    }
    const std::optional<MessageLines> read = MessageLines::fromBytes(bytes, cp1252);
    // fromBytes returns no value once the limit is passed.
    QCOMPARE(bool(read), loads);
    if (loads) {
        QCOMPARE(read->count(), lineCount);
        // The last line is the one numbered lineCount, so no line was lost or merged.
        QCOMPARE(read->text(lineCount - 1), QStringLiteral("{%1}{}{x}").arg(lineCount));
    }
}

void TstMessageLines::replaceEncodesInCodePage_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QString>("shown");

    // Characters the page holds become its bytes; a character it lacks becomes '?'.
    QTest::newRow("held") << "windows-1252" << QString::fromUtf8("{500}{}{Caf\u00E9 \u20AC}")
                          << QByteArray("{500}{}{Caf\xE9 \x80}") << QString::fromUtf8("{500}{}{Caf\u00E9 \u20AC}");
    QTest::newRow("not held") << "windows-1252" << QString::fromUtf8("{500}{}{N\u00F3\u017C}")
                              << QByteArray("{500}{}{N\xF3?}") << QString::fromUtf8("{500}{}{N\u00F3?}");
    // windows-1250 holds both characters, so nothing is lost.
    QTest::newRow("held in 1250") << "windows-1250" << QString::fromUtf8("{500}{}{N\u00F3\u017C}")
                                  << QByteArray("{500}{}{N\xF3\xBF}") << QString::fromUtf8("{500}{}{N\u00F3\u017C}");
}

void TstMessageLines::replaceEncodesInCodePage()
{
    QFETCH(QString, page);
    QFETCH(QString, text);
    QFETCH(QByteArray, raw);
    QFETCH(QString, shown);

    std::optional<MessageLines> lines = MessageLines::fromBytes("{500}{}{old}\r\n", CodePage::named(page));
    QVERIFY(lines);
    lines->replace(0, text);
    // raw holds the text encoded in the page, '?' included.
    QCOMPARE(lines->raw(0), raw);
    // The text is what a new read of the file would give.
    QCOMPARE(lines->text(0), shown);
    QCOMPARE(lines->toBytes(), raw + "\r\n");
}

// Save after save replaces lines; the bytes of the replaced ones are let go
// once they outweigh the lines in use, and every line still reads as
// written, byte for byte, through each of those moves.
void TstMessageLines::manyReplacementsKeepLinesAndBoundMemory()
{
    auto lines = MessageLines::fromBytes(QByteArray("{100}{}{Knife}\r\n{200}{}{Sword}\n{300}{}{Spear}"),
                                         CodePage::named(QStringLiteral("windows-1252")));
    QVERIFY(lines);
    QStringList expected{"{100}{}{Knife}", "{200}{}{Sword}", "{300}{}{Spear}"};
    for (int i = 0; i < 60; ++i) {
        const int line = (i * 2) % 3;
        // Each line gets its own key, (line + 1) * 100, followed by 1 + (i * 7) % 40 copies of é:
        // i = 0 gives 1, i = 1 gives 8 and i = 6 gives 3, so lengths range from 1 to 40.
        const QString text = QStringLiteral("{%1}{}{").arg((line + 1) * 100) + QString(1 + (i * 7) % 40, QChar(0xE9))
            + QStringLiteral("}");
        lines->replace(line, text);
        expected[line] = text;
        QCOMPARE(lines->count(), 3);
        for (int k = 0; k < 3; ++k)
            QCOMPARE(lines->text(k), expected.at(k));
        // The index follows each replacement: the line's own key is found on it right away.
        QCOMPARE(lines->firstLineWithKey(MessageKey::ofNumber((line + 1) * 100)), line);
        qsizetype used = 0;
        for (int k = 0; k < 3; ++k)
            used += lines->bytes(k).size() + 2;
        // The held bytes may exceed those in use, but by no more than a factor of two, after each
        // of the 60 replacements.
        QVERIFY2(lines->heldByteCount() <= 2 * used,
                 qPrintable(QStringLiteral("after %1 replacements: %2 bytes held for %3 in use")
                                .arg(i + 1)
                                .arg(lines->heldByteCount())
                                .arg(used)));
    }
    // é is 0xE9 in both Latin-1 and windows-1252, so toLatin1 gives the expected bytes.
    QCOMPARE(lines->toBytes(), expected.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
}

void TstMessageLines::indexMatchesScan_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<Replacement>>("replacements");

    // Each row gives the texts and a list of (line, text) replacements applied in order; an empty
    // text removes every key from its line.
    QTest::newRow("plain file") << QStringList{QStringLiteral("{500}{}{Knife}"),
                                               QStringLiteral("{501}{}{A sharp blade.}"),
                                               QStringLiteral("{1200}{}{Gun}"),
                                               QStringLiteral("{1201}{}{A gun.}"),
                                               QStringLiteral("{5000}{}{Far}"),
                                               QStringLiteral("{50}{}{Near}")}
                                << QList<Replacement>{{0, QStringLiteral("{900}{}{moved away}")},
                                                      {5, QStringLiteral("{500}{}{now here}")},
                                                      {2, QStringLiteral("{1200}{}{Big Gun}")},
                                                      {5, QStringLiteral("")},
                                                      {0, QStringLiteral("{500}{}{back}")}};

    // Keys in the middle of a line, or inside another field's braces, must be found too.
    QTest::newRow("keys not at line start")
        << QStringList{QStringLiteral("xx{500}{}{Knife}"), QStringLiteral("name {1200}{}{in the middle}"),
                       QStringLiteral("  {-5}"), QStringLiteral("{1}{}{text with {500} inside}"),
                       QStringLiteral("tail {000}{}{")}
        << QList<Replacement>{{3, QStringLiteral("{1}{}{no key now}")},
                              {4, QStringLiteral("{000}{}{zero}")},
                              {0, QStringLiteral("{500}{}{Knife}")}};

    QTest::newRow("keys twice in a line")
        << QStringList{QStringLiteral("{500}{}{{500}}"), QStringLiteral("{500}{500}{}{"),
                       QStringLiteral("{50}{50}{50}"), QStringLiteral("{1200}{}{x}{1200}{}{y}"),
                       QStringLiteral("{500}{}{")}
        << QList<Replacement>{// Drops one of two occurrences: the line still holds the key.
                              {0, QStringLiteral("{500}{}{x}")},
                              {1, QStringLiteral("{500}{}{500}")},
                              {3, QStringLiteral("{1200}{}{x}")},
                              {0, QStringLiteral("{5000}{}{x}")},
                              {4, QStringLiteral("{500}{}{{500}{}{}")}};

    // Broken keys such as "{500" or "{--5}" must not be found, while a valid key inside broken
    // text, as in "{5{500}", must be.
    QTest::newRow("nested and broken braces") << QStringList{QStringLiteral("{{500}}"), QStringLiteral("{500}{}"),
                                                             QStringLiteral("{5{500}"), QStringLiteral("{500"),
                                                             QStringLiteral("500}{}{"), QStringLiteral("{-}{}{"),
                                                             QStringLiteral("{--5}"),   QStringLiteral("{-{500}{}{x}"),
                                                             QStringLiteral("{}{}{}"),  QStringLiteral("{"),
                                                             QStringLiteral("}"),       QStringLiteral("{500}{}{x")}
                                              << QList<Replacement>{{1, QStringLiteral("{500}{}{")},
                                                                    {0, QStringLiteral("{500}")},
                                                                    {7, QStringLiteral("{-500}{}{x}")},
                                                                    {11, QStringLiteral("{{")}};

    // Keys differ by their text: {-5}, {-500}, {000}, {0}, {-0} and {0500} are each a key of their
    // own.
    QTest::newRow("negative and zero numbers")
        << QStringList{QStringLiteral("{-500}{}{Neg}"),      QStringLiteral("{-501}{}{Neg desc}"),
                       QStringLiteral("{-5}{}{short}"),      QStringLiteral("{000}{}{Zero}"),
                       QStringLiteral("{001}{}{Zero desc}"), QStringLiteral("{0}{}{0}"),
                       QStringLiteral("{-0}{}{}"),           QStringLiteral("{0500}{}{leading zero}")}
        << QList<Replacement>{{0, QStringLiteral("{500}{}{Pos}")},
                              {2, QStringLiteral("{-500}{}{moved}")},
                              {3, QStringLiteral("{-5}")},
                              {7, QStringLiteral("{000}{}{}")}};

    // Empty lines, a key inside a comment, characters outside Latin-1, and a number too long to be
    // a key.
    QTest::newRow("empty and odd lines") << QStringList{QString(),
                                                        QStringLiteral("# comment {500}"),
                                                        QString(),
                                                        QStringLiteral("{500}{}{a}"),
                                                        QString::fromUtf8("{500}{}{\u00E9\u20AC}"),
                                                        QStringLiteral("{12345678901234567890}{}{big}")}
                                         << QList<Replacement>{{0, QStringLiteral("{500}{}{first}")},
                                                               {1, QString()},
                                                               {4, QString::fromUtf8("{500}{}{\u4E2D}")},
                                                               {5, QStringLiteral("{12345678901234567890}")}};

    // Lines of more than four different keys are looked through at every
    // lookup instead of being indexed by them; replacements move lines in
    // and out of the index.
    QTest::newRow("lines of many keys") << QStringList{QStringLiteral("{1}{2}{3}{4}{5}"),
                                                       QStringLiteral("{500}{}{Knife}"),
                                                       QStringLiteral("{500}{}{a} {50} {5} {-5} {000} {0}"),
                                                       QStringLiteral("{1200}{}{x}{1201}{1200}{500}"),
                                                       QStringLiteral("{5}{5}{5}{5}{5}{5}"),
                                                       QStringLiteral("{500}{}{last} {5000} {50} {5} {0500} {-500}{}{")}
                                        << QList<Replacement>{{0, QStringLiteral("{500}{}{plain}")},
                                                              {1, QStringLiteral("{1}{2}{3}{4}{500}{}{x}")},
                                                              {2, QString()},
                                                              {5, QStringLiteral("{500}{}{y}")},
                                                              {0, QStringLiteral("{-5}{000}{001}{0}{-0}{5}")}};

    // With no lines, every lookup must give -1.
    QTest::newRow("no lines") << QStringList{} << QList<Replacement>{};
}

void TstMessageLines::indexMatchesScan()
{
    QFETCH(QStringList, texts);
    QFETCH(QList<Replacement>, replacements);

    MessageLines lines = messageLinesOfTexts(texts);
    // The first lookup comes before any replacement.
    compareWithScan(lines, trickyKeys, QStringLiteral("as read"));
    for (int step = 0; step < replacements.size(); ++step) {
        lines.replace(replacements.at(step).first, replacements.at(step).second);
        compareWithScan(lines, trickyKeys, QStringLiteral("after replacement %1").arg(step + 1));
        // Stops after the first failing step, so one bad index state is not reported again for
        // every later step.
        if (QTest::currentTestFailed())
            return;
    }
}

// The index is built at the first lookup; lines replaced before it count as
// they are then.
void TstMessageLines::replacedBeforeFirstLookup_data()
{
    // Reuses the rows of indexMatchesScan.
    indexMatchesScan_data();
}

void TstMessageLines::replacedBeforeFirstLookup()
{
    QFETCH(QStringList, texts);
    QFETCH(QList<Replacement>, replacements);

    MessageLines lines = messageLinesOfTexts(texts);
    // Every replacement happens before the first lookup, so the index is built only from the final
    // lines.
    for (const Replacement &replacement : std::as_const(replacements))
        lines.replace(replacement.first, replacement.second);
    compareWithScan(lines, trickyKeys, QStringLiteral("after all replacements"));
}

void TstMessageLines::indexMatchesScanOnRandomLines_data()
{
    QTest::addColumn<quint32>("seed");
    // Fixed seeds make each random row repeatable.
    for (quint32 seed : {1u, 2u, 3u, 42u, 2026u})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

void TstMessageLines::indexMatchesScanOnRandomLines()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);

    // Few symbols, so keys, near keys and broken keys turn up often.
    const QString alphabet = QStringLiteral("{{{}}}-0015x");
    auto randomText = [&](int maxLength) {
        QString text;
        // The length runs from 0 to maxLength inclusive.
        const int length = random.bounded(maxLength + 1);
        for (int i = 0; i < length; ++i)
            text += alphabet.at(random.bounded(int(alphabet.size())));
        return text;
    };
    auto randomKey = [&]() {
        // One time in three a '-', then one to three digits from 0, 1 and 5, and half the time a
        // trailing "{}{"; leading zeros are allowed, so "{00}" can occur.
        QString key = QStringLiteral("{");
        if (random.bounded(3) == 0)
            key += u'-';
        const int digits = 1 + random.bounded(3);
        for (int i = 0; i < digits; ++i)
            key += QStringLiteral("015").at(random.bounded(3));
        key += u'}';
        if (random.bounded(2) == 0)
            key += QStringLiteral("{}{");
        return key;
    };

    QStringList texts;
    for (int i = 0; i < 150; ++i)
        texts << randomText(24);
    // The 24 fixed keys plus 60 random ones; a random key may repeat.
    QStringList keys = trickyKeys;
    for (int i = 0; i < 60; ++i)
        keys << randomKey();

    MessageLines lines = messageLinesOfTexts(texts);
    compareWithScan(lines, keys, QStringLiteral("as read"));
    // Stops at the first failing comparison.
    for (int step = 0; step < 150 && !QTest::currentTestFailed(); ++step) {
        // replace only changes lines, so the count stays 150.
        const int index = random.bounded(lines.count());
        // Half the replacements put a key in, the way a stored name does.
        const QString text = random.bounded(2) == 0 ? randomKey() + randomText(6) + u'}' : randomText(24);
        lines.replace(index, text);
        compareWithScan(lines, keys, QStringLiteral("after replacing line %1 by %2").arg(index).arg(text));
    }
}

void TstMessageLines::indexStaysSmall_data()
{
    QTest::addColumn<QByteArrayList>("raw");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("scanned");

    // Line n holds key n * 100 followed by the extra text: numbered(2, "") gives "{100}{}{Item 1}"
    // and "{200}{}{Item 2}".
    const auto numbered = [](int count, const QByteArray &after) {
        QByteArrayList raw;
        for (int n = 1; n <= count; ++n)
            raw << "{" + QByteArray::number(n * 100) + "}{}{Item " + QByteArray::number(n) + after + "}";
        return raw;
    };
    QTest::newRow("one key a line") << numbered(2000, "") << 2000 << 0;
    // With four keys a line all are indexed: 2000 lines times 4 gives 8000 entries.
    QTest::newRow("four keys a line") << numbered(2000, " {1} {2} {3}") << 8000 << 0;
    // A fifth key sends the line to the scanned ones, and it adds no entries.
    QTest::newRow("five keys a line") << numbered(2000, " {1} {2} {3} {4}") << 0 << 2000;
    QByteArray repeated;
    for (int i = 0; i < 1000; ++i)
        repeated += "{5}";
    // A key repeated a thousand times is one distinct key, so each line adds one entry.
    QTest::newRow("one key a thousand times a line") << QByteArrayList(2000, repeated) << 2000 << 0;
    QByteArray packed;
    for (int i = 0; i < 100000; ++i)
        packed += "{" + QByteArray::number(i) + "}";
    // The 99 plain lines give 99 entries; the line of 100000 different keys is scanned instead.
    QTest::newRow("one line of 100000 keys") << numbered(99, "") + QByteArrayList{packed} << 99 << 1;
}

// However many keys the lines hold, the index has at most four entries a
// line, and the lookups still find what a plain search of the texts finds.
void TstMessageLines::indexStaysSmall()
{
    QFETCH(QByteArrayList, raw);
    QFETCH(int, entries);
    QFETCH(int, scanned);

    const MessageLines lines = messageLinesOf(raw);
    QCOMPARE(lines.indexEntryCount(), entries);
    QCOMPARE(lines.scannedLineCount(), scanned);
    // The bound of MaxIndexedKeys per line is checked alongside the row's exact figures.
    QVERIFY(lines.indexEntryCount() <= qsizetype(MessageLines::MaxIndexedKeys) * lines.count());
    compareWithScan(lines,
                    {QStringLiteral("{1}"), QStringLiteral("{4}"), QStringLiteral("{5}"), QStringLiteral("{99999}"),
                     QStringLiteral("{100}"), QStringLiteral("{100}{}{"), QStringLiteral("{9900}{}{"),
                     QStringLiteral("{200000}")},
                    QStringLiteral("as read"));
}

void TstMessageLines::keyParsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isKey");

    // Every tricky key must parse, in both the bare form and the "{}{" form.
    for (const QString &key : trickyKeys)
        QTest::newRow(qPrintable(key)) << key << true;
    // Each text fails for one reason: missing or extra braces, an empty or sign-only number, a '+'
    // sign, a letter among the digits, text before or after the key, two keys, or too many digits
    // (17 digits parse, 18 and 20 do not).
    const char *const notKeys[] = {
        "{",
        "{}",
        "{}{",
        "{-}",
        "{--5}",
        "500}",
        "{500",
        "{500}{}",
        "{500}{}{x",
        "{500} ",
        " {500}",
        "{{500}}",
        "{5{500}",
        "{500}{500}",
        "{5x0}",
        "{+5}",
        "{12345678901234567890}",
        "{123456789012345678}",
    };
    for (const char *text : notKeys)
        QTest::newRow(text) << QString::fromLatin1(text) << false;
    QTest::newRow("empty text") << QString() << false;
    // Only ASCII digits count.
    QTest::newRow("fullwidth digit") << QString::fromUtf8("{\uFF15}") << false;
    // Any trailing character makes the text no key.
    QTest::newRow("non-ASCII after") << QString::fromUtf8("{500}\u00E9") << false;
}

void TstMessageLines::keyParsing()
{
    QFETCH(QString, text);
    QFETCH(bool, isKey);

    const std::optional<MessageKey> key = MessageKey::parse(text);
    QCOMPARE(key.has_value(), isKey);
    if (key)
        QCOMPARE(key->text(), text);
}

void TstMessageLines::keysMadeFromNumbers_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("numberKey");
    QTest::addColumn<QString>("nameKey");
    QTest::addColumn<QString>("descriptionKey");

    // The name key is the number's text followed by "00", and the description key by "01"; for 0
    // that gives "{000}" and "{001}", not "{0}".
    QTest::newRow("5") << 5 << "{5}"
                       << "{500}"
                       << "{501}";
    QTest::newRow("0") << 0 << "{0}"
                       << "{000}"
                       << "{001}";
    QTest::newRow("-5") << -5 << "{-5}"
                        << "{-500}"
                        << "{-501}";
    // 32767 and -32768 are the ends of the qint16 range that the item number is cast to.
    QTest::newRow("32767") << 32767 << "{32767}"
                           << "{3276700}"
                           << "{3276701}";
    QTest::newRow("-32768") << -32768 << "{-32768}"
                            << "{-3276800}"
                            << "{-3276801}";
}

// A key made from a number is the key its text spells: equal keys find the
// same lines, so a made key that differs from its text in any part would
// find other lines than the text does.
void TstMessageLines::keysMadeFromNumbers()
{
    QFETCH(int, number);
    QFETCH(QString, numberKey);
    QFETCH(QString, nameKey);
    QFETCH(QString, descriptionKey);

    const auto item = qint16(number);
    // withEmptyField(true) must append "{}{" to the name key's text.
    const QList<QPair<MessageKey, QString>> made = {
        {MessageKey::ofNumber(number), numberKey},
        {MessageKey::itemName(item), nameKey},
        {MessageKey::itemDescription(item), descriptionKey},
        {MessageKey::itemName(item).withEmptyField(true), nameKey + QStringLiteral("{}{")},
    };
    for (const auto &[key, text] : made) {
        QCOMPARE(key.text(), text);
        // Parsing the text must give a key equal to the one made from the number.
        QCOMPARE(MessageKey::parse(text), std::optional<MessageKey>(key));
    }
}

// Runs the slots without creating a Qt application object.
QTEST_APPLESS_MAIN(TstMessageLines)
#include "tst_message_lines.moc"
