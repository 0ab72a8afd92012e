/*
 * Checks how the item editor's input widgets treat keys, shortcuts, mouse paste, list picks,
 * loading and pasted line breaks, and when each action marks the record or its texts as changed.
 * The pure key filter FilterNumericKey is tested on its own, by its return value. Every other test
 * starts an EditorHarness, usually through ShownEditor, which shows a made-up record from
 * itemRecord. It then drives the widgets with QTest events and checks their text, the recordDirty
 * and textDirty marks, and the Save buttons through saveButtonsEnabled. Several tests call
 * DisableSave partway through to clear the marks, so that a later check sees only the effect of
 * the next action.
 */
#include "EditorHarness.h"
#include "Typing.h"

#include "binding/InputRules.h"
#include "record/ItemKind.h"
#include "ui/BoundedLineEdit.h"
#include "ui/DescriptionEdit.h"
#include "ui/TagComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QTest>

namespace {

// Item type codes as records hold them.
constexpr int Armor = codeOf(ItemKind::Armor);
constexpr int Drug = codeOf(ItemKind::Drug);
constexpr int Weapon = codeOf(ItemKind::Weapon);
constexpr int Ammo = codeOf(ItemKind::Ammo);

// Item 12 (name Knife, description "A sharp blade.") of the given type, with
// the list fields of every type set to entries other than the first.
QByteArray itemRecord(int itemType)
{
    QByteArray record = makeRecord(0x80, itemType, 12);
    putField(record, 0x0b, 2, 3); // BaseGround position 3
    putField(record, 0x37, 2, 5); // BaseInven position 5
    // Armor gets only the two base lists set above, so the Armor rows of listPicks use BaseGround
    // and BaseInven; Drug, Weapon and Ammo add their own fields here.
    switch (itemType) {
    case Drug:
        // listPicks expects DID1 to show position 39 for this value and then picks 38 as the other
        // entry.
        putField(record, 0x3c, 4, quint32(-2)); // DID1 "Min Value of Stat 2", position 39
        putField(record, 0x40, 4, 5);           // DID2 position 6
        break;
    case Weapon:
        // WMode1 and WMode2 share this one byte; listWithoutNumberInTag overwrites the same byte
        // with 0x22 for both lists.
        record[0x1b] = char(0x61);     // WMode2 Shoot (position 5), WMode1 Punch (position 1)
        putField(record, 0x3c, 1, 2);  // WHoldFrame position 2
        putField(record, 0x48, 1, 3);  // WDmgType position 3
        putField(record, 0x54, 2, 4);  // WFireEffect Blood, position 4
        putField(record, 0x70, 2, 7);  // WAmmoType position 7
        // The stored value 34 shows at list position 2, so the list tests compare positions and
        // tags, never the raw record value.
        putField(record, 0x74, 4, 34); // WDefaultAmmo "Slug Roll", position 2
        break;
    case Ammo:
        putField(record, 0x3c, 2, 9); // AmAmmoType position 9
        break;
    default:
        break;
    }
    return record;
}

// Picks an entry as the user does: opens the list and takes the entry with Enter.
void pick(TagComboBox *list, int position)
{
    // The popup is opened and Enter is pressed in its view, so the choice takes the same path as a
    // user's pick. listSelectedByCodeBeforeAnyRecord covers a setCurrentIndex call from code
    // instead.
    list->showPopup();
    QAbstractItemView *view = list->view();
    view->setCurrentIndex(list->model()->index(position, 0));
    QTest::keyClick(view, Qt::Key_Return);
}

// Returns the state of Save alone; a mismatch with Save As or Reset only writes a warning to the
// log and does not fail the test.
bool saveButtonsEnabled(const FormMain &form)
{
    const bool save = form.ui.CommandSave->isEnabled();
    if (form.ui.CommandSaveAs->isEnabled() != save || form.ui.CommandReset->isEnabled() != save)
        qWarning("Save, Save As and Reset disagree");
    return save;
}

// The editor after start-up with a record of itemType shown and the window on screen.
struct ShownEditor
{
    // start and show are joined with &&, so show is skipped when start fails and started stays
    // false. The window is shown either way, and each test checks started with QVERIFY before it
    // uses the editor.
    explicit ShownEditor(int itemType, const QByteArray &messages = EditorHarness::defaultMessages()) : editor(messages)
    {
        started = editor.start() && editor.show(itemRecord(itemType));
        editor.form->show();
    }

    EditorHarness editor;
    // False until both start-up and showing the record have succeeded.
    bool started = false;
};

} // namespace

