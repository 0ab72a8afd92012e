// The command line: what it asks for, the item file it opens after start-up
// (with the chooser's checks and messages), the pro_item.msg it names, and
// the built program's answers to --help, --version and a wrong command line.
#include "EditorHarness.h"
#include "FileOpenCounter.h"

#include "app/CommandLine.h"
#include "app/GameFolder.h"
#include "core/FileNameBytes.h"
#include "ui/FormDlg.h"
#include "ui/ProgramInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Succeeds only when the file opens for writing and every byte is written; a short write counts as
// a failure, so a QVERIFY on it stops a test before it runs on a partial file.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as an empty array, so a missing file and an empty one compare
// the same here.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The commands report paths with native separators, so expected paths go through this before they
// are compared.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The result of one run of the built program; exitCode stays -1 when the run timed out and was
// killed or ended abnormally, so a test that expects 0 or 2 fails then.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the built program named by PW_PROGRAM with the given arguments, waits up to ten seconds for
// it to end, and collects its exit code and both output streams.
Run runProgram(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program start without a display, so these runs work on a
    // machine with no screen.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PW_PROGRAM), arguments);
    Run run;
    // A program that opened its window would wait for the user: kill it, and
    // the exit code tells.
    if (!process.waitForFinished(10000)) {
        process.kill();
        // Waiting after the kill reaps the process; the Run goes back with its default exit code
        // of -1 and empty output.
        process.waitForFinished();
        return run;
    }
    // Only a normal exit gives a code worth comparing; a crash becomes -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Both streams are read only after the process has ended, so they hold everything it wrote.
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace

// Each slot ending in _data fills rows that QTest feeds, one at a time, to the slot of the same
// name without the suffix.
class TstCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void parse_data();
    void parse();
    // Reuses the rows of parse, so every command line tried there is also checked for whether it
    // reads the settings.
    void settingsReadForUsageOnly_data() { parse_data(); }
    void settingsReadForUsageOnly();
    void parseDataFolder_data();
    void parseDataFolder();
    void parseCodePage_data();
    void parseCodePage();
    void pathsAsBytes_data();
    void pathsAsBytes();

    void openGiven_data();
    void openGiven();
    void refusedOpenKeepsShownRecord();
    void chooserStartsInGivenFolder();
    void otherMessageFile();
    void missingOtherMessageFile();

    void helpAndVersion_data();
    void helpAndVersion();
    void wrongCommandLine_data();
    void wrongCommandLine();
};

void TstCommandLine::initTestCase()
{
    // The settings go to a folder of the tests' own.
    QStandardPaths::setTestModeEnabled(true);
}

