/*
 * Drives the editor through start-up with an EditorHarness and checks what it leaves behind: the
 * empty main window, the filled lists, the refusal of a missing, broken or too long message file,
 * and the save marks together with their buttons. Each test builds its own harness and calls
 * start(), then buildPanels() where the lists are needed. A failed start leaves exactly one notice
 * in the harness's RecordingDialogs and no window on screen. Data functions supply rows that the
 * matching test reads with QFETCH, so each row runs on a fresh harness.
 */
#include "EditorHarness.h"

#include "ui/BoundedLineEdit.h"
#include "ui/DescriptionEdit.h"
#include "ui/TagComboBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// Object names of the TagComboBox lists that start-up fills. listsFilled_data pairs them by
// position with its expected counts, and missingMessageFile checks that each one stays empty.
const QStringList listNames = {
    QStringLiteral("BaseGround"),  QStringLiteral("BaseInven"),  QStringLiteral("WMode1"),
    QStringLiteral("WMode2"),      QStringLiteral("WDmgType"),   QStringLiteral("WAmmoType"),
    QStringLiteral("WFireEffect"), QStringLiteral("WHoldFrame"), QStringLiteral("WDefaultAmmo"),
    QStringLiteral("DID1"),        QStringLiteral("DID2"),       QStringLiteral("DID3"),
    QStringLiteral("AmAmmoType"),
};

// Collects the top-level widgets that are currently shown, so a test can check that no splash or
// error window was left on screen.
QList<QWidget *> visibleTopLevels()
{
    QList<QWidget *> visible;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            visible.append(widget);
    }
    return visible;
}

// A message file of count lines that start-up accepts, CR LF after each.
QByteArray manyLines(int count)
{
    QByteArray bytes;
    // Each line "{10}{}{x}\r\n" is 11 bytes, so 12 per line lets the buffer take every line
    // without growing again.
    bytes.reserve(count * 12);
    for (int i = 0; i < count; ++i)
        bytes += "{10}{}{x}\r\n";
    return bytes;
}

} // namespace

class TstStartup : public QObject
{
    Q_OBJECT

private slots:
    void windowAfterStartup();
    void listsFilled_data();
    void listsFilled();
    void defaultAmmoFromMessages();
    void missingMessageFile_data();
    void missingMessageFile();
    void brokenMessageFile_data();
    void brokenMessageFile();
    void lineLimit_data();
    void lineLimit();

    void marksSetAndCleared();
    void buttonsFollowMarks();
};

void TstStartup::windowAfterStartup()
{
    EditorHarness editor;
    QVERIFY(editor.start());
    FormMain &form = *editor.form;
    const FormMainLayout &ui = form.ui;

    // A clean start raises no message box at all.
    QVERIFY(editor.dialogs.messages.isEmpty());
    // The splash is gone and the main window is left for the caller to show.
    QVERIFY(visibleTopLevels().isEmpty());

    // No record is loaded yet, so the ID and type labels are blank and the record's edits stay
    // disabled.
    QCOMPARE(ui.BaseID->text(), QString());
    QCOMPARE(ui.BaseType->text(), QString());
    for (QWidget *field : std::initializer_list<QWidget *>{ui.BaseName, ui.BasePrice, ui.BaseWeight, ui.BaseInven,
                                                           ui.BaseGround, ui.BaseDes})
        QVERIFY2(!field->isEnabled(), qPrintable(field->objectName()));

    // isVisibleTo asks whether a widget would show along with the form, because the form itself is
    // still hidden at this point.
    QVERIFY(ui.FrameEmpty->isVisibleTo(&form));
    for (QGroupBox *panel : ui.FrameAdv)
        QVERIFY2(!panel->isVisibleTo(&form), qPrintable(panel->objectName()));

    // Without a record only load, about and exit work; save, save-as and reset wait for a mark.
    QVERIFY(ui.CommandLoad->isEnabled());
    QVERIFY(ui.CommandAbout->isEnabled());
    QVERIFY(ui.CommandExit->isEnabled());
    QVERIFY(!ui.CommandSave->isEnabled());
    QVERIFY(!ui.CommandSaveAs->isEnabled());
    QVERIFY(!ui.CommandReset->isEnabled());

    QVERIFY(!editor.state.edit.recordDirty);
    QVERIFY(!editor.state.edit.textDirty);
    QVERIFY(editor.state.edit.currentPath.isEmpty());
    // Start-up keeps the harness's message file in state.messageLines, here as seven lines.
    QCOMPARE(editor.state.messageLines.count(), 7);
}

