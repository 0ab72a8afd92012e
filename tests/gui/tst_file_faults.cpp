// File-system faults met by the real Open, Save and Save As commands: a full
// disk, files and folders that may not be written or read, and a chosen file
// that changes before it is opened. Each one must end with its message and
// leave every file on disk byte for byte as it was.
#include "CoreTestSupport.h"
#include "EditorHarness.h"
#include "SmallDisk.h"
#include "Typing.h"

#include "ui/BoundedLineEdit.h"
#include "ui/FormDlg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <functional>
#include <pwd.h>
#include <unistd.h>

namespace {

// Evaluated once, before any test runs. Every test that runs Open with a changed record expects
// this question as the first message and queues the answer No for it.
const QString question = saveQuestion();

// Builds the box text that showFailure gives for a failed save. The separators are made native
// exactly as the program makes them.
QString cannotSave(const QString &path)
{
    return QStringLiteral("Can not save ") + QDir::toNativeSeparators(path) + QStringLiteral(" !");
}

QString cannotLoad(const QString &path)
{
    return QStringLiteral("Can not load ") + QDir::toNativeSeparators(path) + QStringLiteral(" !");
}

// The effective user id is checked because root passes permission checks, so a folder or file that
// forbids writing or reading does not stop root.
bool runningAsRoot()
{
    return ::geteuid() == 0;
}

} // namespace

// Each test makes its own EditorHarness, and cleanup drops it after every data row, so no row sees
// the state of another.
class TstFileFaults : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<EditorHarness> editor;

    // The controls are looked up by object name on the harness's window, each time they are
    // needed.
    BoundedLineEdit *price() const { return editor->control<BoundedLineEdit>("BasePrice"); }
    QLineEdit *name() const { return editor->control<QLineEdit>("BaseName"); }

    // Starts the editor with pro_item.msg read from programFolder.
    bool startIn(const QString &programFolder)
    {
        // The program folder must be set before start(), because pro_item.msg is read from that
        // folder when the editor starts.
        editor = std::make_unique<EditorHarness>(QByteArray());
        editor->state.programFolder = programFolder;
        return editor->start();
    }

    // The next chooser gets text typed into its name box and OK pressed; then
    // afterOk runs, while the command still waits for the chooser to close.
    // A chooser that refused the name is cancelled.
    void answerChooser(const QString &text, std::function<void()> afterOk = {})
    {
        // The lambda keeps copies of text and afterOk, because it outlives this call and runs
        // later, inside the command. The dynamic_cast to a reference throws if the modal dialog is
        // not a FormDlg.
        editor->dialogs.onModal = [text, afterOk](QDialog &dialog) {
            auto &chooser = dynamic_cast<FormDlg &>(dialog);
            chooser.ui().Text1->setText(text);
            chooser.ui().OKButton->click();
            // When OK did not close the chooser with Accepted, the name was refused; Cancel closes
            // it so the command can go on.
            if (chooser.result() != QDialog::Accepted)
                chooser.ui().CancelButton->click();
            if (afterOk)
                afterOk();
        };
    }

    // Opens a file through the real command and requires that it becomes the current path without
    // any message.
    void open(const QString &path)
    {
        answerChooser(path);
        editor->commands->Open();
        QCOMPARE(editor->state.edit.currentPath, path);
        QVERIFY(editor->dialogs.messages.isEmpty());
    }

    void setPrice(const QString &text) { retype(price(), text); }

    void typeName(const QString &text)
    {
        // Moving the cursor to the end without selecting makes the typed text an addition, so
        // "Knife" plus "s" becomes "Knifes", the text the checks below look for.
        name()->end(false);
        typeInto(name(), text);
    }

    // All recorded texts are compared in order, but only the last message's title. Clearing
    // afterwards lets the next check start from no messages.
    void expectMessages(const QStringList &texts, const QString &title)
    {
        QCOMPARE(editor->dialogs.texts(), texts);
        QCOMPARE(editor->dialogs.messages.last().title, title);
        editor->dialogs.clear();
    }

    void runUnprivileged(const QString &scenario, const QString &locked);
    void unwritableFolder(const QString &locked);
    void unreadableFile(const QString &locked);

