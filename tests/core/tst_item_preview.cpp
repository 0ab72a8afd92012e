/*
 * Checks how an item file's first eight bytes and a set of message lines become a preview name,
 * and how a file name and that name form one listing row. Each data slot builds rows of bytes,
 * lines and expected text, and its test slot fetches them and calls the static ItemPreview
 * functions. The file tests share the temporary folder m_dir and write each file there before the
 * call they check, so a row depends on what it leaves on disk. Message lines are built with
 * messageLinesOf.
 */
#include "CoreTestSupport.h"
#include "preview/ItemPreview.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds a byte array from small integers so rows can spell out exact bytes; each value is
// narrowed to char, so 0xF4 becomes the byte F4.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (int value : values)
        result.append(char(value));
    return result;
}

// Item number 5 is big-endian in bytes 2-3 and text id 500 (0x01F4) in bytes 6-7. Since 5 times
// 100 is 500 the bytes pass, and the preview looks up the {500} line.
const QByteArray knifeBytes = bytes({0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x01, 0xF4});
// The text the preview returns when the bytes do not pass as an item.
const QString notItem = QStringLiteral("not .pro file type");
// The padding after a nine-character name such as sword.pro at width 20: 20 - 9 = 11.
const QString blanks11 = QString(11, u' ');

} // namespace

// QtTest runs each private slot in order and feeds every slot from the _data slot of the same
// name.
class TstItemPreview : public QObject
{
    Q_OBJECT
private slots:
    void padFileName_data();
    void padFileName();
    void previewFromBytes_data();
    void previewFromBytes();
    void textIdAsTheGameReadsIt_data();
    void textIdAsTheGameReadsIt();
    void previewFromFile_data();
    void previewFromFile();
    void unreadableFile_data();
    void unreadableFile();
    void row_data();
    void row();
    void rowsOfFolder();

private:
    // The folder shared by the file tests; rows that reuse a file name overwrite or remove the
    // earlier file.
    QTemporaryDir m_dir;
};

// Names come out lower-cased and padded with spaces to the width. A name as long as the width or
// longer is kept whole and never cut, and an empty name gives only blanks.
void TstItemPreview::padFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("padded");

    QTest::newRow("short") << QStringLiteral("SWORD.PRO") << 20 << QStringLiteral("sword.pro") + blanks11;
    QTest::newRow("empty") << QString() << 20 << QString(20, u' ');
    QTest::newRow("exactly the width") << QStringLiteral("Twenty_Characters.PR") << 20
                                       << QStringLiteral("twenty_characters.pr");
    QTest::newRow("longer than the width")
        << QStringLiteral("A_Very_Long_File_Name.PRO") << 20 << QStringLiteral("a_very_long_file_name.pro");
    QTest::newRow("blanks in the name kept") << QStringLiteral(" A B ") << 8 << QStringLiteral(" a b    ");
    QTest::newRow("non-ASCII") << QStringLiteral(u"ÉPÉE.PRO") << 10 << QStringLiteral(u"épée.pro  ");
}

void TstItemPreview::padFileName()
{
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(QString, padded);
    QCOMPARE(ItemPreview::PadFileName(name, width), padded);
}