// In QtTest each slot ending in _data adds named rows, and the slot of the same name without the
// suffix runs once per row, reading the row with QFETCH.
class TstInputRules : public QObject
{
    Q_OBJECT

private slots:
    void filterNumericKey_data();
    void filterNumericKey();
    void inputMethodCommitMarks();

    void keysInNumericBoxes_data();
    void keysInNumericBoxes();
    void editingKeysMarkOnlyEdits_data();
    void editingKeysMarkOnlyEdits();
    void shortcutsDoNotChangeNumbers_data();
    void shortcutsDoNotChangeNumbers();
    void tabLeavesNumericBox_data();
    void tabLeavesNumericBox();
    void middleClickDoesNotPaste();

    void listPicks_data();
    void listPicks();
    void tagFollowsSave();
    void listWithoutNumberInTag_data();
    void listWithoutNumberInTag();
    void listSelectedByCodeBeforeAnyRecord();

    void loadingMarksNothing();
    void typingNameMarksText();
    void longNameKeptWhole();
    void descriptionTakesNoEnter_data();
    void descriptionTakesNoEnter();
    void pastedLineBreaksBecomeBlanks_data();
    void pastedLineBreaksBecomeBlanks();
};

// For both flags only digits, Backspace (8) and Enter (13) pass. Every other key is refused,
// including the other control codes 1 to 31, DEL 127, 0 and 0xE9. Minus is the one key whose
// result depends on the flag: it passes with flag 2 and is refused with flag 1.
void TstInputRules::filterNumericKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("taken");

    for (const int flag : {1, 2}) {
        const QByteArray f = " flag " + QByteArray::number(flag);
        for (char digit = '0'; digit <= '9'; ++digit)
            QTest::newRow(QByteArray("digit " + QByteArray(1, digit) + f).constData()) << int(digit) << flag << true;
        QTest::newRow(("Backspace" + f).constData()) << 8 << flag << true;
        QTest::newRow(("Enter" + f).constData()) << 13 << flag << true;
        QTest::newRow(("plus" + f).constData()) << int('+') << flag << false;
        QTest::newRow(("point" + f).constData()) << int('.') << flag << false;
        QTest::newRow(("blank" + f).constData()) << int(' ') << flag << false;
        QTest::newRow(("letter a" + f).constData()) << int('a') << flag << false;
        QTest::newRow(("letter Z" + f).constData()) << int('Z') << flag << false;
        QTest::newRow(("slash" + f).constData()) << int('/') << flag << false;
        QTest::newRow(("colon" + f).constData()) << int(':') << flag << false;
        QTest::newRow(("DEL" + f).constData()) << 127 << flag << false;
        QTest::newRow(("no key" + f).constData()) << 0 << flag << false;
        QTest::newRow(("e acute" + f).constData()) << 0xE9 << flag << false;
        // 8 and 13 are skipped here because they already have rows above as Backspace and Enter,
        // which are taken.
        for (int control = 1; control <= 31; ++control) {
            if (control == 8 || control == 13)
                continue;
            // Control code 22 gets its own name because X11 key events for Ctrl+V carry that
            // character.
            const QByteArray name =
                control == 22 ? QByteArray("control 22 (Ctrl+V)") : "control " + QByteArray::number(control);
            QTest::newRow((name + f).constData()) << control << flag << false;
        }
    }
    QTest::newRow("minus flag 1") << int('-') << 1 << false;
    QTest::newRow("minus flag 2") << int('-') << 2 << true;
}

void TstInputRules::filterNumericKey()
{
    QFETCH(int, key);
    QFETCH(int, flag);
    QFETCH(bool, taken);

    // An accepted key comes back unchanged and a refused one as 0. For example '5' with flag 1
    // gives 53, and '-' with flag 1 gives 0.
    QCOMPARE(FilterNumericKey(qint16(key), quint8(flag)), taken ? qint16(key) : qint16(0));
}

