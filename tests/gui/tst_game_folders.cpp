// The editor on a game as the game reads it: --data on a game folder or a
// data folder, its files loose or in its archives in any letter case, the
// Open window's first folder, pro_item.msg from an archive saved to its loose
// copy, and the game folder a start from the menu asks for and remembers.
#include "ArchiveWriter.h"
#include "EditorHarness.h"

#include "app/GameFolder.h"
#include "ui/FormDlg.h"
#include "ui/TagComboBox.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Gives an empty array when the file can't be opened, so a missing file compares as empty content
// instead of failing the test here.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The editor reports paths with the platform's separators, so expected paths are put in that form
// before comparing with its state.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The content of each of the game's four files, marked with where it lies,
// so that the window tells which one was read.
QByteArray contentOf(const QString &relative, const QByteArray &source)
{
    // Folds letter case and backslashes so archive entries and loose paths match the same suffix.
    // For example, "DATA/ART/ITEMS/ITEMS.LST" becomes "data/art/items/items.lst".
    const QString name = relative.toLower().replace(u'\\', u'/');
    if (name.endsWith(u"art/items/items.lst"))
        return "reserved.frm\r\n" + source + "_ground.frm\r\n";
    if (name.endsWith(u"art/inven/inven.lst"))
        return "reserved.frm\r\n" + source + "_inven.frm\r\n";
    // The same 600 lines whatever the source, so highestItemNumber is 600 in every row. Which
    // items.lst was read is not told apart.
    if (name.endsWith(u"proto/items/items.lst"))
        return QByteArray("x.pro\r\n").repeated(600);
    // Any other path, here pro_item.msg, gets the default messages with the knife's name line
    // prefixed by the source, e.g. "{1200}{}{patch Knife}".
    return EditorHarness::defaultMessages().replace("{1200}{}{Knife}", "{1200}{}{" + source + " Knife}");
}

// A game made of "SOURCE:PATH" files: SOURCE is loose (PATH under the
// folder), master or patch (PATH an entry of MASTER.DAT or patch000.dat).
bool makeGame(const QString &folder, const QStringList &files)
{
    // One entry list per archive, filled in the order the files are given.
    QList<ArchiveEntry> master;
    QList<ArchiveEntry> patch;
    for (const QString &file : files) {
        // section splits at the first colon only: "patch:Art\\Inven\\Inven.lst" gives source
        // "patch" and path "Art\\Inven\\Inven.lst".
        const QString source = file.section(u':', 0, 0);
        const QString path = file.section(u':', 1);
        const QByteArray content = contentOf(path, source.toLatin1());
        if (source == u"loose") {
            // Loose files go under the folder at PATH as written, letter case included, so
            // upper-case rows make upper-case folders on disk.
            if (!writeTestFile(QDir(folder).filePath(path), content))
                return false;
        } else {
            (source == u"master" ? master : patch).append(ArchiveEntry(path.toLatin1(), content, path.size() % 2 == 0));
        }
    }
    // An archive is written only when it has entries, so a loose-only game has no MASTER.DAT. The
    // archive names differ in case (MASTER.DAT, patch000.dat).
    return (master.isEmpty() || writeArchive(QDir(folder).filePath(QStringLiteral("MASTER.DAT")), {master}))
        && (patch.isEmpty() || writeArchive(QDir(folder).filePath(QStringLiteral("patch000.dat")), {patch}));
}

// The game's files, all in master.dat.
const QStringList InMaster = {"master:art\\items\\items.lst", "master:ART\\INVEN\\INVEN.LST",
                              "master:proto\\items\\items.lst", "master:text\\english\\game\\pro_item.msg"};

// The knife record (item 12) in a folder of its own.
struct KnifeFile
{
    // Declared before path, because path is built from dir and members are set in declaration
    // order. The folder and the file go when the struct does.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("knife.pro"));
    // The record is written outside the game folder, so its name on screen can only come from the
    // game's pro_item.msg.
    KnifeFile() { writeTestFile(path, knifeRecord()); }
};

} // namespace

