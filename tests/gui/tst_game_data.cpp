// A modded game's own lists, taken from its data folder (--data): the frame
// names, the item numbers the item test accepts, its pro_item.msg, and list
// values no list holds, shown as an extra entry and stored back unchanged.
// Without a data folder the editor keeps the built-in lists.
#include "CapturedErrors.h"
#include "EditorHarness.h"

#include "ui/FormDlg.h"
#include "ui/TagComboBox.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int GameGroundFrames = 300; // more than the built-in 192
constexpr int GameInvenFrames = 120;  // fewer than the built-in 367
constexpr int GameItems = 600;

// Makes every parent folder first, then returns true only when the folder exists and every byte
// was written; GameFolder ignores the result, while the tests check it with QVERIFY.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Gives an empty array when the file cannot be opened, so a comparison against a record fails
// rather than reading anything.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A frame list: line 1 names frame 0; every tenth name has trailing blanks,
// and names are in mixed case.
QByteArray frameList(const char *stem, int count)
{
    // Frame 0 keeps its lower-case name and no trailing blanks, so startsWithGameLists can tell it
    // from the generated names.
    QByteArray bytes = "reserved.frm\r\n";
    for (int frame = 1; frame < count; ++frame) {
        // For example, stem "Moss" and frame 250 give "Moss250.FRM", and since 250 % 10 == 0 two
        // blanks follow, which is the "Moss250.FRM  " the tests expect at index 250.
        QByteArray name = stem + QByteArray::number(frame) + ".FRM";
        if (frame % 10 == 0)
            name += "  ";
        // Lines end in "\r\n", yet the combo texts have no "\r" while keeping the trailing blanks,
        // so the reader drops only the line end.
        bytes += name + "\r\n";
    }
    return bytes;
}

// The game's data folder: the two frame lists, the item list and pro_item.msg.
struct GameFolder
{
    // Every file below lives in this folder and is removed with it when the GameFolder goes.
    QTemporaryDir dir;

    GameFolder()
    {
        writeFile(path("art/items/items.lst"), frameList("Moss", GameGroundFrames));
        writeFile(path("art/inven/inven.lst"), frameList("Fern", GameInvenFrames));
        QByteArray items;
        for (int item = 1; item <= GameItems; ++item)
            items += QByteArray::number(100000 + item).mid(1) + ".pro\r\n";
        writeFile(path("proto/items/items.lst"), items);
        // The default messages plus one extra line; itemTest expects "Bramble Hook" as the name of
        // item 600 when the game's lists are used.
        writeFile(path("text/english/game/pro_item.msg"),
                  EditorHarness::defaultMessages() + "{60000}{}{Bramble Hook}\r\n");
    }

    QString path(const char *relative) const { return dir.filePath(QLatin1String(relative)); }
};

// An editor on the game's data folder, with no pro_item.msg beside the program.
struct ModdedEditor
{
    // Declared before the editor, so the folder's files exist before the editor is built and are
    // removed only after it is destroyed.
    GameFolder game;
    EditorHarness editor{QByteArray()};

    // The folder is set before any test calls start(), which is when the lists are read.
    ModdedEditor() { editor.state.dataFolder = game.dir.path(); }
};

// putField's second and third arguments are the last byte and width that unlistedValues reads back
// big-endian; both fields here hold listed values, which the rows then overwrite.
QByteArray weaponRecord(int itemNumber)
{
    QByteArray record = makeRecord(0x84, 3, itemNumber);
    putField(record, 0x3c, 1, 5); // Hand Gun
    putField(record, 0x48, 1, 2); // Fire
    return record;
}

QByteArray drugRecord(int itemNumber)
{
    QByteArray record = makeRecord(0x80, 2, itemNumber);
    putField(record, 0x3c, 4, 1); // Perception
    return record;
}

} // namespace