// The item number comes from bytes 2-3 and the text id from bytes 6-7, both big-endian, and the
// bytes pass only if the text id is the number times 100. Items 5, 64, 382 and 531 (53100 =
// 0xCF6C) pass, while 0, 532 and 65535 are refused. The name is then cut by position from the last
// line that holds the key.
void TstItemPreview::previewFromBytes_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QList<QByteArray>>("messages");
    QTest::addColumn<QString>("preview");

    // Besides the name key {500}, the lines hold a neighbour {400} and the description {501}, and
    // neither of those may be picked.
    const QList<QByteArray> knife{"{400}{}{Rock}", "{500}{}{Knife}", "{501}{}{A sharp blade.}"};

    QTest::newRow("knife") << knifeBytes << knife << QStringLiteral("Knife");
    // Bytes 0-1 and 4-5 do not matter here: only bytes 2-3 and 6-7 are compared.
    QTest::newRow("other bytes ignored") << bytes({0xFF, 0xFF, 0x00, 0x05, 0xFF, 0xFF, 0x01, 0xF4}) << knife
                                         << QStringLiteral("Knife");
    QTest::newRow("more than eight bytes") << knifeBytes + QByteArray(100, '\xff') << knife << QStringLiteral("Knife");
    QTest::newRow("text id mismatch") << bytes({0, 0, 0x00, 0x05, 0, 0, 0x01, 0xF5}) << knife << notItem;
    QTest::newRow("item number 0") << bytes({0, 0, 0, 0, 0, 0, 0, 0})
                                   << QList<QByteArray>{"{0}{}{Zero}", "{000}{}{Zero}"} << notItem;
    QTest::newRow("item number 531") << bytes({0, 0, 0x02, 0x13, 0, 0, 0xCF, 0x6C})
                                     << QList<QByteArray>{"{53100}{}{Last}"} << QStringLiteral("Last");
    QTest::newRow("item number 532") << bytes({0, 0, 0x02, 0x14, 0, 0, 0xCF, 0xD0})
                                     << QList<QByteArray>{"{53200}{}{Beyond}"} << notItem;
    QTest::newRow("item number 65535") << bytes({0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0x9C}) << knife << notItem;
    // 382 times 100 is 38200 = 0x9538. Read unsigned, it matches {38200}; read as signed 16 bits
    // it would be -27336, so the {-27336} line must not be chosen.
    QTest::newRow("unsigned text id") << bytes({0, 0, 0x01, 0x7E, 0, 0, 0x95, 0x38})
                                      << QList<QByteArray>{"{-27336}{}{Signed}", "{38200}{}{Coil Darts}"}
                                      << QStringLiteral("Coil Darts");
    QTest::newRow("empty file") << QByteArray() << knife << notItem;
    QTest::newRow("seven bytes") << knifeBytes.first(7) << knife << notItem;
    // Item 64 has text id 0x1900, so the missing eighth byte is the 00 it needs.
    QTest::newRow("seven bytes that pass")
        << bytes({0, 0, 0x00, 0x40, 0, 0, 0x19}) << QList<QByteArray>{"{6400}{}{Short}"} << QStringLiteral("Short");

    // A passing item with no key line gives an empty name rather than notItem. {5000} and {50}
    // show that the key must match exactly.
    QTest::newRow("no line") << knifeBytes << QList<QByteArray>{"{5000}{}{Long}", "{50}{}{Short}"} << QString();
    QTest::newRow("no lines at all") << knifeBytes << QList<QByteArray>{} << QString();
    // When several lines hold the key, the last one decides the name.
    QTest::newRow("later line wins") << knifeBytes
                                     << QList<QByteArray>{"{500}{}{Knife}", "{501}{}{Sharp.}", "{500}{}{Dagger}"}
                                     << QStringLiteral("Dagger");
    QTest::newRow("empty name") << knifeBytes << QList<QByteArray>{"{500}{}{}"} << QString();
    // The name runs from position 8 (a five-character key plus {}{) to the line's last character,
    // which is dropped. "{500}{}{Knife}  " is 16 long, so characters 8 to 14 give "Knife} ".
    QTest::newRow("cut by position") << knifeBytes << QList<QByteArray>{"{500}{}{Knife}  "}
                                     << QStringLiteral("Knife} ");
    // The position is counted from the start of the line, not from the key, so "x{500}{}{Knife}"
    // yields characters 8 to 13, "{Knife".
    QTest::newRow("key inside the line") << knifeBytes << QList<QByteArray>{"x{500}{}{Knife}"}
                                         << QStringLiteral("{Knife");
    // Line bytes are decoded as Windows-1252, where E9 is é and 80 is the euro sign.
    QTest::newRow("code page text") << knifeBytes << QList<QByteArray>{"{500}{}{Fl\xe9\x63he \x80}"}
                                    << QStringLiteral(u"Fléche €");
    // A key line too short to hold any text gives an empty name, and as the last key line it also
    // overrides an earlier good line.
    QTest::newRow("short line") << knifeBytes << QList<QByteArray>{"{500}{}{"} << QString();
    QTest::newRow("key alone") << knifeBytes << QList<QByteArray>{"{500}"} << QString();
    QTest::newRow("later short line wins") << knifeBytes << QList<QByteArray>{"{500}{}{Knife}", "{500}"} << QString();
}

void TstItemPreview::previewFromBytes()
{
    QFETCH(QByteArray, first);
    QFETCH(QList<QByteArray>, messages);
    QFETCH(QString, preview);
    QCOMPARE(ItemPreview::PreviewItemName(QByteArrayView(first), messageLinesOf(messages)), preview);
}

