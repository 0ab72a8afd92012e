// The chooser's window: what it shows of its session, the actions it forwards,
// its message boxes and keys; and how the Open and Save As commands read it.
// The rules themselves are tested on the session in the core tests.
#include "ChooserFixture.h"
#include "EditorHarness.h"
#include "RecordingDialogs.h"

#include "chooser/ChooserSession.h"
#include "ui/FormDlg.h"
#include "ui/PreviewList.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace ChooserFixture;
using Ending = ChooserSession::Ending;

// Registers ChooserMode with the meta-type system so it can serve as a QTest data column in
// commandShowsTheChooserInItsMode_data.
Q_DECLARE_METATYPE(ChooserMode)

namespace {

// Collects each row's text in list order through rowText, for comparison with strings built by the
// fixture's row().
QStringList rowsOf(const PreviewList *list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows.append(list->rowText(i));
    return rows;
}

// Reads the path stored under Qt::UserRole in each folder entry, not its indented display text.
QStringList folderEntries(const QListWidget *list)
{
    QStringList folders;
    for (int i = 0; i < list->count(); ++i)
        folders.append(list->item(i)->data(Qt::UserRole).toString());
    return folders;
}

// The message texts are compared verbatim, so the trailing blank and the punctuation are part of
// what is expected.
const QString WrongName = QStringLiteral("Wrong file name ! ");
const QString NotItem = QStringLiteral("This is not a VT2 item file!");
const QString NotFound = QStringLiteral("File not Found!");
const QString Overwrite = QStringLiteral("File already exist, overwrite it?");

// A session and the window that shows it; the window goes first.
struct Chooser
{
    // Declared before dlg so that it is destroyed after it: members die in reverse order, and the
    // window is built from a reference to this session.
    std::unique_ptr<ChooserSession> session;
    std::unique_ptr<FormDlg> dlg;

    // Forwarding to the window lets tests write dlg->size() while the struct still owns both
    // parts.
    FormDlg *operator->() const { return dlg.get(); }
    const FormDlgLayout &ui() const { return dlg->ui(); }
};

} // namespace

// init gives each test a fresh temporary folder, message lines, row cache and recording dialogs,
// and cleanup deletes the folder, so no state passes between slots.
class TstChooser : public QObject
{
    Q_OBJECT

private:
    // Created in init and reset in cleanup; resetting deletes the folder and every file the test
    // wrote.
    std::unique_ptr<QTemporaryDir> m_dir;
    MessageLines m_lines;
    // Row cache shared by every session opened in one test; reopeningShowsTheCachedRows relies on
    // it outliving the first chooser.
    ChooserRows m_cache;
    // Records message boxes instead of showing them, and answers questions from its answers queue.
    RecordingDialogs m_dialogs;

    // cleanPath removes doubled or trailing separators, so the value compares equal to the folders
    // the session reports.
    QString root() const { return QDir::cleanPath(m_dir->path()); }
    QString at(const QString &relative) const { return root() + u'/' + relative; }

    Chooser openChooser(ChooserMode mode = ChooserMode::Open, const QString &currentPath = QString(),
                        qint16 filterIndex = 0)
    {
        Chooser chooser;
        // Passes root() as the folder beside the mode, current path and filter; with no current
        // path the session opens on root(), as driveChoiceShowsItsRoot checks. The cache and
        // message lines are shared across choosers.
        chooser.session = std::make_unique<ChooserSession>(
            ChooserSession::Opening{mode, currentPath, root(), filterIndex}, m_cache, m_lines);
        chooser.dlg = std::make_unique<FormDlg>(*chooser.session, QStringLiteral("windows-1252"), m_dialogs);
        return chooser;
    }

