// protowright-cli new on a made-up game as installed (CliGame.h): the new
// item file, the item list's line and pro_item.msg's two lines, compared
// byte for byte, read back by show, ls and table; and the refusals, each of
// which leaves every file of the game as it was.
#include "CliGame.h"
#include "CsvTable.h"
#include "FolderSnapshot.h"

#include <QFile>
#include <QTest>

namespace {

using Run = ProgramRun;

// Every new item in addsAnItem_data goes under this folder unless its row gives another, and the
// expected items.lst is looked up under the same folder.
const QString ItemFolder = QStringLiteral("data/PROTO/Items/");
// The expected path of pro_item.msg, relative to the game's folder; addFolders adds its three
// parent folders to the expected contents.
const QString MessageFile = QStringLiteral("data/text/english/game/pro_item.msg");

// The new item's bytes: the source's with the number and its text id.
QByteArray numbered(const QByteArray &source, int number)
{
    // Each field is written as eight hex digits, the number at 00 and its text id, number * 100,
    // at 04. For number 6 the text reads "00:00000006 04:00000258", since 600 is 0x258.
    return withChanges(
        source,
        QStringLiteral("00:%1 04:%2").arg(number, 8, 16, QLatin1Char('0')).arg(number * 100, 8, 16, QLatin1Char('0')));
}

// Builds the two pro_item.msg lines for an item, its name under key number * 100 and its
// description under number * 100 + 1. For 6, "Thing 1" and "About thing 1." this gives
// "{600}{}{Thing 1}\r\n{601}{}{About thing 1.}\r\n".
QByteArray textLines(int number, const QByteArray &name, const QByteArray &description,
                     const QByteArray &lineEnd = "\r\n")
{
    // Each line has an empty middle field, and lineEnd ends both lines, so an LF file gets LF
    // lines.
    return "{" + QByteArray::number(number * 100) + "}{}{" + name + "}" + lineEnd + "{"
        + QByteArray::number(number * 100 + 1) + "}{}{" + description + "}" + lineEnd;
}

// The folders above a file of the game, as contentsOf names them.
void addFolders(QMap<QString, QByteArray> &contents, const QString &file)
{
    // Walks up one folder at a time until QFileInfo reports "." for a bare name. The file is
    // relative to the game's folder, so "data/PROTO/Items/00000006.pro" adds "data/PROTO/Items/",
    // "data/PROTO/" and "data/" with empty contents.
    for (QString folder = QFileInfo(file).path(); folder != u"."; folder = QFileInfo(folder).path())
        contents.insert(folder + u'/', QByteArray());
}

// Leaves only the three read bits, so every write bit is cleared. It returns whether QFile could
// set them.
bool makeReadOnly(const QString &path)
{
    // The refusal "none of the file's write permission bits is set" in refusals_data depends on
    // all three write bits being gone.
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
}

} // namespace

// Each test builds its own Game and runs the program against it, so the tests share no files.
class TstCliNew : public QObject
{
    Q_OBJECT

private slots:
    // Stops the whole run at once if the program at PW_CLI is missing or can't be executed, naming
    // the path it looked for.
    void initTestCase() { QVERIFY2(QFileInfo(QStringLiteral(PW_CLI)).isExecutable(), PW_CLI); }