// With a game in use the text id is bytes 0x04-0x07, so that items from 656
// on, whose text id needs more than 16 bits, pass; without one, bytes
// 0x06-0x07 as always.
void TstItemPreview::textIdAsTheGameReadsIt_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QString>("withGame");
    QTest::addColumn<QString>("withoutGame");
    // 655 times 100 is 65500 = 0xFFDC, which still fits bytes 6-7, so both readings agree.
    QTest::newRow("655") << bytes({0, 0, 0x02, 0x8F, 0, 0, 0xFF, 0xDC}) << "Last narrow"
                         << "Last narrow";
    // 656 times 100 is 65600 = 0x00010040. Bytes 4-7 hold it whole, but bytes 6-7 alone give 64,
    // so only the game reading finds First wide.
    QTest::newRow("656") << bytes({0, 0, 0x02, 0x90, 0, 0x01, 0x00, 0x40}) << "First wide" << notItem;
    // 2000 times 100 is 200000 = 0x00030D40, which fits only the four-byte reading.
    QTest::newRow("2000") << bytes({0, 0, 0x07, 0xD0, 0, 0x03, 0x0D, 0x40}) << "Two thousand" << notItem;
    // 65600 cut to 16 bits is 64: the game does not read it so.
    QTest::newRow("656, text id cut to 16 bits") << bytes({0, 0, 0x02, 0x90, 0, 0, 0x00, 0x40}) << notItem << notItem;
    // With a game, bytes 4-5 belong to the text id, so 0x123401F4 is not 500; without one they are
    // ignored.
    QTest::newRow("bytes 4-5 not zero") << bytes({0, 0, 0, 0x05, 0x12, 0x34, 0x01, 0xF4}) << notItem << "Knife";
    // 2001 has a matching text id (200100 = 0x00030DA4) yet fails with the game and without it.
    QTest::newRow("past the game's items") << bytes({0, 0, 0x07, 0xD1, 0, 0x03, 0x0D, 0xA4}) << notItem << notItem;
    // Byte 0 plays no part: the item number comes from bytes 2-3 in both readings.
    QTest::newRow("top byte of the number") << bytes({0x01, 0, 0, 0x05, 0, 0, 0x01, 0xF4}) << "Knife"
                                            << "Knife";
}

void TstItemPreview::textIdAsTheGameReadsIt()
{
    QFETCH(QByteArray, first);
    QFETCH(QString, withGame);
    QFETCH(QString, withoutGame);
    // The {64} line catches a reading that cuts 65600 to 16 bits, so no row expects Cut.
    const MessageLines lines = messageLinesOf({"{65500}{}{Last narrow}", "{65600}{}{First wide}",
                                               "{200000}{}{Two thousand}", "{500}{}{Knife}", "{64}{}{Cut}"});
    // Each row checks the same bytes and lines with the flag set and with it cleared, which pins
    // both readings.
    QCOMPARE(ItemPreview::PreviewItemName(QByteArrayView(first), lines, ItemTest(2000, true)), withGame);
    QCOMPARE(ItemPreview::PreviewItemName(QByteArrayView(first), lines, ItemTest(2000, false)), withoutGame);
}

void TstItemPreview::previewFromFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("preview");

    // A full item file is longer than eight bytes, but only the first eight decide the preview.
    QTest::newRow("item file") << knifeBytes + QByteArray(408, '\0') << QStringLiteral("Knife");
    QTest::newRow("eight bytes") << knifeBytes << QStringLiteral("Knife");
    QTest::newRow("empty file") << QByteArray() << notItem;
    QTest::newRow("seven bytes") << knifeBytes.first(7) << notItem;
    // The first eight bytes of a text file do not form a matching number and text id.
    QTest::newRow("text file") << QByteArray("{500}{}{Knife}\r\n") << notItem;
}

void TstItemPreview::previewFromFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, preview);

    QVERIFY(m_dir.isValid());
    const QString path = m_dir.filePath(QStringLiteral("preview.pro"));
    QFile file(path);
    // Truncate clears whatever an earlier row left in the same file.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
    // The file is closed before the read so the written bytes are on disk.
    file.close();

    // The path overload returns a value for any readable file, including one that is not an item.
    const std::optional<QString> name = ItemPreview::PreviewItemName(path, messageLinesOf({"{500}{}{Knife}"}));
    QVERIFY(name);
    QCOMPARE(*name, preview);
}

void TstItemPreview::unreadableFile_data()
{
    QTest::addColumn<QString>("path");
    // A missing path and a folder both give no value, so a caller can tell an unreadable file from
    // a file that is not an item.
    QTest::newRow("missing") << m_dir.filePath(QStringLiteral("missing.pro"));
    QTest::newRow("folder") << m_dir.path();
}

void TstItemPreview::unreadableFile()
{
    QFETCH(QString, path);
    QVERIFY(m_dir.isValid());
    QVERIFY(!ItemPreview::PreviewItemName(path, messageLinesOf({"{500}{}{Knife}"})));
}

