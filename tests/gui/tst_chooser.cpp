#include "RecordingDialogs.h"

#include "app/AppState.h"
#include "messages/CodePage.h"
#include "messages/MessageLines.h"
#include "ui/FormDlg.h"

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

namespace {

// The first eight bytes of an item file: item number n, text id 100 × n.
QByteArray itemBytes(int itemNumber, int textId = -1)
{
    if (textId < 0)
        textId = 100 * itemNumber;
    QByteArray bytes(8, '\0');
    bytes[2] = char(itemNumber >> 8);
    bytes[3] = char(itemNumber & 0xff);
    bytes[6] = char(textId >> 8);
    bytes[7] = char(textId & 0xff);
    return bytes;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

QString row(const QString &fileName, const QString &itemName)
{
    return fileName.toLower().leftJustified(20, u' ') + itemName;
}

QStringList rowsOf(const QListWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows.append(list->item(i)->text());
    return rows;
}

QStringList folderEntries(const QListWidget *list)
{
    QStringList folders;
    for (int i = 0; i < list->count(); ++i)
        folders.append(list->item(i)->data(Qt::UserRole).toString());
    return folders;
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

const QString WrongName = QStringLiteral("Wrong file name ! ");
const QString NotItem = QStringLiteral("This is not a VT2 item file!");
const QString NotFound = QStringLiteral("File not Found!");
const QString Overwrite = QStringLiteral("File already exist, overwrite it?");

} // namespace

class TstChooser : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    AppState m_state;
    RecordingDialogs m_dialogs;

    QString root() const { return m_dir->path(); }
    QString at(const QString &relative) const { return root() + u'/' + relative; }
    std::unique_ptr<FormDlg> openChooser() { return std::make_unique<FormDlg>(m_state, m_dialogs, nullptr); }

    // A folder of item files: A.pro (Knife), b.PRO (Sword), c.txt (not an
    // item), a hidden item file and a subfolder whose name matches "*.pro".
    void makeItemFolder(const QString &folder)
    {
        QVERIFY(QDir().mkpath(folder));
        writeFile(folder + QStringLiteral("/A.pro"), itemBytes(5));
        writeFile(folder + QStringLiteral("/b.PRO"), itemBytes(6));
        writeFile(folder + QStringLiteral("/c.txt"), QByteArray("text"));
        writeFile(folder + QStringLiteral("/.hidden.pro"), itemBytes(5));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub.pro")));
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/chooser-XXXXXX"));
        QVERIFY(m_dir->isValid());
        if (root().contains(u'.'))
            QSKIP("the temporary folder's path holds a '.', which the extension rule depends on");
        m_state = AppState();
        m_state.programFolder = root();
        m_state.edit.chooserMode = QStringLiteral("Open");
        const QByteArray text("{500}{}{Knife}\r\n{501}{}{A sharp knife.}\r\n"
                              "{600}{}{Sword}\r\n{800}{}{Spear}\r\n");
        auto lines = MessageLines::fromBytes(text, CodePage::named(QStringLiteral("windows-1252")));
        QVERIFY(lines);
        m_state.messageLines = *lines;
        m_dialogs.clear();
    }

    void cleanup() { m_dir.reset(); }

    void layout()
    {
        auto dlg = openChooser();
        const FormDlgLayout &ui = dlg->ui();
        QCOMPARE(dlg->size(), QSize(534, 345));
        QCOMPARE(dlg->minimumSize(), dlg->maximumSize());
        QCOMPARE(dlg->font().family(), QStringLiteral("Times New Roman"));
        QCOMPARE(dlg->font().pointSizeF(), 10.5);
        QCOMPARE(ui.Combo1->font().pointSizeF(), 9.0);
        QCOMPARE(ui.Combo1->count(), 2);
        QCOMPARE(ui.Combo1->itemText(0), QStringLiteral("Vantrel2 Item Files  ( *.pro )"));
        QCOMPARE(ui.Combo1->itemText(1), QStringLiteral("All files  ( *.* )"));
        QCOMPARE(ui.CancelButton->text(), QStringLiteral("&Cancel"));
        QVERIFY(ui.OKButton->isDefault());
        QCOMPARE(ui.PreviewLabel->text(), QStringLiteral("Items Name Preview"));
        QCOMPARE(ui.PreviewLabel->buddy(), ui.FileList);
        QCOMPARE(ui.FileNameLabel->text(), QStringLiteral("File Name:"));
        QCOMPARE(ui.FileNameLabel->buddy(), ui.Text1);
        QCOMPARE(ui.FileTypeLabel->text(), QStringLiteral("File Type:"));
        QCOMPARE(ui.FileTypeLabel->buddy(), ui.Combo1);
        QCOMPARE(ui.FileList->geometry(), QRect(240, 49, 281, 196));
        QCOMPARE(ui.Text1->geometry(), QRect(88, 264, 201, 23));
        for (const char *name : {"Drive1", "Dir1", "FileList", "Text1", "Combo1", "OKButton", "CancelButton"})
            QVERIFY2(dlg->findChild<QWidget *>(QLatin1String(name)), name);
    }

    void captions_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("okText");
        QTest::newRow("open") << "Open" << "Open File" << "&Open";
        QTest::newRow("save") << "Save" << "Save File" << "&Save";
    }