// Rows of a command line without the program name, and what the parse must give: the action as an
// int and the message and item paths, relative to the current folder, with an empty string where
// none is given.
void TstCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("messagePath"); // relative to the current folder
    QTest::addColumn<QString>("itemPath");

    // The actions are stored as plain ints in the column, and parse compares them as ints.
    const int run = int(CommandLine::Action::Run);
    const int help = int(CommandLine::Action::Help);
    const int version = int(CommandLine::Action::Version);
    const int error = int(CommandLine::Action::Error);
    QTest::newRow("nothing") << QStringList{} << run << QString() << QString();
    QTest::newRow("item") << QStringList{"a.pro"} << run << QString() << "a.pro";
    QTest::newRow("msg and item") << QStringList{"--msg", "t/x.msg", "a.pro"} << run << "t/x.msg"
                                  << "a.pro";
    QTest::newRow("msg with =") << QStringList{"--msg=t/x.msg"} << run << "t/x.msg" << QString();
    QTest::newRow("item before msg") << QStringList{"a.pro", "--msg", "x.msg"} << run << "x.msg"
                                     << "a.pro";
    // After "--" a leading dash no longer marks an option, so "-a.pro" is the item.
    QTest::newRow("after --, a dash name") << QStringList{"--", "-a.pro"} << run << QString() << "-a.pro";
    QTest::newRow("help") << QStringList{"--help"} << help << QString() << QString();
    QTest::newRow("h") << QStringList{"-h"} << help << QString() << QString();
    QTest::newRow("version") << QStringList{"--version"} << version << QString() << QString();
    QTest::newRow("v") << QStringList{"-v"} << version << QString() << QString();
    // Only --help and -h ask for help; Qt's --help-all is an unknown option here.
    QTest::newRow("Qt's help-all") << QStringList{"--help-all"} << error << QString() << QString();
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << error << QString() << QString();
    QTest::newRow("unknown short option") << QStringList{"-x", "a.pro"} << error << QString() << QString();
    // An option that needs a value fails both when the value is missing and when it is given empty
    // after "=".
    QTest::newRow("msg without value") << QStringList{"--msg"} << error << QString() << QString();
    QTest::newRow("msg empty") << QStringList{"--msg="} << error << QString() << QString();
    // A second --msg is an error rather than replacing the first, and likewise a second item.
    QTest::newRow("msg twice") << QStringList{"--msg", "a", "--msg", "b"} << error << QString() << QString();
    QTest::newRow("two items") << QStringList{"a.pro", "b.pro"} << error << QString() << QString();
    // Qt's own options are the application's: neither an error nor an item.
    QTest::newRow("Qt's -platform") << QStringList{"-platform", "offscreen", "a.pro"} << run << QString() << "a.pro";
    QTest::newRow("Qt's --style=, -reverse")
        << QStringList{"--style=fusion", "-reverse", "--msg", "x.msg"} << run << "x.msg" << QString();
    // The value after -display is taken with it, so ":1" is not counted as a second item.
    QTest::newRow("Qt's -display last") << QStringList{"a.pro", "-display", ":1"} << run << QString() << "a.pro";
    QTest::newRow("after --, Qt's name is an item") << QStringList{"--", "-style"} << run << QString() << "-style";
    // A Qt option that takes no value is refused when written with "=", unlike --style, which
    // takes one.
    QTest::newRow("Qt's flag with a value is no flag") << QStringList{"-reverse=1"} << error << QString() << QString();
}

// Parses each row's arguments and checks the action and both paths; paths come back absolute and
// native, so "t/x.msg" parsed in a current folder /work is expected as /work/t/x.msg with the
// platform's separators.
void TstCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, messagePath);
    QFETCH(QString, itemPath);

    // The program's own name comes first, as in argv, and is not taken as an item.
    const CommandLine line = CommandLine::parse(QStringList{QStringLiteral("protowright")} + arguments);
    QCOMPARE(int(line.action()), action);
    // An empty path means none was given and stays empty instead of becoming the current folder.
    const auto absolute = [](const QString &path) {
        return path.isEmpty() ? QString() : native(QDir::current().absoluteFilePath(path));
    };
    QCOMPARE(line.messagePath(), absolute(messagePath));
    QCOMPARE(line.itemPath(), absolute(itemPath));
    // Help and Error both carry the usage line in their text; Version does not, so its text is not
    // checked.
    if (line.action() == CommandLine::Action::Error || line.action() == CommandLine::Action::Help)
        QVERIFY2(line.text().contains(QStringLiteral("Usage: protowright [--msg FILE] [ITEM.pro]\n")),
                 qPrintable(line.text()));
}