// marked is false only in the rows where every key is refused. A key that passes the filter marks
// the record even when the box does not change: "6" into the full "12345" and Enter on "7" both
// leave the text as it was but mark. Minus is refused in BasePrice, AmACDmg and DMidBegin, yet
// taken anywhere and repeatedly in the Drug and Ammo boxes that allow it. For example "--5" and
// "1-2" are kept, and "-" after "-12" is dropped only because the box is full.
void TstInputRules::keysInNumericBoxes_data()
{
    QTest::addColumn<int>("itemType");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor"); // -1: at the end
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("marked");

    QTest::newRow("digit") << int(Armor) << "BasePrice"
                           << "12" << -1 << "3"
                           << "123" << true;
    // Worked example: "12" with the cursor at 1, then typing "34", inserts after the "1" and gives
    // "1342".
    QTest::newRow("digits between digits") << int(Armor) << "BasePrice"
                                           << "12" << 1 << "34"
                                           << "1342" << true;
    QTest::newRow("digit into a full box") << int(Armor) << "BasePrice"
                                           << "12345" << -1 << "6"
                                           << "12345" << true;
    QTest::newRow("digit into a full one-digit box") << int(Weapon) << "WStrength"
                                                     << "5" << 0 << "7"
                                                     << "5" << true;
    QTest::newRow("Backspace") << int(Armor) << "BaseWeight"
                               << "12" << -1 << "\b"
                               << "1" << true;
    QTest::newRow("Backspace in an empty box") << int(Armor) << "BasePrice"
                                               << "" << -1 << "\b"
                                               << "" << true;
    QTest::newRow("Enter") << int(Armor) << "ArAC"
                           << "7" << -1 << "\r"
                           << "7" << true;
    QTest::newRow("minus refused in BasePrice") << int(Armor) << "BasePrice"
                                                << "12" << 0 << "-"
                                                << "12" << false;
    QTest::newRow("minus refused in AmACDmg") << int(Ammo) << "AmACDmg"
                                              << "" << -1 << "-"
                                              << "" << false;
    QTest::newRow("minus refused in DMidBegin") << int(Drug) << "DMidBegin"
                                                << "1" << 0 << "-"
                                                << "1" << false;
    QTest::newRow("letter, plus, point, blank") << int(Armor) << "BasePrice"
                                                << "1" << -1 << "a+. "
                                                << "1" << false;
    QTest::newRow("two minus signs before a digit") << int(Drug) << "DID1Fast"
                                                    << "" << -1 << "--5"
                                                    << "--5" << true;
    QTest::newRow("minus after a digit") << int(Drug) << "DID3Long"
                                         << "5" << -1 << "-"
                                         << "5-" << true;
    QTest::newRow("minus between digits") << int(Ammo) << "AmAC"
                                          << "12" << 1 << "-"
                                          << "1-2" << true;
    QTest::newRow("minus signs only") << int(Ammo) << "AmDR"
                                      << "" << -1 << "---"
                                      << "---" << true;
    QTest::newRow("minus into a full box") << int(Ammo) << "AmAC"
                                           << "-12" << -1 << "-"
                                           << "-12" << true;
}

void TstInputRules::keysInNumericBoxes()
{
    QFETCH(int, itemType);
    QFETCH(QString, box);
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    QFETCH(bool, marked);

    ShownEditor shown(itemType);
    QVERIFY(shown.started);
    EditorHarness &editor = shown.editor;
    auto *edit = editor.control<BoundedLineEdit>(box.toLatin1().constData());
    QVERIFY(edit);
    QVERIFY(edit->isVisible() && edit->isEnabled());
    // The text is set by the program, so the record must still be unmarked, as the check below
    // requires.
    edit->setProgramText(before);
    // A cursor of -1 becomes the length of before, which puts it at the end.
    edit->setCursorPosition(cursor < 0 ? int(before.size()) : cursor);
    QVERIFY(!editor.state.edit.recordDirty);

    typeKeys(edit, keys);

    QCOMPARE(edit->text(), after);
    QCOMPARE(editor.state.edit.recordDirty, marked);
    QCOMPARE(saveButtonsEnabled(*editor.form), marked);
    // Numeric boxes mark only the record, never textDirty, whatever the keys did.
    QVERIFY(!editor.state.edit.textDirty);
}

// Worked example for "Home, Right, Delete" on "1234" from cursor 4: Home moves to 0 and Right to
// 1, then Delete removes the "2", which gives "134" with the cursor at 1.
void TstInputRules::editingKeysMarkOnlyEdits_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("text"); // the text each key event carries; X11 gives Delete "\x7f"
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("cursorAfter");

    const QString none;
    const QString del(QChar(0x7f));
    QTest::newRow("Delete") << QList<int>{Qt::Key_Delete} << none << 0 << "234" << 0;
    QTest::newRow("Delete as X11 sends it") << QList<int>{Qt::Key_Delete} << del << 0 << "234" << 0;
    QTest::newRow("Left, Delete") << QList<int>{Qt::Key_Left, Qt::Key_Delete} << none << 4 << "123" << 3;
    QTest::newRow("Home, Right, Delete") << QList<int>{Qt::Key_Home, Qt::Key_Right, Qt::Key_Delete} << none << 4
                                         << "134" << 1;
    QTest::newRow("End") << QList<int>{Qt::Key_End} << none << 0 << "1234" << 4;
}

