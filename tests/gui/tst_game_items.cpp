// The game's item files in the window: the Open window in the game's item
// folder lists what the game sees there, archived or loose, each once; an
// archived item opens, saves to its loose copy and is that file from then
// on; a pattern typed into the name box finds items by name.
#include "ArchiveWriter.h"
#include "EditorHarness.h"

#include "ui/FormDlg.h"
#include "ui/PreviewList.h"
#include "ui/PreviewRowModel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Gives an empty array when the file can't be opened, so a missing file compares as empty.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A misc item numbered number, its price the given one.
QByteArray item(int number, int price)
{
    // Bytes from 0x03 take the item number and bytes up to 0x07 its text id, number × 100. So
    // item(3, 33) points at {300}{}{Sling} in gameMessages.
    QByteArray record = knifeRecord(price);
    putField(record, 0x03, 2, quint32(number));
    putField(record, 0x07, 2, quint32(number * 100));
    return record;
}

// The same numbered past 655, its text id in bytes 0x04-0x07 as the game
// reads it.
QByteArray wideItem(int number, int price)
{
    // The 4-byte write replaces item's 2-byte text id. Two bytes hold at most 65535: 655 × 100 =
    // 65500 fits, 656 × 100 = 65600 does not. Item 2000's id 200000 needs this.
    QByteArray record = item(number, price);
    putField(record, 0x07, 4, quint32(number * 100));
    return record;
}

QByteArray gameMessages()
{
    // Gives text ids 100, 200 and 300 names for items 1 to 3, a description for item 1, and 200000
    // a name for item 2000.
    return EditorHarness::defaultMessages().replace("{100}{}{Generic item}\r\n",
                                                    "{100}{}{Hunting Rifle}\r\n"
                                                    "{101}{}{A long gun.}\r\n"
                                                    "{200}{}{Rusty Rifle}\r\n"
                                                    "{300}{}{Sling}\r\n"
                                                    "{200000}{}{Wide Sling}\r\n");
}

// A game whose item files are in master.dat; item 2 is also in patch000.dat
// (price 222), and with looseThree item 3 also loose (price 333).
struct ItemsGame
{
    QTemporaryDir dir;
    // Named in lower case, unlike MASTER.DAT in tst_game_folders, so both spellings of the archive
    // are read.
    QString master = dir.filePath(QStringLiteral("master.dat"));
    // Where the loose item folder would be. It exists only if looseThree puts item 3 there, and
    // the editor's listing must not make it.
    QString itemFolder = QDir::cleanPath(dir.filePath(QStringLiteral("data/proto/items")));
    // A constructor can't fail a test, so each test checks made before going on.
    bool made = false;

    explicit ItemsGame(bool looseThree, const QList<ArchiveEntry> &extra = {})
    {
        // Extra entries come first, so a test's entry of the same name, as items.lst in
        // itemsPast655, stands before the default one.
        const QList<ArchiveEntry> inMaster = extra
            + QList<ArchiveEntry>{
                {"art\\items\\items.lst", "reserved.frm\r\nground.frm\r\n"},
                {"art\\inven\\inven.lst", "reserved.frm\r\ninven.frm\r\n"},
                {"proto\\items\\items.lst", "00000001.pro\r\n00000002.pro\r\n00000003.pro\r\n"},
                {"text\\english\\game\\pro_item.msg", gameMessages()},
                {"proto\\items\\00000001.pro", item(1, 11)},
                {"PROTO\\ITEMS\\00000002.PRO", item(2, 22), false},
                {"proto\\items\\00000003.pro", item(3, 33)},
                {"proto\\items\\readme.txt", "not an item"},
                {"proto\\items\\deeper\\00000009.pro", item(1, 99)},
            };
        // The patch's item 2 (price 222) must win over master.dat's (22).
        const QList<ArchiveEntry> patch = {{"proto\\items\\00000002.pro", item(2, 222)}};
        // Item 3 goes loose only with looseThree. At price 333 it shows the loose file won over
        // the archived one (33).
        made = writeArchive(master, {inMaster}) && writeArchive(dir.filePath(QStringLiteral("patch000.dat")), {patch})
            && (!looseThree || writeTestFile(QDir(itemFolder).filePath(QStringLiteral("00000003.pro")), item(3, 333)));
    }
};