private slots:
    void cleanup() { editor.reset(); }

    void fullDisk_data();
    void fullDisk();
    void unwritableTarget_data();
    void unwritableTarget();
    void changedAfterChoosing_data();
    void changedAfterChoosing();
    void unprivileged_data();
    void unprivileged();
};

void TstFileFaults::fullDisk_data()
{
    QTest::addColumn<bool>("changePrice");
    QTest::addColumn<bool>("changeName");
    QTest::addColumn<bool>("saveAs");

    // The rows cover a changed record only, a changed name only, both together, and a record saved
    // under a new name.
    QTest::newRow("item file") << true << false << false;
    QTest::newRow("pro_item.msg") << false << true << false;
    QTest::newRow("both, text first") << true << true << false;
    QTest::newRow("save as a new file") << true << false << true;
}

void TstFileFaults::fullDisk()
{
    QFETCH(bool, changePrice);
    QFETCH(bool, changeName);
    QFETCH(bool, saveAs);

    const SmallDisk smallDisk;
    // Without a small disk the test is skipped with the reason SmallDisk gives.
    if (!smallDisk.mounted())
        QSKIP(qPrintable(smallDisk.skipReason()));
    const QString disk = smallDisk.path();

    const QString knifePath = QDir(disk).filePath(QStringLiteral("knife.pro"));
    const QString messagePath = QDir(disk).filePath(QStringLiteral("pro_item.msg"));
    const QByteArray messages = EditorHarness::defaultMessages();
    QVERIFY(writeFile(knifePath, knifeRecord()));
    QVERIFY(writeFile(messagePath, messages));
    QVERIFY(startIn(disk));
    open(knifePath);
    if (changePrice)
        setPrice(QStringLiteral("250"));
    if (changeName)
        typeName(QStringLiteral("s"));

    // Fill the disk to its last byte.
    QVERIFY(smallDisk.fill());
    // The listing is taken after filling, so it includes the filler file. Any file left behind by
    // the failed save would then show as a difference.
    const QStringList entries = entriesOf(disk);

    const QString copyPath = QDir(disk).filePath(QStringLiteral("copy.pro"));
    if (saveAs) {
        answerChooser(QStringLiteral("copy"));
        editor->commands->SaveAs();
    } else {
        editor->commands->Save();
    }

    // One message is expected. When the name changed, pro_item.msg is named even in the row where
    // the record changed too, because that file is written first and a failure there ends the save
    // before the item file.
    expectMessages({cannotSave(changeName   ? messagePath
                                   : saveAs ? copyPath
                                            : knifePath)},
                   QStringLiteral("Save Error"));
    QCOMPARE(readFile(knifePath), knifeRecord());
    QCOMPARE(readFile(messagePath), messages);
    QCOMPARE(entriesOf(disk), entries);
    // A failed Save As leaves the open record on its old path.
    QCOMPARE(editor->state.edit.currentPath, knifePath);
    // The dirty flags are unchanged, so what was not written is kept for a later save.
    QCOMPARE(editor->state.edit.recordDirty, changePrice);
    QCOMPARE(editor->state.edit.textDirty, changeName);

    // With room again, the same Save writes what was kept.
    QVERIFY(QFile::remove(smallDisk.fillerPath()));
    editor->commands->Save();
    QVERIFY(editor->dialogs.messages.isEmpty());
    // In the Save As row the price was changed to 250, so the record is expected with 250, and the
    // listing proves no copy.pro was created.
    QCOMPARE(readFile(knifePath), knifeRecord(changePrice ? 250 : 100));
    QByteArray savedMessages = messages;
    if (changeName)
        savedMessages.replace("{1200}{}{Knife}", "{1200}{}{Knifes}");
    QCOMPARE(readFile(messagePath), savedMessages);
    QCOMPARE(entriesOf(disk), (QStringList{QStringLiteral("knife.pro"), QStringLiteral("pro_item.msg")}));
}

