// protowright-cli on a game as installed, its item files in its archives:
// the table of every item of the game and apply back into it, and show,
// diff and set given an item as the game names it. The game is made here:
// its items in master.dat, one overridden by patch000.dat and one by a
// loose file.
#include "CliGame.h"
#include "CsvTable.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Cli = QStringLiteral(PW_CLI);

using Run = ProgramRun;

Run cli(const QStringList &arguments, const QString &folder)
{
    return runProgram(Cli, arguments, folder);
}

QString fingerprintOf(const QByteArray &bytes)
{
    return QStringLiteral("sha256:")
        + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16));
}

QStringList column(const CsvTable &table, const QString &name)
{
    QStringList cells;
    for (qsizetype row = 1; row < table.rows.size(); ++row)
        cells.append(table.rows.at(row).at(table.column(name)));
    return cells;
}

// What a run says beside the files the list leaves out.
QByteArray withoutLeftOut(const QByteArray &err)
{
    QByteArray kept;
    for (const QByteArray &line : err.split('\n')) {
        if (!line.isEmpty() && !line.endsWith(": left out"))
            kept += line + '\n';
    }
    return kept;
}

QByteArray summary(int rows, int files, int cells, bool dryRun = false)
{
    return QStringLiteral("%1 rows read, %2 files changed, %3 cells changed%4\n")
        .arg(rows)
        .arg(files)
        .arg(cells)
        .arg(dryRun ? QStringLiteral(" (dry run: nothing written)") : QString())
        .toUtf8();
}

} // namespace