// The editor started on the game.
struct GameEditor
{
    EditorHarness editor{QByteArray()};
    bool started = false;

    explicit GameEditor(const ItemsGame &game)
    {
        editor.state.dataFolder = game.dir.path();
        started = editor.start();
    }

    // Runs Open; in the Open window, act is done first, then each text is
    // typed into the name box and OK pressed, until the window closes.
    void open(const QStringList &typed, const std::function<void(FormDlg &)> &act = {})
    {
        // Captures typed and act by reference; Open shows the window before open returns.
        editor.dialogs.onModal = [&](QDialog &dialog) {
            auto &chooser = dynamic_cast<FormDlg &>(dialog);
            if (act)
                act(chooser);
            for (const QString &text : typed) {
                chooser.ui().Text1->setText(text);
                chooser.ui().OKButton->click();
                // An accepted window means a file was opened, so the remaining texts are not
                // typed.
                if (chooser.result() == QDialog::Accepted)
                    return;
            }
            // Reached when no typed text was accepted, including an empty list after act alone.
            dialog.reject();
        };
        editor.commands->Open();
    }

    QString price() const { return editor.control<QLineEdit>("BasePrice")->text(); }
    void setPrice(const QString &price)
    {
        editor.control<QLineEdit>("BasePrice")->setText(price);
        // Marks the record as changed, as after an edit, so later Save and Reset calls act on it.
        editor.commands->ProEnableSave();
    }
};

// Each row as "name|item name|source".
QStringList rowsOf(const ChooserRows &rows)
{
    QStringList shown;
    for (qsizetype k = 0; k < rows.size(); ++k)
        shown << rows.names().name(k) + u'|' + rows.itemNameOf(k) + u'|' + rows.sourceOf(k);
    return shown;
}

} // namespace

class TstGameItems : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listsEachItemOnceWithItsSource();
    void archivedRowShowsItsArchive();
    void archivedItemOpensAndSavesItsLooseCopy();
    void looseFileAppearingBeforeSaveIsAsked_data();
    void looseFileAppearingBeforeSaveIsAsked();
    void openRefusals_data();
    void openRefusals();
    void itemsPast655();
    void patternFindsItems_data();
    void patternFindsItems();
    void patternWithoutGameIsAMissingFile();
    void saveAsUnderAnArchivedNameAsks();
    void saveAsANewNameOffersANewItem_data();
    void saveAsANewNameOffersANewItem();
};

void TstGameItems::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Cleared once for the whole file, so no remembered folder from another run changes where
    // these tests start.
    QSettings(QStringLiteral("Protowright"), QStringLiteral("Protowright")).clear();
}

void TstGameItems::listsEachItemOnceWithItsSource()
{
    ItemsGame game(true);
    QVERIFY(game.made);
    GameEditor run(game);
    QVERIFY(run.started);
    QString folder;
    QStringList rows;
    QString accessible;
    QString sourceShown;
    run.open({}, [&](FormDlg &chooser) {
        folder = chooser.session().folder();
        rows = rowsOf(chooser.session().rows());
        const QModelIndex first = chooser.ui().FileList->model()->index(0, 0);
        accessible = first.data(Qt::AccessibleTextRole).toString();
        sourceShown = first.data(PreviewRowModel::SourceRole).toString();
    });
    // The first folder is the game's loose item folder, not the program's.
    QCOMPARE(folder, game.itemFolder);
    // The winner of each name, as the game reads it: loose, then the patch,
    // then master.dat; only the folder's own item files.
    QCOMPARE(rows,
             QStringList({"00000001.pro|Hunting Rifle|master.dat", "00000002.pro|Rusty Rifle|patch000.dat",
                          "00000003.pro|Sling|"}));
    // Row 0 is item 1, archived only in master.dat, so its source and accessible text name that
    // archive.
    QCOMPARE(sourceShown, QStringLiteral("master.dat"));
    QCOMPARE(accessible, QStringLiteral("00000001.pro Hunting Rifle, in master.dat"));

    // All files: the archive's other files too; the subfolder's are not.
    run.open({}, [&](FormDlg &chooser) {
        // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so
        // the signal is raised by hand as a pick would.
        chooser.ui().Combo1->setCurrentIndex(1);
        emit chooser.ui().Combo1->activated(1);
        rows = rowsOf(chooser.session().rows());
    });
    // After the three items come the archive's other files in the folder; deeper/00000009.pro is
    // absent, as subfolders are not listed.
    QCOMPARE(rows.mid(3), QStringList({"items.lst||master.dat", "readme.txt||master.dat"}));
}