    // The editor, started on the temporary folder, for the commands' side.
    std::unique_ptr<EditorHarness> startEditor()
    {
        // The || chain short-circuits: null comes back when the harness fails to start, or when
        // the item folder or knife.pro cannot be written, and callers QVERIFY it.
        auto editor = std::make_unique<EditorHarness>();
        if (!editor->start() || !makeItemFolder(editor->folder())
            || !writeFile(QDir(editor->folder()).filePath(QStringLiteral("knife.pro")), knifeRecord()))
            return nullptr;
        return editor;
    }

private slots:
    void init()
    {
        // QTemporaryDir replaces the XXXXXX with random characters, so each test gets a new,
        // unique folder.
        m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/chooser-XXXXXX"));
        QVERIFY(m_dir->isValid());
        // The test is skipped, not failed: a dot anywhere in the path would mislead the extension
        // rule the listings depend on.
        if (root().contains(u'.'))
            QSKIP("the temporary folder's path holds a '.', which the extension rule depends on");
        // Resetting the lines, cache and recorded dialogs keeps cached rows or messages from one
        // test out of the next.
        m_lines = messageLines();
        m_cache = ChooserRows();
        m_dialogs.clear();
    }

    void cleanup() { m_dir.reset(); }

    void layout()
    {
        const Chooser dlg = openChooser();
        const FormDlgLayout &ui = dlg.ui();
        QCOMPARE(dlg->size(), QSize(534, 345));
        QCOMPARE(dlg->minimumSize(), dlg->maximumSize());
        QCOMPARE(dlg->font().family(), QStringLiteral("Times New Roman"));
        // The window font is a fractional 10.5 points, so pointSizeF is compared rather than
        // pointSize.
        QCOMPARE(dlg->font().pointSizeF(), 10.5);
        QCOMPARE(ui.Combo1->font().pointSizeF(), 9.0);
        QCOMPARE(ui.Combo1->count(), 2);
        QCOMPARE(ui.Combo1->itemText(0), QStringLiteral("Vantrel2 Item Files  ( *.pro )"));
        QCOMPARE(ui.Combo1->itemText(1), QStringLiteral("All files  ( *.* )"));
        QCOMPARE(ui.CancelButton->text(), QStringLiteral("&Cancel"));
        QVERIFY(ui.OKButton->isDefault());
        QCOMPARE(ui.PreviewLabel->text(), QStringLiteral("Items Name Preview"));
        // A buddy makes the label's mnemonic move focus to that widget.
        QCOMPARE(ui.PreviewLabel->buddy(), ui.FileList);
        QCOMPARE(ui.FileNameLabel->text(), QStringLiteral("File Name:"));
        QCOMPARE(ui.FileNameLabel->buddy(), ui.Text1);
        QCOMPARE(ui.FileTypeLabel->text(), QStringLiteral("File Type:"));
        QCOMPARE(ui.FileTypeLabel->buddy(), ui.Combo1);
        QCOMPARE(ui.FileList->geometry(), QRect(240, 49, 281, 196));
        QCOMPARE(ui.Text1->geometry(), QRect(88, 264, 201, 23));
        // These are the object names the tests look up; the name doubles as the failure message.
        for (const char *name : {"Drive1", "Dir1", "FileList", "Text1", "Combo1", "OKButton", "CancelButton"})
            QVERIFY2(dlg->findChild<QWidget *>(QLatin1String(name)), name);
    }

    void captions_data()
    {
        QTest::addColumn<bool>("saving");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("okText");
        QTest::newRow("open") << false << "Open File"
                              << "&Open";
        QTest::newRow("save") << true << "Save File"
                              << "&Save";
    }

    void captions()
    {
        QFETCH(bool, saving);
        QFETCH(QString, caption);
        QFETCH(QString, okText);
        // Even when a current path is given, the name box starts empty in both modes.
        const Chooser dlg = openChooser(saving ? ChooserMode::Save : ChooserMode::Open, at(QStringLiteral("x.pro")));
        QCOMPARE(dlg->windowTitle(), caption);
        QCOMPARE(dlg.ui().OKButton->text(), okText);
        QVERIFY(dlg.ui().Text1->text().isEmpty());
    }