void TstFileFaults::unwritableTarget_data()
{
    QTest::addColumn<bool>("messageFile"); // else the item file
    // A non-negative mode is passed to setMode as octal permission bits, such as 0444 or 0000.
    QTest::addColumn<int>("mode");         // -1: replaced by a folder

    QTest::newRow("item file a-w") << false << 0444;
    QTest::newRow("item file 0000") << false << 0000;
    QTest::newRow("item file replaced by a folder") << false << -1;
    QTest::newRow("pro_item.msg a-w") << true << 0444;
    QTest::newRow("pro_item.msg 0000") << true << 0000;
    QTest::newRow("pro_item.msg replaced by a folder") << true << -1;
}

// Both the record and the name are changed, so the order of the two writes
// shows: pro_item.msg first, and the item file only when that succeeded.
void TstFileFaults::unwritableTarget()
{
    QFETCH(bool, messageFile);
    QFETCH(int, mode);

    // This harness keeps its item file and pro_item.msg in its own folder, unlike startIn.
    editor = std::make_unique<EditorHarness>();
    QVERIFY(editor->start());
    const QString knifePath = QDir(editor->folder()).filePath(QStringLiteral("knife.pro"));
    const QString messagePath = editor->messagePath();
    const QByteArray messages = editor->messageFileBytes();
    QVERIFY(writeFile(knifePath, knifeRecord()));
    open(knifePath);
    setPrice(QStringLiteral("250"));
    typeName(QStringLiteral("s"));
    QByteArray savedMessages = messages;
    savedMessages.replace("{1200}{}{Knife}", "{1200}{}{Knifes}");

    // Only one of the two files is broken in each row, so the other one shows whether its write
    // still happened.
    const QString target = messageFile ? messagePath : knifePath;
    const QByteArray original = readFile(target);
    if (mode < 0) {
        QVERIFY(QFile::remove(target));
        // The file is removed and a folder with the same name takes its place.
        QVERIFY(QDir().mkdir(target));
    } else {
        QVERIFY(setMode(target, mode));
    }
    // The listing is taken after the target was broken, so only changes made by Save show up
    // later.
    const QStringList entries = entriesOf(editor->folder());

    // An item file replaced by a folder is no longer the file opened: the
    // save asks first, and with Yes meets the folder.
    QStringList expected{cannotSave(target)};
    if (mode < 0 && !messageFile) {
        editor->dialogs.answers.enqueue(Dialogs::Answer::Yes);
        expected.prepend(QStringLiteral("The file was changed by another program. Overwrite it?"));
    }
    editor->commands->Save();
    expectMessages(expected, QStringLiteral("Save Error"));
    editor->dialogs.clear();
    QCOMPARE(entriesOf(editor->folder()), entries);
    QVERIFY(editor->state.edit.recordDirty);
    // When the item file failed, pro_item.msg had already been written, so the text is no longer
    // dirty; when pro_item.msg failed, it stays dirty.
    QCOMPARE(editor->state.edit.textDirty, messageFile);
    if (mode < 0) {
        QVERIFY(QFileInfo(target).isDir());
        QVERIFY(entriesOf(target).isEmpty());
    } else {
        // The user bits depend on who runs the test and are masked off. The octal mode is mapped
        // to Qt's owner, group and other flags: for example 0444 gives ReadOwner 0x4000, ReadGroup
        // 0x40 and ReadOther 0x4, which checks that the failed save left the mode as set.
        QCOMPARE(QFileInfo(target).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::Permissions::fromInt((mode & 0700) << 6 | (mode & 0070) << 1 | (mode & 0007)));
        // The mode is opened up again first, because a file with mode 0000 could not be read back.
        QVERIFY(setMode(target, 0644));
        QCOMPARE(readFile(target), original);
    }
    if (messageFile)
        QCOMPARE(readFile(knifePath), knifeRecord()); // not written after the text failed
    else
        QCOMPARE(readFile(messagePath), savedMessages);

    // Once the file may be written again, Save writes what was kept.
    if (mode < 0) {
        QVERIFY(QDir().rmdir(target));
        // The original bytes are written back in place of the folder, so only the editor's kept
        // changes differ.
        QVERIFY(writeFile(target, original));
    }
    // The file put back is another file again, and the save asks again.
    const bool asks = mode < 0 && !messageFile;
    if (asks)
        editor->dialogs.answers.enqueue(Dialogs::Answer::Yes);
    editor->commands->Save();
    // The single message allowed is the overwrite question; any error box would make the count too
    // high.
    QCOMPARE(editor->dialogs.messages.size(), asks ? 1 : 0);
    QCOMPARE(readFile(knifePath), knifeRecord(250));
    QCOMPARE(readFile(messagePath), savedMessages);
}