// On screen, an archived row ends in its archive's name at the right edge;
// a loose row's right end stays empty.
void TstGameItems::archivedRowShowsItsArchive()
{
    ItemsGame game(true);
    QVERIFY(game.made);
    GameEditor run(game);
    QVERIFY(run.started);
    QList<int> inked; // drawn pixels at the right end of rows 0 (archived) and 2 (loose)
    run.open({}, [&](FormDlg &chooser) {
        // The window is shown and events run so the list is painted before its viewport is
        // grabbed.
        chooser.show();
        QCoreApplication::processEvents();
        PreviewList *list = chooser.ui().FileList;
        const QImage shot = list->viewport()->grab().toImage();
        for (const int row : {0, 2}) {
            const QRect rect = list->rowRect(row);
            // The background is taken near the row's top right corner.
            const QRgb background = shot.pixel(rect.right() - 1, rect.top() + 1);
            int count = 0;
            // Counts pixels differing from the background in a strip of 28 columns at the row's
            // right end. Row 0 is archived and row 2 loose (item 3 with looseThree).
            for (int x = rect.right() - 30; x < rect.right() - 2; ++x) {
                for (int y = rect.top(); y <= rect.bottom(); ++y)
                    count += shot.pixel(x, y) != background ? 1 : 0;
            }
            inked << count;
        }
    });
    QCOMPARE(inked.size(), 2);
    QVERIFY2(inked.at(0) > 0, "the archived row shows no archive name");
    QCOMPARE(inked.at(1), 0);
}

void TstGameItems::archivedItemOpensAndSavesItsLooseCopy()
{
    // Without looseThree no data folder exists, so the loose copy must be made by the save.
    ItemsGame game(false);
    QVERIFY(game.made);
    const QByteArray archiveBefore = readBytes(game.master);
    GameEditor run(game);
    QVERIFY(run.started);
    // Listing the folder that is not on disk makes nothing.
    QString folder;
    run.open({QStringLiteral("00000001.pro")}, [&](FormDlg &chooser) { folder = chooser.session().folder(); });
    QCOMPARE(folder, game.itemFolder);
    QCOMPARE(run.editor.dialogs.texts(), QStringList());
    QCOMPARE(run.price(), QStringLiteral("11"));
    // While the record comes from the archive, the title names master.dat.
    QCOMPARE(run.editor.form->windowTitle(), QStringLiteral("Protowright - 00000001.pro (master.dat)"));
    const QString copy = QDir(game.itemFolder).filePath(QStringLiteral("00000001.pro"));
    // The path being edited is already the loose copy's, though nothing is on disk yet.
    QCOMPARE(run.editor.state.edit.currentPath, QDir::toNativeSeparators(copy));
    QVERIFY(!QFileInfo::exists(game.dir.filePath(QStringLiteral("data"))));

    run.setPrice(QStringLiteral("12"));
    run.editor.commands->Save();
    QCOMPARE(run.editor.dialogs.texts(), QStringList());
    // The save writes the whole record to the loose copy; the archive keeps its bytes.
    QCOMPARE(readBytes(copy), item(1, 12));
    QCOMPARE(readBytes(game.master), archiveBefore);
    // Once saved, the title names the loose folder instead of the archive.
    QCOMPARE(run.editor.form->windowTitle(),
             QStringLiteral("Protowright - 00000001.pro (%1)").arg(QDir::toNativeSeparators(game.itemFolder)));

    // From then on the loose file is the open file.
    run.setPrice(QStringLiteral("13"));
    // Reset brings back 12, the loose file's price, not 13 or the archive's 11.
    run.editor.commands->Reset();
    QCOMPARE(run.price(), QStringLiteral("12"));
    QStringList rows;
    run.open({QStringLiteral("00000001.pro")}, [&](FormDlg &chooser) { rows = rowsOf(chooser.session().rows()); });
    // The row's source is now empty: the loose file wins over master.dat.
    QCOMPARE(rows.first(), QStringLiteral("00000001.pro|Hunting Rifle|"));
    QCOMPARE(run.price(), QStringLiteral("12"));
    run.setPrice(QStringLiteral("14"));
    run.editor.commands->Save();
    QCOMPARE(readBytes(copy), item(1, 14));
    QCOMPARE(readBytes(game.master), archiveBefore);
}