    void showsTheListingAndTheFilter_data()
    {
        QTest::addColumn<qint16>("filter");
        QTest::addColumn<QStringList>("rows");
        // Filter 0 lists only .pro files in any letter case. Filter 1 adds c.txt, whose row
        // carries fixed text instead of a name read from the file.
        QTest::newRow("item files") << qint16(0) << QStringList{row("A.pro", "Knife"), row("b.PRO", "Sword")};
        QTest::newRow("all files") << qint16(
            1) << QStringList{row("A.pro", "Knife"), row("b.PRO", "Sword"), row("c.txt", "not .pro file type")};
    }

    void showsTheListingAndTheFilter()
    {
        QFETCH(qint16, filter);
        QFETCH(QStringList, rows);
        QVERIFY(makeItemFolder(root()));
        const Chooser dlg = openChooser(ChooserMode::Open, QString(), filter);
        QCOMPARE(rowsOf(dlg.ui().FileList), rows);
        QCOMPARE(dlg.ui().Combo1->currentIndex(), int(filter));
        // No row is selected at start, so the name box stays empty until the user picks one.
        QCOMPARE(dlg.ui().FileList->currentRow(), -1);
        QVERIFY(dlg.ui().Text1->text().isEmpty());
    }

    void folderList()
    {
        const QString shown = at(QStringLiteral("one/two"));
        QVERIFY(QDir().mkpath(shown + QStringLiteral("/Zeta")));
        // The expected tail lists .hid, alpha and Zeta in that order: hidden folders are included,
        // and the sort ignores case, since a case-sensitive sort would put Zeta before alpha.
        QVERIFY(QDir().mkpath(shown + QStringLiteral("/.hid")));
        QVERIFY(QDir().mkpath(shown + QStringLiteral("/alpha")));
        QVERIFY(writeFile(shown + QStringLiteral("/file.pro"), itemBytes(5)));
        const Chooser dlg = openChooser();
        dlg->setFolder(shown);

        QListWidget *dir1 = dlg.ui().Dir1;
        const QStringList entries = folderEntries(dir1);
        // The folder entries end with the chain from root() down to the shown folder, followed by
        // its subfolders; any entries above root() come first and are counted out below.
        const QStringList tail{root(),
                               at(QStringLiteral("one")),
                               shown,
                               shown + QStringLiteral("/.hid"),
                               shown + QStringLiteral("/alpha"),
                               shown + QStringLiteral("/Zeta")};
        // Entries above root() depend on where the temporary folder lives, so only the tail is
        // compared exactly.
        QVERIFY(entries.size() >= tail.size());
        QCOMPARE(entries.mid(entries.size() - tail.size()), tail);
        QCOMPARE(dir1->currentItem()->data(Qt::UserRole).toString(), shown);
        // Each level two blanks deeper; the subfolders one level below the folder.
        const int depth = int(entries.size() - tail.size()) + 2;
        QCOMPARE(dir1->currentItem()->text(), QString(2 * depth, u' ') + QStringLiteral("two"));
        QCOMPARE(dir1->item(dir1->count() - 1)->text(), QString(2 * (depth + 1), u' ') + QStringLiteral("Zeta"));
        // The chain starts at the drive's root, the drive list shows it.
        const QString first = entries.first();
        QVERIFY(shown.startsWith(first));
        QCOMPARE(dir1->item(0)->text(), native(first));
        QCOMPARE(dlg.ui().Drive1->currentText(), native(first));
        // The file list follows setFolder and shows only the .pro file in the shown folder.
        QCOMPARE(rowsOf(dlg.ui().FileList), QStringList{row("file.pro", "Knife")});
    }