// Each row writes the settings file anew and counts the files opened in its folder while the
// command line is parsed; the parse may open them only when it prints the usage.
void TstCommandLine::settingsReadForUsageOnly()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    // A remembered folder, its file one byte longer at every row, so that a
    // reading of the settings opens it again instead of keeping what it read.
    static int row = 0;
    const QString settings = GameFolder::settingsPath();
    QVERIFY(QDir().mkpath(QFileInfo(settings).absolutePath()));
    // With row counting up, the first row writes "gameFolder=/gamex", the second
    // "gameFolder=/gamexx", so no two rows leave the same file behind.
    QVERIFY(writeFile(settings, "[General]\ngameFolder=/game" + QByteArray(++row, 'x') + '\n'));
    FileOpenCounter opened(QFileInfo(settings).absolutePath());
    // A counter that is not valid would see no opens, which would let every row that prints no
    // usage pass.
    QVERIFY(opened.isValid());

    CommandLine::parse(QStringList{QStringLiteral("protowright")} + arguments);
    // Only the usage names the settings' file. A start reads the settings
    // only when it needs the remembered folder, which main finds out.
    const bool printsUsage = action == int(CommandLine::Action::Help) || action == int(CommandLine::Action::Error);
    const long long opens = opened.take();
    // A negative count is taken as a failure of the counter, not as zero opens.
    QVERIFY(opens >= 0);
    // Only whether the settings were opened matters, not how many times.
    QCOMPARE(opens > 0, printsUsage);
}

// Like parse_data, with the --data folder added: runs false means the parse must fail, and paths
// are relative to the current folder and empty where none is given.
void TstCommandLine::parseDataFolder_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("runs");
    QTest::addColumn<QString>("dataFolder"); // relative to the current folder
    QTest::addColumn<QString>("messagePath");
    QTest::addColumn<QString>("itemPath");
    QTest::newRow("none") << QStringList{"a.pro"} << true << QString() << QString() << "a.pro";
    QTest::newRow("data") << QStringList{"--data", "game/data"} << true << "game/data" << QString() << QString();
    QTest::newRow("data with =, msg and item") << QStringList{"--data=g", "--msg", "x.msg", "a.pro"} << true << "g"
                                               << "x.msg"
                                               << "a.pro";
    QTest::newRow("item before data") << QStringList{"a.pro", "--data", "g"} << true << "g" << QString() << "a.pro";
    // --data keeps the same rules as --msg: a value is needed, it must not be empty and the option
    // may be given once.
    QTest::newRow("data without value") << QStringList{"--data"} << false << QString() << QString() << QString();
    QTest::newRow("data empty") << QStringList{"--data="} << false << QString() << QString() << QString();
    QTest::newRow("data twice") << QStringList{"--data", "a", "--data", "b"} << false << QString() << QString()
                                << QString();
}

// Checks the action, the data folder and both paths as absolute native paths, and on a failing row
// that the usage shows the form with --data.
void TstCommandLine::parseDataFolder()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, runs);
    QFETCH(QString, dataFolder);
    QFETCH(QString, messagePath);
    QFETCH(QString, itemPath);

    const CommandLine line = CommandLine::parse(QStringList{QStringLiteral("protowright")} + arguments);
    const auto absolute = [](const QString &path) {
        return path.isEmpty() ? QString() : native(QDir::current().absoluteFilePath(path));
    };
    QCOMPARE(line.action(), runs ? CommandLine::Action::Run : CommandLine::Action::Error);
    QCOMPARE(line.dataFolder(), absolute(dataFolder));
    QCOMPARE(line.messagePath(), absolute(messagePath));
    QCOMPARE(line.itemPath(), absolute(itemPath));
    if (!runs)
        QVERIFY2(line.text().contains(QStringLiteral("protowright --data DIR [--msg FILE] [ITEM.pro]\n")),
                 qPrintable(line.text()));
}