void TstGameItems::looseFileAppearingBeforeSaveIsAsked_data()
{
    QTest::addColumn<Dialogs::Answer>("answer");
    QTest::addColumn<int>("priceAfter");
    // No keeps the other program's file (999); Yes writes the editor's record (223).
    QTest::newRow("kept") << Dialogs::Answer::No << 999;
    QTest::newRow("replaced") << Dialogs::Answer::Yes << 223;
}

void TstGameItems::looseFileAppearingBeforeSaveIsAsked()
{
    QFETCH(Dialogs::Answer, answer);
    QFETCH(int, priceAfter);
    ItemsGame game(false);
    QVERIFY(game.made);
    GameEditor run(game);
    QVERIFY(run.started);
    run.open({QStringLiteral("00000002.pro")});
    QCOMPARE(run.price(), QStringLiteral("222"));
    QCOMPARE(run.editor.form->windowTitle(), QStringLiteral("Protowright - 00000002.pro (patch000.dat)"));
    run.setPrice(QStringLiteral("223"));
    const QString copy = QDir(game.itemFolder).filePath(QStringLiteral("00000002.pro"));
    // A loose copy appears after the archived item was opened and before it is saved.
    QVERIFY(writeTestFile(copy, item(2, 999)));
    run.editor.dialogs.answers.enqueue(answer);
    run.editor.commands->Save();
    QCOMPARE(run.editor.dialogs.texts(),
             QStringList{QStringLiteral("The file was changed by another program. Overwrite it?")});
    QCOMPARE(readBytes(copy), item(2, priceAfter));
    // Reopened, the row is the loose file's, though the names are as before.
    QStringList rows;
    run.editor.commands->Reset();
    run.open({}, [&](FormDlg &chooser) { rows = rowsOf(chooser.session().rows()); });
    // Row 1 is item 2; its empty source shows the loose file now wins over patch000.dat.
    QCOMPARE(rows.value(1), QStringLiteral("00000002.pro|Rusty Rifle|"));
}

// An archived file gets every check a loose one gets, and leaves the record
// shown as it was.
void TstGameItems::openRefusals_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("notice");
    QTest::newRow("no item file") << "readme.txt"
                                  << "This is not a VT2 item file!";
    QTest::newRow("no such file") << "00000009.pro"
                                  << "File not Found!";
    QTest::newRow("too big") << "huge.pro"
                             << "This file is too Big to open!";
    QTest::newRow("first bytes unreadable") << "broken.pro"
                                            << "Wrong file name ! ";
    QTest::newRow("rest unreadable") << "cut.pro"
                                     << "Can not load proto\\items\\cut.pro in %1 !";
}

