// What a file or its name holds reaches a terminal as printable text: the
// controls escaped as JSON escapes them, in quoted text and in plain lines,
// and no two texts printed alike.
#include "core/FileNameBytes.h"
#include "core/TerminalText.h"

#include <QTest>

using Quotes = TerminalText::Quotes;

class TstTerminalText : public QObject
{
    Q_OBJECT

private slots:
    void escapes_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("quoted"); // Quotes::Escaped
        QTest::addColumn<QByteArray>("plain");  // Quotes::Kept
        QTest::newRow("printable") << QByteArray("Short Sword") << QByteArray("Short Sword")
                                   << QByteArray("Short Sword");
        QTest::newRow("escape sequence") << QByteArray("\x1b[2Jx") << QByteArray("\\u001b[2Jx")
                                         << QByteArray("\\u001b[2Jx");
        QTest::newRow("forged line") << QByteArray("a\tloose\nb") << QByteArray("a\\tloose\\nb")
                                     << QByteArray("a\\tloose\\nb");
        QTest::newRow("carriage return, bell, DEL")
            << QByteArray("a\r\x07\x7f") << QByteArray("a\\r\\u0007\\u007f") << QByteArray("a\\r\\u0007\\u007f");
        QTest::newRow("C1 control in UTF-8 (CSI)") << QByteArray("a\xc2\x9b"
                                                                 "31m")
                                                   << QByteArray("a\\u009b31m") << QByteArray("a\\u009b31m");
        QTest::newRow("letters beside C1")
            << QByteArray("\xc2\xa0\xc3\xa9") << QByteArray("\xc2\xa0\xc3\xa9") << QByteArray("\xc2\xa0\xc3\xa9");
        QTest::newRow("quotes") << QByteArray("The \"Blade\"") << QByteArray("The \\\"Blade\\\"")
                                << QByteArray("The \"Blade\"");
        QTest::newRow("Windows path") << QByteArray("C:\\Games\\vt2") << QByteArray("C:\\\\Games\\\\vt2")
                                      << QByteArray("C:\\Games\\vt2");
        // A backslash that would read as an escape is doubled, so that a
        // name holding "\n" is not printed as one holding a line feed.
        QTest::newRow("backslash and n") << QByteArray("a\\nb") << QByteArray("a\\\\nb") << QByteArray("a\\\\nb");
        QTest::newRow("backslash and u") << QByteArray("\\u001b") << QByteArray("\\\\u001b") << QByteArray("\\\\u001b");
        QTest::newRow("two backslashes") << QByteArray("a\\\\b") << QByteArray("a\\\\\\\\b") << QByteArray("a\\\\\\b");
        QTest::newRow("bytes that are not UTF-8")
            << QByteArray("caf\xe9") << QByteArray("caf\xe9") << QByteArray("caf\xe9");
    }

    void escapes()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, quoted);
        QFETCH(QByteArray, plain);
        QCOMPARE(TerminalText::escaped(text), quoted);
        QCOMPARE(TerminalText::escaped(text, Quotes::Kept), plain);
    }

    // Plain text reads back as the text it was: every escape undone gives
    // the same bytes, for texts made to look like each other.
    void plainTextIsUnambiguous()
    {
        const QByteArrayList texts = {"a\nb",  "a\\nb",   "a\\\nb",   "a\\\\nb", "\\",      "\\\\",
                                      "x\\",   "\\u000a", "\x0a",     "a\\tb",   "a\tb",    "C:\\Games\\new",
                                      "\"q\"", "\\\"",    "\xc2\x85", "\\u0085", "\x7f\\x", "end\\"};
        QHash<QByteArray, QByteArray> seen;
        for (const QByteArray &text : texts) {
            const QByteArray printed = TerminalText::escaped(text, Quotes::Kept);
            for (const char c : printed)
                QVERIFY2(quint8(c) >= 0x20 && quint8(c) != 0x7f, printed.constData());
            QVERIFY2(!seen.contains(printed), (text + " and " + seen.value(printed) + " print alike").constData());
            seen.insert(printed, text);
        }
    }

    // A line of a file name carried as text: its own bytes, escaped, and
    // one line end.
    void line()
    {
        const QString name = FileNameBytes::decodePath("caf\xe9\x1b[1m.pro");
        QCOMPARE(TerminalText::line(name), QByteArray("caf\xe9\\u001b[1m.pro\n"));
    }
};

QTEST_GUILESS_MAIN(TstTerminalText)
#include "tst_terminal_text.moc"