// Each slot ending in _data supplies the rows for the slot of the same name without it.
class TstGameData : public QObject
{
    Q_OBJECT

private slots:
    void startsWithGameLists();
    void itemTest_data();
    void itemTest();
    void chooserRowsUseGameItems();
    void unlistedValues_data();
    void unlistedValues();
    void failedOpenKeepsExtraEntry();
    void otherMessageFile();
    void missingList_data();
    void missingList();
    void listWithoutUsableLine_data();
    void listWithoutUsableLine();
    void messageLinesRefused_data();
    void messageLinesRefused();
};

void TstGameData::startsWithGameLists()
{
    ModdedEditor modded;
    // Start-up with a full data folder raises no dialog.
    QVERIFY(modded.editor.start());
    QVERIFY(modded.editor.dialogs.messages.isEmpty());
    auto *ground = modded.editor.control<TagComboBox>("BaseGround");
    auto *inven = modded.editor.control<TagComboBox>("BaseInven");
    // The counts equal the line counts, frame 0 included: 300 exceeds the built-in 192 and 120 is
    // below the built-in 367.
    QCOMPARE(ground->count(), GameGroundFrames);
    QCOMPARE(inven->count(), GameInvenFrames);
    QCOMPARE(ground->itemText(0), QStringLiteral("reserved.frm"));
    QCOMPARE(ground->itemText(250), QStringLiteral("Moss250.FRM  "));
    QCOMPARE(inven->itemText(119), QStringLiteral("Fern119.FRM"));
    // The other lists stay as built in.
    QCOMPARE(modded.editor.state.lists.count(FieldId::HoldAnimation), 11);
    // Lists with no file in the data folder keep their built-in sizes.
    QCOMPARE(modded.editor.state.lists.count(FieldId::DefaultAmmo), 3);
}

void TstGameData::itemTest_data()
{
    // Each item number is tried once with the game's lists and once with the built-in ones.
    QTest::addColumn<bool>("modded");
    QTest::addColumn<int>("itemNumber");
    QTest::addColumn<bool>("accepted");
    for (const bool modded : {true, false}) {
        const char *mode = modded ? "game" : "built-in";
        // 531 passes both tests, 532 and 600 only the game's list of 600 items, and 601 neither.
        QTest::addRow("%s 531", mode) << modded << 531 << true;
        QTest::addRow("%s 532", mode) << modded << 532 << modded;
        QTest::addRow("%s 600", mode) << modded << 600 << modded;
        QTest::addRow("%s 601", mode) << modded << 601 << false;
    }
}

void TstGameData::itemTest()
{
    QFETCH(bool, modded);
    QFETCH(int, itemNumber);
    QFETCH(bool, accepted);

    // Both editors are built for every row; only the one the row picks is started and used.
    ModdedEditor game;
    EditorHarness builtIn;
    EditorHarness &editor = modded ? game.editor : builtIn;
    QVERIFY(editor.start());
    QTemporaryDir items;
    const QString path = items.filePath(QStringLiteral("item.pro"));
    QVERIFY(writeFile(path, makeRecord(0x40, 5, itemNumber)));

    // openGiven returns whether the file passed the item test; a refused file gives the one
    // message and leaves BaseID empty.
    QCOMPARE(editor.commands->openGiven(path), accepted);
    QCOMPARE(editor.dialogs.texts(),
             accepted ? QStringList() : QStringList{QStringLiteral("This is not a VT2 item file!")});
    QCOMPARE(editor.control<QLabel>("BaseID")->text(), accepted ? QString::number(itemNumber) : QString());
    // Only item 600 has a line of its own in the game's pro_item.msg.
    if (accepted && itemNumber == 600)
        QCOMPARE(editor.control<QLineEdit>("BaseName")->text(), QStringLiteral("Bramble Hook"));
}