void TstInputRules::editingKeysMarkOnlyEdits()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(QString, after);
    QFETCH(int, cursorAfter);

    ShownEditor shown(Armor);
    QVERIFY(shown.started);
    EditorHarness &editor = shown.editor;
    BoundedLineEdit *price = editor.form->ui.BasePrice;
    price->setProgramText(QStringLiteral("1234"));
    price->setCursorPosition(cursor);

    // Only Delete is sent with the row's text; the cursor keys always carry none.
    for (const int key : keys)
        QTest::sendKeyEvent(QTest::Click, price, Qt::Key(key), key == Qt::Key_Delete ? text : QString(),
                            Qt::NoModifier);

    QCOMPARE(price->text(), after);
    QCOMPARE(price->cursorPosition(), cursorAfter);
    // Moving the cursor is no edit; Delete is one, and an edit the record
    // does not know of would be lost at the next Open without a question.
    const bool changed = after != QStringLiteral("1234");
    QCOMPARE(editor.state.edit.recordDirty, changed);
    QCOMPARE(saveButtonsEnabled(*editor.form), changed);
}

// Paste, cut and undo must leave a numeric box unchanged. The undo rows set typeFirst so that
// there is a typed "3" to undo; the marks are cleared after it, so any mark found afterwards would
// come from the shortcut itself.
void TstInputRules::shortcutsDoNotChangeNumbers_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");   // as the key event carries it
    QTest::addColumn<bool>("typeFirst"); // type "3" and clear the marks before the shortcut

    const int ctrl = Qt::ControlModifier;
    const int shift = Qt::ShiftModifier;
    QTest::newRow("Ctrl+V as X11 sends it") << int(Qt::Key_V) << ctrl << QString(QChar(22)) << false;
    QTest::newRow("Ctrl+V without text") << int(Qt::Key_V) << ctrl << QString() << false;
    QTest::newRow("Ctrl+V with its letter") << int(Qt::Key_V) << ctrl << QStringLiteral("v") << false;
    QTest::newRow("Shift+Insert") << int(Qt::Key_Insert) << shift << QString() << false;
    QTest::newRow("Ctrl+X as X11 sends it") << int(Qt::Key_X) << ctrl << QString(QChar(24)) << false;
    QTest::newRow("Ctrl+X without text") << int(Qt::Key_X) << ctrl << QString() << false;
    QTest::newRow("Shift+Delete as X11 sends it") << int(Qt::Key_Delete) << shift << QString(QChar(0x7f)) << false;
    QTest::newRow("Shift+Delete without text") << int(Qt::Key_Delete) << shift << QString() << false;
    QTest::newRow("Ctrl+Z as X11 sends it") << int(Qt::Key_Z) << ctrl << QString(QChar(26)) << true;
    QTest::newRow("Ctrl+Z without text") << int(Qt::Key_Z) << ctrl << QString() << true;
    QTest::newRow("Ctrl+Shift+Z without text") << int(Qt::Key_Z) << (ctrl | shift) << QString() << true;
}

void TstInputRules::shortcutsDoNotChangeNumbers()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(bool, typeFirst);

    ShownEditor shown(Armor);
    QVERIFY(shown.started);
    EditorHarness &editor = shown.editor;
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Reading "77" back first makes sure the clipboard really holds it. The check after the
    // shortcut then shows that a cut did not put the box's text there.
    clipboard->setText(QStringLiteral("77"));
    QCOMPARE(clipboard->text(), QStringLiteral("77"));

    BoundedLineEdit *price = editor.form->ui.BasePrice;
    price->setProgramText(QStringLiteral("12"));
    price->setCursorPosition(2);
    if (typeFirst) {
        typeKeys(price, QStringLiteral("3"));
        QCOMPARE(price->text(), QStringLiteral("123"));
        // This clears the mark the typed "3" set, so the checks below see only the shortcut.
        editor.commands->DisableSave();
    }
    const QString before = price->text();
    // With the whole text selected, an allowed paste would replace it with "77" and an allowed cut
    // would empty the box, so either would show in the text comparison.
    price->selectAll();

    QTest::sendKeyEvent(QTest::Click, price, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));

    QCOMPARE(price->text(), before);
    QCOMPARE(clipboard->text(), QStringLiteral("77"));
    QVERIFY(!editor.state.edit.recordDirty);
    QVERIFY(!saveButtonsEnabled(*editor.form));
}