// A row is the file name padded to width 20 followed by the preview. A name of 20 or more
// characters runs straight into the preview, and an unreadable file gets (can not read file).
void TstItemPreview::row_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("row");

    QTest::newRow("knife") << QStringLiteral("KNIFE.PRO") << knifeBytes << true
                           << QStringLiteral("knife.pro") + blanks11 + QStringLiteral("Knife");
    QTest::newRow("not an item") << QStringLiteral("SWORD.PRO") << QByteArray("abcdefgh") << true
                                 << QStringLiteral("sword.pro") + blanks11 + notItem;
    // club.pro is item 6 with text id 600 = 0x0258, so it passes, but no {600} line exists. The
    // preview is therefore empty, and only the padding of 20 - 8 = 12 blanks remains.
    QTest::newRow("no name line") << QStringLiteral("club.pro") << bytes({0, 0, 0x00, 0x06, 0, 0, 0x02, 0x58}) << true
                                  << QStringLiteral("club.pro") + QString(12, u' ');
    QTest::newRow("twenty characters") << QStringLiteral("ABCDEFGHIJKLMNOP.PRO") << knifeBytes << true
                                       << QStringLiteral("abcdefghijklmnop.proKnife");
    QTest::newRow("longer name whole") << QStringLiteral("ABCDEFGHIJKLMNOPQR.PRO") << knifeBytes << true
                                       << QStringLiteral("abcdefghijklmnopqr.proKnife");
    QTest::newRow("unreadable") << QStringLiteral("GHOST.PRO") << QByteArray() << false
                                << QStringLiteral("ghost.pro") + blanks11 + QStringLiteral("(can not read file)");
}

void TstItemPreview::row()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QFETCH(QString, row);

    QVERIFY(m_dir.isValid());
    const QString path = m_dir.filePath(fileName);
    // The file is removed first so the unreadable row finds nothing left from an earlier row or
    // run.
    QFile::remove(path);
    // The QFile is destroyed at the closing brace, which closes the file before Row reads it.
    if (exists) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }
    const MessageLines lines = messageLinesOf({"{500}{}{Knife}", "{501}{}{Sharp.}"});
    QCOMPARE(ItemPreview::Row(fileName, path, lines), row);
    // A listing reads the same file through the folder.
    QCOMPARE(ItemPreview::Rows(m_dir.path(), {fileName}, lines), QStringList{row});
    // A trailing slash on the folder path must give the same rows.
    QCOMPARE(ItemPreview::Rows(m_dir.path() + u'/', {fileName}, lines), QStringList{row});
}

// A folder's rows come in the order of the names given, each file read by its
// own name; a name that is not a readable file, or a folder that cannot be
// opened, gives the unreadable row.
void TstItemPreview::rowsOfFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QList<std::pair<QString, QByteArray>> files = {
        {QStringLiteral("Zed.PRO"), knifeBytes},
        {QStringLiteral(u"épée.pro"), QByteArray("abcdefgh")},
        {QStringLiteral("a b.pro"), knifeBytes},
    };
    for (const auto &[name, content] : files) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }
    // A folder whose name looks like an item file exists but cannot be read as one.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub.pro")));
    const MessageLines lines = messageLinesOf({"{500}{}{Knife}"});
    // The expected unreadable text is taken from ItemPreview instead of being spelled out here.
    const QString unreadable = ItemPreview::unreadableText();

    const QStringList names = {QStringLiteral("Zed.PRO"), QStringLiteral(u"épée.pro"), QStringLiteral("gone.pro"),
                               QStringLiteral("sub.pro"), QStringLiteral("a b.pro")};
    // The padding follows PadFileName: zed.pro and a b.pro are 7 characters long and get 13
    // blanks, while épée.pro and gone.pro are 8 long and get 12.
    const QStringList expected = {
        QStringLiteral("zed.pro") + QString(13, u' ') + QStringLiteral("Knife"),
        QStringLiteral(u"épée.pro") + QString(12, u' ') + notItem,
        QStringLiteral("gone.pro") + QString(12, u' ') + unreadable,
        QStringLiteral("sub.pro") + QString(13, u' ') + unreadable,
        QStringLiteral("a b.pro") + QString(13, u' ') + QStringLiteral("Knife"),
    };
    QCOMPARE(ItemPreview::Rows(dir.path(), names, lines), expected);
    // A folder that does not exist gives an unreadable row for each name.
    QCOMPARE(ItemPreview::Rows(dir.filePath(QStringLiteral("missing")), {QStringLiteral("Zed.PRO")}, lines),
             QStringList{QStringLiteral("zed.pro") + QString(13, u' ') + unreadable});
    // An empty name list gives no rows.
    QCOMPARE(ItemPreview::Rows(dir.path(), {}, lines), QStringList());
}

QTEST_APPLESS_MAIN(TstItemPreview)
#include "tst_item_preview.moc"
