// The editing commands Open, Save, Save As and Reset on the real main window,
// with the chooser and the message boxes answered through RecordingDialogs.
#include "CoreTestSupport.h"
#include "EditorHarness.h"
#include "Typing.h"

#include "record/FieldAccess.h"
#include "ui/BoundedLineEdit.h"
#include "ui/DescriptionEdit.h"
#include "ui/FormAbout.h"
#include "ui/FormDlg.h"
#include "ui/InstantAccessKeys.h"
#include "ui/TagComboBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The question asked before a record with unsaved changes is left, computed once and compared with
// the text of the first message.
const QString question = saveQuestion();

// The three ways a test can end the file chooser: OK with a name typed, the Cancel button, or the
// window's close box.
enum class ChooserAnswer { Accept, Cancel, CloseBox };

} // namespace

class TstCommands : public QObject
{
    Q_OBJECT

private:
    // Made anew in init and destroyed in cleanup, so no window, state or recorded dialog carries
    // over from one test to the next.
    std::unique_ptr<EditorHarness> editor;
    QString knifePath; // item 12, misc
    QString otherPath; // item 5, misc
    // What the chooser is answered with, in turn.
    QList<QPair<ChooserAnswer, QString>> chooserAnswers;

    // Both item files are written to the editor's folder, so bare names given to the chooser
    // resolve there.
    QString path(const QString &name) const { return QDir(editor->folder()).filePath(name); }
    BoundedLineEdit *price() const { return editor->control<BoundedLineEdit>("BasePrice"); }
    // Save alone stands for all three buttons, since checkInvariant holds Save As and Reset to it.
    bool saveButtonsEnabled() const { return editor->form->ui.CommandSave->isEnabled(); }
    // The three buttons go together, and with the marks.
    void checkInvariant() const
    {
        const EditState &edit = editor->state.edit;
        const bool save = saveButtonsEnabled();
        QCOMPARE(editor->form->ui.CommandSaveAs->isEnabled(), save);
        QCOMPARE(editor->form->ui.CommandReset->isEnabled(), save);
        QCOMPARE(save, edit.recordDirty || edit.textDirty);
    }
    void setPrice(const QString &text) { retype(price(), text); }
    // Queues an OK with the given name and runs Open; if Open asks the save question first, its
    // answer must already be queued, and if the chooser never shows, the leftover entry fails
    // cleanup.
    void openFile(const QString &file)
    {
        chooserAnswers.append({ChooserAnswer::Accept, file});
        editor->commands->Open();
    }

private slots:
    // Starts an editor, writes the knife and other records, and has every modal FormDlg answered
    // from chooserAnswers; other dialogs are left untouched by this hook.
    void init()
    {
        editor = std::make_unique<EditorHarness>();
        QVERIFY(editor->start());
        knifePath = path(QStringLiteral("knife.pro"));
        otherPath = path(QStringLiteral("other.pro"));
        QVERIFY(writeFile(knifePath, knifeRecord()));
        // A 0x40-byte record with the four-byte price field at 0x33 set to 7, which
        // openAfterChange expects to see once it is opened.
        QByteArray other = makeRecord(0x40, 5, 5);
        putField(other, 0x33, 4, 7);
        QVERIFY(writeFile(otherPath, other));
        chooserAnswers.clear();
        editor->dialogs.onModal = [this](QDialog &dialog) {
            auto *chooser = dynamic_cast<FormDlg *>(&dialog);
            if (!chooser)
                return;
            QVERIFY(!chooserAnswers.isEmpty());
            // Answers are taken front first, in the order the tests queued them.
            const auto [answer, file] = chooserAnswers.takeFirst();
            switch (answer) {
            case ChooserAnswer::Accept:
                chooser->ui().Text1->setText(file);
                chooser->ui().OKButton->click();
                break;
            case ChooserAnswer::Cancel:
                chooser->ui().CancelButton->click();
                break;
            // Closing through the close box takes neither button's path, so it is a case of its
            // own.
            case ChooserAnswer::CloseBox:
                chooser->close();
                break;
            }
        };
    }

    void cleanup()
    {
        // A chooser that was queued but never shown means a command stopped before reaching it.
        QVERIFY2(chooserAnswers.isEmpty(), "the chooser was shown fewer times than expected");
        editor.reset();
    }