void TstInputRules::tabLeavesNumericBox_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier);
    // Shift+Tab is sent as Key_Backtab with Shift held, which is how Qt delivers it.
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier);
}

void TstInputRules::tabLeavesNumericBox()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);

    ShownEditor shown(Armor);
    QVERIFY(shown.started);
    EditorHarness &editor = shown.editor;
    // Focus can only be given to the box and moved away from it once the window is active;
    // QTRY_VERIFY waits for the focus to arrive.
    editor.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor.form.get()));
    BoundedLineEdit *price = editor.form->ui.BasePrice;
    price->setFocus();
    QTRY_VERIFY(price->hasFocus());
    const QString before = price->text();

    // X11 gives Tab and Shift+Tab the character "\t"; they move the focus as
    // in any other box.
    QTest::sendKeyEvent(QTest::Click, price, Qt::Key(key), QStringLiteral("\t"), Qt::KeyboardModifiers(modifiers));

    QVERIFY(!price->hasFocus());
    QCOMPARE(price->text(), before);
    QVERIFY(!editor.state.edit.recordDirty);
}

void TstInputRules::middleClickDoesNotPaste()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Only platforms with a selection clipboard paste with the middle button; everywhere else this
    // test is skipped.
    if (!clipboard->supportsSelection())
        QSKIP("This platform has no selection to paste with the middle button");

    ShownEditor shown(Armor);
    QVERIFY(shown.started);
    EditorHarness &editor = shown.editor;
    clipboard->setText(QStringLiteral("99"), QClipboard::Selection);
    // The test waits until the selection reads back as "99" before clicking, so an unchanged "12"
    // shows that the click pasted nothing.
    QTRY_COMPARE(clipboard->text(QClipboard::Selection), QStringLiteral("99"));
    BoundedLineEdit *price = editor.form->ui.BasePrice;
    price->setProgramText(QStringLiteral("12"));

    QTest::mouseClick(price, Qt::MiddleButton);

    QCOMPARE(price->text(), QStringLiteral("12"));
    QVERIFY(!editor.state.edit.recordDirty);
}

// shown is the position that itemRecord's field value makes the list show, and other is any
// different position; for example BaseGround shows 3 and the test then picks 4.
void TstInputRules::listPicks_data()
{
    QTest::addColumn<int>("itemType");
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("other");

    QTest::newRow("BaseGround") << int(Armor) << "BaseGround" << 3 << 4;
    QTest::newRow("BaseInven") << int(Armor) << "BaseInven" << 5 << 1;
    QTest::newRow("WMode1") << int(Weapon) << "WMode1" << 1 << 0;
    QTest::newRow("WMode2") << int(Weapon) << "WMode2" << 5 << 6;
    QTest::newRow("WDmgType") << int(Weapon) << "WDmgType" << 3 << 0;
    QTest::newRow("WAmmoType") << int(Weapon) << "WAmmoType" << 7 << 18;
    QTest::newRow("WFireEffect") << int(Weapon) << "WFireEffect" << 4 << 0;
    QTest::newRow("WHoldFrame") << int(Weapon) << "WHoldFrame" << 2 << 10;
    QTest::newRow("WDefaultAmmo") << int(Weapon) << "WDefaultAmmo" << 2 << 1;
    QTest::newRow("DID1") << int(Drug) << "DID1" << 39 << 38;
    QTest::newRow("DID2") << int(Drug) << "DID2" << 6 << 0;
    QTest::newRow("DID3") << int(Drug) << "DID3" << 1 << 2;
    QTest::newRow("AmAmmoType") << int(Ammo) << "AmAmmoType" << 9 << 0;
}

void TstInputRules::listPicks()
{
    QFETCH(int, itemType);
    QFETCH(QString, list);
    QFETCH(int, shown);
    QFETCH(int, other);

    ShownEditor editorShown(itemType);
    QVERIFY(editorShown.started);
    EditorHarness &editor = editorShown.editor;
    auto *combo = editor.control<TagComboBox>(list.toLatin1().constData());
    QVERIFY(combo && combo->isVisible());
    QCOMPARE(combo->currentIndex(), shown);
    // The tag holds the shown position as decimal text, for example "3" for position 3.
    QCOMPARE(combo->tag(), QString::number(shown));

    // Picking the entry already shown is no change and must leave the record unmarked.
    pick(combo, shown);
    QCOMPARE(combo->currentIndex(), shown);
    QVERIFY(!editor.state.edit.recordDirty);
    QVERIFY(!saveButtonsEnabled(*editor.form));

    pick(combo, other);
    QCOMPARE(combo->currentIndex(), other);
    QVERIFY(editor.state.edit.recordDirty);
    QVERIFY(saveButtonsEnabled(*editor.form));

    // Going back to the shown entry does not undo the mark.
    pick(combo, shown);
    QCOMPARE(combo->currentIndex(), shown);
    QVERIFY(editor.state.edit.recordDirty);
    QVERIFY(saveButtonsEnabled(*editor.form));
    // List picks mark only the record, never the texts.
    QVERIFY(!editor.state.edit.textDirty);
}