class TstGameFolders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void startsOnGame_data();
    void startsOnGame();
    void chooserStartsInGameItemFolder();
    void archivedMessagesSavedToLooseCopy();
    void aboutNamesGameFolder();

    void firstStartAsksThenRemembers();
    void rememberedFolderLosingAFile_data();
    void rememberedFolderLosingAFile();
    void cancelledQuestionEndsWithLoadMessage();
    void messageBesideProgramAsksNothing();
};

void TstGameFolders::initTestCase()
{
    // The settings go to a folder of the tests' own.
    QStandardPaths::setTestModeEnabled(true);
}

void TstGameFolders::init()
{
    // Runs before each test function, so a folder remembered by one test can't make a later test's
    // GameFolder::choose skip its question.
    QSettings(QStringLiteral("Protowright"), QStringLiteral("Protowright")).clear();
}

void TstGameFolders::startsOnGame_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("ground"); // frame 1 of each list, and item 12's name
    QTest::addColumn<QString>("inven");
    QTest::addColumn<QString>("name");
    // Each row puts the four files in different places and names the source the editor must read
    // each one from.
    QTest::newRow("all in master.dat") << InMaster << "master_ground.frm"
                                       << "master_inven.frm"
                                       << "master Knife";
    // MASTER.DAT exists but holds only readme.txt; every file the editor needs is loose under
    // data/.
    QTest::newRow("all loose, master.dat beside")
        << QStringList{"master:readme.txt", "loose:data/art/items/items.lst", "loose:data/art/inven/inven.lst",
                       "loose:data/proto/items/items.lst", "loose:data/text/english/game/pro_item.msg"}
        << "loose_ground.frm"
        << "loose_inven.frm"
        << "loose Knife";
    // Loose files win over master.dat for the ground list and the messages. The inventory list is
    // only archived, so it stays master's.
    QTest::newRow("loose over master.dat, upper-case folders")
        << InMaster + QStringList{"loose:DATA/ART/ITEMS/ITEMS.LST", "loose:DATA/Text/English/Game/PRO_ITEM.MSG"}
        << "loose_ground.frm"
        << "master_inven.frm"
        << "loose Knife";
    // patch000.dat wins over master.dat for the two files it holds; the ground list stays
    // master's.
    QTest::newRow("patch000.dat over master.dat")
        << InMaster + QStringList{"patch:Art\\Inven\\Inven.lst", "patch:TEXT\\ENGLISH\\GAME\\PRO_ITEM.MSG"}
        << "master_ground.frm"
        << "patch_inven.frm"
        << "patch Knife";
    // The folder given is itself the data folder, its files directly under it in upper case, with
    // no archive.
    QTest::newRow("data folder in upper case")
        << QStringList{"loose:ART/ITEMS/ITEMS.LST", "loose:ART/INVEN/INVEN.LST", "loose:PROTO/ITEMS/ITEMS.LST",
                       "loose:TEXT/ENGLISH/GAME/PRO_ITEM.MSG"}
        << "loose_ground.frm"
        << "loose_inven.frm"
        << "loose Knife";
}

void TstGameFolders::startsOnGame()
{
    QFETCH(QStringList, files);
    QFETCH(QString, ground);
    QFETCH(QString, inven);
    QFETCH(QString, name);

    QTemporaryDir game;
    QVERIFY(makeGame(game.path(), files));
    // This harness is built with an empty byte array. GameFolder::isNeeded answers true for such a
    // harness (see firstStartAsksThenRemembers), while the default harness needs no folder. So
    // here everything comes from the dataFolder set on the next line.
    EditorHarness editor{QByteArray()};
    editor.state.dataFolder = game.path();
    QVERIFY(editor.start());
    // No message at start-up means every file was found and read.
    QCOMPARE(editor.dialogs.texts(), QStringList());
    QCOMPARE(editor.control<TagComboBox>("BaseGround")->itemText(1), ground);
    QCOMPARE(editor.control<TagComboBox>("BaseInven")->itemText(1), inven);
    QCOMPARE(editor.state.game.highestItemNumber(), 600);
    KnifeFile knife;
    // The knife lies outside the game, yet its name comes from the game's messages, so it shows
    // which pro_item.msg won.
    QVERIFY(editor.commands->openGiven(knife.path));
    QCOMPARE(editor.control<QLineEdit>("BaseName")->text(), name);
}

