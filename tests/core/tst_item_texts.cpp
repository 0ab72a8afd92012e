/*
 * Checks the helpers behind an item's texts: the keys built from an item number, lookupItemTexts,
 * which reads a name and description from message lines, and StoreNameAndDescription, which writes
 * them back. Lines come from messageLinesOfTexts or MessageLines::fromBytes. The store tests
 * compare both the decoded texts and the bytes from toBytes, which are Windows-1252 with CRLF
 * after every line. One test stores and then looks up again, showing that both functions find the
 * texts in the same place.
 */
#include "CoreTestSupport.h"
#include "messages/ItemTexts.h"

#include <QTest>

class TstItemTexts : public QObject
{
    Q_OBJECT
private slots:
    void keys_data();
    void keys();
    void lookup_data();
    void lookup();
    void lookupFailsOnShortLine_data();
    void lookupFailsOnShortLine();
    void store_data();
    void store();
    void storedTextsAreShownAgain();
    void storeKeepsOtherLinesByteForByte();

private:
    // Collects the decoded text of each line in order, so a stored result can be compared with a
    // plain string list.
    static QStringList textsOf(const MessageLines &lines);
};

namespace {

// The encoder used to build the bytes that toBytes is expected to produce.
const CodePage cp1252 = CodePage::named(QStringLiteral("windows-1252"));

} // namespace

QStringList TstItemTexts::textsOf(const MessageLines &lines)
{
    QStringList texts;
    for (int i = 0; i < lines.count(); ++i)
        texts << lines.text(i);
    return texts;
}

// A key is the item number followed by 00 for the name or 01 for the description, inside braces,
// so 12 gives {1200} and {1201}. The sign is kept, so -5 gives {-500}, and 0 gives {000}. The rows
// reach both ends of qint16.
void TstItemTexts::keys_data()
{
    QTest::addColumn<qint16>("itemNumber");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    QTest::newRow("5") << qint16(5) << "{500}"
                       << "{501}";
    QTest::newRow("12") << qint16(12) << "{1200}"
                        << "{1201}";
    QTest::newRow("0") << qint16(0) << "{000}"
                       << "{001}";
    QTest::newRow("-5") << qint16(-5) << "{-500}"
                        << "{-501}";
    QTest::newRow("32767") << qint16(32767) << "{3276700}"
                           << "{3276701}";
    QTest::newRow("-32768") << qint16(-32768) << "{-3276800}"
                            << "{-3276801}";
}

void TstItemTexts::keys()
{
    QFETCH(qint16, itemNumber);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QCOMPARE(nameKey(itemNumber), name);
    QCOMPARE(descriptionKey(itemNumber), description);
}