class TstCliGame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(QFileInfo(Cli).isExecutable(), qPrintable(Cli)); }

    // Every item of the game in the list's order, each named as the game
    // names it, from where the game reads it (as ls says), with its bytes;
    // the file the list does not name is said and left out.
    void tableOfTheWholeGame()
    {
        const Game game;
        QVERIFY(game.good());
        const Run run = game.run({QStringLiteral("table")});
        QCOMPARE(run.err,
                 QByteArray("proto/items/spare.pro: proto/items/items.lst does not name it, so the game "
                            "never reads it: left out\n"));
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.startsWith("File,Source,Fingerprint,BaseID,BaseType,BaseName,BaseDes,BaseWeight,"),
                 run.out.left(80).constData());
        const CsvTable table = CsvTable::parse(run.out);
        QStringList files, sources, fingerprints;
        for (const Item &item : game.items()) {
            files.append(QStringLiteral("proto/items/") + QLatin1String(item.listed));
            sources.append(QLatin1String(item.source));
            fingerprints.append(fingerprintOf(item.bytes));
        }
        QCOMPARE(column(table, QStringLiteral("File")), files);
        QCOMPARE(column(table, QStringLiteral("Source")), sources);
        QStringList fileParts;
        for (const QString &cell : column(table, QStringLiteral("Fingerprint")))
            fileParts.append(cell.section(u'-', 0, 0));
        QCOMPARE(fileParts, fingerprints);
        QCOMPARE(column(table, QStringLiteral("BaseID")),
                 (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                              QStringLiteral("5")}));
        QCOMPARE(column(table, QStringLiteral("BaseName")).at(2), QStringLiteral("Thing 3"));

        // Where each comes from is what ls says of it.
        const Run listed = game.run({QStringLiteral("ls"), QStringLiteral("proto/items/*.pro")});
        QCOMPARE(listed.exitCode, 0);
        QMap<QString, QString> lsSource;
        for (const QByteArray &line : listed.out.split('\n')) {
            const QString text = QString::fromUtf8(line);
            if (!text.isEmpty())
                lsSource.insert(text.section(u'\t', 0, 0).toLower(), text.section(u'\t', 1));
        }
        for (qsizetype i = 0; i < files.size(); ++i)
            QCOMPARE(sources.at(i), lsSource.value(files.at(i)));
    }

    // Lines of the list that name no item: each said, with exit 1, and the
    // other rows still made; a file named twice is one row; blanks after a
    // name and blank lines at the end are no part of the list.
    void listLines_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QByteArray>("err");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("files");
        const QStringList two = {QStringLiteral("proto/items/sword.pro"), QStringLiteral("proto/items/footlocker.pro")};
        QTest::newRow("blanks after names, blank lines at the end")
            << QByteArray("sword.pro  \r\nfootlocker.pro\t\r\n\r\n \r\n") << QByteArray() << 0 << two;
        QTest::newRow("a blank line inside")
            << QByteArray("sword.pro\r\n\r\nfootlocker.pro\r\n")
            << QByteArray("line 2 of proto/items/items.lst names no file\n") << 1 << two;
        QTest::newRow("a file the game does not have")
            << QByteArray("sword.pro\r\nfootlocker.pro\r\nnone.pro\r\n")
            << QByteArray("proto/items/none.pro: the game has no such file (line 3 of proto/items/items.lst)\n") << 1
            << two;
        QTest::newRow("a path out of the game")
            << QByteArray("sword.pro\r\n../footlocker.pro\nfootlocker.pro\r\n")
            << QByteArray("line 2 of proto/items/items.lst: not a path in the game: a path with a \"..\" part\n") << 1
            << two;
        QTest::newRow("a file that is no .pro")
            << QByteArray("sword.pro\r\nfootlocker.pro\r\nOTHER.ITM\r\n") << QByteArray() << 0
            << two + QStringList{QStringLiteral("proto/items/OTHER.ITM")};
        QTest::newRow("a file named twice")
            << QByteArray("sword.pro\r\nfootlocker.pro\r\nSWORD.PRO\r\n")
            << QByteArray("proto/items/SWORD.PRO: the file of line 1 again (line 3 of proto/items/items.lst): one "
                          "row\n")
            << 0 << two;
    }

    void listLines()
    {
        QFETCH(QByteArray, list);
        QFETCH(QByteArray, err);
        QFETCH(int, exitCode);
        QFETCH(QStringList, files);
        const Game game;
        QVERIFY(game.good());
        // A mod's loose list overrides the archive's.
        QVERIFY(writeTestFile(game.path("data/PROTO/Items/items.lst"), list));
        const Run run = game.run({QStringLiteral("table")});
        QCOMPARE(withoutLeftOut(run.err), err);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(column(CsvTable::parse(run.out), QStringLiteral("File")), files);
    }

    // table, then apply without edits: nothing is written, the archives least
    // of all.
    void roundTripWritesNothing()
    {
        const Game game;
        QVERIFY(game.good());
        QCOMPARE(game.run({QStringLiteral("table"), QStringLiteral("-o"), QStringLiteral("t.csv")}).exitCode, 0);
        const QMap<QString, QByteArray> before = contentsOf(game.folder());
        const Run run = game.run({QStringLiteral("apply"), QStringLiteral("t.csv")});
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, summary(5, 0, 0));
        QCOMPARE(contentsOf(game.folder()), before);
    }

    // One price changed: an archived item becomes one new loose file (in the
    // loose folders there, whatever their letter case, or in folders made),
    // a loose one is written in place; only the price's bytes differ from
    // what the game read, and nothing else is written.
    void oneChangedPrice_data()
    {
        QTest::addColumn<bool>("looseFolder");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("written"); // under the game's folder
        QTest::newRow("from master.dat") << true << "sword.pro"
                                         << "data/PROTO/Items/sword.pro";
        QTest::newRow("from patch000.dat") << true << "rattler.pro"
                                           << "data/PROTO/Items/rattler.pro";
        QTest::newRow("loose") << true << "ammo.pro"
                               << "data/PROTO/Items/AMMO.PRO";
        QTest::newRow("from master.dat, no loose folder") << false << "sword.pro"
                                                          << "data/proto/items/sword.pro";
    }

    void oneChangedPrice()
    {
        QFETCH(bool, looseFolder);
        QFETCH(QString, item);
        QFETCH(QString, written);
        const Game game(looseFolder);
        QVERIFY(game.good());
        CsvTable table = CsvTable::parse(game.run({QStringLiteral("table")}).out);
        const QString file = QStringLiteral("proto/items/") + item;
        const QString oldPrice = table.cell(file, QStringLiteral("BasePrice"));
        QVERIFY(table.set(file, QStringLiteral("BasePrice"), QStringLiteral("350")));
        QVERIFY(writeBytes(game.path("t.csv"), table.toCsv()));
        QMap<QString, QByteArray> expected = contentsOf(game.folder());
        expected[written] = withChanges(game.item(item.toLatin1().constData()).bytes, QStringLiteral("30:0000015E"));
        for (QString folder = QFileInfo(written).path(); folder != u"."; folder = QFileInfo(folder).path())
            expected.insert(folder + u'/', QByteArray());

        const Run run = game.run({QStringLiteral("apply"), QStringLiteral("t.csv")});
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, file.toUtf8() + ": BasePrice: " + oldPrice.toUtf8() + " -> 350\n" + summary(5, 1, 1));
        QCOMPARE(contentsOf(game.folder()), expected);
    }

    // A dry run says the change and writes nothing, not even a folder.
    void dryRunWritesNothing()
    {
        const Game game(false);
        QVERIFY(game.good());
        CsvTable table = CsvTable::parse(game.run({QStringLiteral("table")}).out);
        QVERIFY(table.set(QStringLiteral("proto/items/sword.pro"), QStringLiteral("BasePrice"), QStringLiteral("350")));
        QVERIFY(writeBytes(game.path("t.csv"), table.toCsv()));
        const QMap<QString, QByteArray> before = contentsOf(game.folder());
        const Run run = game.run({QStringLiteral("apply"), QStringLiteral("--dry-run"), QStringLiteral("t.csv")});
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, "proto/items/sword.pro: BasePrice: 300 -> 350\n" + summary(5, 1, 1, true));
        QCOMPARE(contentsOf(game.folder()), before);
    }

    // A loose file of an archived row that appeared since the table was
    // made: with other bytes than the row was made of it is refused, and
    // nothing is written; with the same bytes (extracted) it is the file the
    // row changes.
    void looseFileSinceTheTable_data()
    {
        QTest::addColumn<bool>("sameBytes");
        QTest::newRow("other bytes") << false;
        QTest::newRow("the same bytes") << true;
    }

    void looseFileSinceTheTable()
    {
        QFETCH(bool, sameBytes);
        const Game game;
        QVERIFY(game.good());
        CsvTable table = CsvTable::parse(game.run({QStringLiteral("table")}).out);
        QVERIFY(table.set(QStringLiteral("proto/items/sword.pro"), QStringLiteral("BasePrice"), QStringLiteral("350")));
        QVERIFY(writeBytes(game.path("t.csv"), table.toCsv()));
        const QByteArray archived = game.item("sword.pro").bytes;
        const QByteArray loose = sameBytes ? archived : withChanges(archived, QStringLiteral("2C:00000009"));
        QVERIFY(writeBytes(game.path("data/PROTO/Items/SWORD.PRO"), loose));
        QMap<QString, QByteArray> expected = contentsOf(game.folder());

        const Run run = game.run({QStringLiteral("apply"), QStringLiteral("t.csv")});
        if (sameBytes) {
            QCOMPARE(run.err, QByteArray());
            QCOMPARE(run.exitCode, 0);
            expected[QStringLiteral("data/PROTO/Items/SWORD.PRO")] =
                withChanges(archived, QStringLiteral("30:0000015E"));
        } else {
            QCOMPARE(run.exitCode, 1);
            QCOMPARE(run.err,
                     QByteArray("row 2, column Fingerprint: the file has changed since the table was made "
                                "(--force stores into it all the same)\nprotowright-cli: nothing written\n"));
        }
        QCOMPARE(contentsOf(game.folder()), expected);
    }

    // Something at the place of an archived item's new loose file that the
    // game does not read as the item (a folder): never written over, and
    // nothing else is written.
    void somethingWhereTheLooseCopyGoes_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("apply") << "apply";
        QTest::newRow("set") << "set";
    }

    void somethingWhereTheLooseCopyGoes()
    {
        QFETCH(QString, command);
        const Game game;
        QVERIFY(game.good());
        CsvTable table = CsvTable::parse(game.run({QStringLiteral("table")}).out);
        QVERIFY(table.set(QStringLiteral("proto/items/sword.pro"), QStringLiteral("BasePrice"), QStringLiteral("350")));
        QVERIFY(writeBytes(game.path("t.csv"), table.toCsv()));
        const QString place = game.path("data/PROTO/Items/sword.pro");
        QVERIFY(QDir().mkpath(place));
        const QMap<QString, QByteArray> before = contentsOf(game.folder());
        const QByteArray said = place.toUtf8()
            + ": there now; the item read from master.dat is not written over it (run " + command.toUtf8()
            + " again)\n";

        const Run run = command == u"apply" ? game.run({QStringLiteral("apply"), QStringLiteral("t.csv")})
                                            : game.run({QStringLiteral("set"), QStringLiteral("BasePrice=350"),
                                                        QStringLiteral("proto/items/sword.pro")});
        if (command == u"apply") {
            QCOMPARE(run.err, said + "protowright-cli: nothing written\n");
            QCOMPARE(run.exitCode, 2);
        } else {
            QCOMPARE(run.err, "proto/items/sword.pro: " + said);
            QCOMPARE(run.exitCode, 1);
        }
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(contentsOf(game.folder()), before);
    }

    // One archived item in two rows, by names that differ in letter case:
    // the later would undo the earlier.
    void sameItemTwice()
    {
        const Game game;
        QVERIFY(game.good());
        CsvTable table = CsvTable::parse(game.run({QStringLiteral("table")}).out);
        QStringList again = table.rows.at(1);
        again[table.column(QStringLiteral("File"))] = QStringLiteral("PROTO/ITEMS/SWORD.PRO");
        table.rows.append(again);
        QVERIFY(writeBytes(game.path("t.csv"), table.toCsv()));
        const QMap<QString, QByteArray> before = contentsOf(game.folder());
        const Run run = game.run({QStringLiteral("apply"), QStringLiteral("t.csv")});
        QCOMPARE(run.err, QByteArray("row 7, column File: the same file as row 2\nprotowright-cli: nothing written\n"));
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(contentsOf(game.folder()), before);
    }

    // An item given as the game names it, letter case aside and with "\",
    // shows as the same bytes in a file would; without --data it is a file
    // that is not there, as always.
    void showByGamePath()
    {
        const Game game;
        QVERIFY(game.good());
        QTemporaryDir elsewhere;
        QVERIFY(writeBytes(elsewhere.filePath(QStringLiteral("sword.pro")), game.item("sword.pro").bytes));
        const Run onDisk = cli({QStringLiteral("show"), QStringLiteral("--data"), game.folder(),
                                elsewhere.filePath(QStringLiteral("sword.pro"))},
                               elsewhere.path());
        QCOMPARE(onDisk.exitCode, 0);
        QVERIFY(onDisk.out.contains("BaseName = \"Thing 1\"\n"));

        const Run run = game.run({QStringLiteral("show"), QStringLiteral("PROTO\\Items\\Sword.pro")});
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, onDisk.out);

        const Run withoutGame = cli({QStringLiteral("show"), QStringLiteral("proto/items/sword.pro")}, game.folder());
        QCOMPARE(withoutGame.exitCode, 1);
        QCOMPARE(withoutGame.err, QByteArray("proto/items/sword.pro: Can not load proto/items/sword.pro !\n"));

        // diff of two items of the game, one archived and one loose.
        QVERIFY(writeBytes(elsewhere.filePath(QStringLiteral("ammo.pro")), game.item("ammo.pro").bytes));
        const Run diffOnDisk = cli({QStringLiteral("diff"), QStringLiteral("--data"), game.folder(),
                                    QStringLiteral("sword.pro"), QStringLiteral("ammo.pro")},
                                   elsewhere.path());
        QCOMPARE(diffOnDisk.exitCode, 1);
        const Run diff = game.run(
            {QStringLiteral("diff"), QStringLiteral("proto/items/sword.pro"), QStringLiteral("proto/items/ammo.pro")});
        QCOMPARE(diff.err, QByteArray());
        QCOMPARE(diff.exitCode, 1);
        QCOMPARE(diff.out, diffOnDisk.out);

        // A file on disk of that path is what it names.
        QVERIFY(writeTestFile(game.path("proto/items/sword.pro"), game.item("footlocker.pro").bytes));
        const Run fileOnDisk = game.run({QStringLiteral("show"), QStringLiteral("proto/items/sword.pro")});
        QCOMPARE(fileOnDisk.exitCode, 0);
        QVERIFY(fileOnDisk.out.contains("BaseName = \"Thing 2\"\n"));
    }

    // An archived entry gets every check a file gets, with the game's item
    // count (its list's lines, the blank ones at the end too: 7), and says
    // what the same bytes in a file say.
    void checksOfAnArchivedItem_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("notice");
        const QByteArray sword = itemBytes("SWORD.PRO", 1);
        QTest::newRow("no item") << readBytes(
            QDir(QStringLiteral(PW_SAMPLES_DIR)).filePath(QStringLiteral("bad_text_id.pro")))
                                 << QByteArray("This is not a VT2 item file!");
        QTest::newRow("an item number past the game's list")
            << itemBytes("SWORD.PRO", 8) << QByteArray("This is not a VT2 item file!");
        QTest::newRow("too big") << sword + QByteArray(8001 - sword.size(), '\0')
                                 << QByteArray("This file is too Big to open!");
        QTest::newRow("too big, no item")
            << itemBytes("SWORD.PRO", 8) + QByteArray(8001, '\0') << QByteArray("This is not a VT2 item file!");
        QTest::newRow("unknown type") << withChanges(sword, QStringLiteral("20:00000009"))
                                      << QByteArray("Error, unknown file type!");
    }

    void checksOfAnArchivedItem()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, notice);
        const Game game;
        QVERIFY(game.good());
        QVERIFY(writeArchive(game.path("patch000.dat"), {{{"proto\\items\\odd.pro", bytes}}}));
        QVERIFY(writeBytes(game.path("odd.pro"), bytes));
        const Run onDisk = game.run({QStringLiteral("show"), QStringLiteral("odd.pro")});
        QCOMPARE(onDisk.exitCode, 1);
        QCOMPARE(onDisk.err, "odd.pro: " + notice + '\n');
        const Run run = game.run({QStringLiteral("show"), QStringLiteral("proto/items/odd.pro")});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, "proto/items/odd.pro: " + notice + '\n');
        QCOMPARE(run.reasons, QByteArray());
    }

    // An entry that does not inflate fails as a broken file does, naming the
    // entry and its archive.
    void brokenArchivedItem()
    {
        const Game game;
        QVERIFY(game.good());
        ArchiveEntry broken("proto\\items\\odd.pro", itemBytes("SWORD.PRO", 1));
        broken.stored = QByteArray("not a zlib stream");
        QVERIFY(writeArchive(game.path("patch000.dat"), {{broken}}));
        const Run run = game.run({QStringLiteral("show"), QStringLiteral("proto/items/odd.pro")});
        QCOMPARE(run.exitCode, 1);
        const QByteArray entry = "proto\\items\\odd.pro in " + game.path("patch000.dat").toUtf8();
        QCOMPARE(run.err, "proto/items/odd.pro: Can not load " + entry + " !\n");
        QVERIFY2(run.reasons.startsWith("protowright: can not load " + entry + ": "), run.reasons.constData());
    }

    // set on an archived item writes its loose copy (the folders made), and
    // then, as the game reads that copy, into it; the archives never change.
    void setByGamePath()
    {
        const Game game(false);
        QVERIFY(game.good());
        QMap<QString, QByteArray> expected = contentsOf(game.folder());
        const QString loose = game.path("data/proto/items/sword.pro");
        Run run =
            game.run({QStringLiteral("set"), QStringLiteral("BasePrice=350"), QStringLiteral("proto/items/sword.pro")});
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, "proto/items/sword.pro: saved to " + loose.toUtf8() + "\n  BasePrice: 300 -> 350\n");
        const QByteArray priced = withChanges(game.item("sword.pro").bytes, QStringLiteral("30:0000015E"));
        expected.insert(QStringLiteral("data/"), QByteArray());
        expected.insert(QStringLiteral("data/proto/"), QByteArray());
        expected.insert(QStringLiteral("data/proto/items/"), QByteArray());
        expected.insert(QStringLiteral("data/proto/items/sword.pro"), priced);
        QCOMPARE(contentsOf(game.folder()), expected);

        run =
            game.run({QStringLiteral("set"), QStringLiteral("BaseWeight=5"), QStringLiteral("PROTO/ITEMS/SWORD.PRO")});
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.out, "PROTO/ITEMS/SWORD.PRO: saved to " + loose.toUtf8() + "\n  BaseWeight: 4 -> 5\n");
        expected[QStringLiteral("data/proto/items/sword.pro")] = withChanges(priced, QStringLiteral("2C:00000005"));
        QCOMPARE(contentsOf(game.folder()), expected);

        // A dry run on an archived item writes nothing and says where it
        // would.
        const QMap<QString, QByteArray> before = contentsOf(game.folder());
        run = game.run({QStringLiteral("set"), QStringLiteral("BasePrice=7"), QStringLiteral("--dry-run"),
                        QStringLiteral("proto/items/footlocker.pro")});
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out,
                 "proto/items/footlocker.pro: not saved (dry run), would be saved to "
                     + game.path("data/proto/items/footlocker.pro").toUtf8() + "\n  BasePrice: 50 -> 7\n");
        QCOMPARE(contentsOf(game.folder()), before);
    }
};

QTEST_GUILESS_MAIN(TstCliGame)
#include "tst_cli_game.moc"