void TstStartup::listsFilled_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("tag");

    // Expected item counts, in the same order as listNames. Only BaseInven expects the tag "1";
    // every other list expects an empty tag.
    const int counts[] = {192, 367, 8, 8, 7, 19, 26, 11, 3, 40, 39, 39, 19};
    for (qsizetype i = 0; i < listNames.size(); ++i) {
        const QString name = listNames.at(i);
        QTest::newRow(qPrintable(name)) << name << counts[i]
                                        << (name == QLatin1String("BaseInven") ? QStringLiteral("1") : QString());
    }
}

void TstStartup::listsFilled()
{
    QFETCH(QString, list);
    QFETCH(int, count);
    QFETCH(QString, tag);

    EditorHarness editor;
    QVERIFY(editor.start());
    // buildPanels is called before findChild so that the named combo boxes exist to be found.
    editor.buildPanels();
    const auto *combo = editor.form->findChild<TagComboBox *>(list);
    QVERIFY(combo);
    QCOMPARE(combo->count(), count);
    // A filled list starts with no current item, which is index -1.
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(combo->tag(), tag);
    // Filling is no pick: nothing may be marked.
    QVERIFY(!editor.state.edit.recordDirty);
}

void TstStartup::defaultAmmoFromMessages()
{
    EditorHarness editor;
    QVERIFY(editor.start());
    editor.buildPanels();
    // The ammunition list holds "None" with data -1 first, then one item per ammunition entry of
    // the message file: for example item 1 is "Pellet Pack" holding 31, and item 2 is "Slug Roll"
    // holding 34.
    const auto *ammo = editor.control<TagComboBox>("WDefaultAmmo");
    QVERIFY(ammo);
    QCOMPARE(ammo->count(), 3);
    QCOMPARE(ammo->itemText(0), QStringLiteral("None"));
    QCOMPARE(ammo->itemDataAt(0), -1);
    QCOMPARE(ammo->itemText(1), QStringLiteral("Pellet Pack"));
    QCOMPARE(ammo->itemDataAt(1), 31);
    QCOMPARE(ammo->itemText(2), QStringLiteral("Slug Roll"));
    QCOMPARE(ammo->itemDataAt(2), 34);
}

void TstStartup::missingMessageFile_data()
{
    QTest::addColumn<bool>("asFolder");
    QTest::newRow("no file") << false;
    QTest::newRow("a folder of that name") << true;
}

void TstStartup::missingMessageFile()
{
    QFETCH(bool, asFolder);

    // An empty QByteArray gives the rows either no message file at all or, for the second row, a
    // folder under the file's name.
    EditorHarness editor{QByteArray()};
    if (asFolder)
        QVERIFY(QDir(editor.folder()).mkdir(QStringLiteral("pro_item.msg")));
    QVERIFY(!editor.start());

    QCOMPARE(editor.dialogs.messages.size(), 1);
    const RecordingDialogs::Message &message = editor.dialogs.messages.first();
    QCOMPARE(message.kind, RecordingDialogs::Message::Notice);
    // The notice names the expected path with native separators, in the form "Can not load <path>
    // !".
    const QString path = QDir::toNativeSeparators(editor.folder() + QStringLiteral("/pro_item.msg"));
    QCOMPARE(message.text, QStringLiteral("Can not load ") + path + QStringLiteral(" !"));
    QCOMPARE(message.title, QStringLiteral("Load Error"));

    // Start-up stopped at the first step.
    editor.buildPanels();
    // Every list is still empty after buildPanels, so nothing from the message file reached them.
    for (const QString &name : listNames)
        QCOMPARE(editor.form->findChild<TagComboBox *>(name)->count(), 0);
    QVERIFY(!editor.form->isVisible());
    QVERIFY(visibleTopLevels().isEmpty());
}