// The code page given and the name the parse must keep for it; an empty name means none was given,
// and the locale's applies.
void TstCommandLine::parseCodePage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("runs");
    QTest::addColumn<QString>("codePage");
    QTest::newRow("none: the locale's") << QStringList{"a.pro"} << true << QString();
    QTest::newRow("Cyrillic") << QStringList{"--codepage", "windows-1251", "a.pro"} << true << "windows-1251";
    // Names are matched in any case and kept in lower case, so "Windows-874" becomes
    // "windows-874".
    QTest::newRow("Thai with =, any case") << QStringList{"--codepage=Windows-874"} << true << "windows-874";
    // "cp" with a number, or the number alone, names the same page: "cp1251" gives "windows-1251",
    // and "874" alone gives "windows-874".
    QTest::newRow("as iconv spells it") << QStringList{"--codepage", "cp1251"} << true << "windows-1251";
    QTest::newRow("upper case, number alone") << QStringList{"--codepage=CP1250"} << true << "windows-1250";
    QTest::newRow("number alone") << QStringList{"--codepage", "874"} << true << "windows-874";
    // A number of the right form that names no known page, such as 1249, is an error like an
    // unknown name.
    QTest::newRow("no such number") << QStringList{"--codepage", "cp1249"} << false << QString();
    QTest::newRow("unknown") << QStringList{"--codepage", "koi8-r"} << false << QString();
    QTest::newRow("empty") << QStringList{"--codepage="} << false << QString();
    QTest::newRow("without value") << QStringList{"--codepage"} << false << QString();
}

// --codepage names the code page in place of the locale's; an unknown name
// is a wrong command line that names the ones known.
void TstCommandLine::parseCodePage()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, runs);
    QFETCH(QString, codePage);
    const CommandLine line = CommandLine::parse(QStringList{QStringLiteral("protowright")} + arguments);
    QCOMPARE(line.action(), runs ? CommandLine::Action::Run : CommandLine::Action::Error);
    QCOMPARE(line.codePage(), codePage);
    // A failing row's text starts with the program name; the list of known names is checked only
    // where the first argument is not exactly "--codepage", which among these rows is the
    // "--codepage=" one.
    if (!runs) {
        QVERIFY2(line.text().startsWith(QStringLiteral("protowright: ")), qPrintable(line.text()));
        if (arguments.first() != u"--codepage")
            QVERIFY2(line.text().contains(QStringLiteral("windows-1250, windows-1251")), qPrintable(line.text()));
    }
}

// Each argument is raw bytes with "%" for the temporary folder; item and messages are the bytes
// the parsed paths must encode back to, empty where none is given.
void TstCommandLine::pathsAsBytes_data()
{
    QTest::addColumn<QByteArrayList>("arguments"); // "%" stands for the folder
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QByteArray>("messages");
    QTest::newRow("item") << QByteArrayList{"%/caf\xe9.pro"} << QByteArray("%/caf\xe9.pro") << QByteArray();
    QTest::newRow("msg and item") << QByteArrayList{"--msg", "%/m\xfcll/pro_item.msg", "%/caf\xe9.pro"}
                                  << QByteArray("%/caf\xe9.pro") << QByteArray("%/m\xfcll/pro_item.msg");
    QTest::newRow("msg with =") << QByteArrayList{"--msg=%/m\xfcll/pro_item.msg"} << QByteArray()
                                << QByteArray("%/m\xfcll/pro_item.msg");
    QTest::newRow("valid UTF-8 too") << QByteArrayList{"%/caf\xc3\xa9.pro"} << QByteArray("%/caf\xc3\xa9.pro")
                                     << QByteArray();
}