void TstFileFaults::changedAfterChoosing_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("tooBig");

    // The tag is the text the test matches against, and tooBig selects which message is expected.
    QTest::newRow("deleted") << "deleted" << false;
    QTest::newRow("replaced by a folder") << "folder" << false;
    QTest::newRow("grown to 8001 bytes") << "grown" << true;
}

// The chooser accepted the file, and then, before Open reads it, the file
// changes. Open must fail and leave the open record as it was; Save then
// writes the open record's file and nothing else.
void TstFileFaults::changedAfterChoosing()
{
    QFETCH(QString, change);
    QFETCH(bool, tooBig);

    editor = std::make_unique<EditorHarness>();
    QVERIFY(editor->start());
    const QDir folder(editor->folder());
    const QString knifePath = folder.filePath(QStringLiteral("knife.pro"));
    const QString chosenPath = folder.filePath(QStringLiteral("chosen.pro"));
    QVERIFY(writeFile(knifePath, knifeRecord()));
    // The chosen file holds a valid record beforehand, so the chooser accepts it, and it breaks
    // only afterwards.
    QVERIFY(writeFile(chosenPath, makeRecord(0x40, 5, 5)));
    open(knifePath);
    setPrice(QStringLiteral("321"));
    typeName(QStringLiteral("!"));
    // The window is captured before Open so that it can be compared with the window after the
    // failed Open.
    const RecordBinder::Snapshot window = editor->commands->binder().capture();
    const QByteArray messages = editor->messageFileBytes();

    // grown lives outside the lambda and is captured by reference. This works because the lambda
    // runs inside Open, while these locals still exist.
    QByteArray grown = makeRecord(8001, 5, 5);
    answerChooser(QStringLiteral("chosen.pro"), [&] {
        if (change == QLatin1String("grown")) {
            QVERIFY(writeFile(chosenPath, grown));
            return;
        }
        QVERIFY(QFile::remove(chosenPath));
        if (change == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(chosenPath));
    });
    // Answers the question about the changed record with No, so Open goes on to the chooser
    // without saving.
    editor->dialogs.answers.enqueue(Dialogs::Answer::No);
    editor->commands->Open();

    // The too-big message comes with an empty title, and a file that cannot be read comes with the
    // load error title.
    if (tooBig)
        expectMessages({question, QStringLiteral("This file is too Big to open!")}, QString());
    else
        expectMessages({question, cannotLoad(chosenPath)}, QStringLiteral("Load Error"));
    QCOMPARE(editor->state.edit.currentPath, knifePath);
    QCOMPARE(editor->state.protoBuffer.bytes(), knifeRecord());
    QCOMPARE(editor->state.edit.ItemType, qint16(5));
    // Values, the description's enabled state and the visible panels all have to match, so a
    // failed Open leaves no partial load in the form.
    const RecordBinder::Snapshot after = editor->commands->binder().capture();
    QVERIFY(after.values == window.values);
    QCOMPARE(after.descriptionEnabled, window.descriptionEnabled);
    QVERIFY(after.panelsVisible == window.panelsVisible);
    QVERIFY(editor->state.edit.recordDirty && editor->state.edit.textDirty);
    // loadingRecord is false again, so the failed Open does not leave the editor in the middle of
    // a load.
    QVERIFY(!editor->state.edit.loadingRecord);
    const QStringList entries = entriesOf(folder.path());

    // Save writes the record that is still open, and the listing shows chosen.pro was not touched
    // or created again.
    editor->commands->Save();
    QVERIFY(editor->dialogs.messages.isEmpty());
    QCOMPARE(readFile(knifePath), knifeRecord(321));
    QByteArray savedMessages = messages;
    savedMessages.replace("{1200}{}{Knife}", "{1200}{}{Knife!}");
    QCOMPARE(editor->messageFileBytes(), savedMessages);
    QCOMPARE(entriesOf(folder.path()), entries);
    if (change == QLatin1String("deleted"))
        QVERIFY(!QFileInfo::exists(chosenPath));
    else if (change == QLatin1String("folder"))
        QVERIFY(QFileInfo(chosenPath).isDir() && entriesOf(chosenPath).isEmpty());
    else
        QCOMPARE(readFile(chosenPath), grown);
}