    // With nothing changed, Open goes straight to the chooser: no question, the record loads with
    // its ID, name and enabled price field, and neither mark is set.
    void openWithoutChangesAsksNothing()
    {
        openFile(knifePath);
        QCOMPARE(editor->dialogs.messages.size(), 0);
        QCOMPARE(editor->state.edit.currentPath, knifePath);
        QCOMPARE(editor->control<QLabel>("BaseID")->text(), QStringLiteral("12"));
        QCOMPARE(editor->control<QLineEdit>("BaseName")->text(), QStringLiteral("Knife"));
        QVERIFY(!editor->state.edit.recordDirty && !editor->state.edit.textDirty);
        QVERIFY(!editor->state.edit.loadingRecord);
        QVERIFY(editor->control("BasePrice")->isEnabled());
        checkInvariant();
    }

    // What the question's answer and the chooser's outcome leave behind.
    void openAfterChange_data()
    {
        QTest::addColumn<Dialogs::Answer>("answer");
        QTest::addColumn<int>("chooser"); // -1 not shown, else ChooserAnswer
        QTest::addColumn<QString>("expectedPrice");
        QTest::addColumn<QString>("expectedPath");
        QTest::addColumn<bool>("stillDirty");
        QTest::addColumn<QByteArray>("knifePriceBytes"); // bytes 0x30-0x33 on disk afterwards

        // The price is stored big-endian in bytes 0x30 to 0x33: 0x000000fa is 250, the edited
        // price once saved, and 0x00000064 is 100, the price the knife was written with.
        const QByteArray saved = QByteArray::fromHex("000000fa");
        const QByteArray unchanged = QByteArray::fromHex("00000064");
        // Cancel at the question ends Open: no chooser, the edit keeps its mark and the file is
        // unchanged.
        QTest::newRow("cancel at the question") << Dialogs::Answer::Cancel << -1 << "250"
                                                << "knife" << true << unchanged;
        // No writes nothing; with the chooser then cancelled or closed, the edit and its mark
        // remain.
        QTest::newRow("no, then chooser cancelled") << Dialogs::Answer::No << int(ChooserAnswer::Cancel) << "250"
                                                    << "knife" << true << unchanged;
        QTest::newRow("no, then close box") << Dialogs::Answer::No << int(ChooserAnswer::CloseBox) << "250"
                                            << "knife" << true << unchanged;
        // No and another file: the other record loads with price 7, and the edit is dropped
        // without being written.
        QTest::newRow("no, then another record") << Dialogs::Answer::No << int(ChooserAnswer::Accept) << "7"
                                                 << "other" << false << unchanged;
        // Yes saves 250 first and clears the mark, even when the chooser is then cancelled and the
        // knife stays open.
        QTest::newRow("yes, saved, then another record") << Dialogs::Answer::Yes << int(ChooserAnswer::Accept) << "7"
                                                         << "other" << false << saved;
        QTest::newRow("yes, saved, then chooser cancelled")
            << Dialogs::Answer::Yes << int(ChooserAnswer::Cancel) << "250"
            << "knife" << false << saved;
    }

    // Edits the knife's price, runs Open with the row's answers to the question and the chooser,
    // and checks that exactly one question was asked and what it left in the window and on disk.
    void openAfterChange()
    {
        QFETCH(Dialogs::Answer, answer);
        QFETCH(int, chooser);
        QFETCH(QString, expectedPrice);
        QFETCH(QString, expectedPath);
        QFETCH(bool, stillDirty);
        QFETCH(QByteArray, knifePriceBytes);

        openFile(knifePath);
        setPrice(QStringLiteral("250"));
        QVERIFY(editor->state.edit.recordDirty);

        // Clearing the recorded messages leaves only those of this Open to be counted.
        editor->dialogs.clear();
        editor->dialogs.answers.enqueue(answer);
        if (chooser >= 0)
            chooserAnswers.append({ChooserAnswer(chooser), otherPath});
        editor->commands->Open();

        QCOMPARE(editor->dialogs.messages.size(), 1);
        QCOMPARE(editor->dialogs.messages.first().text, question);
        QCOMPARE(editor->dialogs.messages.first().title, QStringLiteral("Protowright"));
        QCOMPARE(editor->dialogs.messages.first().kind, RecordingDialogs::Message::Question);
        // modalRuns must be 1 exactly when the row answers the chooser.
        QCOMPARE(editor->dialogs.modalRuns, chooser >= 0 ? 1 : 0);
        QCOMPARE(price()->text(), expectedPrice);
        QCOMPARE(editor->state.edit.currentPath, path(expectedPath + QStringLiteral(".pro")));
        QCOMPARE(editor->state.edit.recordDirty, stillDirty);
        QCOMPARE(readFile(knifePath).mid(0x30, 4), knifePriceBytes);
        checkInvariant();
    }

