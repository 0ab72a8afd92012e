/*
 * Tests how CodePage maps locale names and environment variables to a Windows code page name, and
 * how each page decodes and encodes bytes. Locale matching goes by language, with a Serbian Latin
 * variant, and falls back to windows-1252 for C, POSIX, empty and unlisted languages. The
 * environment is read in the order LC_ALL, LC_CTYPE, LANG. For every supported page, each byte
 * must decode to one character, and ASCII must round-trip. The built-in windows-1252 must agree
 * with Qt's converter byte for byte, and characters a page cannot hold must encode as a single
 * question mark.
 */
#include "messages/CodePage.h"

#include <QStringDecoder>
#include <QTest>

class TstCodePage : public QObject
{
    Q_OBJECT
private slots:
    void nameForLocale_data();
    void nameForLocale();
    void forLocaleReadsVariablesInOrder_data();
    void forLocaleReadsVariablesInOrder();
    void namedPageDecodesAndEncodes_data();
    void namedPageDecodesAndEncodes();
    void everyByteIsOneCharacter_data();
    void everyByteIsOneCharacter();
    void unknownNameIsWindows1252();
    void builtInWindows1252MatchesConverter();
    void unheldCharacterIsQuestionMark_data();
    void unheldCharacterIsQuestionMark();

private:
    // The ten code pages that everyByteIsOneCharacter runs over, one data row each.
    static QStringList allPages();
};

QStringList TstCodePage::allPages()
{
    return {QStringLiteral("windows-1250"), QStringLiteral("windows-1251"), QStringLiteral("windows-1252"),
            QStringLiteral("windows-1253"), QStringLiteral("windows-1254"), QStringLiteral("windows-1255"),
            QStringLiteral("windows-1256"), QStringLiteral("windows-1257"), QStringLiteral("windows-1258"),
            QStringLiteral("windows-874")};
}

void TstCodePage::nameForLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("page");

    // The codeset after the dot is ignored: a UTF-8 Polish locale still maps to windows-1250.
    QTest::newRow("pl_PL.UTF-8") << "pl_PL.UTF-8"
                                 << "windows-1250";
    QTest::newRow("cs_CZ") << "cs_CZ"
                           << "windows-1250";
    QTest::newRow("hu_HU.ISO-8859-2") << "hu_HU.ISO-8859-2"
                                      << "windows-1250";
    QTest::newRow("ru_RU") << "ru_RU"
                           << "windows-1251";
    QTest::newRow("uk_UA.UTF-8") << "uk_UA.UTF-8"
                                 << "windows-1251";
    // The @latin modifier turns Serbian from windows-1251 to windows-1250, with or without a
    // codeset before it.
    QTest::newRow("sr_RS@latin") << "sr_RS@latin"
                                 << "windows-1250";
    QTest::newRow("sr_RS.UTF-8@latin") << "sr_RS.UTF-8@latin"
                                       << "windows-1250";
    QTest::newRow("sr_RS") << "sr_RS"
                           << "windows-1251";
    QTest::newRow("el.UTF-8, no territory") << "el.UTF-8"
                                            << "windows-1253";
    // The modifier does not change Belarusian, which stays at windows-1251.
    QTest::newRow("be@latin, modifier only") << "be@latin"
                                             << "windows-1251";
    QTest::newRow("sr_RS.UTF-8") << "sr_RS.UTF-8"
                                 << "windows-1251";
    QTest::newRow("el_GR") << "el_GR"
                           << "windows-1253";
    QTest::newRow("tr_TR") << "tr_TR"
                           << "windows-1254";
    QTest::newRow("az_AZ") << "az_AZ"
                           << "windows-1254";
    QTest::newRow("he") << "he"
                        << "windows-1255";
    QTest::newRow("ar") << "ar"
                        << "windows-1256";
    QTest::newRow("fa_IR") << "fa_IR"
                           << "windows-1256";
    QTest::newRow("lt") << "lt"
                        << "windows-1257";
    QTest::newRow("lv_LV") << "lv_LV"
                           << "windows-1257";
    QTest::newRow("vi") << "vi"
                        << "windows-1258";
    QTest::newRow("th") << "th"
                        << "windows-874";
    // C, C.UTF-8, POSIX, unlisted languages and the empty string all fall back to windows-1252.
    QTest::newRow("C") << "C"
                       << "windows-1252";
    QTest::newRow("C.UTF-8") << "C.UTF-8"
                             << "windows-1252";
    QTest::newRow("POSIX") << "POSIX"
                           << "windows-1252";
    QTest::newRow("en_US") << "en_US"
                           << "windows-1252";
    QTest::newRow("de_DE") << "de_DE"
                           << "windows-1252";
    QTest::newRow("empty") << ""
                           << "windows-1252";
    // A language that merely begins like a listed one is not that language.
    QTest::newRow("bem_ZM") << "bem_ZM"
                            << "windows-1252";
    QTest::newRow("the_NP") << "the_NP"
                            << "windows-1252";
}