void TstGameData::chooserRowsUseGameItems()
{
    ModdedEditor modded;
    QVERIFY(modded.editor.start());
    QTemporaryDir items;
    // Item 12 is accepted with either list, 600 only with the game's list, 601 with neither.
    QVERIFY(writeFile(items.filePath(QStringLiteral("a.pro")), makeRecord(0x40, 5, 12)));
    QVERIFY(writeFile(items.filePath(QStringLiteral("b.pro")), makeRecord(0x40, 5, 600)));
    QVERIFY(writeFile(items.filePath(QStringLiteral("c.pro")), makeRecord(0x40, 5, 601)));
    QVERIFY(modded.editor.commands->openGiven(items.filePath(QStringLiteral("a.pro"))));

    QStringList rows;
    // Runs when Open shows its modal dialog: it reads the rows first, then presses OK twice.
    modded.editor.dialogs.onModal = [&rows](QDialog &dialog) {
        rows = dynamic_cast<FormDlg &>(dialog).session().rows().texts();
        // The OK action makes the same item test.
        auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("Text1"));
        auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("OKButton"));
        // c.pro is refused with the same message as openGiven gives, and the dialog stays to take
        // b.pro, so exactly one message is raised and BaseID ends as 600.
        name->setText(QStringLiteral("c.pro"));
        ok->click();
        name->setText(QStringLiteral("b.pro"));
        ok->click();
    };
    modded.editor.commands->Open();
    QCOMPARE(modded.editor.dialogs.texts(), QStringList{QStringLiteral("This is not a VT2 item file!")});
    QCOMPARE(modded.editor.control<QLabel>("BaseID")->text(), QStringLiteral("600"));
    // Fifteen blanks separate the file name from what the row says of it; a refused item shows
    // "not .pro file type" instead of a name.
    const QString column = QString(15, u' ');
    QCOMPARE(rows,
             (QStringList{QStringLiteral("a.pro") + column + QStringLiteral("Knife"),
                          QStringLiteral("b.pro") + column + QStringLiteral("Bramble Hook"),
                          QStringLiteral("c.pro") + column + QStringLiteral("not .pro file type")}));
}

void TstGameData::unlistedValues_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("lastByte");
    QTest::addColumn<int>("width");
    // Columns read per row: shownText is the combo text with the game's lists, storedAtEntry1 is
    // the value written once entry 1 is picked, and opensBuiltIn says whether the built-in editor
    // opens the file.
    QTest::addColumn<QString>("shownText");  // with the game's lists
    QTest::addColumn<bool>("extra");         // shown by an extra entry
    QTest::addColumn<int>("storedAtEntry1"); // the field once entry 1 is picked
    QTest::addColumn<bool>("opensBuiltIn");  // with the built-in lists

    QByteArray ground = makeRecord(0x40, 5, 12);
    // Ground frame 250 is inside the game's 300 names, so it shows its own name with no extra
    // entry, but the built-in editor refuses the file.
    putField(ground, 0x0b, 2, 250);
    QTest::newRow("ground frame 250, past the built-in list")
        << ground << "BaseGround" << 0x0b << 2 << "Moss250.FRM  " << false << 1 << false;
    QByteArray inven = makeRecord(0x40, 5, 12);
    putField(inven, 0x37, 2, 250);
    // Inventory frame 250 is past the game's 120 names, so an extra "[250]" entry appears, while
    // the built-in list of 367 opens it.
    QTest::newRow("inventory frame 250, past the game's list")
        << inven << "BaseInven" << 0x37 << 2 << "[250]" << true << 1 << true;
    QByteArray hold = weaponRecord(12);
    putField(hold, 0x3c, 1, 13);
    // The hold list has 11 entries, so 13 is unlisted and shown as "[13]".
    QTest::newRow("hold animation 13") << hold << "WHoldFrame" << 0x3c << 1 << "[13]" << true << 1 << false;
    QByteArray damage = weaponRecord(12);
    putField(damage, 0x48, 1, 7);
    QTest::newRow("damage type 7") << damage << "WDmgType" << 0x48 << 1 << "[7]" << true << 1 << false;
    QByteArray calibre = makeRecord(0x54, 4, 12);
    putField(calibre, 0x3c, 4, 19);
    QTest::newRow("calibre 19 of ammo") << calibre << "AmAmmoType" << 0x3c << 4 << "[19]" << true << 1 << false;
    QByteArray stat = drugRecord(12);
    putField(stat, 0x3c, 4, 45);
    // Entry 1 of the stat lists is stat 0.
    QTest::newRow("drug stat 45") << stat << "DID1" << 0x3c << 4 << "[45]" << true << 0 << false;
}