// The name comes from the first line that holds the name key, taken by position. The description
// is read only from the very next line, and only if that line starts with the description key.
// With no name line the lookup still succeeds, with an empty name and no description.
void TstItemTexts::lookup_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<qint16>("itemNumber");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("hasDescription");

    QTest::newRow("name and description")
        << QStringList{"{100}{}{Other}", "{500}{}{Knife}", "{501}{}{A sharp blade.}"} << qint16(5) << "Knife"
        << "A sharp blade." << true;
    // A description that comes before the name line is not found.
    QTest::newRow("name line last") << QStringList{"{501}{}{A sharp blade.}", "{500}{}{Knife}"} << qint16(5) << "Knife"
                                    << "none" << false;
    QTest::newRow("another line between")
        << QStringList{"{500}{}{Knife}", "{999}{}{x}", "{501}{}{A sharp blade.}"} << qint16(5) << "Knife"
        << "none" << false;
    // The description key, unlike the name key, must stand at the very start of its line.
    QTest::newRow("description key not at line start")
        << QStringList{"{500}{}{Knife}", " {501}{}{A sharp blade.}"} << qint16(5) << "Knife"
        << "none" << false;
    QTest::newRow("no name line") << QStringList{"{100}{}{Other}", "{501}{}{A sharp blade.}"} << qint16(5) << ""
                                  << "none" << false;
    QTest::newRow("no lines") << QStringList{} << qint16(5) << ""
                              << "none" << false;
    QTest::newRow("two name lines: the first")
        << QStringList{"{500}{}{First}", "{501}{}{First blade.}", "{500}{}{Second}", "{501}{}{Second blade.}"}
        << qint16(5) << "First"
        << "First blade." << true;
    // The shown name has no length limit.
    QTest::newRow("name longer than 30 shown whole")
        << QStringList{"{500}{}{A knife with a name far longer than thirty}"} << qint16(5)
        << "A knife with a name far longer than thirty"
        << "none" << false;
    // "{500}{}{}" is nine characters long and its text runs from position 8 up to the last
    // character, so it is empty. An empty description still counts as present.
    QTest::newRow("key, {}{ and } give empty texts") << QStringList{"{500}{}{}", "{501}{}{}"} << qint16(5) << ""
                                                     << "" << true;
    // nameKey(0) is {000}, so a line keyed {0} does not belong to item 0.
    QTest::newRow("0 uses {000}") << QStringList{"{0}{}{Wrong}", "{000}{}{Zero}", "{001}{}{Nothing much.}"} << qint16(0)
                                  << "Zero"
                                  << "Nothing much." << true;
    QTest::newRow("negative number") << QStringList{"{500}{}{Positive}", "{-500}{}{Negative}", "{-501}{}{Below zero.}"}
                                     << qint16(-5) << "Negative"
                                     << "Below zero." << true;
    // The closing brace keeps {1200} from matching {12000}.
    QTest::newRow("longer number first") << QStringList{"{12000}{}{Item 120}", "{1200}{}{Item 12}"} << qint16(12)
                                         << "Item 12"
                                         << "none" << false;
    // Texts are taken by position, counted from the line's start.
    QTest::newRow("name key not at line start") << QStringList{"xx{500}{}{Knife}"} << qint16(5) << "}{Knife"
                                                << "none" << false;
    // The last character is dropped whatever it is: "{500}{}{Knife} x" loses only the x and leaves
    // "Knife} ".
    QTest::newRow("text after closing brace")
        << QStringList{"{500}{}{Knife} x", "{501}{}{Blade}  "} << qint16(5) << "Knife} "
        << "Blade} " << true;
    // The largest qint16 gives the seven-digit key {3276700}, which is still read correctly.
    QTest::newRow("largest number") << QStringList{"{3276700}{}{Last}", "{3276701}{}{Very last.}"} << qint16(32767)
                                    << "Last"
                                    << "Very last." << true;
}

void TstItemTexts::lookup()
{
    QFETCH(QStringList, texts);
    QFETCH(qint16, itemNumber);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(bool, hasDescription);

    // The lines are built from texts rather than bytes, so this tests the lookup on its own.
    const std::optional<ItemTexts> found = lookupItemTexts(messageLinesOfTexts(texts), itemNumber);
    QVERIFY(found);
    QCOMPARE(found->name, name);
    QCOMPARE(found->description, description);
    QCOMPARE(found->hasDescription, hasDescription);
}

// A key line shorter than the key plus four characters cannot hold {}{ and a closing character.
// The whole lookup then fails instead of returning an empty text, whether the short line is the
// name line or the description line after it.
void TstItemTexts::lookupFailsOnShortLine_data()
{
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("name line is the key") << QStringList{"{500}"};
    QTest::newRow("name line lacks the closing brace") << QStringList{"{500}{}{"};
    QTest::newRow("name key in a short line") << QStringList{"x{500}"};
    QTest::newRow("description line is the key") << QStringList{"{500}{}{Knife}", "{501}"};
    QTest::newRow("description line lacks the closing brace") << QStringList{"{500}{}{Knife}", "{501}{}{"};
}

void TstItemTexts::lookupFailsOnShortLine()
{
    QFETCH(QStringList, texts);
    // Every row uses item 5, so the keys are {500} and {501}.
    QVERIFY(!lookupItemTexts(messageLinesOfTexts(texts), 5));
}