// Paths given that are not UTF-8 are taken by their bytes, whatever the
// locale, and the item file they name opens.
void TstCommandLine::pathsAsBytes()
{
    QFETCH(QByteArrayList, arguments);
    QFETCH(QByteArray, item);
    QFETCH(QByteArray, messages);
    // The folder and files are made through POSIX calls on byte names, so no decoding by Qt lies
    // between the names on disk and the arguments.
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    // The path is taken by value, so each call replaces '%' in its own copy and leaves the row's
    // data as it was.
    const auto place = [&folder](QByteArray path) { return path.replace('%', folder); };
    QVERIFY(::mkdir(place("%/m\xfcll").constData(), 0755) == 0);
    const QByteArray knife = knifeRecord();
    // Both item names are written in every row, so each row's item exists whichever bytes it uses.
    for (const QByteArray &name : {QByteArray("%/caf\xe9.pro"), QByteArray("%/caf\xc3\xa9.pro")}) {
        const int fd = ::open(place(name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, knife.constData(), std::size_t(knife.size())), ssize_t(knife.size()));
        ::close(fd);
    }

    QByteArrayList placed = {"protowright"};
    for (const QByteArray &argument : arguments)
        placed.append(place(argument));
    // The pointers point into placed, which lives until the end of the function, past every use of
    // argv.
    std::vector<const char *> argv;
    for (const QByteArray &argument : placed)
        argv.push_back(argument.constData());
    // argumentsOf takes argc and argv as main receives them, so the bytes go the same way as at a
    // real start.
    const CommandLine line = CommandLine::parse(CommandLine::argumentsOf(int(argv.size()), argv.data()));
    QCOMPARE(line.action(), CommandLine::Action::Run);
    // Encoding the parsed path must give back the exact bytes given, so a name that is not UTF-8
    // survives the round trip.
    QCOMPARE(FileNameBytes::encodePath(line.itemPath()), item.isEmpty() ? QByteArray() : place(item));
    QCOMPARE(FileNameBytes::encodePath(line.messagePath()), messages.isEmpty() ? QByteArray() : place(messages));

    // Opening is tried only for rows that name an item; a row with only --msg has nothing to open.
    if (!item.isEmpty()) {
        EditorHarness editor;
        QVERIFY(editor.start());
        // The file holds the knife record, whose ID label reads 12, and it must open with no
        // message shown.
        QVERIFY(editor.commands->openGiven(line.itemPath()));
        QCOMPARE(editor.dialogs.texts(), QStringList());
        QCOMPARE(editor.control<QLabel>("BaseID")->text(), QStringLiteral("12"));
    }
}

// Each row writes one file into a new temporary folder and opens the path given; it expects either
// one message or the file named by openedName to become the current one.
void TstCommandLine::openGiven_data()
{
    QTest::addColumn<QString>("file");     // written in a folder of its own
    QTest::addColumn<QByteArray>("bytes"); // null: no file is written
    QTest::addColumn<QString>("argument"); // the path given, in that folder
    QTest::addColumn<QString>("message");  // empty: opened without a message
    QTest::addColumn<QString>("openedName");

    const QByteArray knife = knifeRecord();
    QTest::newRow("item") << "knife.pro" << knife << "knife.pro" << QString() << "knife.pro";
    // A name without extension is tried with ".pro" added, so "knife" opens knife.pro.
    QTest::newRow("without extension") << "knife.pro" << knife << "knife" << QString() << "knife.pro";
    // Another extension is kept as given rather than replaced with ".pro".
    QTest::newRow("other extension") << "knife.bak" << knife << "knife.bak" << QString() << "knife.bak";
    QTest::newRow("missing") << "knife.pro" << QByteArray() << "other.pro"
                             << "File not Found!" << QString();
    // A folder is refused with the same message as a missing file.
    QTest::newRow("a folder") << "knife.pro" << knife << "."
                              << "File not Found!" << QString();
    // 0x40 bytes of 0x7f make no valid item and are refused with their own message.
    QTest::newRow("not an item") << "bad.pro" << QByteArray(0x40, '\x7f') << "bad.pro"
                                 << "This is not a VT2 item file!" << QString();
    QByteArray big = knife;
    // Padded with zeros to 8001 bytes, one past 8000, the largest size that opens.
    big.append(QByteArray(8001 - knife.size(), '\0'));
    QTest::newRow("too big") << "big.pro" << big << "big.pro"
                             << "This file is too Big to open!" << QString();
}