    // An empty price cannot be saved: Yes runs the save, which fails with its own message, and
    // Open stops there without the chooser, leaving the edit, its mark and the file.
    void yesWithFailingSaveStopsBeforeTheChooser()
    {
        openFile(knifePath);
        setPrice(QString());
        editor->dialogs.clear();
        editor->dialogs.answers.enqueue(Dialogs::Answer::Yes);
        editor->commands->Open();
        QCOMPARE(editor->dialogs.texts(), (QStringList{question, QStringLiteral("Error, unvalid value!")}));
        QCOMPARE(editor->dialogs.modalRuns, 0);
        QVERIFY(editor->state.edit.recordDirty);
        QCOMPARE(readFile(knifePath), knifeRecord());
        checkInvariant();
    }

    // With changes unsaved and No answered, picking the file already open, here by its bare name,
    // neither reloads it nor drops the edit.
    void choosingTheOpenFileDoesNothing()
    {
        openFile(knifePath);
        setPrice(QStringLiteral("9"));
        editor->dialogs.clear();
        editor->dialogs.answers.enqueue(Dialogs::Answer::No);
        openFile(QStringLiteral("knife.pro"));
        QCOMPARE(price()->text(), QStringLiteral("9"));
        QVERIFY(editor->state.edit.recordDirty);
        QCOMPARE(editor->state.edit.currentPath, knifePath);
        checkInvariant();
    }