void TstStartup::brokenMessageFile_data()
{
    QTest::addColumn<QByteArray>("messages");

    // Each row is a message file that start-up must refuse: empty content, a blank line anywhere,
    // a line without braces, braces out of place, or an ammunition line cut short.
    QTest::newRow("empty file") << QByteArray("");
    QTest::newRow("empty line in the middle") << QByteArray("{100}{}{Knife}\r\n\r\n{101}{}{Sharp.}\r\n");
    QTest::newRow("empty line at the end") << QByteArray("{100}{}{Knife}\r\n\r\n");
    QTest::newRow("line without a brace") << QByteArray("{100}{}{Knife}\r\nno braces here\r\n");
    QTest::newRow("first brace third") << QByteArray("{1}{}{x}\r\n");
    QTest::newRow("ammunition line without its text") << QByteArray("{3400}{}\r\n");
    QTest::newRow("ammunition line one short") << QByteArray("{100}{}{Knife}\r\n{3400}{}{\r\n");
}

void TstStartup::brokenMessageFile()
{
    QFETCH(QByteArray, messages);

    EditorHarness editor(messages);
    QVERIFY(!editor.start());

    QCOMPARE(editor.dialogs.messages.size(), 1);
    const RecordingDialogs::Message &message = editor.dialogs.messages.first();
    QCOMPARE(message.kind, RecordingDialogs::Message::Notice);
    // A malformed file gives a different notice than a missing one: the fixed text "Load error" in
    // place of the path, and no title.
    QCOMPARE(message.text, QStringLiteral("Load error"));
    // No title given: the box shows the program's title.
    QCOMPARE(message.title, QString());
    QVERIFY(!editor.form->isVisible());
    QVERIFY(visibleTopLevels().isEmpty());
}

void TstStartup::lineLimit_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("starts");

    // The two rows pin the limit. With 32766 lines start-up succeeds and keeps every line; with
    // 32767 it fails with the same notice as a missing file.
    QTest::newRow("32766 lines") << 32766 << true;
    QTest::newRow("32767 lines") << 32767 << false;
}

void TstStartup::lineLimit()
{
    QFETCH(int, lines);
    QFETCH(bool, starts);

    EditorHarness editor(manyLines(lines));
    QCOMPARE(editor.start(), starts);
    if (starts) {
        QVERIFY(editor.dialogs.messages.isEmpty());
        QCOMPARE(editor.state.messageLines.count(), lines);
        return;
    }
    QCOMPARE(editor.dialogs.texts(),
             QStringList{QStringLiteral("Can not load ") + QDir::toNativeSeparators(editor.messagePath())
                         + QStringLiteral(" !")});
    QCOMPARE(editor.dialogs.messages.first().title, QStringLiteral("Load Error"));
    // After the refused load the lists stay empty and the form stays hidden.
    QCOMPARE(editor.control<TagComboBox>("BaseGround")->count(), 0);
    QVERIFY(!editor.form->isVisible());
}

void TstStartup::marksSetAndCleared()
{
    EditorHarness editor;
    QVERIFY(editor.start());
    FormMain &form = *editor.form;
    const EditState &edit = editor.state.edit;
    const QList<QPushButton *> buttons{form.ui.CommandSave, form.ui.CommandSaveAs, form.ui.CommandReset};

    // ProEnableSave sets only the record mark, yet it enables all three buttons.
    editor.commands->ProEnableSave();
    QVERIFY(edit.recordDirty);
    QVERIFY(!edit.textDirty);
    for (const QPushButton *button : buttons)
        QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));

    editor.commands->MsgEnableSave();
    QVERIFY(edit.recordDirty);
    QVERIFY(edit.textDirty);

    // A mark already set is set again, with its buttons.
    form.ui.CommandSave->setEnabled(false);
    editor.commands->ProEnableSave();
    QVERIFY(form.ui.CommandSave->isEnabled());

    // DisableSave clears both marks and disables all three buttons together.
    editor.commands->DisableSave();
    QVERIFY(!edit.recordDirty);
    QVERIFY(!edit.textDirty);
    for (const QPushButton *button : buttons)
        QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));

    // MsgEnableSave alone enables all three buttons again, so a text mark by itself is enough to
    // allow saving.
    editor.commands->MsgEnableSave();
    QVERIFY(!edit.recordDirty);
    QVERIFY(edit.textDirty);
    for (const QPushButton *button : buttons)
        QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
}