    // From an archived item, a loose one, a number and a file outside the
    // game: the new file is the source's bytes with 6 and 600 in front, the
    // list gains its line after its last named item (blank lines at its end
    // kept after it), pro_item.msg the source's name and description; the
    // loose copies of the list and pro_item.msg are made from the archived
    // ones, or written in their own line ends; nothing else changes.
    void addsAnItem_data()
    {
        // True builds the game with a loose data folder. The false row expects the new file under
        // a lowercase data/proto/items/.
        QTest::addColumn<bool>("looseFolder");
        QTest::addColumn<bool>("looseLists"); // the list and pro_item.msg loose, in LF
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("sourceItem"); // the game's item whose bytes the source holds
        QTest::addColumn<QString>("itemFolder"); // where the new file goes, under the game
        // The source given as the game names the item, lowercase and with "/".
        QTest::newRow("archived item") << true << false << "proto/items/sword.pro"
                                       << "sword.pro" << ItemFolder;
        // The same item in capitals and with "\" still resolves. Without a loose folder, the new
        // file's folder is written lowercase.
        QTest::newRow("archived item, no loose folder") << false << false << "PROTO\\ITEMS\\SWORD.PRO"
                                                        << "sword.pro"
                                                        << "data/proto/items/";
        QTest::newRow("loose item") << true << false << "proto/items/ammo.pro"
                                    << "ammo.pro" << ItemFolder;
        QTest::newRow("item number, from patch000.dat") << true << false << "3"
                                                        << "rattler.pro" << ItemFolder;
        QTest::newRow("item file outside the game") << true << false << "copy.pro"
                                                    << "footlocker.pro" << ItemFolder;
        QTest::newRow("loose list and pro_item.msg") << true << true << "proto/items/sword.pro"
                                                     << "sword.pro" << ItemFolder;
    }

    // Builds the expected folder contents before the run, then checks the run changed exactly the
    // new file, items.lst and pro_item.msg. Afterwards show, ls and table must each read the new
    // item back as item 6.
    void addsAnItem()
    {
        QFETCH(bool, looseFolder);
        QFETCH(bool, looseLists);
        QFETCH(QString, source);
        QFETCH(QString, sourceItem);
        QFETCH(QString, itemFolder);
        const Game game(looseFolder);
        QVERIFY(game.good());
        // The Item is looked up by its lowercase name; its bytes are the source bytes every
        // expectation below is built from.
        const Item &item = game.item(sourceItem.toLatin1().constData());
        if (source == u"copy.pro")
            QVERIFY(writeBytes(game.path("copy.pro"), item.bytes));
        // Copies of the game's list and messages; in the loose row they are rewritten in LF before
        // being written out.
        QByteArray list = game.list();
        QByteArray messages = game.messages();
        QByteArray lineEnd = "\r\n";
        if (looseLists) {
            lineEnd = "\n";
            // The list ends with an empty line and a line holding one space. Both stay below the
            // new line, which goes in right after lantern.pro, the last named item.
            list = "sword.pro\nfootlocker.pro\nrattler.pro\nammo.pro\nlantern.pro\n\n \n";
            // Converts only the message text to LF. lineEnd is already "\n", so the expected new
            // lines match this file's own line ends.
            messages.replace("\r\n", "\n");
            QVERIFY(writeTestFile(game.path("data/PROTO/Items/items.lst"), list));
            QVERIFY(writeTestFile(game.path("data/text/english/game/pro_item.msg"), messages));
        }
        QMap<QString, QByteArray> expected = contentsOf(game.folder());
        const QString newFile = itemFolder + QStringLiteral("00000006.pro");
        expected.insert(newFile, numbered(item.bytes, 6));
        // contentsOf lists folders as well as files, so a folder the program creates for the new
        // file must appear here too.
        addFolders(expected, newFile);
        // The point just past lantern.pro's line end. In the LF list, lantern.pro starts at 46 (10
        // + 15 + 12 + 9 bytes before it), so afterLast is 46 + 11 + 1 = 58.
        const qsizetype afterLast = list.indexOf("lantern.pro") + qsizetype(qstrlen("lantern.pro") + lineEnd.size());
        expected.insert(itemFolder + QStringLiteral("items.lst"),
                        QByteArray(list).insert(afterLast, "00000006.pro" + lineEnd));
        // The source's own item number, read from bytes 0-3 as big-endian hex; for sword.pro it is
        // 1. The new text lines repeat "Thing N" and "About thing N." under keys 600 and 601.
        const int number = QByteArray(item.bytes.left(4)).toHex().toInt(nullptr, 16);
        expected.insert(MessageFile,
                        messages
                            + textLines(6, "Thing " + QByteArray::number(number),
                                        "About thing " + QByteArray::number(number) + ".", lineEnd));
        addFolders(expected, MessageFile);

        // game.run supplies the game's folder, so the only arguments given here are the command
        // and the source.
        const Run run = game.run({QStringLiteral("new"), source});
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.reasons, QByteArray());
        QCOMPARE(run.exitCode, 0);
        // Standard output names the new file by its full path under the game's folder, followed by
        // the number it got.
        QCOMPARE(run.out, QDir(game.folder()).filePath(newFile).toUtf8() + ": added as item 6\n");
        QCOMPARE(contentsOf(game.folder()), expected);