void TstGameData::unlistedValues()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, list);
    QFETCH(int, lastByte);
    QFETCH(int, width);
    QFETCH(QString, shownText);
    QFETCH(bool, extra);
    QFETCH(int, storedAtEntry1);
    QFETCH(bool, opensBuiltIn);

    QTemporaryDir items;
    const QString path = items.filePath(QStringLiteral("item.pro"));
    const QString knifePath = items.filePath(QStringLiteral("knife.pro"));
    QVERIFY(writeFile(path, record));
    QVERIFY(writeFile(knifePath, knifeRecord()));
    // Reads the field big-endian, ending at lastByte; for lastByte 0x0b and width 2 it reads bytes
    // 0x0a and 0x0b, so 250 is 0x00 then 0xFA.
    const auto fieldOf = [lastByte, width](const QByteArray &bytes) {
        int value = 0;
        for (int i = lastByte - width + 1; i <= lastByte; ++i)
            value = value * 256 + quint8(bytes.at(i));
        return value;
    };

    {
        // Scoped so the built-in editor is gone before the modded one is built.
        EditorHarness builtIn;
        QVERIFY(builtIn.start());
        QCOMPARE(builtIn.commands->openGiven(path), opensBuiltIn);
        QCOMPARE(builtIn.dialogs.texts(), opensBuiltIn ? QStringList() : QStringList{QStringLiteral("Open error!")});
    }

    ModdedEditor modded;
    EditorHarness &editor = modded.editor;
    QVERIFY(editor.start());
    const std::optional<FieldId> id = fieldByDesignName(list);
    QVERIFY(id);
    // The list size under the game's lists, before any extra entry is added.
    const int listed = editor.state.lists.count(*id);

    QVERIFY(editor.commands->openGiven(path));
    QVERIFY(editor.dialogs.messages.isEmpty());
    auto *combo = editor.form->findChild<TagComboBox *>(list);
    QVERIFY(combo);
    QCOMPARE(combo->currentText(), shownText);
    QCOMPARE(combo->count(), listed + (extra ? 1 : 0));
    // The tag follows the current index, the extra entry included.
    QCOMPARE(combo->tag(), QString::number(combo->currentIndex()));
    // Showing an unlisted value by an extra entry must not mark the record changed.
    QVERIFY(!editor.state.edit.recordDirty);

    // Saved with another field changed: the unlisted value stays as it was.
    editor.control<QLineEdit>("BasePrice")->setText(QStringLiteral("77"));
    editor.commands->ProEnableSave();
    editor.commands->Save();
    QVERIFY(editor.dialogs.messages.isEmpty());
    QByteArray expected = record;
    // Only the four-byte price ending at 0x33 differs; the unlisted field is written back byte for
    // byte.
    putField(expected, 0x33, 4, 77);
    QCOMPARE(readFile(path), expected);

    // Reset shows it the same way again.
    editor.commands->Reset();
    QCOMPARE(combo->currentText(), shownText);
    QCOMPARE(combo->count(), listed + (extra ? 1 : 0));

    // A listed entry picked instead is stored as that entry.
    combo->setCurrentIndex(1);
    QVERIFY(editor.state.edit.recordDirty);
    editor.commands->Save();
    QVERIFY(editor.dialogs.messages.isEmpty());
    QCOMPARE(fieldOf(readFile(path)), storedAtEntry1);

    // Another record drops the extra entry.
    QVERIFY(editor.commands->openGiven(knifePath));
    QCOMPARE(combo->count(), listed);
}