    void folderEntryOpensWithEnterWithoutOk()
    {
        QVERIFY(makeItemFolder(root()));
        const QString sub = at(QStringLiteral("items"));
        QVERIFY(QDir().mkpath(sub));
        QVERIFY(writeFile(sub + QStringLiteral("/SPEAR.PRO"), itemBytes(8)));
        const Chooser dlg = openChooser();
        dlg->show(); // the default button reacts only when shown
        QVERIFY(QTest::qWaitForWindowExposed(dlg.dlg.get()));
        QListWidget *dir1 = dlg.ui().Dir1;
        // Finds the subfolder's entry by its stored path; indexOf gives -1 when it is missing.
        const int index = int(folderEntries(dir1).indexOf(sub));
        QVERIFY(index >= 0);
        dir1->setCurrentRow(index);
        // Return on the folder list opens the folder. The checks after the listing show it did not
        // trigger OK: no message, the window still visible, result Rejected and the session's
        // ending still Closed.
        QTest::keyClick(dir1, Qt::Key_Return);

        QCOMPARE(dlg.session->folder(), sub);
        QCOMPARE(dlg.session->fileNames(), QStringList{"SPEAR.PRO"});
        QCOMPARE(rowsOf(dlg.ui().FileList), QStringList{row("SPEAR.PRO", "Spear")});
        QCOMPARE(dir1->currentItem()->data(Qt::UserRole).toString(), sub);
        QVERIFY(m_dialogs.messages.isEmpty());
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QVERIFY(dlg->isVisible());
        QCOMPARE(dlg.session->ending(), Ending::Closed);
    }

    void driveChoiceShowsItsRoot()
    {
        const Chooser dlg = openChooser();
        QComboBox *drive1 = dlg.ui().Drive1;
        QVERIFY(drive1->count() >= 1);
        QCOMPARE(drive1->itemText(0), native(QDir::rootPath()));
        // Index -1 clears the selection and names no drive; the session's folder must stay root().
        drive1->setCurrentIndex(-1);
        QCOMPARE(dlg.session->folder(), root()); // no drive, no change
        // Choosing the first drive moves the session to QDir::rootPath(), and the folder list
        // restarts from it.
        drive1->setCurrentIndex(0);
        QCOMPARE(dlg.session->folder(), QDir::rootPath());
        QCOMPARE(folderEntries(dlg.ui().Dir1).first(), QDir::rootPath());
        QCOMPARE(drive1->currentIndex(), 0);
    }

    void reopeningShowsTheCachedRows()
    {
        QVERIFY(makeItemFolder(root()));
        const QStringList built{row("A.pro", "Knife"), row("b.PRO", "Sword")};
        QString accepted;
        {
            // Scoped so the first chooser is destroyed before the second opens; only m_cache
            // carries its rows over.
            const Chooser first = openChooser();
            QCOMPARE(rowsOf(first.ui().FileList), built);
            first.ui().Text1->setText(QStringLiteral("A.pro"));
            first.ui().OKButton->click();
            // The accepted path comes back in native separators, as the comparison after the block
            // checks.
            accepted = first.session->acceptedPath();
        }
        QCOMPARE(accepted, native(at(QStringLiteral("A.pro"))));

        // New bytes would give other names; a reopening must not read them.
        QVERIFY(writeFile(at(QStringLiteral("A.pro")), itemBytes(8)));
        QVERIFY(writeFile(at(QStringLiteral("b.PRO")), QByteArray("xx")));
        // Opening on the accepted path, in the folder already cached, reuses the stored rows, so
        // the rewritten bytes must not show.
        const Chooser second = openChooser(ChooserMode::Open, accepted);
        QCOMPARE(rowsOf(second.ui().FileList), built);

        // A row pick still copies the file's own name.
        second.ui().FileList->setCurrentRow(1);
        // The name box receives the on-disk name b.PRO in its own letter case, not the row's
        // description.
        QCOMPARE(second.ui().Text1->text(), QStringLiteral("b.PRO"));
    }