// The store rewrites the first name line, and the first description line wherever it stands, as
// key, {}{, text and a closing brace, so anything before the key or after the brace is lost. It
// never adds a line and leaves the description alone when that is disabled. A line holding only
// the key, or the key and {}, is not taken as a name line.
void TstItemTexts::store_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<qint16>("itemNumber");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("descriptionEnabled");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("Big Knife") << QStringList{"{1100}{}{Axe}", "{1200}{}{Knife}", "{1201}{}{A sharp blade.}"}
                               << qint16(12) << "Big Knife" << true << "A sharp blade."
                               << QStringList{"{1100}{}{Axe}", "{1200}{}{Big Knife}", "{1201}{}{A sharp blade.}"};
    QTest::newRow("name and description") << QStringList{"{500}{}{Knife}", "{501}{}{Old.}"} << qint16(5) << "Dagger"
                                          << true << "New." << QStringList{"{500}{}{Dagger}", "{501}{}{New.}"};
    QTest::newRow("missing lines are not added")
        << QStringList{"{100}{}{Other}"} << qint16(5) << "Knife" << true << "Blade." << QStringList{"{100}{}{Other}"};
    QTest::newRow("missing description line is not added")
        << QStringList{"{500}{}{Knife}"} << qint16(5) << "Dagger" << true << "Blade." << QStringList{"{500}{}{Dagger}"};
    QTest::newRow("description left alone when disabled")
        << QStringList{"{500}{}{Knife}", "{999}{}{x}", "{501}{}{Old.}"} << qint16(5) << "Dagger" << false << "none"
        << QStringList{"{500}{}{Dagger}", "{999}{}{x}", "{501}{}{Old.}"};
    // Since the whole line is written again, a trailing note and extra braces are not kept.
    QTest::newRow("text after the closing brace is lost")
        << QStringList{"{500}{}{Knife} // old", "{501}{}{Old.}}}"} << qint16(5) << "Knife" << true << "Old."
        << QStringList{"{500}{}{Knife}", "{501}{}{Old.}"};
    QTest::newRow("text before the key is lost")
        << QStringList{"xx{500}{}{Knife}"} << qint16(5) << "Dagger" << true << "" << QStringList{"{500}{}{Dagger}"};
    QTest::newRow("two name lines: the first is replaced")
        << QStringList{"{500}{}{First}", "{500}{}{Second}", "{501}{}{d1}", "{501}{}{d2}"} << qint16(5) << "New" << true
        << "nd" << QStringList{"{500}{}{New}", "{500}{}{Second}", "{501}{}{nd}", "{501}{}{d2}"};
    QTest::newRow("key without the empty field is no name line")
        << QStringList{"{500}{}", "{500}", "{500}{}{Knife}"} << qint16(5) << "Dagger" << false << ""
        << QStringList{"{500}{}", "{500}", "{500}{}{Dagger}"};
    QTest::newRow("description line anywhere")
        << QStringList{"{501}{}{Old.}", "{500}{}{Knife}"} << qint16(5) << "Dagger" << true << "New."
        << QStringList{"{501}{}{New.}", "{500}{}{Dagger}"};
    QTest::newRow("0 uses {000}") << QStringList{"{0}{}{x}", "{000}{}{Zero}", "{001}{}{d}"} << qint16(0) << "Nil"
                                  << true << "nd" << QStringList{"{0}{}{x}", "{000}{}{Nil}", "{001}{}{nd}"};
    QTest::newRow("negative number") << QStringList{"{500}{}{Pos}", "{-500}{}{Neg}", "{-501}{}{d}"} << qint16(-5)
                                     << "Minus" << true << "nd"
                                     << QStringList{"{500}{}{Pos}", "{-500}{}{Minus}", "{-501}{}{nd}"};
    QTest::newRow("empty name") << QStringList{"{500}{}{Knife}"} << qint16(5) << "" << false << ""
                                << QStringList{"{500}{}{}"};
    // Braces in the new text are written unchanged, and the position-based lookup still returns
    // them: characters 8 to 11 of {500}{}{{a}}} are {a}}.
    QTest::newRow("braces in the name stored as typed")
        << QStringList{"{500}{}{Knife}"} << qint16(5) << "{a}}" << false << "" << QStringList{"{500}{}{{a}}}"};
    // Characters that Windows-1252 lacks, such as ż and U+4E2D, are stored as ?, while ó and the
    // euro sign are kept.
    QTest::newRow("character outside the code page")
        << QStringList{"{500}{}{Knife}", "{501}{}{d}"} << qint16(5) << QString::fromUtf8("N\u00F3\u017C") << true
        << QString::fromUtf8("\u4E2D\u20AC")
        << QStringList{QString::fromUtf8("{500}{}{N\u00F3?}"), QString::fromUtf8("{501}{}{?\u20AC}")};
}