void TstGameData::failedOpenKeepsExtraEntry()
{
    ModdedEditor modded;
    EditorHarness &editor = modded.editor;
    QVERIFY(editor.start());
    QTemporaryDir items;
    QByteArray hold = weaponRecord(12);
    putField(hold, 0x3c, 1, 13);
    QVERIFY(writeFile(items.filePath(QStringLiteral("hold.pro")), hold));
    // An attack mode of code 11 has no decimal digit: still "Open error!".
    QByteArray broken = weaponRecord(12);
    putField(broken, 0x3c, 1, 14);
    putField(broken, 0x1b, 1, 0xb1);
    QVERIFY(writeFile(items.filePath(QStringLiteral("broken.pro")), broken));

    // Opens a weapon whose hold animation 13 is unlisted, giving the "[13]" extra entry.
    QVERIFY(editor.commands->openGiven(items.filePath(QStringLiteral("hold.pro"))));
    auto *combo = editor.control<TagComboBox>("WHoldFrame");
    QCOMPARE(combo->currentText(), QStringLiteral("[13]"));

    QVERIFY(!editor.commands->openGiven(items.filePath(QStringLiteral("broken.pro"))));
    QCOMPARE(editor.dialogs.texts(), QStringList{QStringLiteral("Open error!")});
    // 12 is the 11 hold animations plus the extra entry: the failed open left the combo and its
    // extra entry as they were.
    QCOMPARE(combo->count(), 12);
    QCOMPARE(combo->currentText(), QStringLiteral("[13]"));

    editor.control<QLineEdit>("BasePrice")->setText(QStringLiteral("5"));
    editor.commands->ProEnableSave();
    // The save goes to hold.pro, the last file opened successfully, and raises no further message;
    // only the price changes.
    editor.commands->Save();
    QCOMPARE(editor.dialogs.texts(), QStringList{QStringLiteral("Open error!")});
    QByteArray expected = hold;
    putField(expected, 0x33, 4, 5);
    QCOMPARE(readFile(items.filePath(QStringLiteral("hold.pro"))), expected);
}

void TstGameData::otherMessageFile()
{
    ModdedEditor modded;
    QTemporaryDir other;
    const QString messages = QDir::toNativeSeparators(other.filePath(QStringLiteral("names.msg")));
    QVERIFY(writeFile(messages, QByteArray("{60000}{}{Thorn Whip}\r\n")));
    // Set before start(), this message file is read in place of the data folder's pro_item.msg, so
    // item 600 takes its name from here.
    modded.editor.state.messagePath = messages;
    QVERIFY(modded.editor.start());
    QTemporaryDir items;
    QVERIFY(writeFile(items.filePath(QStringLiteral("whip.pro")), makeRecord(0x40, 5, 600)));
    QVERIFY(modded.editor.commands->openGiven(items.filePath(QStringLiteral("whip.pro"))));
    QCOMPARE(modded.editor.control<QLineEdit>("BaseName")->text(), QStringLiteral("Thorn Whip"));
}

void TstGameData::missingList_data()
{
    // Each row removes the files named in removed; named is the one file the error names.
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("named"); // on standard error
    const QString loadError = QStringLiteral("Load error");
    QTest::newRow("ground list") << QStringList{"art/items/items.lst"} << loadError << "art/items/items.lst";
    QTest::newRow("inventory list") << QStringList{"art/inven/inven.lst"} << loadError << "art/inven/inven.lst";
    // The removed list also leaves the others in place, so each row shows that any one of the
    // three lists is required.
    QTest::newRow("item list") << QStringList{"proto/items/items.lst"} << loadError << "proto/items/items.lst";
    // The message file is read first, as without a data folder.
    QTest::newRow("message file and a list")
        << QStringList{"text/english/game/pro_item.msg", "art/inven/inven.lst"} << "Can not load %1 !"
        << "text/english/game/pro_item.msg";
}