void TstCommandLine::openGiven()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, argument);
    QFETCH(QString, message);
    QFETCH(QString, openedName);

    QTemporaryDir items;
    // A null bytes value writes no file, which makes the "missing" row.
    if (!bytes.isNull())
        QVERIFY(writeFile(items.filePath(file), bytes));
    EditorHarness editor;
    QVERIFY(editor.start());
    const QString argumentPath = QDir(items.path()).filePath(argument);
    // The result must be true exactly when no message is expected.
    const bool opened = editor.commands->openGiven(argumentPath);

    QCOMPARE(opened, message.isEmpty());
    QCOMPARE(editor.dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (opened) {
        // The current path is that of the file actually opened, so the "without extension" row
        // ends on knife.pro, not on knife.
        QCOMPARE(editor.state.edit.currentPath, native(items.filePath(openedName)));
        QCOMPARE(editor.control<QLabel>("BaseID")->text(), QStringLiteral("12"));
        // A freshly opened record carries neither mark, so Save and its fellow buttons stay
        // disabled.
        QVERIFY(!editor.state.edit.recordDirty && !editor.state.edit.textDirty);
    } else {
        // A refused open at start-up leaves no record: no current path and an empty ID label.
        QCOMPARE(editor.state.edit.currentPath, QString());
        QCOMPARE(editor.control<QLabel>("BaseID")->text(), QString());
    }
}

// Opens a valid record priced 100, then tries a file of wrong content, one too big and one never
// written; each refusal must leave the shown record's path, bytes and price as they were.
void TstCommandLine::refusedOpenKeepsShownRecord()
{
    QTemporaryDir items;
    QVERIFY(writeFile(items.filePath(QStringLiteral("knife.pro")), knifeRecord(100)));
    QVERIFY(writeFile(items.filePath(QStringLiteral("bad.pro")), QByteArray(0x40, '\x7f')));
    // The big file's own record is priced 999, so had any of it been loaded the price check below
    // would see 999 rather than 100.
    QByteArray big = knifeRecord(999);
    big.append(QByteArray(8001 - big.size(), '\0'));
    QVERIFY(writeFile(items.filePath(QStringLiteral("big.pro")), big));
    EditorHarness editor;
    QVERIFY(editor.start());
    QVERIFY(editor.commands->openGiven(items.filePath(QStringLiteral("knife.pro"))));
    const QString knifePath = editor.state.edit.currentPath;
    const QByteArray shown = editor.state.protoBuffer.bytes();

    for (const char *name : {"bad.pro", "big.pro", "gone.pro"}) {
        QVERIFY(!editor.commands->openGiven(items.filePath(QLatin1String(name))));
        QCOMPARE(editor.state.edit.currentPath, knifePath);
        QCOMPARE(editor.state.protoBuffer.bytes(), shown);
        QCOMPARE(editor.control<QLineEdit>("BasePrice")->text(), QStringLiteral("100"));
    }
}

// After a file is opened from the command line, the chooser shown by Open must start in that
// file's folder; the dialog is rejected so nothing else opens.
void TstCommandLine::chooserStartsInGivenFolder()
{
    QTemporaryDir items;
    QVERIFY(QDir(items.path()).mkdir(QStringLiteral("deep")));
    const QString path = items.filePath(QStringLiteral("deep/knife.pro"));
    QVERIFY(writeFile(path, knifeRecord()));
    EditorHarness editor;
    QVERIFY(editor.start());
    QVERIFY(editor.commands->openGiven(path));

    QString shownFolder;
    editor.dialogs.onModal = [&shownFolder](QDialog &dialog) {
        // The folder is read inside the modal run, while the dialog still exists.
        shownFolder = dynamic_cast<FormDlg &>(dialog).session().folder();
        dialog.reject();
    };
    editor.commands->Open();
    QCOMPARE(shownFolder, QDir::cleanPath(items.filePath(QStringLiteral("deep"))));
}