void TstItemTexts::store()
{
    QFETCH(QStringList, texts);
    QFETCH(qint16, itemNumber);
    QFETCH(QString, name);
    QFETCH(bool, descriptionEnabled);
    QFETCH(QString, description);
    QFETCH(QStringList, expected);

    MessageLines lines = messageLinesOfTexts(texts);
    StoreNameAndDescription(lines, itemNumber, name, descriptionEnabled, description);
    QCOMPARE(textsOf(lines), expected);
    // The expected bytes are each text in Windows-1252 followed by CRLF, including after the last
    // line.
    QByteArray bytes;
    for (const QString &text : expected)
        bytes += cp1252.encode(text) + "\r\n";
    QCOMPARE(lines.toBytes(), bytes);
}

void TstItemTexts::storedTextsAreShownAgain()
{
    // Storing twice shows that the second store finds the line the first one wrote.
    MessageLines lines = messageLinesOfTexts({"{500}{}{Knife}", "{501}{}{A sharp blade.}", "{600}{}{Spear}"});
    StoreNameAndDescription(lines, 5, QStringLiteral("Big Knife"), true, QStringLiteral("Sharper."));
    StoreNameAndDescription(lines, 5, QStringLiteral("Bigger Knife"), true, QStringLiteral("Sharpest."));

    const std::optional<ItemTexts> found = lookupItemTexts(lines, 5);
    QVERIFY(found);
    QCOMPARE(found->name, QStringLiteral("Bigger Knife"));
    QCOMPARE(found->description, QStringLiteral("Sharpest."));
    QVERIFY(found->hasDescription);
    // The stores leave item 6's line untouched.
    QCOMPARE(lookupItemTexts(lines, 6)->name, QStringLiteral("Spear"));
}

void TstItemTexts::storeKeepsOtherLinesByteForByte()
{
    // Mixed line ends, a last line without one, bytes that 1252 leaves
    // undefined and bytes that are not UTF-8.
    const QByteArray before = QByteArray("{100}{}{Caf\xE9\x81}\n"
                                         "{1200}{}{Knife}\r"
                                         "{1201}{}{Old \xC3\x28 text}\r\n"
                                         "\r\n"
                                         "# \x8D\x8F\x90\x9D\xFF\n"
                                         "{1300}{}{Last}");
    // fromBytes returns no value when it fails, and this mixed input has to load.
    std::optional<MessageLines> lines = MessageLines::fromBytes(before, cp1252);
    QVERIFY(lines);
    // Only the 1200 and 1201 lines are rewritten, and the é in the new description becomes the
    // single byte E9.
    StoreNameAndDescription(*lines, 12, QStringLiteral("Big Knife"), true, QString::fromUtf8("New \u00E9"));

    // Untouched lines keep their bytes, even E9 81 and the bytes 1252 leaves undefined, but every
    // line end becomes CRLF and the last line gains one. The old description line is replaced
    // whole, along with its bytes that are not UTF-8.
    const QByteArray after = QByteArray("{100}{}{Caf\xE9\x81}\r\n"
                                        "{1200}{}{Big Knife}\r\n"
                                        "{1201}{}{New \xE9}\r\n"
                                        "\r\n"
                                        "# \x8D\x8F\x90\x9D\xFF\r\n"
                                        "{1300}{}{Last}\r\n");
    QCOMPARE(lines->toBytes(), after);
}

QTEST_APPLESS_MAIN(TstItemTexts)
#include "tst_item_texts.moc"