void TstGameData::missingList()
{
    QFETCH(QStringList, removed);
    QFETCH(QString, message);
    QFETCH(QString, named);

    ModdedEditor modded;
    for (const QString &file : removed)
        QVERIFY(QFile::remove(modded.game.dir.filePath(file)));
    // The messages give the path with native separators, so the expectation is built the same way.
    const QString path = QDir::toNativeSeparators(modded.game.dir.filePath(named));

    // Captures what start() writes to standard error.
    CapturedErrors errors;
    QVERIFY(!modded.editor.start());
    const QByteArray said = errors.text();
    // Only messages holding "%1" get the path filled in; "Load error" is given as it is.
    QCOMPARE(modded.editor.dialogs.texts(), QStringList{message.contains(u'%') ? message.arg(path) : message});
    QCOMPARE(said, "protowright: can not load " + path.toLocal8Bit() + ": open: No such file or directory\n");
}

void TstGameData::listWithoutUsableLine_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("meaning"); // empty: nothing is said
    const QByteArray noItems = "no items: every item file will be refused";
    const QByteArray noFrames = "no frame names: every frame shows as its number";
    QTest::newRow("empty item list") << "proto/items/items.lst" << QByteArray() << noItems;
    // Line ends and blanks alone count as no usable line, as do bare carriage returns in the next
    // row.
    QTest::newRow("item list of line ends") << "proto/items/items.lst" << QByteArray("\r\n\r\n \r\n") << noItems;
    QTest::newRow("ground list of carriage returns") << "art/items/items.lst" << QByteArray("\r\r\r") << noFrames;
    QTest::newRow("empty inventory list") << "art/inven/inven.lst" << QByteArray() << noFrames;
    // A list with one usable line is accepted with nothing written to standard error.
    QTest::newRow("one item") << "proto/items/items.lst" << QByteArray("a.pro\r\n") << QByteArray();
}

// A list read whole that names nothing is said at start-up with what it
// means; the start goes on.
void TstGameData::listWithoutUsableLine()
{
    QFETCH(QString, list);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, meaning);
    ModdedEditor modded;
    // Overwrites the game's list with the row's bytes before start.
    QVERIFY(writeFile(modded.game.dir.filePath(list), bytes));
    const QString path = QDir::toNativeSeparators(modded.game.dir.filePath(list));
    CapturedErrors errors;
    // Start still succeeds; the problem is only reported.
    QVERIFY(modded.editor.start());
    QCOMPARE(errors.text(),
             meaning.isEmpty() ? QByteArray()
                               : "protowright: " + path.toLocal8Bit() + " holds no usable line: " + meaning + '\n');
}

void TstGameData::messageLinesRefused_data()
{
    QTest::addColumn<QByteArray>("messages");
    QTest::addColumn<QByteArray>("reason");
    // An empty file and a line "{}" with no number are both refused; the reason names the failing
    // line by its number.
    QTest::newRow("empty") << QByteArray() << QByteArray("the file holds no lines");
    QTest::newRow("a line without its number")
        << QByteArray("{100}{}{a}\r\n{}\r\n") << QByteArray("line 2 has no \"}\" after a number");
}

// A pro_item.msg read whole whose lines the lists cannot take: "Load error",
// and the line on standard error says why.
void TstGameData::messageLinesRefused()
{
    QFETCH(QByteArray, messages);
    QFETCH(QByteArray, reason);
    ModdedEditor modded;
    QTemporaryDir other;
    // The file sits in its own folder and is reached through messagePath, not the data folder.
    const QString path = QDir::toNativeSeparators(other.filePath(QStringLiteral("pro_item.msg")));
    QVERIFY(writeFile(path, messages));
    modded.editor.state.messagePath = path;
    CapturedErrors errors;
    QVERIFY(!modded.editor.start());
    QCOMPARE(modded.editor.dialogs.texts(), QStringList{QStringLiteral("Load error")});
    // The reason follows "lines: " on the single standard-error line.
    QCOMPARE(errors.text(), "protowright: can not load " + path.toLocal8Bit() + ": lines: " + reason + '\n');
}

// Builds the application object QTest needs, then runs every slot.
QTEST_MAIN(TstGameData)
#include "tst_game_data.moc"