void TstCodePage::nameForLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, page);
    QCOMPARE(CodePage::nameForLocale(locale), page);
}

void TstCodePage::forLocaleReadsVariablesInOrder_data()
{
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lcCtype");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QString>("page");

    QTest::newRow("LC_ALL wins") << QByteArray("pl_PL.UTF-8") << QByteArray("ru_RU.UTF-8") << QByteArray("el_GR.UTF-8")
                                 << "windows-1250";
    QTest::newRow("then LC_CTYPE") << QByteArray() << QByteArray("ru_RU.UTF-8") << QByteArray("el_GR.UTF-8")
                                   << "windows-1251";
    QTest::newRow("then LANG") << QByteArray() << QByteArray() << QByteArray("el_GR.UTF-8") << "windows-1253";
    QTest::newRow("none set") << QByteArray() << QByteArray() << QByteArray() << "windows-1252";
    // A set LC_ALL is taken even when it maps to the fallback, so LC_CTYPE naming Russian is never
    // read.
    QTest::newRow("LC_ALL=C") << QByteArray("C") << QByteArray("ru_RU.UTF-8") << QByteArray() << "windows-1252";
}

void TstCodePage::forLocaleReadsVariablesInOrder()
{
#ifdef Q_OS_WIN
    QSKIP("Windows takes the ANSI code page from the system");
#endif
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lcCtype);
    QFETCH(QByteArray, lang);
    QFETCH(QString, page);

    // The process's own values are saved so that later tests run with the locale they started
    // with.
    const QByteArray savedAll = qgetenv("LC_ALL");
    const QByteArray savedCtype = qgetenv("LC_CTYPE");
    const QByteArray savedLang = qgetenv("LANG");
    // An empty value unsets the variable, so "none set" runs with none of the three present. A
    // saved variable that was empty is also restored as unset.
    auto set = [](const char *name, const QByteArray &value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    set("LC_ALL", lcAll);
    set("LC_CTYPE", lcCtype);
    set("LANG", lang);
    // The result is read between setting and restoring, and compared only after restoring, so a
    // failing comparison cannot leave the environment changed.
    const QString found = CodePage::forLocale().name();
    set("LC_ALL", savedAll);
    set("LC_CTYPE", savedCtype);
    set("LANG", savedLang);

    QCOMPARE(found, page);
}

void TstCodePage::namedPageDecodesAndEncodes_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<uchar>("byte");
    QTest::addColumn<QChar>("character");

    QTest::newRow("1250 l stroke") << "windows-1250" << uchar(0xB3) << QChar(0x0142);
    QTest::newRow("1251 A") << "windows-1251" << uchar(0xC0) << QChar(0x0410);
    QTest::newRow("1252 euro") << "windows-1252" << uchar(0x80) << QChar(0x20AC);
    QTest::newRow("1252 e acute") << "windows-1252" << uchar(0xE9) << QChar(0x00E9);
    QTest::newRow("1253 alpha") << "windows-1253" << uchar(0xC1) << QChar(0x0391);
    QTest::newRow("1254 G breve") << "windows-1254" << uchar(0xD0) << QChar(0x011E);
    QTest::newRow("1255 alef") << "windows-1255" << uchar(0xE0) << QChar(0x05D0);
    QTest::newRow("1256 alef") << "windows-1256" << uchar(0xC7) << QChar(0x0627);
    QTest::newRow("1257 c caron") << "windows-1257" << uchar(0xE8) << QChar(0x010D);
    QTest::newRow("1258 d stroke") << "windows-1258" << uchar(0xF0) << QChar(0x0111);
    QTest::newRow("874 ko kai") << "windows-874" << uchar(0xA1) << QChar(0x0E01);
}

void TstCodePage::namedPageDecodesAndEncodes()
{
    QFETCH(QString, page);
    QFETCH(uchar, byte);
    QFETCH(QChar, character);

    const CodePage codePage = CodePage::named(page);
    QCOMPARE(codePage.name(), page);
    // The byte sits between two ASCII characters so the test also checks that it decodes to
    // exactly one character and leaves its neighbours alone. For windows-1252 and 0x80 this is
    // "a", the euro sign, "}".
    const QByteArray bytes = QByteArray("a") + char(byte) + "}";
    QCOMPARE(codePage.decode(bytes), QStringLiteral("a") + character + u'}');
    // Encoding the decoded text must give back the same three bytes.
    QCOMPARE(codePage.encode(QStringLiteral("a") + character + u'}'), bytes);
}