void TstFileFaults::unprivileged_data()
{
    QTest::addColumn<QString>("scenario");

    QTest::newRow("folder not writable") << "folder";
    QTest::newRow("file not readable") << "file";
}

// Run by a user who may not write the folder "locked" nor read its
// secret.pro. Root may do both, so as root the test runs itself again as
// nobody, with this function alone.
void TstFileFaults::unprivileged()
{
    QFETCH(QString, scenario);

    // The variable is set only by the root run for its child, so its presence marks the run as
    // nobody.
    const QString lockedFromParent = qEnvironmentVariable("PW_FAULTS_LOCKED");
    if (!lockedFromParent.isEmpty()) {
        QVERIFY2(!runningAsRoot(), "the unprivileged run must not be root");
        runUnprivileged(scenario, lockedFromParent);
        return;
    }

    // getpwnam gives a null pointer when there is no such user; both lookups are needed only when
    // running as root.
    const passwd *nobody = ::getpwnam("nobody");
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (runningAsRoot()) {
        if (!nobody)
            QSKIP("running as root, and there is no user nobody to run the test as");
        if (setpriv.isEmpty())
            QSKIP("running as root, and setpriv is missing to run the test as nobody");
    }

    QTemporaryDir base;
    QVERIFY(base.isValid());
    // The base folder is opened to 0755 so that another user can reach locked through it.
    QVERIFY(setMode(base.path(), 0755));
    const QString locked = QDir(base.path()).filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkdir(locked));
    const QDir lockedDir(locked);
    const QByteArray messages = EditorHarness::defaultMessages();
    const QByteArray secret = makeRecord(0x40, 5, 5);
    QVERIFY(writeFile(lockedDir.filePath(QStringLiteral("knife.pro")), knifeRecord()));
    QVERIFY(writeFile(lockedDir.filePath(QStringLiteral("pro_item.msg")), messages));
    QVERIFY(writeFile(lockedDir.filePath(QStringLiteral("secret.pro")), secret));
    // The files themselves may be written: only the folder forbids it.
    QVERIFY(setMode(lockedDir.filePath(QStringLiteral("knife.pro")), 0666));
    QVERIFY(setMode(lockedDir.filePath(QStringLiteral("pro_item.msg")), 0666));
    // The listing is taken before either run, and the comparison at the end is made from this
    // process.
    const QStringList entries = entriesOf(locked);

    if (runningAsRoot()) {
        // Root owns the folder and secret.pro; nobody gets a place of its own
        // for the editor's program folder.
        QVERIFY(setMode(lockedDir.filePath(QStringLiteral("secret.pro")), 0600));
        const QString home = QDir(base.path()).filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkdir(home));
        QCOMPARE(::chown(QFile::encodeName(home).constData(), nobody->pw_uid, nobody->pw_gid), 0);
        const QString self = QCoreApplication::applicationFilePath();
        // Every folder from the test binary up to the root must let others search it, or the child
        // could not even start; such a setup is skipped rather than failed.
        for (QFileInfo step(self); !step.isRoot(); step = QFileInfo(step.absolutePath())) {
            if (!(step.permissions() & QFile::ExeOther))
                QSKIP(qPrintable(QStringLiteral("nobody may not run the test from ") + step.filePath()));
        }

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PW_FAULTS_LOCKED"), locked);
        // TMPDIR and HOME point the child at a folder nobody owns, so its temporary files and
        // settings can be written.
        environment.insert(QStringLiteral("TMPDIR"), home);
        environment.insert(QStringLiteral("HOME"), home);
        // The offscreen platform lets the child create widgets without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // setpriv changes the real and effective user and group ids and drops the extra groups.
        // The last argument makes the child run only this function with the current data row.
        child.start(setpriv,
                    {QStringLiteral("--reuid=%1").arg(nobody->pw_uid), QStringLiteral("--regid=%1").arg(nobody->pw_gid),
                     QStringLiteral("--clear-groups"), QStringLiteral("--"), self,
                     QStringLiteral("unprivileged:") + QString::fromLatin1(QTest::currentDataTag())});
        // A child that is still running after 60 seconds fails the test with the process error.
        QVERIFY2(child.waitForFinished(60000), qPrintable(child.errorString()));
        const QString output = QString::fromLocal8Bit(child.readAll());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
        // The run must not have skipped its work.
        QVERIFY2(output.contains(QStringLiteral("PASS   : TstFileFaults::unprivileged("))
                     && output.contains(QStringLiteral(" 0 failed, 0 skipped")),
                 qPrintable(output));
    } else {
        // A user who is not root is stopped by these modes: secret.pro may not be read and the
        // folder may not be written.
        QVERIFY(setMode(lockedDir.filePath(QStringLiteral("secret.pro")), 0000));
        QVERIFY(setMode(locked, 0555));
        runUnprivileged(scenario, locked);
        // The modes are restored before the failure check, so a failed run still leaves a folder
        // that can be read and removed.
        QVERIFY(setMode(locked, 0755));
        QVERIFY(setMode(lockedDir.filePath(QStringLiteral("secret.pro")), 0600));
        // A QVERIFY failing inside a helper returns only from that helper, so the failure is
        // checked here to stop this function.
        if (QTest::currentTestFailed())
            return;
    }

    // Seen from outside, nothing in the folder changed.
    QCOMPARE(entriesOf(locked), entries);
    QCOMPARE(readFile(lockedDir.filePath(QStringLiteral("knife.pro"))), knifeRecord());
    QCOMPARE(readFile(lockedDir.filePath(QStringLiteral("pro_item.msg"))), messages);
    QCOMPARE(readFile(lockedDir.filePath(QStringLiteral("secret.pro"))), secret);
}