void TstGameItems::openRefusals()
{
    QFETCH(QString, typed);
    QFETCH(QString, notice);
    ArchiveEntry broken("proto\\items\\broken.pro", item(1, 1));
    // Its stored bytes are replaced, so even the first bytes can't be read back.
    broken.stored = QByteArray(40, '\xee');
    ArchiveEntry cut("proto\\items\\cut.pro", item(1, 1));
    // Sets cut's realSize to 0x30, so only the rest of its record fails to load.
    cut.realSize = 0x30;
    // huge is a valid record plus 8000 bytes; the three extra entries lie in master.dat beside the
    // default ones.
    ItemsGame game(false, {{"proto\\items\\huge.pro", item(1, 1) + QByteArray(8000, 'x')}, broken, cut});
    QVERIFY(game.made);
    GameEditor run(game);
    QVERIFY(run.started);
    // Item 3 is opened first, so a refused open can be seen to leave its price (33) and title as
    // they were.
    run.open({QStringLiteral("00000003.pro")});
    run.editor.dialogs.clear();
    run.open({typed});
    // Only the last row has %1; for the others arg leaves the text as it was.
    QCOMPARE(run.editor.dialogs.texts(), QStringList{notice.arg(QDir::toNativeSeparators(game.master))});
    QCOMPARE(run.price(), QStringLiteral("33"));
    QCOMPARE(run.editor.form->windowTitle(), QStringLiteral("Protowright - 00000003.pro (master.dat)"));
}

// A game's list of 2,000 items: item 2000 passes the item test, lists with
// its name and opens, read as the game reads it.
void TstGameItems::itemsPast655()
{
    QByteArray list;
    // Lines "00000001.pro" to "00002000.pro": rightJustified pads each number to eight digits.
    for (int i = 1; i <= 2000; ++i)
        list += QByteArray::number(i).rightJustified(8, '0') + ".pro\r\n";
    ItemsGame game(false, {{"proto\\items\\items.lst", list}, {"proto\\items\\00002000.pro", wideItem(2000, 7)}});
    QVERIFY(game.made);
    GameEditor run(game);
    QVERIFY(run.started);
    QStringList rows;
    run.open({QStringLiteral("00002000.pro")}, [&](FormDlg &chooser) { rows = rowsOf(chooser.session().rows()); });
    QVERIFY2(rows.contains(QStringLiteral("00002000.pro|Wide Sling|master.dat")), qPrintable(rows.join(u',')));
    QCOMPARE(run.editor.dialogs.texts(), QStringList());
    QCOMPARE(run.price(), QStringLiteral("7"));
    // Item 2000's number, from the 2-byte field at 0x03, shows as 2000 and its name as Wide Sling.
    QCOMPARE(run.editor.control<QLabel>("BaseID")->text(), QStringLiteral("2000"));
    QCOMPARE(run.editor.control<QLineEdit>("BaseName")->text(), QStringLiteral("Wide Sling"));
}

void TstGameItems::patternFindsItems_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("names");
    // Patterns match item names as well as file names: only items 1 and 2 have "rifle" in their
    // names.
    QTest::newRow("item names") << QStringList{"*rifle*"} << QStringList{"00000001.pro", "00000002.pro"};
    QTest::newRow("letter case aside") << QStringList{"*RIFLE"} << QStringList{"00000001.pro", "00000002.pro"};
    QTest::newRow("file names") << QStringList{"*3.pro"} << QStringList{"00000003.pro"};
    QTest::newRow("one character") << QStringList{"S?ing"} << QStringList{"00000003.pro"};
    QTest::newRow("nothing matches") << QStringList{"*axe*"} << QStringList{};
    // Each new pattern replaces the last one; it does not narrow the rows already shown.
    QTest::newRow("another pattern") << QStringList{"*rusty*", "*sling*"} << QStringList{"00000003.pro"};
    QTest::newRow("all again") << QStringList{"*rusty*", "*"}
                               << QStringList{"00000001.pro", "00000002.pro", "00000003.pro"};
    // "[h]*" would match Hunting Rifle if brackets made a set; as plain letters it matches
    // nothing.
    QTest::newRow("brackets are letters") << QStringList{"[h]*"} << QStringList{};
}