    void folderChangeShowsTheRebuiltRows()
    {
        QVERIFY(makeItemFolder(root()));
        const QString other = at(QStringLiteral("other"));
        QVERIFY(QDir().mkpath(other));
        const QString current = native(at(QStringLiteral("A.pro")));
        // The temporary chooser is destroyed at once, but its rows stay in m_cache for the next
        // opening.
        openChooser(ChooserMode::Open, current); // builds: the cache is empty

        QVERIFY(writeFile(at(QStringLiteral("A.pro")), itemBytes(8)));
        // A.pro has been rewritten, yet the cached rows still show the old name.
        const Chooser dlg = openChooser(ChooserMode::Open, current);
        QCOMPARE(rowsOf(dlg.ui().FileList).first(), row("A.pro", "Knife"));
        const int index = int(folderEntries(dlg.ui().Dir1).indexOf(other));
        QVERIFY(index >= 0);
        QListWidget *dir1 = dlg.ui().Dir1;
        // Emitting itemDoubleClicked directly opens the entry without mouse events; the new, empty
        // folder shows no rows.
        emit dir1->itemDoubleClicked(dir1->item(index));
        QVERIFY(rowsOf(dlg.ui().FileList).isEmpty());
        // Returning to root() reads the folder again, so A.pro now shows its new name: a folder
        // change does not reuse the cached rows.
        dlg->setFolder(root());
        QCOMPARE(rowsOf(dlg.ui().FileList).first(), row("A.pro", "Spear"));
    }

    void filterChoiceShowsTheRebuiltRows()
    {
        QVERIFY(makeItemFolder(root()));
        const QString current = native(at(QStringLiteral("A.pro")));
        openChooser(ChooserMode::Open, current);
        QVERIFY(writeFile(at(QStringLiteral("A.pro")), itemBytes(8)));

        const Chooser dlg = openChooser(ChooserMode::Open, current);
        QCOMPARE(rowsOf(dlg.ui().FileList).first(), row("A.pro", "Knife"));
        QTest::keyClick(dlg.ui().Combo1, Qt::Key_Down); // the user picks "All files"
        QCOMPARE(dlg.ui().Combo1->currentIndex(), 1);
        QCOMPARE(dlg.session->filterIndex(), qint16(1));
        // The filter change rebuilds the rows too: A.pro shows its new name, and the non-item
        // files appear.
        QCOMPARE(rowsOf(dlg.ui().FileList),
                 (QStringList{row("A.pro", "Spear"), row("b.PRO", "Sword"), row("c.txt", "not .pro file type")}));
    }

    void okAction_data()
    {
        QTest::addColumn<bool>("saving");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("answer"); // to the overwrite question
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("accepted"); // the path accepted, empty when none

        const QStringList none;
        // In Open mode a name with no extension is completed with .pro (A gives A.pro); a missing
        // file or a non-item file gives a message and no acceptance.
        QTest::newRow("empty name") << false << ""
                                    << "" << QStringList{WrongName} << "";
        QTest::newRow("item file") << false << "A"
                                   << "" << none << "A.pro";
        QTest::newRow("not an item") << false << "c.txt"
                                     << "" << QStringList{NotItem} << "";
        QTest::newRow("missing") << false << "nothere"
                                 << "" << QStringList{NotFound} << "";
        // In Save mode a new name is accepted without asking; an existing file raises the
        // overwrite question, and only Yes accepts.
        QTest::newRow("save new name") << true << "sword"
                                       << "" << none << "sword.pro";
        QTest::newRow("save over, yes") << true << "A.pro"
                                        << "Yes" << QStringList{Overwrite} << "A.pro";
        QTest::newRow("save over, no") << true << "A.pro"
                                       << "No" << QStringList{Overwrite} << "";
        QTest::newRow("save over, cancel") << true << "A.pro"
                                           << "Cancel" << QStringList{Overwrite} << "";
        QTest::newRow("save empty name") << true << ""
                                         << "" << QStringList{WrongName} << "";
    }