void TstStartup::buttonsFollowMarks()
{
    EditorHarness editor;
    // Replays a fixed sequence of user actions and command calls on one harness. After each step
    // it checks both marks, and checks that Save, Save As and Reset are enabled exactly when
    // either mark is set.
    FormMain &form = *editor.form;
    const FormMainLayout &ui = form.ui;
    const EditState &edit = editor.state.edit;

    // The record is written to vest.pro in the harness folder, so Save has a real file to
    // overwrite and the test can read it back afterwards.
    QByteArray record = makeRecord(0x80, 0, 12);
    putField(record, 0x33, 4, 250);
    const QString path = editor.folder() + QStringLiteral("/vest.pro");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(record), qint64(record.size()));
    }

    // One step of the sequence: its action, then the marks expected once the action has run.
    struct Step
    {
        const char *name;
        std::function<void()> action;
        bool recordDirty;
        bool textDirty;
    };
    // For example, a digit in BasePrice sets only the record mark, a letter in BaseName adds the
    // text mark, Save clears both, a refused key in BaseWeight changes nothing, and Reset clears
    // the text mark that BaseDes set.
    const QList<Step> steps = {
        {"start-up",
         [&] {
             QVERIFY(editor.start());
             form.show();
         },
         false, false},
        {"open a record",
         [&] {
             QVERIFY(editor.show(record));
             // Setting currentPath gives the later Save a current path to write to, which is the
             // vest.pro file read back at the end.
             editor.state.edit.currentPath = path;
         },
         false, false},
        {"digit in BasePrice", [&] { QTest::keyClick(ui.BasePrice, '1'); }, true, false},
        {"ProEnableSave again", [&] { editor.commands->ProEnableSave(); }, true, false},
        {"letter in BaseName", [&] { QTest::keyClick(ui.BaseName, 's'); }, true, true},
        {"Save", [&] { ui.CommandSave->click(); }, false, false},
        {"refused key in BaseWeight", [&] { QTest::keyClick(ui.BaseWeight, 'a'); }, false, false},
        {"letter in BaseDes", [&] { QTest::keyClick(ui.BaseDes, 'x'); }, false, true},
        {"Reset", [&] { ui.CommandReset->click(); }, false, false},
        {"another BaseGround entry", [&] { QTest::keyClick(ui.BaseGround, Qt::Key_Down); }, true, false},
        {"DisableSave", [&] { editor.commands->DisableSave(); }, false, false},
        {"MsgEnableSave", [&] { editor.commands->MsgEnableSave(); }, false, true},
        {"ProEnableSave", [&] { editor.commands->ProEnableSave(); }, true, true},
        {"DisableSave again", [&] { editor.commands->DisableSave(); }, false, false},
    };

    for (const Step &step : steps) {
        step.action();
        // QVERIFY inside a lambda returns only from the lambda, so a failure there is caught here
        // and reported under the step's name.
        if (QTest::currentTestFailed())
            QFAIL(step.name);
        QVERIFY2(edit.recordDirty == step.recordDirty, step.name);
        QVERIFY2(edit.textDirty == step.textDirty, step.name);
        const bool marked = edit.recordDirty || edit.textDirty;
        QVERIFY2(ui.CommandSave->isEnabled() == marked, step.name);
        QVERIFY2(ui.CommandSaveAs->isEnabled() == marked, step.name);
        QVERIFY2(ui.CommandReset->isEnabled() == marked, step.name);
    }
    QVERIFY(editor.dialogs.messages.isEmpty());
    // The save wrote both files.
    QVERIFY(editor.messageFileBytes().contains("{1200}{}{Knifes}\r\n"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().mid(0x30, 4), QByteArray("\x00\x00\x09\xc5", 4));
}

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