void TstGameItems::patternFindsItems()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, names);
    ItemsGame game(true);
    QVERIFY(game.made);
    GameEditor run(game);
    QVERIFY(run.started);
    QStringList shown;
    QStringList afterFilterChoice;
    QString picked;
    run.open({}, [&](FormDlg &chooser) {
        for (const QString &text : typed) {
            chooser.ui().Text1->setText(text);
            // The test expects OK with a pattern to filter the list and keep the window open, so
            // the texts after it are still typed there.
            chooser.ui().OKButton->click();
        }
        shown = chooser.session().fileNames();
        QCOMPARE(chooser.ui().FileList->count(), shown.size());
        // A pick copies the name of the row shown.
        if (!shown.isEmpty()) {
            // Picks the last row shown; picking must copy that row's name into the name box.
            chooser.ui().FileList->setCurrentRow(int(shown.size()) - 1);
            picked = chooser.ui().Text1->text();
        }
        // Choosing the filter again shows all three items, whatever pattern was typed.
        emit chooser.ui().Combo1->activated(0);
        afterFilterChoice = chooser.session().fileNames();
    });
    QCOMPARE(run.editor.dialogs.texts(), QStringList());
    QCOMPARE(shown, names);
    QCOMPARE(picked, names.isEmpty() ? QString() : names.last());
    QCOMPARE(afterFilterChoice, QStringList({"00000001.pro", "00000002.pro", "00000003.pro"}));
}

void TstGameItems::patternWithoutGameIsAMissingFile()
{
    EditorHarness editor;
    QVERIFY(editor.start());
    int rows = -1;
    editor.dialogs.onModal = [&](QDialog &dialog) {
        auto &chooser = dynamic_cast<FormDlg &>(dialog);
        chooser.ui().Text1->setText(QStringLiteral("*rifle*"));
        chooser.ui().OKButton->click();
        // Without a game the one .pro file, knife.pro, stays listed: the pattern filters nothing.
        rows = chooser.ui().FileList->count();
        dialog.reject();
    };
    QVERIFY(writeTestFile(QDir(editor.folder()).filePath(QStringLiteral("knife.pro")), knifeRecord()));
    editor.commands->Open();
    // The typed pattern was taken as a file name, so opening reports a missing file.
    QCOMPARE(editor.dialogs.texts(), QStringList{QStringLiteral("File not Found!")});
    QCOMPARE(rows, 1);
}

void TstGameItems::saveAsUnderAnArchivedNameAsks()
{
    ItemsGame game(false);
    QVERIFY(game.made);
    GameEditor run(game);
    QVERIFY(run.started);
    run.open({QStringLiteral("00000003.pro")});
    run.setPrice(QStringLiteral("34"));
    // Saved under the name of item 1, which only master.dat holds: the loose
    // file would stand before it in the game.
    run.editor.dialogs.answers.enqueue(Dialogs::Answer::Yes);
    run.editor.dialogs.onModal = [](QDialog &dialog) {
        auto &chooser = dynamic_cast<FormDlg &>(dialog);
        chooser.ui().Text1->setText(QStringLiteral("00000001.pro"));
        chooser.ui().OKButton->click();
        // Closes the window if OK did not accept, so SaveAs can't wait on it.
        if (chooser.result() != QDialog::Accepted)
            dialog.reject();
    };
    run.editor.commands->SaveAs();
    QCOMPARE(run.editor.dialogs.texts(), QStringList{QStringLiteral("File already exist, overwrite it?")});
    // The loose 00000001.pro now holds item 3's record at price 34; its item number was not
    // changed.
    QCOMPARE(readBytes(QDir(game.itemFolder).filePath(QStringLiteral("00000001.pro"))), item(3, 34));
}

void TstGameItems::saveAsANewNameOffersANewItem_data()
{
    QTest::addColumn<Dialogs::Answer>("answer");
    QTest::newRow("added") << Dialogs::Answer::Yes;
    QTest::newRow("plain file") << Dialogs::Answer::No;
    QTest::newRow("nothing") << Dialogs::Answer::Cancel;
}