    void okAction()
    {
        QFETCH(bool, saving);
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        QFETCH(QStringList, messages);
        QFETCH(QString, accepted);

        QVERIFY(makeItemFolder(root()));
        // Queues the answer the recording dialogs give to the overwrite question; rows with an
        // empty answer queue nothing.
        if (answer == QLatin1String("Yes"))
            m_dialogs.answers.enqueue(Dialogs::Answer::Yes);
        else if (answer == QLatin1String("No"))
            m_dialogs.answers.enqueue(Dialogs::Answer::No);
        else if (answer == QLatin1String("Cancel"))
            m_dialogs.answers.enqueue(Dialogs::Answer::Cancel);

        const Chooser dlg =
            openChooser(saving ? ChooserMode::Save : ChooserMode::Open, native(at(QStringLiteral("open.pro"))));
        dlg.ui().Text1->setText(typed);
        dlg.ui().OKButton->click();

        // The exact list of texts shown, in order; every row expects at most one message.
        QCOMPARE(m_dialogs.texts(), messages);
        QCOMPARE(m_dialogs.unansweredQuestions, 0);
        // Questions carry the chooser's Save caption as their title, while plain messages leave
        // the title empty.
        for (const RecordingDialogs::Message &message : std::as_const(m_dialogs.messages)) {
            if (message.kind == RecordingDialogs::Message::Question)
                QCOMPARE(message.title, QStringLiteral("Save File"));
            else
                QVERIFY(message.title.isEmpty()); // the program's title
        }
        // On rejection the dialog stays open with the typed text untouched. On acceptance the path
        // is the folder plus the completed name, in native separators.
        if (accepted.isEmpty()) {
            QCOMPARE(dlg.session->ending(), Ending::Closed);
            QVERIFY(dlg.session->acceptedPath().isEmpty());
            QCOMPARE(dlg->result(), int(QDialog::Rejected));
            QCOMPARE(dlg.ui().Text1->text(), typed);
        } else {
            QCOMPARE(dlg.session->ending(), Ending::Accepted);
            QCOMPARE(dlg.session->acceptedPath(), native(at(accepted)));
            QCOMPARE(dlg->result(), int(QDialog::Accepted));
        }
        // The chooser never creates a file.
        QVERIFY(!QFile::exists(at(QStringLiteral("sword.pro"))));
    }

    void cancelAndCloseBox()
    {
        const QString open = native(at(QStringLiteral("open.pro")));
        const Chooser dlg = openChooser(ChooserMode::Open, open);
        // Cancel gives Ending::Cancelled, which the commands treat differently from the close
        // box's Closed.
        dlg.ui().CancelButton->click();
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QCOMPARE(dlg.session->ending(), Ending::Cancelled);

        const Chooser closed = openChooser(ChooserMode::Open, open);
        closed->show();
        QVERIFY(QTest::qWaitForWindowExposed(closed.dlg.get()));
        QTest::keyClick(closed.dlg.get(), Qt::Key_Escape); // bound to no button
        QVERIFY(closed->isVisible());
        // close() returns true when the window accepts the close event; the close box yields
        // Rejected and Ending::Closed, not Cancelled.
        QVERIFY(closed->close());
        QVERIFY(!closed->isVisible());
        QCOMPARE(closed->result(), int(QDialog::Rejected));
        QCOMPARE(closed.session->ending(), Ending::Closed);
        QVERIFY(m_dialogs.messages.isEmpty());
    }