void TstGameFolders::chooserStartsInGameItemFolder()
{
    QTemporaryDir game;
    QVERIFY(makeGame(game.path(), InMaster));
    // Each call starts a fresh editor, so the folder is worked out from the disk as it stands
    // then. The modal handler records the chooser's folder and rejects it, so Open opens nothing.
    const auto firstFolder = [&game] {
        EditorHarness editor{QByteArray()};
        editor.state.dataFolder = game.path();
        if (!editor.start())
            return QStringLiteral("(start-up failed)");
        QString shown;
        editor.dialogs.onModal = [&shown](QDialog &dialog) {
            shown = dynamic_cast<FormDlg &>(dialog).session().folder();
            dialog.reject();
        };
        editor.commands->Open();
        // A fallback to the program folder is shown as a marker, so a failure does not read as a
        // real path.
        return shown == QDir::cleanPath(editor.folder()) ? QStringLiteral("(program folder)") : shown;
    };
    // Without a loose item folder: where it would be, made by nothing.
    QCOMPARE(firstFolder(), QDir::cleanPath(game.filePath(QStringLiteral("data/proto/items"))));
    QVERIFY(!QFileInfo::exists(game.filePath(QStringLiteral("data"))));
    // A folder of mixed letter case now exists. The chooser must take it as it is on disk, not the
    // lower-case default.
    QVERIFY(QDir(game.path()).mkpath(QStringLiteral("Data/PROTO/Items")));
    QCOMPARE(firstFolder(), QDir::cleanPath(game.filePath(QStringLiteral("Data/PROTO/Items"))));
}

void TstGameFolders::archivedMessagesSavedToLooseCopy()
{
    QTemporaryDir game;
    QVERIFY(makeGame(game.path(), InMaster));
    // A loose folder of the path exists in upper case: the copy goes in it.
    QVERIFY(QDir(game.path()).mkpath(QStringLiteral("DATA/TEXT")));
    const QString archive = game.filePath(QStringLiteral("MASTER.DAT"));
    const QByteArray archiveBefore = readBytes(archive);
    // The existing DATA/TEXT keeps its case on disk. The parts not on disk take the archive
    // entry's lower case.
    const QString copy = native(game.filePath(QStringLiteral("DATA/TEXT/english/game/pro_item.msg")));
    KnifeFile knife;

    {
        EditorHarness editor{QByteArray()};
        editor.state.dataFolder = game.path();
        QVERIFY(editor.start());
        // The message path is already the loose copy's, before any copy exists.
        QCOMPARE(editor.state.messageFilePath(), copy);
        QVERIFY(editor.commands->openGiven(knife.path));
        QCOMPARE(editor.control<QLineEdit>("BaseName")->text(), QStringLiteral("master Knife"));
        editor.control<QLineEdit>("BaseName")->setText(QStringLiteral("Tin Knife"));
        editor.commands->MsgEnableSave();
        QVERIFY(editor.commands->SaveAll());
        QCOMPARE(editor.dialogs.texts(), QStringList());
        // The copy is the archive's whole file with only the knife's line changed.
        QCOMPARE(readBytes(copy),
                 contentOf(QStringLiteral("pro_item.msg"), "master")
                     .replace("{1200}{}{master Knife}", "{1200}{}{Tin Knife}"));
        // Then the copy is the file, read and changed as any.
        QVERIFY(writeTestFile(copy, readBytes(copy) + "{9900}{}{Added elsewhere}\r\n"));
        editor.control<QLineEdit>("BaseName")->setText(QStringLiteral("Iron Knife"));
        editor.commands->MsgEnableSave();
        QVERIFY(editor.commands->SaveAll());
        QVERIFY(readBytes(copy).contains("{1200}{}{Iron Knife}\r\n"));
        QVERIFY(readBytes(copy).endsWith("{9900}{}{Added elsewhere}\r\n"));
    }
    // Checked after the editor is gone: nothing it did changed a byte of the archive.
    QCOMPARE(readBytes(archive), archiveBefore);

    // The next start reads the copy, where the game reads first.
    EditorHarness again{QByteArray()};
    again.state.dataFolder = game.path();
    QVERIFY(again.start());
    QVERIFY(again.commands->openGiven(knife.path));
    QCOMPARE(again.control<QLineEdit>("BaseName")->text(), QStringLiteral("Iron Knife"));
}