// A message file given in place of the program folder's pro_item.msg is the one read at start-up
// and the one a changed name is saved to, while the program folder's file stays as it was.
void TstCommandLine::otherMessageFile()
{
    QTemporaryDir game;
    QVERIFY(QDir(game.path()).mkpath(QStringLiteral("text/game")));
    const QString messages = game.filePath(QStringLiteral("text/game/names.msg"));
    QVERIFY(writeFile(messages, QByteArray("{1200}{}{Cleaver}\r\n{1201}{}{Heavy.}\r\n")));
    QVERIFY(writeFile(game.filePath(QStringLiteral("knife.pro")), knifeRecord()));

    EditorHarness editor;
    // Taken before start, to show at the end that the save did not touch the program folder's
    // message file.
    const QByteArray programFolderMessages = editor.messageFileBytes();
    // The path must be set before start, which loads the messages.
    editor.state.messagePath = native(messages);
    QVERIFY(editor.start());
    QVERIFY(editor.commands->openGiven(game.filePath(QStringLiteral("knife.pro"))));
    QCOMPARE(editor.control<QLineEdit>("BaseName")->text(), QStringLiteral("Cleaver"));

    editor.control<QLineEdit>("BaseName")->setText(QStringLiteral("Chopper"));
    // Following setText with MsgEnableSave makes the changed name part of what SaveAll writes.
    editor.commands->MsgEnableSave();
    QVERIFY(editor.commands->SaveAll());
    QVERIFY(editor.dialogs.messages.isEmpty());
    // Only the 1200 line changes; the other line and the CR LF endings stay.
    QCOMPARE(readFile(messages), QByteArray("{1200}{}{Chopper}\r\n{1201}{}{Heavy.}\r\n"));
    QCOMPARE(editor.messageFileBytes(), programFolderMessages);
}

// A message file that does not exist makes start fail with one message titled Load Error that
// names the native path.
void TstCommandLine::missingOtherMessageFile()
{
    QTemporaryDir game;
    const QString messages = native(game.filePath(QStringLiteral("nowhere.msg")));
    EditorHarness editor;
    editor.state.messagePath = messages;
    QVERIFY(!editor.start());
    QCOMPARE(editor.dialogs.texts(), QStringList{QStringLiteral("Can not load ") + messages + QStringLiteral(" !")});
    QCOMPARE(editor.dialogs.messages.first().title, QStringLiteral("Load Error"));
}

// Each row gives an option and a piece of text that the program's standard output must contain.
void TstCommandLine::helpAndVersion_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
    QTest::newRow("help") << "--help"
                          << "[--msg FILE]";
    QTest::newRow("help names the remembered game folder") << "--help"
                                                           << "asks once for the game's folder and remembers it";
    // The version line is checked whole, newline included, against the version text the build
    // defines.
    QTest::newRow("version") << "--version" << QStringLiteral("protowright " PW_VERSION_TEXT "\n");
}

// Runs the built program with one option; it must exit with 0, write the expected text to standard
// output and nothing to standard error.
void TstCommandLine::helpAndVersion()
{
    QFETCH(QString, option);
    QFETCH(QString, expected);
    const Run run = runProgram({option});
    QCOMPARE(run.exitCode, 0);
    // On failure the raw output is printed as the message.
    QVERIFY2(QString::fromLocal8Bit(run.out).contains(expected), run.out.constData());
    QCOMPARE(run.err, QByteArray());
}

// Command lines the program must refuse without starting.
void TstCommandLine::wrongCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("unknown option") << QStringList{"--frobnicate"};
    QTest::newRow("two items") << QStringList{"a.pro", "b.pro"};
    QTest::newRow("unknown code page") << QStringList{"--codepage", "koi8-r"};
}

void TstCommandLine::wrongCommandLine()
{
    QFETCH(QStringList, arguments);
    // Were a window opened, the program would not end by itself.
    const Run run = runProgram(arguments);
    // A wrong command line must end with exit code 2; a run that timed out would show -1.
    QCOMPARE(run.exitCode, 2);
    // The error goes to standard error only, starts with the program name and includes the usage.
    QVERIFY2(run.err.startsWith("protowright: "), run.err.constData());
    QVERIFY2(run.err.contains("[--msg FILE]"), run.err.constData());
    QCOMPARE(run.out, QByteArray());
}

// QTEST_MAIN makes the application object and runs every private slot in turn.
QTEST_MAIN(TstCommandLine)
#include "tst_command_line.moc"