    void captions()
    {
        QFETCH(QString, mode);
        QFETCH(QString, caption);
        QFETCH(QString, okText);
        m_state.edit.chooserMode = mode;
        m_state.edit.currentPath = at(QStringLiteral("x.pro"));
        auto dlg = openChooser();
        QCOMPARE(dlg->windowTitle(), caption);
        QCOMPARE(dlg->ui().OKButton->text(), okText);
        QCOMPARE(m_state.edit.previousPath, m_state.edit.currentPath);
        QVERIFY(dlg->ui().Text1->text().isEmpty());
    }

    void listingOrderAndCase_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("item files")
            << 0 << QStringList{"A.pro", "b.PRO"} << QStringList{row("A.pro", "Knife"), row("b.PRO", "Sword")};
        QTest::newRow("all files")
            << 1 << QStringList{"A.pro", "b.PRO", "c.txt", "README"}
            << QStringList{row("A.pro", "Knife"), row("b.PRO", "Sword"), row("c.txt", "not .pro file type"),
                           row("README", "not .pro file type")};
    }

    void listingOrderAndCase()
    {
        QFETCH(int, filter);
        QFETCH(QStringList, files);
        QFETCH(QStringList, rows);
        makeItemFolder(root());
        writeFile(at(QStringLiteral("README")), QByteArray());
        m_state.edit.fileFilterIndex = qint16(filter);

        auto dlg = openChooser();
        QCOMPARE(dlg->folder(), QDir::cleanPath(root()));
        QCOMPARE(dlg->fileNames(), files);
        QCOMPARE(rowsOf(dlg->ui().FileList), rows);
        QCOMPARE(m_state.chooserRows.rows, rows);
        QCOMPARE(m_state.chooserRows.fileNames, files);
        QCOMPARE(dlg->ui().Combo1->currentIndex(), filter);
    }

    void folderList()
    {
        const QString shown = at(QStringLiteral("one/two"));
        QVERIFY(QDir().mkpath(shown + QStringLiteral("/Zeta")));
        QVERIFY(QDir().mkpath(shown + QStringLiteral("/.hid")));
        QVERIFY(QDir().mkpath(shown + QStringLiteral("/alpha")));
        writeFile(shown + QStringLiteral("/file.pro"), itemBytes(5));
        auto dlg = openChooser();
        dlg->setFolder(shown);

        const QStringList entries = folderEntries(dlg->ui().Dir1);
        const QStringList tail{root(), at(QStringLiteral("one")), shown, shown + QStringLiteral("/.hid"),
                               shown + QStringLiteral("/alpha"), shown + QStringLiteral("/Zeta")};
        QVERIFY(entries.size() >= tail.size());
        QCOMPARE(entries.mid(entries.size() - tail.size()), tail);
        QCOMPARE(dlg->ui().Dir1->currentItem()->data(Qt::UserRole).toString(), shown);
        // The chain starts at the drive's root, the drive list shows it.
        const QString first = entries.first();
        QVERIFY(shown.startsWith(first));
        QCOMPARE(dlg->ui().Drive1->currentText(), native(first));
    }

    void folderEntryOpensWithEnterWithoutOk()
    {
        makeItemFolder(root());
        const QString sub = at(QStringLiteral("items"));
        QVERIFY(QDir().mkpath(sub));
        writeFile(sub + QStringLiteral("/SPEAR.PRO"), itemBytes(8));
        auto dlg = openChooser();
        dlg->show(); // the default button reacts only when shown
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        QListWidget *dir1 = dlg->ui().Dir1;
        const int index = int(folderEntries(dir1).indexOf(sub));
        QVERIFY(index >= 0);
        dir1->setCurrentRow(index);
        QTest::keyClick(dir1, Qt::Key_Return);

        QCOMPARE(dlg->folder(), sub);
        QCOMPARE(dlg->fileNames(), QStringList{"SPEAR.PRO"});
        QCOMPARE(rowsOf(dlg->ui().FileList), QStringList{row("SPEAR.PRO", "Spear")});
        QVERIFY(m_dialogs.messages.isEmpty());
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QCOMPARE(m_state.edit.currentPath, QString());
    }

    void driveChoiceShowsItsRoot()
    {
        auto dlg = openChooser();
        QComboBox *drive1 = dlg->ui().Drive1;
        QVERIFY(drive1->count() >= 1);
        QCOMPARE(drive1->itemText(0), native(QDir::rootPath()));
        drive1->setCurrentIndex(-1);
        QCOMPARE(dlg->folder(), QDir::cleanPath(root())); // no drive, no change
        drive1->setCurrentIndex(0);
        QCOMPARE(dlg->folder(), QDir::rootPath());
        QCOMPARE(folderEntries(dlg->ui().Dir1).first(), QDir::rootPath());
        QCOMPARE(drive1->currentIndex(), 0);
    }

    void reopeningReusesRowsWithoutReading()
    {
        makeItemFolder(root());
        auto first = openChooser();
        const QStringList built{row("A.pro", "Knife"), row("b.PRO", "Sword")};
        QCOMPARE(rowsOf(first->ui().FileList), built);
        first->ui().Text1->setText(QStringLiteral("A.pro"));
        first->ui().OKButton->click();
        QCOMPARE(m_state.edit.currentPath, native(at(QStringLiteral("A.pro"))));

        // New bytes would give other names; a reopening must not read them.
        writeFile(at(QStringLiteral("A.pro")), itemBytes(8));
        writeFile(at(QStringLiteral("b.PRO")), QByteArray("xx"));
        auto second = openChooser();
        QCOMPARE(rowsOf(second->ui().FileList), built);
        QCOMPARE(m_state.chooserRows.rows, built);
        QCOMPARE(m_state.edit.previousPath, native(at(QStringLiteral("A.pro"))));

        // A row pick still copies the file's own name.
        second->ui().FileList->setCurrentRow(1);
        QCOMPARE(second->ui().Text1->text(), QStringLiteral("b.PRO"));
    }

    void rebuiltAfterFolderChange()
    {
        makeItemFolder(root());
        const QString other = at(QStringLiteral("other"));
        QVERIFY(QDir().mkpath(other));
        m_state.edit.currentPath = native(at(QStringLiteral("A.pro")));
        auto first = openChooser(); // builds: the cache is empty
        QCOMPARE(rowsOf(first->ui().FileList).first(), row("A.pro", "Knife"));
        first.reset();

        writeFile(at(QStringLiteral("A.pro")), itemBytes(8));
        auto dlg = openChooser();
        QCOMPARE(rowsOf(dlg->ui().FileList).first(), row("A.pro", "Knife"));
        dlg->setFolder(other);
        QVERIFY(rowsOf(dlg->ui().FileList).isEmpty());
        QVERIFY(m_state.chooserRows.rows.isEmpty());
        dlg->setFolder(root());
        QCOMPARE(rowsOf(dlg->ui().FileList).first(), row("A.pro", "Spear"));
    }

    void rebuiltAfterFilterChoiceWhichPersists()
    {
        makeItemFolder(root());
        m_state.edit.currentPath = native(at(QStringLiteral("A.pro")));
        openChooser().reset();
        writeFile(at(QStringLiteral("A.pro")), itemBytes(8));

        auto dlg = openChooser();
        QCOMPARE(rowsOf(dlg->ui().FileList).first(), row("A.pro", "Knife"));
        QTest::keyClick(dlg->ui().Combo1, Qt::Key_Down); // the user picks "All files"
        QCOMPARE(dlg->ui().Combo1->currentIndex(), 1);
        QCOMPARE(m_state.edit.fileFilterIndex, qint16(1));
        QCOMPARE(dlg->fileNames(), (QStringList{"A.pro", "b.PRO", "c.txt"}));
        QCOMPARE(rowsOf(dlg->ui().FileList).first(), row("A.pro", "Spear"));
        dlg->ui().CancelButton->click();

        auto again = openChooser();
        QCOMPARE(again->ui().Combo1->currentIndex(), 1);
        QCOMPARE(again->pattern(), QStringLiteral("*.*"));
        QCOMPARE(rowsOf(again->ui().FileList).size(), 3);
    }

    void cachedRowsUsedOnlyWhenTheyFit_data()
    {
        QTest::addColumn<QString>("cacheFolder");
        QTest::addColumn<QString>("cachePattern");
        QTest::addColumn<QStringList>("cacheNames");
        QTest::addColumn<bool>("built");
        QTest::addColumn<bool>("reused");
        const QStringList names{"A.pro", "b.PRO"};
        QTest::newRow("fits") << "" << "*.pro" << names << true << true;
        QTest::newRow("other folder") << "other" << "*.pro" << names << true << false;
        QTest::newRow("other pattern") << "" << "*.*" << names << true << false;
        QTest::newRow("file added since") << "" << "*.pro" << QStringList{"A.pro"} << true << false;
        QTest::newRow("file renamed since") << "" << "*.pro" << QStringList{"A.pro", "B.PRO"} << true << false;
        QTest::newRow("never built") << "" << "*.pro" << names << false << false;
    }

    void cachedRowsUsedOnlyWhenTheyFit()
    {
        QFETCH(QString, cacheFolder);
        QFETCH(QString, cachePattern);
        QFETCH(QStringList, cacheNames);
        QFETCH(bool, built);
        QFETCH(bool, reused);
        makeItemFolder(root());
        ChooserRows cache;
        cache.folder = cacheFolder.isEmpty() ? QDir::cleanPath(root()) : at(cacheFolder);
        cache.pattern = cachePattern;
        cache.fileNames = cacheNames;
        for (const QString &name : std::as_const(cacheNames))
            cache.rows.append(QStringLiteral("cached ") + name);
        cache.built = built;
        m_state.chooserRows = cache;
        m_state.edit.currentPath = native(at(QStringLiteral("A.pro")));

        auto dlg = openChooser();
        const QStringList fresh{row("A.pro", "Knife"), row("b.PRO", "Sword")};
        QCOMPARE(rowsOf(dlg->ui().FileList), reused ? cache.rows : fresh);
        QCOMPARE(m_state.chooserRows.rows, reused ? cache.rows : fresh);
        QCOMPARE(m_state.chooserRows.fileNames, dlg->fileNames());
    }

    void okAction_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("shown");   // folder shown, under the temporary folder
        QTest::addColumn<QString>("typed");   // %R stands for the temporary folder
        QTest::addColumn<QString>("answer");  // to the overwrite question
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("accepted"); // the path accepted, empty when none

        const QStringList none;
        QTest::newRow("empty name") << "Open" << "" << "" << "" << QStringList{WrongName} << "";
        QTest::newRow("ends in separator") << "Open" << "" << "items/" << "" << QStringList{WrongName} << "";
        QTest::newRow("item file") << "Open" << "" << "A.pro" << "" << none << "%R/A.pro";
        QTest::newRow("extension added") << "Open" << "" << "A" << "" << none << "%R/A.pro";
        QTest::newRow("other letter case") << "Open" << "" << "a.pro" << "" << QStringList{NotFound} << "";
        QTest::newRow("item without a name") << "Open" << "" << "nameless.pro" << "" << none << "%R/nameless.pro";
        QTest::newRow("not an item") << "Open" << "" << "c.txt" << "" << QStringList{NotItem} << "";
        QTest::newRow("short file") << "Open" << "" << "short.pro" << "" << QStringList{NotItem} << "";
        QTest::newRow("missing") << "Open" << "" << "nothere" << "" << QStringList{NotFound} << "";
        QTest::newRow("hidden file") << "Open" << "" << ".hidden.pro" << "" << QStringList{NotFound} << "";
        QTest::newRow("folder named .pro") << "Open" << "" << "sub.pro" << "" << QStringList{NotFound} << "";
        QTest::newRow("relative path") << "Open" << "" << "items/SPEAR" << "" << none << "%R/items/SPEAR.pro";
        QTest::newRow("absolute path") << "Open" << "items" << "%R/A" << "" << none << "%R/A.pro";
        QTest::newRow("dotted folder, no extension")
            << "Open" << "old.data/items" << "sword" << "" << QStringList{NotFound} << "";
        QTest::newRow("dotted folder, typed extension")
            << "Open" << "old.data/items" << "sword.pro" << "" << none << "%R/old.data/items/sword.pro";

        QTest::newRow("save new name") << "Save" << "" << "sword" << "" << none << "%R/sword.pro";
        QTest::newRow("save keeps extension") << "Save" << "" << "sword.txt" << "" << none << "%R/sword.txt";
        QTest::newRow("save in dotted folder") << "Save" << "old.data/items" << "new" << "" << none
                                               << "%R/old.data/items/new";
        QTest::newRow("save relative") << "Save" << "" << "other/sword" << "" << none << "%R/other/sword.pro";
        QTest::newRow("save absolute elsewhere")
            << "Save" << "items" << "/nonexistent-protowright/sword" << "" << none
            << "/nonexistent-protowright/sword.pro";
        QTest::newRow("save over, yes") << "Save" << "" << "A.pro" << "Yes" << QStringList{Overwrite} << "%R/A.pro";
        QTest::newRow("save over, no") << "Save" << "" << "A.pro" << "No" << QStringList{Overwrite} << "";
        QTest::newRow("save over, cancel") << "Save" << "" << "A.pro" << "Cancel" << QStringList{Overwrite} << "";
        QTest::newRow("save over non-item, no item test")
            << "Save" << "" << "c.txt" << "Yes" << QStringList{Overwrite} << "%R/c.txt";
        QTest::newRow("save over hidden file asks")
            << "Save" << "" << ".hidden.pro" << "No" << QStringList{Overwrite} << "";
        QTest::newRow("save empty name") << "Save" << "" << "" << "" << QStringList{WrongName} << "";
    }

    void okAction()
    {
        QFETCH(QString, mode);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        QFETCH(QStringList, messages);
        QFETCH(QString, accepted);

        makeItemFolder(root());
        writeFile(at(QStringLiteral("nameless.pro")), itemBytes(7));
        writeFile(at(QStringLiteral("short.pro")), QByteArray("\0\0\0\5", 4));
        QVERIFY(QDir().mkpath(at(QStringLiteral("items"))));
        writeFile(at(QStringLiteral("items/SPEAR.pro")), itemBytes(8));
        QVERIFY(QDir().mkpath(at(QStringLiteral("old.data/items"))));
        writeFile(at(QStringLiteral("old.data/items/sword.pro")), itemBytes(6));

        const QString before = native(at(QStringLiteral("open.pro")));
        m_state.edit.currentPath = before;
        m_state.edit.chooserMode = mode;
        if (answer == QLatin1String("Yes"))
            m_dialogs.answers.enqueue(Dialogs::Answer::Yes);
        else if (answer == QLatin1String("No"))
            m_dialogs.answers.enqueue(Dialogs::Answer::No);
        else if (answer == QLatin1String("Cancel"))
            m_dialogs.answers.enqueue(Dialogs::Answer::Cancel);

        auto dlg = openChooser();
        if (!shown.isEmpty())
            dlg->setFolder(at(shown));
        const QString text = QString(typed).replace(QStringLiteral("%R"), root());
        dlg->ui().Text1->setText(text);
        dlg->ui().OKButton->click();

        QCOMPARE(m_dialogs.texts(), messages);
        QCOMPARE(m_dialogs.unansweredQuestions, 0);
        for (const RecordingDialogs::Message &message : std::as_const(m_dialogs.messages)) {
            if (message.kind == RecordingDialogs::Message::Question)
                QCOMPARE(message.title, QStringLiteral("Save File"));
            else
                QVERIFY(message.title.isEmpty()); // the program's title
        }
        if (accepted.isEmpty()) {
            QCOMPARE(m_state.edit.currentPath, before);
            QCOMPARE(dlg->result(), int(QDialog::Rejected));
            QCOMPARE(dlg->ui().Text1->text(), text);
        } else {
            QCOMPARE(m_state.edit.currentPath, native(QString(accepted).replace(QStringLiteral("%R"), root())));
            QCOMPARE(dlg->result(), int(QDialog::Accepted));
        }
        // The chooser never creates a file.
        QVERIFY(!QFile::exists(at(QStringLiteral("sword.pro"))));
        QVERIFY(!QFile::exists(at(QStringLiteral("old.data/items/new"))));
    }

    void topFolderGetsOneSeparator()
    {
        m_state.edit.chooserMode = QStringLiteral("Save");
        const QString name = QStringLiteral("protowright-chooser-test");
        QVERIFY(!QFile::exists(QDir::rootPath() + name + QStringLiteral(".pro")));
        auto dlg = openChooser();
        dlg->setFolder(QDir::rootPath());
        dlg->ui().Text1->setText(name);
        dlg->ui().OKButton->click();
        QVERIFY(m_dialogs.messages.isEmpty());
        QCOMPARE(m_state.edit.currentPath, native(QDir::rootPath() + name + QStringLiteral(".pro")));
    }

    void unreadableItemFile()
    {
#ifdef Q_OS_LINUX
        // Reading a process's memory at address 0 fails, also for root.
        if (!QFileInfo(QStringLiteral("/proc/self/mem")).isFile())
            QSKIP("no /proc/self/mem");
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), at(QStringLiteral("mem.pro"))));
        writeFile(at(QStringLiteral("A.pro")), itemBytes(5));

        auto dlg = openChooser();
        QCOMPARE(dlg->fileNames(), (QStringList{"A.pro", "mem.pro"}));
        const QStringList rows = rowsOf(dlg->ui().FileList);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0), row("A.pro", "Knife"));
        QVERIFY(rows.at(1).startsWith(row("mem.pro", QString())));
        QVERIFY(!rows.at(1).endsWith(QStringLiteral("not .pro file type")));

        dlg->ui().FileList->setCurrentRow(1);
        QCOMPARE(dlg->ui().Text1->text(), QStringLiteral("mem.pro"));
        dlg->ui().OKButton->click();
        QCOMPARE(m_dialogs.texts(), QStringList{WrongName});
        QCOMPARE(m_state.edit.currentPath, QString());

        dlg->ui().FileList->setCurrentRow(0);
        dlg->ui().OKButton->click();
        QCOMPARE(m_state.edit.currentPath, native(at(QStringLiteral("A.pro"))));