void TstCodePage::everyByteIsOneCharacter_data()
{
    QTest::addColumn<QString>("page");
    for (const QString &page : allPages())
        QTest::newRow(qPrintable(page)) << page;
}

void TstCodePage::everyByteIsOneCharacter()
{
    QFETCH(QString, page);
    const CodePage codePage = CodePage::named(page);
    QCOMPARE(codePage.name(), page);

    // Holds each byte value from 0 to 255 once, at its own index.
    QByteArray all(256, '\0');
    for (int byte = 0; byte < 256; ++byte)
        all[byte] = char(byte);
    const QString text = codePage.decode(all);
    // Every byte, including ones a page leaves undefined, decodes to exactly one UTF-16 unit, so
    // the text has 256 units.
    QCOMPARE(text.size(), 256);
    // ASCII is the same in every one of these code pages.
    for (int byte = 0; byte < 128; ++byte)
        QCOMPARE(text.at(byte), QChar(byte));
    // Only the ASCII half is checked for encoding back here.
    QCOMPARE(codePage.encode(text.left(128)), all.left(128));
}

void TstCodePage::unknownNameIsWindows1252()
{
    const CodePage codePage = CodePage::named(QStringLiteral("no-such-page"));
    QCOMPARE(codePage.name(), QStringLiteral("windows-1252"));
    // The fallback decodes 0x80 as the euro sign, the windows-1252 meaning, and not just under the
    // windows-1252 name.
    QCOMPARE(codePage.decode(QByteArray("\x80", 1)), QString(QChar(0x20AC)));
}

// windows-1252 is built in rather than taken from the system's converter;
// every byte must decode as the converter decodes it, and encode back.
void TstCodePage::builtInWindows1252MatchesConverter()
{
    QByteArray all(256, '\0');
    for (int byte = 0; byte < 256; ++byte)
        all[byte] = char(byte);
    QStringDecoder converter("windows-1252");
    // Some Qt builds have no windows-1252 converter, so there is nothing to compare with.
    if (!converter.isValid())
        QSKIP("this Qt has no windows-1252 converter to compare with");
    const QString expected = converter.decode(all);
    QCOMPARE(expected.size(), 256);

    const CodePage builtIn = CodePage::windows1252();
    QCOMPARE(builtIn.name(), QStringLiteral("windows-1252"));
    const QString decoded = builtIn.decode(all);
    for (int byte = 0; byte < 256; ++byte)
        QVERIFY2(decoded.at(byte) == expected.at(byte), qPrintable(QString::number(byte, 16)));
    // All 256 bytes must encode back unchanged, including ones the converter leaves undefined.
    QCOMPARE(builtIn.encode(decoded), all);
    // Asking for windows-1252 by name must give the built-in page.
    QCOMPARE(CodePage::named(QStringLiteral("windows-1252")).decode(all), decoded);
}

void TstCodePage::unheldCharacterIsQuestionMark_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    // Each unheld character becomes one question mark, and the ASCII around it is kept.
    QTest::newRow("CJK in 1252") << "windows-1252" << QString::fromUtf8("a\u4E2Db") << QByteArray("a?b");
    QTest::newRow("Cyrillic in 1252") << "windows-1252" << QString::fromUtf8("\u0416") << QByteArray("?");
    QTest::newRow("l stroke in 1251") << "windows-1251" << QString::fromUtf8("\u0142x") << QByteArray("?x");
    // One character outside the basic plane is one "?", not two.
    QTest::newRow("emoji in 1252") << "windows-1252" << QString::fromUtf8("<\U0001F600>") << QByteArray("<?>");
    // An unpaired high surrogate is not a character any page holds, so it also encodes as one
    // question mark.
    QTest::newRow("lone surrogate") << "windows-1252" << QString(QChar(0xD800)) << QByteArray("?");
    // Bytes the code page leaves undefined decode to private-use characters;
    // a typed U+FFFD must not turn into one of them.
    QTest::newRow("U+FFFD in 1253") << "windows-1253" << QString(QChar(0xFFFD)) << QByteArray("?");
    QTest::newRow("U+FFFD in 1252") << "windows-1252" << QString(QChar(0xFFFD)) << QByteArray("?");
}

void TstCodePage::unheldCharacterIsQuestionMark()
{
    QFETCH(QString, page);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(CodePage::named(page).encode(text), bytes);
}

// No QApplication is created, since CodePage needs none.
QTEST_APPLESS_MAIN(TstCodePage)
#include "tst_code_page.moc"