// The record is written to a file in the harness folder and currentPath is pointed at it, so Save
// writes there; the check after the click requires that no dialog message appeared.
void TstInputRules::tagFollowsSave()
{
    ShownEditor shown(Weapon);
    QVERIFY(shown.started);
    EditorHarness &editor = shown.editor;
    const QString path = editor.folder() + QStringLiteral("/weapon.pro");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Comparing the bytes written with the buffer size makes a short write fail the test.
        QCOMPARE(file.write(editor.state.protoBuffer.bytes()), qint64(editor.state.protoBuffer.size()));
    }
    editor.state.edit.currentPath = path;

    auto *hold = editor.control<TagComboBox>("WHoldFrame");
    pick(hold, 10);
    QVERIFY(editor.state.edit.recordDirty);
    editor.form->ui.CommandSave->click();
    // On failure QVERIFY2 prints the texts of all dialog messages, joined by '|'.
    QVERIFY2(editor.dialogs.messages.isEmpty(), qPrintable(editor.dialogs.texts().join(u'|')));
    QVERIFY(!editor.state.edit.recordDirty);
    QVERIFY(!saveButtonsEnabled(*editor.form));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Offset 0x3c is the one-byte WHoldFrame field that itemRecord set to 2, so reading 10
        // shows that the pick was saved.
        QCOMPARE(int(file.readAll().at(0x3c)), 10);
    }

    // The saved value is the shown one now: going back to the value the
    // record was opened with is a change to save.
    QCOMPARE(hold->tag(), QStringLiteral("10"));
    // Unlike listPicks, the marks are cleared before going back here. Picking 10 again then
    // matches the tag "10" and marks nothing, which shows that a pick is compared with the tag.
    pick(hold, 2);
    QVERIFY(editor.state.edit.recordDirty);
    editor.commands->DisableSave();
    pick(hold, 10);
    QVERIFY(!editor.state.edit.recordDirty);
    QVERIFY(!saveButtonsEnabled(*editor.form));
}

void TstInputRules::listWithoutNumberInTag_data()
{
    QTest::addColumn<QString>("list");
    // lastByte and width are passed to putField to overwrite one field of the Weapon record before
    // it is shown.
    QTest::addColumn<int>("lastByte");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("value"); // a record value that no entry carries

    QTest::newRow("WMode1") << "WMode1" << 0x1b << 1 << 0x22;
    QTest::newRow("WMode2") << "WMode2" << 0x1b << 1 << 0x22;
    QTest::newRow("WFireEffect") << "WFireEffect" << 0x54 << 2 << 0;
    QTest::newRow("WDefaultAmmo") << "WDefaultAmmo" << 0x74 << 4 << 0;
}

void TstInputRules::listWithoutNumberInTag()
{
    QFETCH(QString, list);
    QFETCH(int, lastByte);
    QFETCH(int, width);
    QFETCH(int, value);

    // ShownEditor is not used here because the record must be changed between start-up and showing
    // it.
    EditorHarness editor;
    QVERIFY(editor.start());
    QByteArray record = itemRecord(Weapon);
    putField(record, lastByte, width, quint32(value));
    QVERIFY(editor.show(record));
    editor.form->show();

    auto *combo = editor.control<TagComboBox>(list.toLatin1().constData());
    QVERIFY(combo && combo->isVisible());
    // The first weapon after start-up: nothing matched, so nothing was shown.
    QCOMPARE(combo->tag(), QString());
    QCOMPARE(combo->currentIndex(), -1);
    QVERIFY(!editor.state.edit.recordDirty);

    // Going from no selection (-1) to position 0 is a change and marks the record.
    pick(combo, 0);
    QCOMPARE(combo->currentIndex(), 0);
    QVERIFY(editor.state.edit.recordDirty);
    QVERIFY(saveButtonsEnabled(*editor.form));
}