// Save As into the game's item folder under a name the list does not hold:
// Yes adds the record as item 4 (file, list line, name lines), and the
// window shows it; No saves a plain file; Cancel writes nothing.
void TstGameItems::saveAsANewNameOffersANewItem()
{
    QFETCH(Dialogs::Answer, answer);
    ItemsGame game(false);
    QVERIFY(game.made);
    const QByteArray archive = readBytes(game.master);
    GameEditor run(game);
    QVERIFY(run.started);
    run.open({QStringLiteral("00000003.pro")});
    run.setPrice(QStringLiteral("44"));
    // The name is changed as well, so a Yes must also write the new item's name lines.
    run.editor.control<QLineEdit>("BaseName")->setText(QStringLiteral("Long Sling"));
    run.editor.commands->MsgEnableSave();
    run.editor.dialogs.clear();
    // The one queued answer replies to the question about adding the item.
    run.editor.dialogs.answers.enqueue(answer);
    run.editor.dialogs.onModal = [](QDialog &dialog) {
        auto &chooser = dynamic_cast<FormDlg &>(dialog);
        chooser.ui().Text1->setText(QStringLiteral("00000004.pro"));
        chooser.ui().OKButton->click();
    };
    run.editor.commands->SaveAs();
    QCOMPARE(run.editor.dialogs.texts(), QStringList{QStringLiteral("Add 00000004.pro to the game as item 4?")});

    const QString added = QDir(game.itemFolder).filePath(QStringLiteral("00000004.pro"));
    const QString list = QDir(game.itemFolder).filePath(QStringLiteral("items.lst"));
    const QString messages = game.dir.filePath(QStringLiteral("data/text/english/game/pro_item.msg"));
    QCOMPARE(readBytes(game.master), archive);
    if (answer == Dialogs::Answer::Cancel) {
        // Cancel makes no data folder and leaves the open file at item 3's loose path.
        QVERIFY(!QFileInfo::exists(game.dir.filePath(QStringLiteral("data"))));
        QCOMPARE(run.editor.state.edit.currentPath,
                 QDir::toNativeSeparators(QDir(game.itemFolder).filePath(QStringLiteral("00000003.pro"))));
        return;
    }
    if (answer == Dialogs::Answer::No) {
        // No saves item 3's record as it is, under the new name, and writes no items.lst.
        QCOMPARE(readBytes(added), item(3, 44));
        QVERIFY(!QFileInfo::exists(list));
        return;
    }
    QByteArray expected = item(3, 44);
    // With Yes the record becomes item 4: number 4 and text id 4 × 100 = 400.
    putField(expected, 0x03, 4, 4);
    putField(expected, 0x07, 4, 400);
    QCOMPARE(readBytes(added), expected);
    // The loose list is master.dat's list plus the new item's line.
    QCOMPARE(readBytes(list), QByteArray("00000001.pro\r\n00000002.pro\r\n00000003.pro\r\n00000004.pro\r\n"));
    // A name line at 400 and an empty description line at 401 are added at the end.
    QVERIFY(readBytes(messages).endsWith("{400}{}{Long Sling}\r\n{401}{}{}\r\n"));
    // The window shows the new item, its file the open file.
    QCOMPARE(run.editor.control<QLabel>("BaseID")->text(), QStringLiteral("4"));
    QCOMPARE(run.editor.control<QLineEdit>("BaseName")->text(), QStringLiteral("Long Sling"));
    QCOMPARE(run.editor.state.edit.currentPath, QDir::toNativeSeparators(added));
    QCOMPARE(run.editor.form->windowTitle(),
             QStringLiteral("Protowright - 00000004.pro (%1)").arg(QDir::toNativeSeparators(game.itemFolder)));
    // The Open window sees it at once.
    QStringList rows;
    run.open({}, [&](FormDlg &chooser) { rows = rowsOf(chooser.session().rows()); });
    // The added item is listed as loose, under its new name, without reopening the game.
    QVERIFY2(rows.contains(QStringLiteral("00000004.pro|Long Sling|")), qPrintable(rows.join(u',')));
}

QTEST_MAIN(TstGameItems)
#include "tst_game_items.moc"