        // The game reads it back as its item 6, with its name.
        const Run shown = game.run({QStringLiteral("show"), QStringLiteral("proto/items/00000006.pro")});
        QCOMPARE(shown.err, QByteArray());
        QVERIFY2(shown.out.startsWith("BaseID = 6\n"), shown.out.constData());
        QVERIFY(shown.out.contains("BaseName = \"Thing " + QByteArray::number(number) + "\"\n"));
        const Run listed = game.run({QStringLiteral("ls"), QStringLiteral("proto/items/0*.pro")});
        // Compared in lowercase because the folder's case differs by row, data/PROTO/Items in most
        // rows and data/proto/items in one.
        QCOMPARE(listed.out.toLower(), QByteArray("proto/items/00000006.pro\tloose\n"));
        const Run table = game.run({QStringLiteral("table")});
        QCOMPARE(table.exitCode, 0);
        const CsvTable rows = CsvTable::parse(table.out);
        // Seven rows, with the new item's row at index 6, the same as its item number.
        QCOMPARE(rows.rows.size(), 7);
        QCOMPARE(rows.rowOf(QStringLiteral("proto/items/00000006.pro")), 6);
        QCOMPARE(rows.cell(QStringLiteral("proto/items/00000006.pro"), QStringLiteral("BaseID")), QStringLiteral("6"));
        QCOMPARE(rows.cell(QStringLiteral("proto/items/00000006.pro"), QStringLiteral("BaseName")),
                 QStringLiteral("Thing %1").arg(number));
    }

    // Two in a row: 6, then 7 made from 6 by its number, under a name of
    // its own; the given name and an empty description are what the second
    // gets.
    void twoInARow()
    {
        // The default Game is used here; its list ends in two empty CRLF lines, which stay at the
        // end after both additions.
        const Game game;
        QVERIFY(game.good());
        Run run = game.run({QStringLiteral("new"), QStringLiteral("proto/items/sword.pro")});
        QCOMPARE(run.exitCode, 0);
        // Source "6" is the item the first run made. "--description=" gives an empty description,
        // and the name carries a comma and quotes to test escaping.
        run = game.run({QStringLiteral("new"), QStringLiteral("6"), QStringLiteral("--name"),
                        QStringLiteral("Blade, \"second\""), QStringLiteral("--description="), QStringLiteral("--file"),
                        QStringLiteral("blade2.pro")});
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, game.path("data/PROTO/Items/blade2.pro").toUtf8() + ": added as item 7\n");
        // Item 6 is sword.pro renumbered, so item 7 must equal sword.pro with 7 and 700 written
        // into it; no 6 or 600 is left over.
        QCOMPARE(readBytes(game.path("data/PROTO/Items/blade2.pro")), numbered(game.item("sword.pro").bytes, 7));
        QCOMPARE(readBytes(game.path("data/PROTO/Items/items.lst")),
                 QByteArray("sword.pro\r\nfootlocker.pro\r\nrattler.pro\r\nammo.pro\r\nlantern.pro\r\n00000006.pro\r\n"
                            "blade2.pro\r\n\r\n\r\n"));
        // The messages gain 6's lines from sword.pro's text, then 7's with the given name and an
        // empty description under 700 and 701.
        QCOMPARE(readBytes(game.path("data/text/english/game/pro_item.msg")),
                 game.messages() + textLines(6, "Thing 1", "About thing 1.") + textLines(7, "Blade, \"second\"", ""));
        const Run shown = game.run({QStringLiteral("show"), QStringLiteral("proto/items/blade2.pro")});
        // show escapes each quote in the name with a backslash and shows the empty description as
        // "".
        QVERIFY2(shown.out.startsWith("BaseID = 7\nBaseType = 3 \"weapon\"\nBaseName = \"Blade, \\\"second\\\"\"\n"
                                      "BaseDes = \"\"\n"),
                 shown.out.constData());
    }

    // A list and pro_item.msg in cp1251, an item named in Cyrillic in both:
    // every byte they held stays, the new lines are in cp1251, and the
    // source's description comes over byte for byte.
    void codePage()
    {
        const Game game;
        QVERIFY(game.good());
        // The file name is raw cp1251 bytes, not UTF-8.
        const QByteArray cyrillicFile = "\xec\xe5\xf7.pro"; // меч.pro
        // Rewrites patch000.dat so it holds rattler.pro and the Cyrillic-named item, keeping the
        // archived name in "\" form.
        QVERIFY(writeArchive(game.path("patch000.dat"),
                             {{{"Proto\\Items\\Rattler.pro", game.item("rattler.pro").bytes},
                               {"proto\\items\\" + cyrillicFile, itemBytes("SWORD.PRO", 6)}}}));
        // Drops the list's two trailing empty CRLF lines, 4 bytes, and adds the Cyrillic file as
        // item 6, so no blank lines follow it.
        const QByteArray list = game.list().left(game.list().size() - 4) + cyrillicFile + "\r\n";
        // Меч, Короткий меч.
        const QByteArray messages =
            game.messages() + textLines(6, "\xcc\xe5\xf7", "\xca\xee\xf0\xee\xf2\xea\xe8\xe9 \xec\xe5\xf7.");
        QVERIFY(writeTestFile(game.path("data/PROTO/Items/items.lst"), list));
        QVERIFY(writeTestFile(game.path("data/text/english/game/pro_item.msg"), messages));

        // "--codepage" comes before the source, and the name is given as UTF-8 text on the command
        // line.
        const Run run = game.run({QStringLiteral("new"), QStringLiteral("--codepage"), QStringLiteral("cp1251"),
                                  QStringLiteral("6"), QStringLiteral("--name"), QStringLiteral("Новый меч")});
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, game.path("data/PROTO/Items/00000007.pro").toUtf8() + ": added as item 7\n");
        // The list ended on item 6's line, so the new line is simply appended, and every existing
        // byte is kept.
        QCOMPARE(readBytes(game.path("data/PROTO/Items/items.lst")), list + "00000007.pro\r\n");
        QCOMPARE(
            readBytes(game.path("data/text/english/game/pro_item.msg")),
            messages
                + textLines(7, "\xcd\xee\xe2\xfb\xe9 \xec\xe5\xf7", "\xca\xee\xf0\xee\xf2\xea\xe8\xe9 \xec\xe5\xf7."));
        const Run shown = game.run({QStringLiteral("show"), QStringLiteral("--codepage"), QStringLiteral("cp1251"),
                                    QStringLiteral("proto/items/00000007.pro")});
        // show with the same code page turns both back into the UTF-8 text that was written.
        QVERIFY2(shown.out.contains("BaseName = \"Новый меч\"\nBaseDes = \"Короткий меч.\"\n"), shown.out.constData());
    }

    // Past the design's last text id that fits two bytes: item 656 is added
    // and shown with its name, its text id 65600 read from bytes 4-7.
    void pastItem655()
    {
        const Game game;
        QVERIFY(game.good());
        QByteArray list = game.list().left(game.list().size() - 4);
        for (int line = 6; line <= 655; ++line)
            list += "sword.pro\r\n";
        QVERIFY(writeTestFile(game.path("data/PROTO/Items/items.lst"), list));
        // Item 1, sword.pro, is the source, which is why item 656 shows as a weapon.
        const Run run = game.run(
            {QStringLiteral("new"), QStringLiteral("1"), QStringLiteral("--name"), QStringLiteral("Far blade")});
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.out, game.path("data/PROTO/Items/00000656.pro").toUtf8() + ": added as item 656\n");
        const Run shown = game.run({QStringLiteral("show"), QStringLiteral("proto/items/00000656.pro")});
        QCOMPARE(shown.err, QByteArray());
        QVERIFY2(shown.out.startsWith("BaseID = 656\nBaseType = 3 \"weapon\"\nBaseName = \"Far blade\"\n"),
                 shown.out.constData());
    }

    // A dry run makes every check, says what it would do and writes nothing.
    void dryRun()
    {
        // No loose folder, so the announced path uses the lowercase data/proto/items/ as in the
        // second addsAnItem row.
        const Game game(false);
        QVERIFY(game.good());
        // A listing of the folder before the run. Equal listings after the run show that the dry
        // run wrote no file and made no folder.
        const QStringList before = folderSnapshot(game.folder());
        // Source "2" is a number. The dry run still computes item 6 and its path before reporting.
        const Run run = game.run({QStringLiteral("new"), QStringLiteral("--dry-run"), QStringLiteral("2")});
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out,
                 game.path("data/proto/items/00000006.pro").toUtf8()
                     + ": would be added as item 6 (dry run: nothing written)\n");
        QCOMPARE(folderSnapshot(game.folder()), before);
    }

    // --msg names the pro_item.msg written, as for the other commands; the
    // game's stays as it is.
    void givenMessageFile()
    {
        const Game game;
        QVERIFY(game.good());
        // The copy under mine/ starts as the game's messages, so only the two new lines should be
        // added to it.
        QVERIFY(writeTestFile(game.path("mine/pro_item.msg"), game.messages()));
        const Run run = game.run(
            {QStringLiteral("new"), QStringLiteral("--msg"), QStringLiteral("mine/pro_item.msg"), QStringLiteral("1")});
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        // The given file gains item 6's lines made from sword.pro, "Thing 1" and "About thing 1.".
        QCOMPARE(readBytes(game.path("mine/pro_item.msg")),
                 game.messages() + textLines(6, "Thing 1", "About thing 1."));
        // The game has no loose data/text at all, so the program neither wrote the game's
        // pro_item.msg nor made its folder.
        QVERIFY(!QFileInfo::exists(game.path("data/text")));
    }

    // Each refusal is said with the file and the reason, and leaves every
    // file and folder of the game as it was.
    void refusals_data()
    {
        // The setup name is matched in refusals; an empty setup leaves the game as built.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("arguments"); // after new --data GAME
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err"); // GAME: the game's folder
        // Every refusal from a check on the game ends with this line. The exit-2 command-line
        // refusals end instead with the help hint.
        const QString nothing = QStringLiteral("protowright-cli: nothing written\n");
        const QString sword = QStringLiteral("proto/items/sword.pro");
        // The same message is expected with and without --dry-run, so the dry run checks write
        // permission too.
        const QString readOnly = QStringLiteral("protowright-cli: GAME/data/text/english/game/pro_item.msg: none of "
                                                "the file's write permission bits is set\n")
            + nothing;
        QTest::newRow("read-only pro_item.msg") << "read-only pro_item.msg" << QStringList{sword} << 1 << readOnly;
        QTest::newRow("read-only pro_item.msg, dry run")
            << "read-only pro_item.msg" << QStringList{QStringLiteral("--dry-run"), sword} << 1 << readOnly;
        QTest::newRow("a name with a line break")
            << "" << QStringList{sword, QStringLiteral("--name"), QStringLiteral("Big\nGun")} << 1
            << QStringLiteral("protowright-cli: GAME/data/text/english/game/pro_item.msg: the name cannot be written: "
                              "it holds a line break\n")
                + nothing;
        QTest::newRow("a description with a line break")
            << "" << QStringList{sword, QStringLiteral("--description"), QStringLiteral("Sharp.\r")} << 1
            << QStringLiteral("protowright-cli: GAME/data/text/english/game/pro_item.msg: the description cannot be "
                              "written: it holds a line break\n")
                + nothing;
        QTest::newRow("a name the code page cannot hold")
            << ""
            << QStringList{QStringLiteral("--codepage"), QStringLiteral("windows-1252"), sword,
                           QStringLiteral("--name"), QStringLiteral("Меч")}
            << 1
            << QStringLiteral("protowright-cli: GAME/data/text/english/game/pro_item.msg: the name cannot be written: "
                              "windows-1252 cannot hold all of its characters\n")
                + nothing;
        // The list is grown to 32767 items in refusals, so the next number would pass the highest
        // allowed.
        QTest::newRow("item 32768") << "32767 items" << QStringList{sword} << 1
                                    << QStringLiteral("protowright-cli: GAME/data/PROTO/Items/items.lst: the new item "
                                                      "would be number 32768, past the highest, 32767\n")
                + nothing;
        QTest::newRow("pro_item.msg holds the new name's key")
            << "{600} in pro_item.msg" << QStringList{sword} << 1
            << QStringLiteral("protowright-cli: GAME/data/text/english/game/pro_item.msg: its line 1 holds {600} "
                              "already\n")
                + nothing;
        // Past the plan's checks, found before the first write.
        const QString noFolder = QStringLiteral("GAME/data/text/english/game/pro_item.msg: Can not save "
                                                "GAME/data/text/english/game/pro_item.msg !\n")
            + nothing;
        // data/text is a file, so pro_item.msg's folder can't be made. The dry run finds this too.
        QTest::newRow("a file where pro_item.msg's folder goes")
            << "file data/text" << QStringList{sword} << 1 << noFolder;
        QTest::newRow("a file where pro_item.msg's folder goes, dry run")
            << "file data/text" << QStringList{QStringLiteral("--dry-run"), sword} << 1 << noFolder;
        QTest::newRow("a file of the new name, loose")
            << "loose 00000006.pro" << QStringList{sword} << 1
            << QStringLiteral("protowright-cli: GAME/data/PROTO/Items/00000006.pro: the game has a file of that name "
                              "already\n")
                + nothing;
        // SPARE.PRO already exists in the game's archived files, so the name is refused even
        // though nothing loose is there.
        QTest::newRow("a file of the new name, archived")
            << "" << QStringList{sword, QStringLiteral("--file"), QStringLiteral("SPARE.PRO")} << 1
            << QStringLiteral("protowright-cli: GAME/data/PROTO/Items/SPARE.PRO: the game has a file of that name "
                              "already\n")
                + nothing;
        // Lantern.pro differs only in letter case from the list's lantern.pro, item 5, and is
        // still refused.
        QTest::newRow("a file the list names")
            << "" << QStringList{sword, QStringLiteral("--file"), QStringLiteral("Lantern.pro")} << 1
            << QStringLiteral("protowright-cli: GAME/data/PROTO/Items/items.lst: the list holds Lantern.pro already, "
                              "as item 5\n")
                + nothing;
        // Number sources are checked against the list read from master.dat, which holds 5 items;
        // both 6 and 0 fall outside 1 to 5.
        QTest::newRow("an item number past the list")
            << "" << QStringList{QStringLiteral("6")} << 1
            << QStringLiteral("protowright-cli: PROTO\\ITEMS\\ITEMS.LST in GAME/master.dat: no item 6: the list holds "
                              "5 items\n")
                + nothing;
        QTest::newRow("item number 0") << "" << QStringList{QStringLiteral("0")} << 1
                                       << QStringLiteral("protowright-cli: PROTO\\ITEMS\\ITEMS.LST in GAME/master.dat: "
                                                         "no item 0: the list holds 5 items\n")
                + nothing;
        // bad_text_id.pro comes from the samples folder; the program rejects its bytes as no item
        // file.
        QTest::newRow("a source that is no item")
            << "no item in odd.pro" << QStringList{QStringLiteral("odd.pro")} << 1
            << QStringLiteral("odd.pro: This is not a VT2 item file!\n") + nothing;
        QTest::newRow("no --data") << "" << QStringList{QStringLiteral("--no-data"), sword} << 2
                                   << QStringLiteral("protowright-cli: new needs --data DIR: it adds an item to a "
                                                     "game\nTry 'protowright-cli --help'.\n");
        // Command-line mistakes exit 2 and point to --help.
        QTest::newRow("--name without its text")
            << "" << QStringList{sword, QStringLiteral("--name")} << 2
            << QStringLiteral("protowright-cli: --name needs a text\nTry 'protowright-cli --help'.\n");
        QTest::newRow("two sources") << "" << QStringList{sword, sword} << 2
                                     << QStringLiteral("protowright-cli: new takes one SOURCE: an item file, an item "
                                                       "as the game names it, or an item number\nTry "
                                                       "'protowright-cli --help'.\n");
    }

    void refusals()
    {
        // Each row starts from a fresh Game; the setup branches below change only the file that
        // row's refusal is about.
        QFETCH(QString, setup);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        const Game game;
        QVERIFY(game.good());
        if (setup == u"read-only pro_item.msg") {
            // pro_item.msg is first written out loose so it has a file whose permissions can be
            // changed.
            QVERIFY(writeTestFile(game.path("data/text/english/game/pro_item.msg"), game.messages()));
            QVERIFY(makeReadOnly(game.path("data/text/english/game/pro_item.msg")));
        } else if (setup == u"{600} in pro_item.msg") {
            QVERIFY(
                writeTestFile(game.path("data/text/english/game/pro_item.msg"), "{600}{}{Old}\r\n" + game.messages()));
        } else if (setup == u"file data/text") {
            QVERIFY(writeTestFile(game.path("data/text"), "not a folder"));
        } else if (setup == u"32767 items") {
            QByteArray list = game.list().left(game.list().size() - 4);
            for (int line = 6; line <= 32767; ++line)
                list += "sword.pro\r\n";
            QVERIFY(writeTestFile(game.path("data/PROTO/Items/items.lst"), list));
        } else if (setup == u"loose 00000006.pro") {
            // A loose file already has the name the new item would get, 00000006.pro.
            QVERIFY(writeTestFile(game.path("data/PROTO/Items/00000006.pro"), itemBytes("SWORD.PRO", 6)));
        } else if (setup == u"no item in odd.pro") {
            QVERIFY(writeBytes(
                game.path("odd.pro"),
                readBytes(QDir(QStringLiteral(PW_SAMPLES_DIR)).filePath(QStringLiteral("bad_text_id.pro")))));
        } else {
            // An empty setup is the only other case; an unknown setup name fails here and doesn't
            // pass by doing nothing.
            QVERIFY(setup.isEmpty());
        }
        // The snapshot is taken after the setup, so the setup's own files are part of what must
        // stay unchanged.
        const QStringList before = folderSnapshot(game.folder());
        // The "--no-data" rows run the program directly in the game's folder with no --data. Every
        // other row goes through game.run, which adds --data and the folder.
        const Run run = arguments.first() == u"--no-data"
            ? runProgram(QStringLiteral(PW_CLI), QStringList{QStringLiteral("new")} + arguments.mid(1), game.folder())
            : game.run(QStringList{QStringLiteral("new")} + arguments);
        // GAME in the expected text is replaced with the game's real folder before comparing.
        QCOMPARE(QString::fromUtf8(run.err), QString(err).replace(QStringLiteral("GAME"), game.folder()));
        QCOMPARE(run.exitCode, exitCode);
        // A refusal writes nothing to standard output, not even the line a dry run would print.
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(folderSnapshot(game.folder()), before);
    }
};

QTEST_GUILESS_MAIN(TstCliNew)
#include "tst_cli_new.moc"