void TstFileFaults::runUnprivileged(const QString &scenario, const QString &locked)
{
    if (scenario == QLatin1String("folder"))
        unwritableFolder(locked);
    else
        unreadableFile(locked);
}

// The item file and pro_item.msg may be written, their folder may not: no
// save can replace them, and none may harm them.
void TstFileFaults::unwritableFolder(const QString &locked)
{
    const QDir folder(locked);
    const QString knifePath = folder.filePath(QStringLiteral("knife.pro"));
    const QString messagePath = folder.filePath(QStringLiteral("pro_item.msg"));
    const QByteArray messages = readFile(messagePath);
    const QStringList entries = entriesOf(locked);
    // Save fails here although knife.pro is writable, so what is checked is that the save needs to
    // write in the folder itself.
    QVERIFY(startIn(locked));
    open(knifePath);

    setPrice(QStringLiteral("250"));
    editor->commands->Save();
    expectMessages({cannotSave(knifePath)}, QStringLiteral("Save Error"));
    QVERIFY(editor->state.edit.recordDirty);

    answerChooser(QStringLiteral("copy"));
    editor->commands->SaveAs();
    // Save As cannot create copy.pro in the locked folder, and the current path stays on
    // knife.pro.
    expectMessages({cannotSave(folder.filePath(QStringLiteral("copy.pro")))}, QStringLiteral("Save Error"));
    QCOMPARE(editor->state.edit.currentPath, knifePath);

    // The record is still dirty, so this Save tries pro_item.msg first and fails there.
    typeName(QStringLiteral("s"));
    editor->commands->Save();
    expectMessages({cannotSave(messagePath)}, QStringLiteral("Save Error"));
    QVERIFY(editor->state.edit.recordDirty && editor->state.edit.textDirty);

    QCOMPARE(entriesOf(locked), entries);
    QCOMPARE(readFile(knifePath), knifeRecord());
    QCOMPARE(readFile(messagePath), messages);
}