// No record is shown, only the panels are built, so the tag is empty. A selection made from code
// with setCurrentIndex still marks the record and enables Save.
void TstInputRules::listSelectedByCodeBeforeAnyRecord()
{
    EditorHarness editor;
    QVERIFY(editor.start());
    editor.buildPanels();
    auto *mode = editor.control<TagComboBox>("WMode1");
    QCOMPARE(mode->tag(), QString());

    mode->setCurrentIndex(2);

    QCOMPARE(mode->currentIndex(), 2);
    QVERIFY(editor.state.edit.recordDirty);
    QVERIFY(saveButtonsEnabled(*editor.form));
}

void TstInputRules::loadingMarksNothing()
{
    EditorHarness editor;
    QVERIFY(editor.start());
    editor.state.protoBuffer.assign(itemRecord(Weapon));

    // loadingRecord is set only around this ShowRecord call and cleared straight after, so this
    // display marks nothing while the second call below does.
    editor.state.edit.loadingRecord = true;
    QVERIFY(editor.commands->binder().ShowRecord());
    editor.state.edit.loadingRecord = false;
    QCOMPARE(editor.form->ui.BaseName->text(), QStringLiteral("Knife"));
    QCOMPARE(editor.form->ui.BaseDes->text(), QStringLiteral("A sharp blade."));
    QVERIFY(!editor.state.edit.textDirty);
    QVERIFY(!editor.state.edit.recordDirty);
    QVERIFY(!saveButtonsEnabled(*editor.form));

    // Showing again without loadingRecord, as Reset does, is a change of the texts.
    QVERIFY(editor.commands->binder().ShowRecord());
    // Showing again marks only the texts, not the record, and that alone is enough to enable Save.
    QVERIFY(editor.state.edit.textDirty);
    QVERIFY(!editor.state.edit.recordDirty);
    QVERIFY(saveButtonsEnabled(*editor.form));

    // Reset clears the marks right afterwards.
    editor.commands->EnableFrame();
    editor.form->ui.BaseName->setText(QStringLiteral("Spoon"));
    editor.form->ui.CommandReset->click();
    QCOMPARE(editor.form->ui.BaseName->text(), QStringLiteral("Knife"));
    QVERIFY(!editor.state.edit.textDirty);
    QVERIFY(!saveButtonsEnabled(*editor.form));
}

void TstInputRules::typingNameMarksText()
{
    // Typing into the name marks only textDirty, yet it still enables Save.
    ShownEditor shown(Armor);
    QVERIFY(shown.started);
    EditorHarness &editor = shown.editor;
    QVERIFY(!editor.state.edit.textDirty);

    QTest::keyClicks(editor.form->ui.BaseName, QStringLiteral(" x"));

    QCOMPARE(editor.form->ui.BaseName->text(), QStringLiteral("Knife x"));
    QVERIFY(editor.state.edit.textDirty);
    QVERIFY(!editor.state.edit.recordDirty);
    QVERIFY(saveButtonsEnabled(*editor.form));

    // Typing inside the name keeps the cursor where the user types.
    editor.form->ui.BaseName->setCursorPosition(2);
    // Worked example: "Knife x" with the cursor at 2, after "Kn", gives "Knabife x" once "ab" is
    // typed.
    QTest::keyClicks(editor.form->ui.BaseName, QStringLiteral("ab"));
    QCOMPARE(editor.form->ui.BaseName->text(), QStringLiteral("Knabife x"));
}

void TstInputRules::longNameKeptWhole()
{
    const QString name = QStringLiteral("A name of thirty-one characters");
    QCOMPARE(name.size(), 31);
    // These messages replace the default ones, so the name shown for the record is 31 characters
    // long, one more than the box's limit of 30 that this test finds.
    const QByteArray messages = "{1200}{}{" + name.toLatin1() + "}\r\n{1201}{}{Long.}\r\n";

    ShownEditor shown(Armor, messages);
    QVERIFY(shown.started);
    EditorHarness &editor = shown.editor;
    BoundedLineEdit *box = editor.form->ui.BaseName;
    QCOMPARE(box->text(), name);

    box->setCursorPosition(31);
    QTest::keyClick(box, 'x');
    // At 31 characters the box refuses 'x', but the loaded name is shown whole rather than cut
    // down to the limit.
    QCOMPARE(box->text(), name);

    QTest::keyClick(box, Qt::Key_Backspace);
    // Backspace at the end removes the last character, which leaves 30 characters, "A name of
    // thirty-one character".
    QCOMPARE(box->text(), name.left(30));
    QVERIFY(editor.state.edit.textDirty);

    // Within the limit now: the limit holds again.
    QTest::keyClick(box, 'y');
    QCOMPARE(box->text(), name.left(30));
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, QStringLiteral("yz"));
    // At 30 the 'y' is refused; after a Backspace to 29, "yz" adds only the 'y', which brings the
    // text back to 30.
    QCOMPARE(box->text(), name.left(29) + u'y');
}