    // 8000 bytes is the largest file that opens; one byte more is refused.
    void sizeLimit_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("opens");
        QTest::newRow("8000 bytes") << 8000 << true;
        QTest::newRow("8001 bytes") << 8001 << false;
    }

    void sizeLimit()
    {
        QFETCH(int, size);
        QFETCH(bool, opens);
        QByteArray big = makeRecord(size, 5, 5);
        const QString bigPath = path(QStringLiteral("big.pro"));
        QVERIFY(writeFile(bigPath, big));

        // The knife is opened and edited first, so a refused open can be seen to keep the edit,
        // the mark and the buffer.
        openFile(knifePath);
        setPrice(QStringLiteral("9"));
        editor->dialogs.clear();
        editor->dialogs.answers.enqueue(Dialogs::Answer::No);
        openFile(bigPath);

        if (opens) {
            QCOMPARE(editor->state.edit.currentPath, bigPath);
            // All 8000 bytes are held in the buffer.
            QCOMPARE(editor->state.protoBuffer.size(), 8000);
            QVERIFY(!editor->state.edit.recordDirty);
        } else {
            // The refusal's message box has an empty title.
            QCOMPARE(editor->dialogs.messages.last().text, QStringLiteral("This file is too Big to open!"));
            QCOMPARE(editor->dialogs.messages.last().title, QString());
            QCOMPARE(editor->state.edit.currentPath, knifePath);
            QCOMPARE(editor->state.protoBuffer.bytes(), knifeRecord());
            QCOMPARE(price()->text(), QStringLiteral("9"));
            QVERIFY(editor->state.edit.recordDirty);
        }
        checkInvariant();
    }

    // A refused or failing file leaves the open record, its bytes and the
    // user's unsaved edits as they were, and Save still writes the old file.
    void failedOpenLeavesNoTrace_data()
    {
        QTest::addColumn<QByteArray>("bad");
        QTest::addColumn<QString>("message");
        // A type number the editor does not know is refused with its own message.
        QByteArray unknownType = makeRecord(0x40, 7, 9);
        QByteArray badFrame = makeRecord(0x80, 3, 9); // weapon, ground frame 192
        putField(badFrame, 0x33, 4, 999);
        putField(badFrame, 0x0b, 2, 192);
        QByteArray badPrice = makeRecord(0x40, 0, 9); // armor, price 00 01 00 00
        // 0x10000 is 65536, which does not fit in 16 bits, so this open fails like the one with
        // the bad frame.
        putField(badPrice, 0x33, 4, 0x10000);
        QTest::newRow("unknown type") << unknownType << "Error, unknown file type!";
        QTest::newRow("ground frame 192") << badFrame << "Open error!";
        QTest::newRow("price past 16 bits") << badPrice << "Open error!";
    }

    // Opens the knife, edits its price and name, then tries a bad file; afterwards every part of
    // the open record must be as before, and Save must write the edits to the knife only.
    void failedOpenLeavesNoTrace()
    {
        QFETCH(QByteArray, bad);
        QFETCH(QString, message);
        const QString badPath = path(QStringLiteral("bad.pro"));
        QVERIFY(writeFile(badPath, bad));

        openFile(knifePath);
        setPrice(QStringLiteral("321"));
        typeInto(editor->control("BaseName"), QStringLiteral("!"));
        editor->dialogs.clear();
        editor->dialogs.answers.enqueue(Dialogs::Answer::No);
        openFile(badPath);

        QCOMPARE(editor->dialogs.messages.last().text, message);
        QCOMPARE(editor->state.edit.currentPath, knifePath);
        // The open record's type stays 5, the knife's, although the refused file was of another
        // type.
        QCOMPARE(editor->state.edit.ItemType, qint16(5));
        QCOMPARE(editor->state.protoBuffer.bytes(), knifeRecord());
        QCOMPARE(price()->text(), QStringLiteral("321"));
        QCOMPARE(editor->control<QLineEdit>("BaseName")->text(), QStringLiteral("Knife!"));
        QCOMPARE(editor->control<QLabel>("BaseID")->text(), QStringLiteral("12"));
        // FrameAdv is indexed by item type here: the knife's, 5, stays visible, and the bad
        // weapon's, 3, must not appear.
        QVERIFY(editor->form->ui.FrameAdv[5]->isVisibleTo(editor->form.get()));
        QVERIFY(!editor->form->ui.FrameAdv[3]->isVisibleTo(editor->form.get()));
        QVERIFY(editor->state.edit.recordDirty && editor->state.edit.textDirty);
        // The flag for a load in progress is cleared even after a failed load.
        QVERIFY(!editor->state.edit.loadingRecord);

        editor->dialogs.clear();
        editor->commands->Save();
        QCOMPARE(editor->dialogs.messages.size(), 0);
        // The knife file must differ from the original only in its price of 321, and the bad file
        // is not rewritten.
        QByteArray expected = knifeRecord();
        putField(expected, 0x33, 4, 321);
        QCOMPARE(readFile(knifePath), expected);
        QCOMPARE(readFile(badPath), bad);
        QVERIFY(editor->messageFileBytes().contains("{1200}{}{Knife!}\r\n"));
        checkInvariant();
    }

    // The chosen file is deleted inside the chooser's modal run, right after OK, so it exists when
    // picked but is gone when read; this counts as a failed open that names the file.
    void vanishedFileIsAFailedOpen()
    {
        openFile(knifePath);
        const QString gone = path(QStringLiteral("gone.pro"));
        QVERIFY(writeFile(gone, makeRecord(0x40, 5, 5)));
        editor->dialogs.onModal = [gone](QDialog &dialog) {
            auto &chooser = dynamic_cast<FormDlg &>(dialog);
            chooser.ui().Text1->setText(QStringLiteral("gone.pro"));
            chooser.ui().OKButton->click();
            QFile::remove(gone);
        };
        editor->commands->Open();
        QCOMPARE(editor->dialogs.texts(),
                 QStringList{QStringLiteral("Can not load ") + QDir::toNativeSeparators(gone) + QStringLiteral(" !")});
        QCOMPARE(editor->state.edit.currentPath, knifePath);
        QCOMPARE(editor->state.protoBuffer.bytes(), knifeRecord());
    }

    // Save writes only what is marked: after a name edit only the message file changes, and after
    // a price edit the record is written too.
    void saveWritesWhatTheMarksAskFor()
    {
        openFile(knifePath);
        const QByteArray messagesBefore = editor->messageFileBytes();

        typeInto(editor->control("BaseName"), QStringLiteral("s"));
        editor->commands->Save();
        QCOMPARE(readFile(knifePath), knifeRecord()); // the record was not marked
        QVERIFY(editor->messageFileBytes().contains("{1200}{}{Knifes}\r\n{1201}{}{A sharp blade.}\r\n"));
        // The message file grew by the one byte typed.
        QCOMPARE(editor->messageFileBytes().size(), messagesBefore.size() + 1);
        QVERIFY(!saveButtonsEnabled());

        // 32767 is the largest signed 16-bit value and must be written unchanged.
        setPrice(QStringLiteral("32767"));
        editor->commands->Save();
        QByteArray expected = knifeRecord();
        putField(expected, 0x33, 4, 32767);
        QCOMPARE(readFile(knifePath), expected);
        checkInvariant();
    }

    // An invalid price makes Save fail with a message and keep the record's mark and the file; a
    // valid one afterwards saves and clears the mark.
    void failedSaveKeepsTheMarks()
    {
        openFile(knifePath);
        setPrice(QStringLiteral("-"));
        editor->commands->Save();
        QCOMPARE(editor->dialogs.texts(), QStringList{QStringLiteral("Error, unvalid value!")});
        QVERIFY(editor->state.edit.recordDirty);
        QVERIFY(saveButtonsEnabled());
        QCOMPARE(readFile(knifePath), knifeRecord());

        setPrice(QStringLiteral("5"));
        editor->commands->Save();
        QVERIFY(!editor->state.edit.recordDirty);
        checkInvariant();
    }

    // With pro_item.msg read-only, Save fails on the text and writes no record either, so both
    // marks stay and one Save Error message names the message file.
    void failedMessageWriteKeepsBothMarks()
    {
        openFile(knifePath);
        setPrice(QStringLiteral("5"));
        typeInto(editor->control("BaseName"), QStringLiteral("x"));
        QFile::setPermissions(editor->messagePath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        const QByteArray messagesBefore = editor->messageFileBytes();

        editor->commands->Save();
        QCOMPARE(editor->dialogs.texts(),
                 QStringList{QStringLiteral("Can not save ") + QDir::toNativeSeparators(editor->messagePath())
                             + QStringLiteral(" !")});
        QCOMPARE(editor->dialogs.messages.first().title, QStringLiteral("Save Error"));
        QCOMPARE(editor->messageFileBytes(), messagesBefore);
        QCOMPARE(readFile(knifePath), knifeRecord()); // the record is not saved either
        QVERIFY(editor->state.edit.textDirty && editor->state.edit.recordDirty);
        checkInvariant();
    }

    // Save As with "copy" writes copy.pro next to the knife with the new price and makes it the
    // current file; a later Save goes to copy.pro while knife.pro stays untouched.
    void saveAsAfterPriceChange()
    {
        openFile(knifePath);
        setPrice(QStringLiteral("77"));
        chooserAnswers.append({ChooserAnswer::Accept, QStringLiteral("copy")});
        editor->commands->SaveAs();

        const QString copyPath = path(QStringLiteral("copy.pro"));
        QCOMPARE(editor->state.edit.currentPath, copyPath);
        QByteArray expected = knifeRecord();
        putField(expected, 0x33, 4, 77);
        QCOMPARE(readFile(copyPath), expected);
        QCOMPARE(readFile(knifePath), knifeRecord());
        QVERIFY(!saveButtonsEnabled());

        setPrice(QStringLiteral("78"));
        editor->commands->Save();
        putField(expected, 0x33, 4, 78);
        QCOMPARE(readFile(copyPath), expected);
        QCOMPARE(readFile(knifePath), knifeRecord());
        checkInvariant();
    }

    // When only the description changed, Save As writes the message file and takes the new name as
    // the current path, but creates no item file.
    void saveAsAfterDescriptionChangeOnly()
    {
        openFile(knifePath);
        auto *description = editor->control<DescriptionEdit>("BaseDes");
        description->moveCursor(QTextCursor::End);
        typeInto(description, QStringLiteral(" Old."));
        chooserAnswers.append({ChooserAnswer::Accept, QStringLiteral("newname")});
        editor->commands->SaveAs();

        QVERIFY(!QFile::exists(path(QStringLiteral("newname.pro"))));
        QVERIFY(editor->messageFileBytes().contains("{1201}{}{A sharp blade. Old.}\r\n"));
        QCOMPARE(editor->state.edit.currentPath, path(QStringLiteral("newname.pro")));
        QVERIFY(!saveButtonsEnabled());
        checkInvariant();
    }

    // An invalid price makes Save As fail: the current path stays the knife and no copy is made.
    void failingSaveAsKeepsThePath()
    {
        openFile(knifePath);
        setPrice(QString());
        chooserAnswers.append({ChooserAnswer::Accept, QStringLiteral("copy")});
        editor->commands->SaveAs();
        QCOMPARE(editor->dialogs.texts(), QStringList{QStringLiteral("Error, unvalid value!")});
        QCOMPARE(editor->state.edit.currentPath, knifePath);
        QVERIFY(!QFile::exists(path(QStringLiteral("copy.pro"))));
        QVERIFY(saveButtonsEnabled());
        checkInvariant();
    }

    // Cancelling the chooser in Save As writes nothing and keeps the path and the mark.
    void saveAsCancelledSavesNothing()
    {
        openFile(knifePath);
        setPrice(QStringLiteral("1"));
        chooserAnswers.append({ChooserAnswer::Cancel, QString()});
        editor->commands->SaveAs();
        QCOMPARE(editor->state.edit.currentPath, knifePath);
        QCOMPARE(readFile(knifePath), knifeRecord());
        QVERIFY(editor->state.edit.recordDirty);
        checkInvariant();
    }

    // Reset puts back a number field, a text and a list choice as opened and clears both marks,
    // without touching the file.
    void resetPutsBackTheRecord()
    {
        openFile(knifePath);
        setPrice(QStringLiteral("1"));
        typeInto(editor->control("BaseName"), QStringLiteral("zz"));
        editor->control<TagComboBox>("BaseGround")->setCurrentIndex(7);
        QVERIFY(saveButtonsEnabled());

        editor->commands->Reset();
        QCOMPARE(price()->text(), QStringLiteral("100"));
        QCOMPARE(editor->control<QLineEdit>("BaseName")->text(), QStringLiteral("Knife"));
        // Index 1 is the ground choice the knife was opened with, not the 7 set above.
        QCOMPARE(editor->control<TagComboBox>("BaseGround")->currentIndex(), 1);
        QVERIFY(!editor->state.edit.recordDirty && !editor->state.edit.textDirty);
        QVERIFY(!saveButtonsEnabled());
        QCOMPARE(readFile(knifePath), knifeRecord());
    }

    // Exit hides the window at once despite unsaved changes, asking nothing and writing neither
    // file.
    void exitAsksNothingAndSavesNothing()
    {
        openFile(knifePath);
        editor->form->show();
        setPrice(QStringLiteral("1"));
        const QByteArray messagesBefore = editor->messageFileBytes();
        editor->form->ui.CommandExit->click();
        QVERIFY(!editor->form->isVisible());
        QCOMPARE(editor->dialogs.messages.size(), 0);
        QCOMPARE(readFile(knifePath), knifeRecord());
        QCOMPARE(editor->messageFileBytes(), messagesBefore);
    }

    // About runs as a modal FormAbout with its caption and leaves the edit and its mark alone.
    void aboutIsModalAndChangesNothing()
    {
        openFile(knifePath);
        setPrice(QStringLiteral("4"));
        QString caption;
        editor->dialogs.onModal = [&caption](QDialog &dialog) {
            QVERIFY(dynamic_cast<FormAbout *>(&dialog));
            caption = dialog.windowTitle();
        };
        editor->form->ui.CommandAbout->click();
        QCOMPARE(caption, QStringLiteral("About Protowright"));
        QCOMPARE(price()->text(), QStringLiteral("4"));
        QVERIFY(editor->state.edit.recordDirty);
        checkInvariant();
    }

    // A save that fails leaves memory as before it: the window keeps the
    // edits and the marks, Reset shows the record as last opened or saved, a
    // change dropped with No is never written later, and a retry saves.
    void failedSaves_data()
    {
        QTest::addColumn<bool>("recordFault");
        QTest::addColumn<bool>("textFault");
        QTest::addColumn<QString>("then");
        // Three faults, record, text or both, each followed by one of three steps, give nine rows.
        for (const char *then : {"reset", "open, no, save another", "retry"}) {
            QTest::addRow("record, %s", then) << true << false << QString::fromLatin1(then);
            QTest::addRow("text, %s", then) << false << true << QString::fromLatin1(then);
            QTest::addRow("both, %s", then) << true << true << QString::fromLatin1(then);
        }
    }

    // Makes the record file, the message file or both read-only, runs Save with a changed price
    // and name, checks what the failure left, and then resets, opens the other record after No, or
    // retries with both files writable again.
    void failedSaves()
    {
        QFETCH(bool, recordFault);
        QFETCH(bool, textFault);
        QFETCH(QString, then);
        const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        const QFile::Permissions writable = readOnly | QFile::WriteOwner;
        const QByteArray knife = readFile(knifePath);
        const QByteArray messages = editor->messageFileBytes();

        openFile(knifePath);
        setPrice(QStringLiteral("123"));
        retype(editor->control<QLineEdit>("BaseName"), QStringLiteral("Abandoned Name"));
        if (recordFault)
            QVERIFY(QFile::setPermissions(knifePath, readOnly));
        if (textFault)
            QVERIFY(QFile::setPermissions(editor->messagePath(), readOnly));

        editor->commands->Save();
        // The text is saved first, and a failure there stops the save.
        const QString failedFile = textFault ? editor->messagePath() : knifePath;
        QCOMPARE(
            editor->dialogs.texts(),
            QStringList{QStringLiteral("Can not save ") + QDir::toNativeSeparators(failedFile) + QStringLiteral(" !")});
        // When both fail, the text fails first, so only the message file is named and the record
        // is never tried.
        const bool textSaved = !textFault;
        // The text mark stays only where the text failed; the record mark stays in every row,
        // since the record either failed or was never written.
        QCOMPARE(editor->state.edit.textDirty, textFault);
        QVERIFY(editor->state.edit.recordDirty);
        // The buffer still holds the bytes as opened, not the unsaved price of 123.
        QCOMPARE(editor->state.protoBuffer.bytes(), knife);
        QCOMPARE(readFile(knifePath), knife);
        QCOMPARE(editor->messageFileBytes().contains("Abandoned Name"), textSaved);
        QCOMPARE(price()->text(), QStringLiteral("123"));
        QCOMPARE(editor->control<QLineEdit>("BaseName")->text(), QStringLiteral("Abandoned Name"));
        checkInvariant();
        editor->dialogs.clear();

        // Reset takes the price back to 100; the name goes back to what the message file holds,
        // which is the new name where the text was saved.
        if (then == u"reset") {
            editor->form->ui.CommandReset->click();
            QCOMPARE(price()->text(), QStringLiteral("100"));
            QCOMPARE(editor->control<QLineEdit>("BaseName")->text(),
                     textSaved ? QStringLiteral("Abandoned Name") : QStringLiteral("Knife"));
            QVERIFY(!editor->state.edit.recordDirty && !editor->state.edit.textDirty);
            QCOMPARE(readFile(knifePath), knife);
        } else if (then == u"open, no, save another") {
            editor->dialogs.answers.enqueue(Dialogs::Answer::No);
            openFile(otherPath);
            QCOMPARE(editor->dialogs.texts(), QStringList{question});
            QCOMPARE(editor->state.edit.currentPath, otherPath);
            QVERIFY(QFile::setPermissions(editor->messagePath(), writable));
            retype(editor->control<QLineEdit>("BaseName"), QStringLiteral("Second Name"));
            editor->commands->Save();
            QCOMPARE(editor->dialogs.texts(), QStringList{question});
            const QByteArray saved = editor->messageFileBytes();
            QVERIFY(saved.contains("{500}{}{Second Name}"));
            QCOMPARE(saved.contains("Abandoned Name"), textSaved);
            QCOMPARE(readFile(knifePath), knife);
        } else {
            QVERIFY(QFile::setPermissions(knifePath, writable));
            QVERIFY(QFile::setPermissions(editor->messagePath(), writable));
            editor->commands->Save();
            QCOMPARE(editor->dialogs.texts(), QStringList());
            QVERIFY(!editor->state.edit.recordDirty && !editor->state.edit.textDirty);
            QCOMPARE(GetField(ProtoBuffer(readFile(knifePath)), 0x33, 4), qint16(123));
            QVERIFY(editor->messageFileBytes().contains("{1200}{}{Abandoned Name}"));
            // Only the 1200 line changed, so the file grows by the length of "Abandoned Name" less
            // that of "Knife": 14 - 5 = 9 bytes.
            QCOMPARE(editor->messageFileBytes().size() - messages.size(),
                     qsizetype(QByteArray("Abandoned Name").size() - 5));
        }
        checkInvariant();
    }

    // An access key runs its command at once, as a click does; Qt's own
    // handling would run it a tenth of a second later.
    void accessKeyRunsCommandAtOnce()
    {
        // The filter is installed on the whole application and removed at the end.
        InstantAccessKeys keys;
        qApp->installEventFilter(&keys);
        editor->form->show();
        editor->form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor->form.get()));
        chooserAnswers.append({ChooserAnswer::Cancel, QString()});
        // Alt+O runs Open; the chooser, answered with Cancel, must have run before keyClick
        // returns.
        QTest::keyClick(editor->form.get(), Qt::Key_O, Qt::AltModifier);
        QCOMPARE(editor->dialogs.modalRuns, 1);
        // The button must not be left drawn as pressed.
        QVERIFY(!editor->form->ui.CommandLoad->isDown());
        qApp->removeEventFilter(&keys);
    }

    // pro_item.msg changed by another program after start-up: the name goes
    // into the file as it is now; a file that breaks the start-up rules is
    // not written.
    void messageFileChangedOnDisk_data()
    {
        // onDisk is written over pro_item.msg after the record opens; saved is what the file must
        // hold after Save.
        QTest::addColumn<QByteArray>("onDisk");
        QTest::addColumn<QByteArray>("saved"); // empty: the save fails
        const QByteArray base = EditorHarness::defaultMessages();
        QByteArray changed = base;
        changed.replace("{500}{}{Knife}", "{500}{}{Dagger}");
        QByteArray changedSaved = changed;
        changedSaved.replace("{1200}{}{Knife}", "{1200}{}{Blade}");
        QTest::newRow("changed") << changed << changedSaved;
        // A line added at the end must be kept.
        const QByteArray grown = base + "{9900}{}{Extra}\r\n";
        QByteArray grownSaved = grown;
        grownSaved.replace("{1200}{}{Knife}", "{1200}{}{Blade}");
        QTest::newRow("grown") << grown << grownSaved;
        QByteArray shrunk = base;
        // A removed line must stay removed.
        shrunk.replace("{100}{}{Generic item}\r\n", "");
        QByteArray shrunkSaved = shrunk;
        shrunkSaved.replace("{1200}{}{Knife}", "{1200}{}{Blade}");
        QTest::newRow("shrunk") << shrunk << shrunkSaved;
        // A last line not in the {number}{}{text} form breaks the file, and the save must leave it
        // as it is.
        QTest::newRow("broken") << QByteArray(base + "ab\r\n") << QByteArray();
    }

    // Opens the knife, changes its name, replaces the message file on disk and saves.
    void messageFileChangedOnDisk()
    {
        QFETCH(QByteArray, onDisk);
        QFETCH(QByteArray, saved);
        openFile(knifePath);
        retype(editor->control<QLineEdit>("BaseName"), QStringLiteral("Blade"));
        QVERIFY(writeFile(editor->messagePath(), onDisk));
        editor->commands->Save();
        if (saved.isEmpty()) {
            QCOMPARE(editor->dialogs.texts(),
                     QStringList{QStringLiteral("Can not save ") + QDir::toNativeSeparators(editor->messagePath())
                                 + QStringLiteral(" !")});
            QCOMPARE(editor->messageFileBytes(), onDisk);
            QVERIFY(editor->state.edit.textDirty);
        } else {
            QCOMPARE(editor->dialogs.texts(), QStringList());
            QCOMPARE(editor->messageFileBytes(), saved);
            QVERIFY(!editor->state.edit.textDirty);
        }
        checkInvariant();
    }

    // The item file changed or replaced after it was opened: Save asks, No
    // writes nothing and keeps the mark, Yes writes.
    void itemFileChangedOnDisk_data()
    {
        // The knife file is rewritten in place, removed and replaced by a renamed file, or
        // replaced by a symbolic link to other.pro.
        QTest::addColumn<QString>("change");
        QTest::newRow("rewritten") << QStringLiteral("rewritten");
        QTest::newRow("replaced by another file") << QStringLiteral("replaced");
        QTest::newRow("replaced by a link") << QStringLiteral("link");
    }

    void itemFileChangedOnDisk()
    {
        QFETCH(QString, change);
        openFile(knifePath);
        setPrice(QStringLiteral("321"));
        // The knife with a price of 55, bytes that differ from those opened.
        QByteArray other = knifeRecord(55);
        if (change == u"rewritten") {
            QVERIFY(writeFile(knifePath, other));
        } else if (change == u"replaced") {
            QVERIFY(writeFile(path(QStringLiteral("new.pro")), other));
            QVERIFY(QFile::remove(knifePath));
            QVERIFY(QFile::rename(path(QStringLiteral("new.pro")), knifePath));
        } else {
            other = readFile(otherPath);
            QVERIFY(QFile::remove(knifePath));
            // On a Unix system QFile::link makes a symbolic link, so knife.pro then reads as
            // other.pro's bytes.
            QVERIFY(QFile::link(otherPath, knifePath));
        }
        const QString asked = QStringLiteral("The file was changed by another program. Overwrite it?");
        editor->dialogs.answers.enqueue(Dialogs::Answer::No);
        editor->commands->Save();
        QCOMPARE(editor->dialogs.texts(), QStringList{asked});
        // No writes nothing: the file still holds the other program's bytes and the mark stays.
        QCOMPARE(readFile(knifePath), other);
        QVERIFY(editor->state.edit.recordDirty);
        checkInvariant();

        editor->dialogs.clear();
        editor->dialogs.answers.enqueue(Dialogs::Answer::Yes);
        editor->commands->Save();
        QCOMPARE(editor->dialogs.texts(), QStringList{asked});
        // Yes writes the record; the price read back is 321.
        QCOMPARE(GetField(ProtoBuffer(readFile(knifePath)), 0x33, 4), qint16(321));
        QVERIFY(!editor->state.edit.recordDirty);

        // Saved by the editor, the file is its own again: no question.
        editor->dialogs.clear();
        setPrice(QStringLiteral("322"));
        editor->commands->Save();
        QCOMPARE(editor->dialogs.texts(), QStringList());
    }
};

QTEST_MAIN(TstCommands)
#include "tst_commands.moc"