void TstGameFolders::aboutNamesGameFolder()
{
    QTemporaryDir game;
    QVERIFY(makeGame(game.path(), InMaster));
    // Records the text of the lblGameFolder label ("(none)" when the window has no such label) and
    // the window's size, then lets the About window run.
    const auto shownAbout = [](EditorHarness &editor) {
        QString text;
        QSize size;
        editor.dialogs.onModal = [&](QDialog &dialog) {
            const auto *label = dialog.findChild<QLabel *>(QStringLiteral("lblGameFolder"));
            text = label ? label->text() : QStringLiteral("(none)");
            size = dialog.size();
        };
        editor.commands->About();
        return std::pair{text, size};
    };
    EditorHarness named{QByteArray()};
    named.state.dataFolder = game.path();
    QVERIFY(named.start());
    const auto [namedText, namedSize] = shownAbout(named);
    // With a folder from --data, the text starts with the folder and a newline and names the
    // --data option.
    QVERIFY2(namedText.startsWith(QStringLiteral("Game folder: ") + game.path() + u'\n'), qPrintable(namedText));
    QVERIFY2(namedText.contains(QStringLiteral("--data")), qPrintable(namedText));
    // 186 is the plain window's height, as checked at the end, so the game folder line makes the
    // window taller.
    QVERIFY(namedSize.height() > 186);

    EditorHarness remembered{QByteArray()};
    remembered.state.dataFolder = game.path();
    remembered.state.gameFolderRemembered = true;
    QVERIFY(remembered.start());
    const QString rememberedText = shownAbout(remembered).first;
    // A remembered folder is explained by naming where the settings are kept.
    QVERIFY2(rememberedText.contains(GameFolder::settingsPath()), qPrintable(rememberedText));

    // Without a game, the design's window.
    EditorHarness plain;
    QVERIFY(plain.start());
    QCOMPARE(shownAbout(plain), std::pair(QStringLiteral("(none)"), QSize(377, 186)));
}

void TstGameFolders::firstStartAsksThenRemembers()
{
    QTemporaryDir games;
    const QString first = native(games.filePath(QStringLiteral("first")));
    QVERIFY(makeGame(first, InMaster));

    {
        EditorHarness editor{QByteArray()};
        // No folder given and settings cleared by init, so a folder is needed.
        QVERIFY(GameFolder::isNeeded(editor.state));
        // Queued as the answer to the folder question; choose must ask exactly once and take it.
        editor.dialogs.folders.enqueue(first);
        QVERIFY(GameFolder::choose(editor.state, editor.dialogs));
        QCOMPARE(editor.dialogs.folderQuestions, 1);
        QCOMPARE(editor.state.dataFolder, first);
        QVERIFY(editor.start());
        // Remembered only after start succeeded with it.
        GameFolder::remember(editor.state.dataFolder);
    }
    {
        // The next start asks nothing.
        EditorHarness editor{QByteArray()};
        // Nothing queued: the remembered folder must be taken without a question.
        QVERIFY(GameFolder::choose(editor.state, editor.dialogs));
        QCOMPARE(editor.dialogs.folderQuestions, 0);
        QCOMPARE(editor.state.dataFolder, first);
        QVERIFY(editor.start());
        KnifeFile knife;
        QVERIFY(editor.commands->openGiven(knife.path));
        QCOMPARE(editor.control<QLineEdit>("BaseName")->text(), QStringLiteral("master Knife"));
    }
    // A folder that no longer works is asked for again.
    QVERIFY(QDir(first).removeRecursively());
    const QString second = native(games.filePath(QStringLiteral("second")));
    QVERIFY(makeGame(second,
                     {"loose:art/items/items.lst", "loose:art/inven/inven.lst", "loose:proto/items/items.lst",
                      "loose:text/english/game/pro_item.msg"}));
    {
        EditorHarness editor{QByteArray()};
        editor.dialogs.folders.enqueue(second);
        QVERIFY(GameFolder::choose(editor.state, editor.dialogs));
        QCOMPARE(editor.dialogs.folderQuestions, 1);
        QCOMPARE(editor.state.dataFolder, second);
        QVERIFY(editor.start());
        GameFolder::remember(editor.state.dataFolder);
    }
    // The second folder replaced the first in the settings.
    QCOMPARE(GameFolder::remembered(), second);
    // So is one that lost a list.
    QVERIFY(QFile::remove(QDir(second).filePath(QStringLiteral("art/inven/inven.lst"))));
    EditorHarness editor{QByteArray()};
    // The remembered folder lost inven.lst, so choose asks. With no answer queued, the question is
    // cancelled and choose fails.
    QVERIFY(!GameFolder::choose(editor.state, editor.dialogs));
    QCOMPARE(editor.dialogs.folderQuestions, 1);
}