#else
        QSKIP("needs /proc");
#endif
    }

    void unreadableFolderLeavesChooserUsable()
    {
        writeFile(at(QStringLiteral("A.pro")), itemBytes(5));
        auto dlg = openChooser();
        const QString gone = at(QStringLiteral("gone"));
        dlg->setFolder(gone);
        QCOMPARE(dlg->folder(), gone);
        QVERIFY(dlg->fileNames().isEmpty());
        QCOMPARE(dlg->ui().FileList->count(), 0);
        QCOMPARE(dlg->ui().Dir1->currentItem()->data(Qt::UserRole).toString(), gone);

        dlg->setFolder(root());
        QCOMPARE(dlg->fileNames(), QStringList{"A.pro"});
        dlg->ui().Text1->setText(QStringLiteral("A.pro"));
        dlg->ui().OKButton->click();
        QCOMPARE(m_state.edit.currentPath, native(at(QStringLiteral("A.pro"))));
    }

    void missingFolderOfCurrentPath_data()
    {
        QTest::addColumn<QString>("currentPath"); // %R stands for the temporary folder
        QTest::addColumn<QString>("folder");
        QTest::newRow("folder removed") << "%R/items/gone/deeper/x.pro" << "%R/items";
        QTest::newRow("relative") << "x.pro" << "%R";
        QTest::newRow("relative with folder") << "rel/x.pro" << "%R";
    }

    void missingFolderOfCurrentPath()
    {
        QFETCH(QString, currentPath);
        QFETCH(QString, folder);
        QVERIFY(QDir().mkpath(at(QStringLiteral("items"))));
        writeFile(at(QStringLiteral("items/A.pro")), itemBytes(5));
        m_state.edit.currentPath = native(currentPath.replace(QStringLiteral("%R"), root()));
        auto dlg = openChooser();
        QCOMPARE(dlg->folder(), folder.replace(QStringLiteral("%R"), root()));
        QCOMPARE(m_state.edit.previousPath, m_state.edit.currentPath);
        QCOMPARE(rowsOf(dlg->ui().FileList).size(), dlg->fileNames().size());
    }

    void emptyFolder()
    {
        auto dlg = openChooser();
        QVERIFY(dlg->fileNames().isEmpty());
        QCOMPARE(dlg->ui().FileList->count(), 0);
        QVERIFY(m_state.chooserRows.built);
        QVERIFY(m_state.chooserRows.rows.isEmpty());
        dlg->ui().OKButton->click();
        QCOMPARE(m_dialogs.texts(), QStringList{WrongName});
    }

    void choosingTheCurrentFileChoosesNothing()
    {
        writeFile(at(QStringLiteral("A.pro")), itemBytes(5));
        m_state.edit.currentPath = native(at(QStringLiteral("A.pro")));
        auto dlg = openChooser();
        dlg->ui().FileList->setCurrentRow(0);
        dlg->ui().OKButton->click();
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(m_state.edit.currentPath, m_state.edit.previousPath);
    }

    void cancelPutsBackClosingLeavesAlone()
    {
        const QString open = native(at(QStringLiteral("open.pro")));
        m_state.edit.currentPath = open;
        auto dlg = openChooser();
        m_state.edit.currentPath = QStringLiteral("changed meanwhile");
        dlg->ui().CancelButton->click();
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QCOMPARE(m_state.edit.currentPath, open);

        auto closed = openChooser();
        closed->show();
        QVERIFY(QTest::qWaitForWindowExposed(closed.get()));
        m_state.edit.currentPath = QStringLiteral("changed meanwhile");
        QTest::keyClick(closed.get(), Qt::Key_Escape); // bound to no button
        QVERIFY(closed->isVisible());
        QVERIFY(closed->close());
        QVERIFY(!closed->isVisible());
        QCOMPARE(closed->result(), int(QDialog::Rejected));
        QCOMPARE(m_state.edit.currentPath, QStringLiteral("changed meanwhile"));
        QVERIFY(m_dialogs.messages.isEmpty());
    }

    void rowClickCopiesOwnLetterCaseAndDoubleClickAccepts()
    {
        writeFile(at(QStringLiteral("SWORD.PRO")), itemBytes(6));
        writeFile(at(QStringLiteral("zz.pro")), itemBytes(5));
        auto dlg = openChooser();
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        QListWidget *list = dlg->ui().FileList;
        QCOMPARE(rowsOf(list), (QStringList{row("SWORD.PRO", "Sword"), row("zz.pro", "Knife")}));

        const QPoint second = list->visualItemRect(list->item(1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
        QCOMPARE(dlg->ui().Text1->text(), QStringLiteral("zz.pro"));
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QVERIFY(dlg->isVisible());

        const QPoint first = list->visualItemRect(list->item(0)).center();
        // A real double-click: press and release, then the double-click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first);
        QCOMPARE(dlg->ui().Text1->text(), QStringLiteral("SWORD.PRO"));
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(m_state.edit.currentPath, native(at(QStringLiteral("SWORD.PRO"))));
        QVERIFY(!dlg->isVisible());
    }

    void enterInNameBoxRunsOk()
    {
        writeFile(at(QStringLiteral("A.pro")), itemBytes(5));
        auto dlg = openChooser();
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        dlg->ui().Text1->setFocus();
        QTest::keyClicks(dlg->ui().Text1, QStringLiteral("A"));
        QTest::keyClick(dlg->ui().Text1, Qt::Key_Return);
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(m_state.edit.currentPath, native(at(QStringLiteral("A.pro"))));
    }

    void fileNameOf_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        const QString sep = QDir::separator();
        QTest::newRow("plain") << "sword.pro" << "sword.pro";
        QTest::newRow("folders") << QString("a" + sep + "b" + sep + "c.pro") << "c.pro";
        QTest::newRow("ends in separator") << QString("items" + sep) << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("colon is no separator") << "C:sword" << "C:sword";
    }

    void fileNameOf()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(FormDlg::FileNameOf(text), name);
    }
};

QTEST_MAIN(TstChooser)
#include "tst_chooser.moc"