    void rowClickCopiesOwnLetterCaseAndDoubleClickAccepts()
    {
        // An upper-case name next to a lower-case one; the listing puts SWORD.PRO first.
        QVERIFY(writeFile(at(QStringLiteral("SWORD.PRO")), itemBytes(6)));
        QVERIFY(writeFile(at(QStringLiteral("zz.pro")), itemBytes(5)));
        const Chooser dlg = openChooser();
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.dlg.get()));
        PreviewList *list = dlg.ui().FileList;
        QCOMPARE(rowsOf(list), (QStringList{row("SWORD.PRO", "Sword"), row("zz.pro", "Knife")}));

        const QPoint second = list->rowRect(1).center();
        // A single click copies the row's file name into the name box but neither accepts nor
        // closes.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
        QCOMPARE(dlg.ui().Text1->text(), QStringLiteral("zz.pro"));
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QVERIFY(dlg->isVisible());

        const QPoint first = list->rowRect(0).center();
        // A real double-click: press and release, then the double-click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
        // The double-click on the first row copies SWORD.PRO in its own letter case, accepts, and
        // hides the window.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first);
        QCOMPARE(dlg.ui().Text1->text(), QStringLiteral("SWORD.PRO"));
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(dlg.session->acceptedPath(), native(at(QStringLiteral("SWORD.PRO"))));
        QVERIFY(!dlg->isVisible());
    }

    void enterInNameBoxRunsOk()
    {
        QVERIFY(writeFile(at(QStringLiteral("A.pro")), itemBytes(5)));
        const Chooser dlg = openChooser();
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.dlg.get()));
        // Focus must be in the name box so that the typed keys and Return reach it.
        dlg.ui().Text1->setFocus();
        // The name is typed without an extension; Return runs the OK action, which completes it to
        // A.pro.
        QTest::keyClicks(dlg.ui().Text1, QStringLiteral("A"));
        QTest::keyClick(dlg.ui().Text1, Qt::Key_Return);
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(dlg.session->acceptedPath(), native(at(QStringLiteral("A.pro"))));
    }

    void emptyFolder()
    {
        const Chooser dlg = openChooser();
        // The temporary folder is empty, so the list has no rows and the name box stays empty.
        QCOMPARE(dlg.ui().FileList->count(), 0);
        dlg.ui().OKButton->click();
        // OK with an empty name gives only the wrong-name message.
        QCOMPARE(m_dialogs.texts(), QStringList{WrongName});
    }

    // The commands' side: what Open and Save As give the chooser and take
    // from it.

    void commandShowsTheChooserInItsMode_data()
    {
        QTest::addColumn<bool>("saving");
        QTest::addColumn<ChooserMode>("mode");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Open") << false << ChooserMode::Open << "Open File";
        QTest::newRow("Save As") << true << ChooserMode::Save << "Save File";
    }

    void commandShowsTheChooserInItsMode()
    {
        QFETCH(bool, saving);
        QFETCH(ChooserMode, mode);
        QFETCH(QString, caption);
        const auto editor = startEditor();
        QVERIFY(editor);
        EditState &edit = editor->state.edit;
        const QString knife = native(QDir(editor->folder()).filePath(QStringLiteral("knife.pro")));
        // previousPath and chooserMode start at values the command must overwrite: a stale path
        // and the opposite mode.
        edit.currentPath = knife;
        edit.previousPath = QStringLiteral("stale");
        edit.chooserMode = saving ? ChooserMode::Open : ChooserMode::Save;
        bool shown = false;
        // Checks made inside onModal see the state while the chooser is open: the command has
        // already stored the mode and copied currentPath into previousPath.
        editor->dialogs.onModal = [&](QDialog &dialog) {
            auto &chooser = dynamic_cast<FormDlg &>(dialog);
            shown = true;
            QCOMPARE(chooser.windowTitle(), caption);
            QCOMPARE(edit.chooserMode, mode);
            QCOMPARE(edit.previousPath, knife);
            // The chooser opens in the folder of the current file, in clean form.
            QCOMPARE(chooser.session().folder(), QDir::cleanPath(editor->folder()));
            chooser.ui().CancelButton->click();
        };
        if (saving)
            editor->commands->SaveAs();
        else
            editor->commands->Open();
        QVERIFY(shown);
        // Cancelling leaves currentPath on knife and shows no message.
        QCOMPARE(edit.currentPath, knife);
        QVERIFY(editor->dialogs.messages.isEmpty());
    }

    void cancelPutsBackCloseBoxLeavesAlone_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("after");
        QTest::newRow("Cancel") << true << "knife.pro";
        QTest::newRow("close box") << false << "changed meanwhile";
    }

    void cancelPutsBackCloseBoxLeavesAlone()
    {
        QFETCH(bool, cancel);
        QFETCH(QString, after);
        const auto editor = startEditor();
        QVERIFY(editor);
        EditState &edit = editor->state.edit;
        const QString knife = native(QDir(editor->folder()).filePath(QStringLiteral("knife.pro")));
        edit.currentPath = knife;
        // The handler changes currentPath while the chooser is open. Cancel puts back the value
        // saved in previousPath; the close box leaves the change in place.
        editor->dialogs.onModal = [&](QDialog &dialog) {
            auto &chooser = dynamic_cast<FormDlg &>(dialog);
            edit.currentPath = QStringLiteral("changed meanwhile");
            if (cancel)
                chooser.ui().CancelButton->click();
            else
                chooser.close();
        };
        // Save As saves nothing here: no change mark is set.
        editor->commands->SaveAs();
        // The "knife.pro" row stands for the full native path of knife, which Cancel restores.
        QCOMPARE(edit.currentPath, after == QLatin1String("knife.pro") ? knife : after);
        QCOMPARE(edit.previousPath, knife);
        QVERIFY(editor->dialogs.messages.isEmpty());
    }

    void filterIsKeptForTheNextOpening_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("then Cancel") << true;
        QTest::newRow("then the close box") << false;
    }

    void filterIsKeptForTheNextOpening()
    {
        QFETCH(bool, cancel);
        const auto editor = startEditor();
        QVERIFY(editor);
        // The filter picked in the chooser is written back to fileFilterIndex whether the chooser
        // ends by Cancel or by the close box.
        editor->dialogs.onModal = [&](QDialog &dialog) {
            auto &chooser = dynamic_cast<FormDlg &>(dialog);
            QCOMPARE(chooser.ui().Combo1->currentIndex(), 0);
            QTest::keyClick(chooser.ui().Combo1, Qt::Key_Down); // the user picks "All files"
            if (cancel)
                chooser.ui().CancelButton->click();
            else
                chooser.close();
        };
        editor->commands->Open();
        QCOMPARE(editor->state.edit.fileFilterIndex, qint16(1));

        QStringList files;
        editor->dialogs.onModal = [&](QDialog &dialog) {
            auto &chooser = dynamic_cast<FormDlg &>(dialog);
            // The next Open starts on the kept filter.
            QCOMPARE(chooser.ui().Combo1->currentIndex(), 1);
            files = chooser.session().fileNames();
            chooser.ui().CancelButton->click();
        };
        editor->commands->Open();
        // With "All files", the second opening lists every file in the editor's folder, including
        // those without the .pro extension.
        QCOMPARE(files, (QStringList{"A.pro", "b.PRO", "c.txt", "knife.pro", "pro_item.msg"}));
        // One modal run per Open call.
        QCOMPARE(editor->dialogs.modalRuns, 2);
    }

    void choosingTheCurrentFileChoosesNothing()
    {
        const auto editor = startEditor();
        QVERIFY(editor);
        EditState &edit = editor->state.edit;
        const QString knife = native(QDir(editor->folder()).filePath(QStringLiteral("knife.pro")));
        edit.currentPath = knife;
        editor->dialogs.onModal = [&](QDialog &dialog) {
            auto &chooser = dynamic_cast<FormDlg &>(dialog);
            // The row index is taken from the session's file names, which the list rows follow in
            // order.
            const qsizetype knifeRow = chooser.session().fileNames().indexOf(QStringLiteral("knife.pro"));
            chooser.ui().FileList->setCurrentRow(int(knifeRow));
            QCOMPARE(chooser.ui().Text1->text(), QStringLiteral("knife.pro"));
            chooser.ui().OKButton->click();
            QCOMPARE(chooser.result(), int(QDialog::Accepted));
        };
        editor->commands->Open();
        // Choosing the file already open accepts the chooser, but the command treats it as no
        // choice: both paths stay on knife and no message is shown.
        QCOMPARE(edit.currentPath, knife);
        QCOMPARE(edit.previousPath, knife);
        // Nothing chosen: the record is not read.
        QVERIFY(editor->state.protoBuffer.isEmpty());
        QVERIFY(editor->dialogs.messages.isEmpty());
    }
};

// QTEST_MAIN creates the application object the widgets need.
QTEST_MAIN(TstChooser)
#include "tst_chooser.moc"