// Each of the four files the remembered folder needs: once it is gone, the
// folder is asked for again.
void TstGameFolders::rememberedFolderLosingAFile_data()
{
    QTest::addColumn<QString>("lost"); // empty: none
    QTest::newRow("nothing lost") << QString();
    QTest::newRow("ground list") << QStringLiteral("art/items/items.lst");
    QTest::newRow("inventory list") << QStringLiteral("art/inven/inven.lst");
    QTest::newRow("item list") << QStringLiteral("proto/items/items.lst");
    QTest::newRow("pro_item.msg") << QStringLiteral("text/english/game/pro_item.msg");
}

void TstGameFolders::rememberedFolderLosingAFile()
{
    QFETCH(QString, lost);
    const QStringList looseGame = {"loose:art/items/items.lst", "loose:art/inven/inven.lst",
                                   "loose:proto/items/items.lst", "loose:text/english/game/pro_item.msg"};
    QTemporaryDir games;
    const QString known = native(games.filePath(QStringLiteral("known")));
    const QString other = native(games.filePath(QStringLiteral("other")));
    QVERIFY(makeGame(known, looseGame));
    QVERIFY(makeGame(other, looseGame));
    // Remembered while complete; only then is a file removed, so choose checks the folder again
    // rather than trusting the setting.
    GameFolder::remember(known);
    if (!lost.isEmpty())
        QVERIFY(QFile::remove(QDir(known).filePath(lost)));

    EditorHarness editor{QByteArray()};
    // Used only if choose asks. With nothing lost the answer stays in the queue and the remembered
    // folder is taken.
    editor.dialogs.folders.enqueue(other);
    QVERIFY(GameFolder::choose(editor.state, editor.dialogs));
    QCOMPARE(editor.dialogs.folderQuestions, lost.isEmpty() ? 0 : 1);
    QCOMPARE(editor.state.dataFolder, lost.isEmpty() ? known : other);
    QVERIFY(editor.start());
    // Whichever folder was chosen, start-up must show no message.
    QCOMPARE(editor.dialogs.texts(), QStringList());
}

void TstGameFolders::cancelledQuestionEndsWithLoadMessage()
{
    EditorHarness editor{QByteArray()};
    // No answer queued, so the question is cancelled. choose fails, a Load Error names the message
    // file beside the program, and nothing is remembered.
    QVERIFY(!GameFolder::choose(editor.state, editor.dialogs));
    QCOMPARE(editor.dialogs.folderQuestions, 1);
    QCOMPARE(editor.dialogs.texts(),
             QStringList{QStringLiteral("Can not load ") + native(editor.messagePath()) + QStringLiteral(" !")});
    QCOMPARE(editor.dialogs.messages.first().title, QStringLiteral("Load Error"));
    QCOMPARE(GameFolder::remembered(), QString());
}

void TstGameFolders::messageBesideProgramAsksNothing()
{
    EditorHarness editor;
    // Three harnesses each need no folder: the default one, one given a message path, and one with
    // a data folder set to the program folder.
    QVERIFY(!GameFolder::isNeeded(editor.state));
    EditorHarness named{QByteArray()};
    named.state.messagePath = native(named.messagePath());
    QVERIFY(!GameFolder::isNeeded(named.state));
    EditorHarness withData{QByteArray()};
    withData.state.dataFolder = withData.folder();
    QVERIFY(!GameFolder::isNeeded(withData.state));
}

QTEST_MAIN(TstGameFolders)
#include "tst_game_folders.moc"