// Each Enter variant, with or without modifiers, must insert nothing into the description.
void TstInputRules::descriptionTakesNoEnter_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier);
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier);
}

void TstInputRules::descriptionTakesNoEnter()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);

    ShownEditor shown(Armor);
    QVERIFY(shown.started);
    EditorHarness &editor = shown.editor;
    DescriptionEdit *des = editor.form->ui.BaseDes;
    QVERIFY(des->isEnabled());
    des->moveCursor(QTextCursor::End);

    QTest::keyClick(des, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTest::keyClick(des, 'x');

    // A following 'x' lands directly after the period, and a single block shows that no line break
    // was inserted.
    QCOMPARE(des->text(), QStringLiteral("A sharp blade.x"));
    QCOMPARE(des->document()->blockCount(), 1);
}

// Each line break becomes one blank, with CR LF counted as one break: "a\r\nb" gives "a b", while
// "a\n\nb" gives two blanks. U+2029 and a trailing LF are handled the same way.
void TstInputRules::pastedLineBreaksBecomeBlanks_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("pasted");

    QTest::newRow("LF") << "a\nb"
                        << "a b";
    QTest::newRow("CR LF") << "a\r\nb"
                           << "a b";
    QTest::newRow("CR") << "a\rb"
                        << "a b";
    QTest::newRow("two LF") << "a\n\nb"
                            << "a  b";
    QTest::newRow("paragraph separator") << QStringLiteral("a\u2029b") << "a b";
    QTest::newRow("trailing LF") << "ab\n"
                                 << "ab ";
}

void TstInputRules::pastedLineBreaksBecomeBlanks()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, pasted);

    ShownEditor shown(Armor);
    QVERIFY(shown.started);
    EditorHarness &editor = shown.editor;
    DescriptionEdit *des = editor.form->ui.BaseDes;
    QGuiApplication::clipboard()->setText(clipboard);
    // Selecting all makes the paste replace the whole description, so the text must equal pasted
    // exactly.
    des->selectAll();

    QTest::keyClick(des, Qt::Key_V, Qt::ControlModifier);

    QCOMPARE(des->text(), pasted);
    QCOMPARE(des->document()->blockCount(), 1);
    QVERIFY(editor.state.edit.textDirty);

    // The name box likewise: its text is one line of pro_item.msg too. The
    // cursor ends right after what was pasted.
    BoundedLineEdit *name = editor.form->ui.BaseName;
    name->setText(QStringLiteral("<>"));
    // This clears the textDirty mark left by the description paste, so the check at the end sees
    // the mark of the name paste alone.
    editor.commands->DisableSave();
    name->setFocus();
    // With the cursor between '<' and '>', pasting "a b" gives "<a b>" and leaves the cursor at 1
    // + 3 = 4.
    name->setCursorPosition(1);
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(name->text(), u'<' + pasted + u'>');
    QCOMPARE(name->cursorPosition(), 1 + int(pasted.size()));
    QVERIFY(editor.state.edit.textDirty);
}

// Text an input method commits reaches the box without the key filter; it
// is an edit all the same, and must not be lost without a question.
void TstInputRules::inputMethodCommitMarks()
{
    ShownEditor shown(Armor);
    QVERIFY(shown.started);
    EditorHarness &editor = shown.editor;
    BoundedLineEdit *price = editor.form->ui.BasePrice;
    price->setFocus();
    // The cursor moves to the end without selecting, so the committed text is appended rather than
    // replacing anything.
    price->end(false);
    const QString before = price->text();
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("7"));
    // sendEvent delivers the event at once, so the checks below already see the committed "7".
    QApplication::sendEvent(price, &commit);
    QCOMPARE(price->text(), before + QStringLiteral("7"));
    QVERIFY(editor.state.edit.recordDirty);
    QVERIFY(saveButtonsEnabled(*editor.form));
}

// QTEST_MAIN creates the application object and runs every private slot. The class is declared in
// this .cpp file, so the generated .moc file is included below it.
QTEST_MAIN(TstInputRules)
#include "tst_input_rules.moc"