// A file that may not be read: refused by the chooser when it is unreadable
// already, refused by Open when it became unreadable after it was chosen.
void TstFileFaults::unreadableFile(const QString &locked)
{
    editor = std::make_unique<EditorHarness>();
    QVERIFY(editor->start());
    const QDir folder(editor->folder());
    const QString knifePath = folder.filePath(QStringLiteral("knife.pro"));
    const QString laterPath = folder.filePath(QStringLiteral("later.pro"));
    const QString secretPath = QDir(locked).filePath(QStringLiteral("secret.pro"));
    QVERIFY(writeFile(knifePath, knifeRecord()));
    const QByteArray later = makeRecord(0x40, 5, 5);
    QVERIFY(writeFile(laterPath, later));
    open(knifePath);
    setPrice(QStringLiteral("321"));
    const RecordBinder::Snapshot window = editor->commands->binder().capture();

    // secret.pro is already unreadable when it is chosen, so the chooser refuses the name and
    // answerChooser cancels it.
    answerChooser(secretPath);
    editor->dialogs.answers.enqueue(Dialogs::Answer::No);
    editor->commands->Open();
    // The refusal is shown with an empty title, after the question that was answered No.
    expectMessages({question, QStringLiteral("Wrong file name ! ")}, QString());
    QCOMPARE(editor->state.edit.currentPath, knifePath);

    // The mode is taken away only after the chooser accepted later.pro, so Open itself is the step
    // that meets the unreadable file.
    answerChooser(QStringLiteral("later.pro"), [&] { QVERIFY(setMode(laterPath, 0000)); });
    editor->dialogs.answers.enqueue(Dialogs::Answer::No);
    editor->commands->Open();
    expectMessages({question, cannotLoad(laterPath)}, QStringLiteral("Load Error"));
    QCOMPARE(editor->state.edit.currentPath, knifePath);
    QCOMPARE(editor->state.protoBuffer.bytes(), knifeRecord());
    QVERIFY(editor->commands->binder().capture().values == window.values);
    QVERIFY(editor->state.edit.recordDirty);

    editor->commands->Save();
    QVERIFY(editor->dialogs.messages.isEmpty());
    QCOMPARE(readFile(knifePath), knifeRecord(321));
    // later.pro is made readable again so that the check can read it and show that the failed Open
    // left it unchanged.
    QVERIFY(setMode(laterPath, 0644));
    QCOMPARE(readFile(laterPath), later);
}

QTEST_MAIN(TstFileFaults)
#include "tst_file_faults.moc"
