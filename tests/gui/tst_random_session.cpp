// A long random session on the main window and the file chooser over a copy
// of the sample folder: keys in every box, list picks, the commands, random
// answers to every question. After every action the editing state, the
// window and every file in the folder are checked against a model of what
// the saves so far may have written.
//
// PW_RANDOM_SEED replays a run; PW_RANDOM_ACTIONS sets its length.
#include "CoreTestSupport.h"
#include "EditorHarness.h"

#include "messages/ItemTexts.h"
#include "record/FieldAccess.h"
#include "record/RecordLayout.h"
#include "ui/BoundedLineEdit.h"
#include "ui/DescriptionEdit.h"
#include "ui/FormAbout.h"
#include "ui/FormDlg.h"
#include "ui/PreviewList.h"
#include "ui/TagComboBox.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTest>
#include <QWheelEvent>

namespace {

const QString MessageFileName = QStringLiteral("pro_item.msg");
// setUpFolder creates this folder empty. checkFiles walks subfolders, so any file found here must
// be one that noteRecordWrite entered in expectedFiles under a path such as "more.d/abc".
const QString SubFolder = QStringLiteral("more.d"); // a dot in it: names typed there get no ".pro"

// Splits on LF and drops one trailing empty piece, then chops a trailing CR from each line. So
// "a\r\nb\r\n" gives ["a", "b"], and a file with LF ends splits to the same lines as one with CR
// LF ends.
QList<QByteArray> splitLines(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

// Gives every line, the last one included, a CR LF, so ["a", "b"] becomes "a\r\nb\r\n".
// checkMessageFile compares this with the whole file to catch the line ends that splitLines hides.
QByteArray joinLines(const QList<QByteArray> &lines)
{
    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// One key as the window system delivers it: the key, its modifiers and the
// text it produces (empty for keys that produce none).
struct Stroke
{
    // A Qt::Key value, or 0 for characters that are sent only as text, such as the euro sign or
    // the Arabic-Indic digit.
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    // The label written to the step log in place of text, which may be a control character.
    const char *name;
};

// Short names that keep each key table entry on one line.
const Qt::KeyboardModifiers NoKeys = Qt::NoModifier;
const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
const Qt::KeyboardModifiers Shift = Qt::ShiftModifier;

// Keys that no numeric box takes, and that change nothing in it: the filter
// drops them, or they are clipboard and undo shortcuts it holds back.
const QList<Stroke> heldBackKeys = {
    {Qt::Key_Plus, NoKeys, QStringLiteral("+"), "+"},
    {Qt::Key_Period, NoKeys, QStringLiteral("."), "."},
    {Qt::Key_Space, NoKeys, QStringLiteral(" "), "Space"},
    {Qt::Key_A, NoKeys, QStringLiteral("a"), "a"},
    {Qt::Key_E, Shift, QStringLiteral("E"), "E"},
    {Qt::Key_Eacute, NoKeys, QStringLiteral("\u00e9"), "e acute"},
    {0, NoKeys, QStringLiteral("\u0663"), "Arabic-Indic three"},
    {Qt::Key_V, Ctrl, QStringLiteral("\x16"), "Ctrl+V"},
    {Qt::Key_V, Ctrl, QString(), "Ctrl+V without text"},
    {Qt::Key_X, Ctrl, QStringLiteral("\x18"), "Ctrl+X"},
    {Qt::Key_X, Ctrl, QString(), "Ctrl+X without text"},
    {Qt::Key_C, Ctrl, QStringLiteral("\x03"), "Ctrl+C"},
    {Qt::Key_Z, Ctrl, QStringLiteral("\x1a"), "Ctrl+Z"},
    {Qt::Key_Z, Ctrl, QString(), "Ctrl+Z without text"},
    {Qt::Key_Y, Ctrl, QStringLiteral("\x19"), "Ctrl+Y"},
    {Qt::Key_Z, Ctrl | Shift, QString(), "Ctrl+Shift+Z"},
    {Qt::Key_A, Ctrl, QStringLiteral("\x01"), "Ctrl+A"},
    {Qt::Key_K, Ctrl, QStringLiteral("\x0b"), "Ctrl+K"},
    {Qt::Key_Insert, Shift, QString(), "Shift+Insert"},
    {Qt::Key_Insert, Ctrl, QString(), "Ctrl+Insert"},
    {Qt::Key_Delete, Shift, QStringLiteral("\x7f"), "Shift+Delete"},
    {Qt::Key_Escape, NoKeys, QStringLiteral("\x1b"), "Escape"},
};

// Keys without a character that move the cursor or edit in place: they never
// reach the filter and mark nothing.
const QList<Stroke> editingKeys = {
    {Qt::Key_Delete, NoKeys, QStringLiteral("\x7f"), "Delete"},
    {Qt::Key_Left, NoKeys, QString(), "Left"},
    {Qt::Key_Right, NoKeys, QString(), "Right"},
    {Qt::Key_Home, NoKeys, QString(), "Home"},
    {Qt::Key_End, NoKeys, QString(), "End"},
    {Qt::Key_Home, Shift, QString(), "Shift+Home"},
    {Qt::Key_Left, Shift, QString(), "Shift+Left"},
    {Qt::Key_Backspace, Ctrl, QString(), "Ctrl+Backspace without text"},
    {Qt::Key_Delete, Ctrl, QString(), "Ctrl+Delete"},
};

// Keys for the name and description boxes, which have no filter.
const QList<Stroke> textKeys = {
    {Qt::Key_Backspace, NoKeys, QStringLiteral("\b"), "Backspace"},
    {Qt::Key_Return, NoKeys, QStringLiteral("\r"), "Return"},
    {Qt::Key_Space, NoKeys, QStringLiteral(" "), "Space"},
    {Qt::Key_BraceLeft, Shift, QStringLiteral("{"), "{"},
    {Qt::Key_BraceRight, Shift, QStringLiteral("}"), "}"},
    {Qt::Key_Apostrophe, NoKeys, QStringLiteral("'"), "'"},
    {Qt::Key_Eacute, NoKeys, QStringLiteral("\u00e9"), "e acute"},
    {0, NoKeys, QStringLiteral("\u20ac"), "euro"},
    {0, NoKeys, QStringLiteral("\u0416"), "Cyrillic Zhe"},
    {Qt::Key_V, Ctrl, QStringLiteral("\x16"), "Ctrl+V"},
    {Qt::Key_X, Ctrl, QStringLiteral("\x18"), "Ctrl+X"},
    {Qt::Key_Z, Ctrl, QStringLiteral("\x1a"), "Ctrl+Z"},
    {Qt::Key_Y, Ctrl, QStringLiteral("\x19"), "Ctrl+Y"},
    {Qt::Key_A, Ctrl, QStringLiteral("\x01"), "Ctrl+A"},
    {Qt::Key_Insert, Shift, QString(), "Shift+Insert"},
    {Qt::Key_Backspace, Ctrl, QStringLiteral("\b"), "Ctrl+Backspace"},
};

// Texts put on the clipboard by runAction. Later paste keys in any box then meet an empty
// clipboard, digits with and without a minus, a large number, letters, line breaks of both kinds,
// a 300-character run, non-Latin-1 characters and text shaped like a message line.
const QStringList clipboardTexts = {
    QString(),
    QStringLiteral("7"),
    QStringLiteral("123"),
    QStringLiteral("-12"),
    QStringLiteral("99999"),
    QStringLiteral("abc"),
    QStringLiteral("1\r\n2"),
    QStringLiteral("line one\nline two"),
    QString(300, u'x'),
    QStringLiteral("\u00e9\u20ac\u0416"),
    QStringLiteral("{500}{}{x}"),
};

// The text of the question that may come before Open. chooserAction exempts it from the rule that
// a question asked while the chooser is up carries the chooser's title.
const QString OpenQuestion = QStringLiteral("Item attribute has been modified.\r\nWanna Save") + QChar(0xFF1F);

// Every message the session may meet; a save that fails names its path.
const QStringList knownMessages = {
    OpenQuestion,
    QStringLiteral("File already exist, overwrite it?"),
    QStringLiteral("Wrong file name ! "),
    QStringLiteral("This is not a VT2 item file!"),
    QStringLiteral("File not Found!"),
    QStringLiteral("This file is too Big to open!"),
    QStringLiteral("Error, unvalid value!"),
    QStringLiteral("Error, unknown file type!"),
    QStringLiteral("Open error!"),
};

// The offscreen platform warns about every popup and every raise; thousands
// of those lines would hide the ones that matter.
QtMessageHandler forwardedMessages = nullptr;

// Only warnings that start with this phrase are dropped. Every other message goes to the handler
// that was installed before randomSession replaced it.
void dropPlatformNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    forwardedMessages(type, context, message);
}

} // namespace

// Holds the random session and its model of the files. runAction drives the window, and
// dialogs.onModal routes each modal window to runChooser or runAbout while its command is still
// running. The note methods update the model from the change marks, and the check methods compare
// the program with the model after every action.
class TstRandomSession : public QObject
{
    Q_OBJECT

private:
    // Set by runCommand for the action under way and reset to Idle before each action. runChooser
    // reads it to know which mode the chooser must be in. checkFiles reads every file only when it
    // is not Idle.
    enum class Command { Idle, Open, Save, SaveAs, Reset, About };

    // Built in setUpFolder from the sample message bytes; its folder becomes root.
    std::unique_ptr<EditorHarness> editor;
    // Every random choice goes through pick, oneOf and topUpAnswers, so the printed seed fixes the
    // order of actions, keys and answers.
    QRandomGenerator rng;
    QString root; // the program folder, a copy of the samples

    // What each file may hold now: its original bytes or what the last save
    // wrote. pro_item.msg is kept apart, line by line.
    QMap<QString, QByteArray> expectedFiles;
    // The sample message file as lines. Any line that no text save has replaced must still equal
    // its entry here.
    QList<QByteArray> originalLines;
    // Starts as originalLines. noteTextSave rewrites the line of each text it sees saved.
    QList<QByteArray> expectedLines;
    // The indexes of the lines that noteTextSave has rewritten at least once.
    QSet<int> replacedLines;
    QByteArray recordInMessageFile; // a record saved over pro_item.msg, until the next text save

    // Size and time of each file when it was last read and found right.
    QHash<QString, QPair<qint64, qint64>> verified;

    // Set by the first successful open and never cleared. Until then checkAfterAction skips the
    // record checks, because the buffer holds nothing read from a file.
    bool recordOpen = false;
    QByteArray openedBytes; // the record as it was read by the last successful open

    // The action under way.
    Command command = Command::Idle;
    // The change marks and the path as they were when the action began. noteSaves compares the
    // marks now with these, and noteOpen compares the path.
    bool recordDirtyBefore = false;
    bool textDirtyBefore = false;
    QString pathBefore;
    // Makes noteSaves run at most once per action. An Open with a chooser notes saves in
    // runChooser, before the open resets the marks, and runCommand must not note them a second
    // time.
    bool savesNoted = false;
    // The editor as the Open command's chooser found it: an open that ends
    // without a new record must leave it so.
    bool openChooserShown = false;
    RecordBinder::Snapshot windowAtChooser;
    QByteArray bufferAtChooser;
    bool recordDirtyAtChooser = false;
    bool textDirtyAtChooser = false;
    // The log text of this action, built up by say.
    QString step;
    // The first problem found during the action. randomSession reports it in place of
    // checkAfterAction.
    QString failure;
    // The last 25 steps, printed with a failure so the run can be followed.
    QStringList log;

    // Totals printed at the end of the run. In runs of 1000 actions or more, opens, recordWrites
    // and textSaves must each be above zero.
    struct Counts
    {
        int opens = 0;
        int recordWrites = 0;
        int textSaves = 0;
        int choosers = 0;
        int failedSaves = 0;
        // Keyed by the simplified message text. All "Can not save ..." texts share one key because
        // each names its own path.
        QMap<QString, int> messages;
    } counts;

    // Returns a value in [0, n). For example, pick(100) < 30 holds for 30 of the 100 values.
    int pick(int n) { return int(rng.bounded(quint32(n))); }
    // The list must not be empty; each caller checks this first or passes a fixed list.
    template <typename T> const T &oneOf(const QList<T> &list) { return list.at(pick(int(list.size()))); }
    void say(const QString &text) { step += (step.isEmpty() ? QString() : QStringLiteral("; ")) + text; }
    // Only the first problem is kept, because later ones usually follow from it.
    void fail(const QString &problem)
    {
        if (failure.isEmpty())
            failure = problem;
    }

    EditState &edit() const { return editor->state.edit; }
    // Compares only the values, the description's enabled state and the visible panels. Other
    // members of a Snapshot do not count.
    static bool sameWindow(const RecordBinder::Snapshot &a, const RecordBinder::Snapshot &b)
    {
        return a.values == b.values && a.descriptionEnabled == b.descriptionEnabled
            && a.panelsVisible == b.panelsVisible;
    }
    // The path is cleaned first, so "more.d/../x" gives "x".
    QString relative(const QString &path) const { return QDir(root).relativeFilePath(QDir::cleanPath(path)); }
    // The path is outside the copy if the relative path is "..", starts with "../", or is still
    // absolute (as on another drive). For example, with root /t/r, the path /t/other gives
    // "../other" and so false.
    bool inRoot(const QString &path) const
    {
        const QString rel = relative(path);
        return rel != QLatin1String("..") && !rel.startsWith(QLatin1String("../")) && !QDir::isAbsolutePath(rel);
    }
    // A path as typed in the folder: "more.d/.." counts, although it names the folder above.
    bool typedInRoot(const QString &path) const { return QDir::fromNativeSeparators(path).startsWith(root + u'/'); }
    // A name for the chooser's name box that names nothing outside the copy.
    // ".." alone names the folder above the one shown, which no save can write.
    bool staysInRoot(const QString &typed) const
    {
        // A bare ".." is allowed. Any other ".." is refused, and so is an absolute path outside
        // the copy. So "more.d/x" passes, while "../p" and "/p" do not.
        if (typed == QLatin1String(".."))
            return true;
        return !typed.contains(QLatin1String("..")) && (!QDir::isAbsolutePath(typed) || typedInRoot(typed));
    }

    void setUpFolder();
    void runAction();
    void topUpAnswers();
    void send(QWidget *widget, const Stroke &stroke);
    void pressButton(QPushButton *button);
    template <typename T> QList<T *> usable(const QList<T *> &widgets) const;

    void numericKeys();
    void textBoxKeys();
    void listPick();
    void runCommand(Command which);

    void runChooser(FormDlg &chooser);
    void chooserAction(FormDlg &chooser);
    void chooserDoubleClick(FormDlg &chooser);
    QString randomName(const FormDlg &chooser);
    void runAbout(QDialog &about);

    void noteSaves();
    void noteTextSave();
    void noteRecordWrite();
    void noteOpen();

    QString checkAfterAction();
    QString checkWrittenRecord(const QByteArray &written) const;
    QString checkWindowTexts() const;
    QString checkFiles();
    QString checkMessageFile(const QByteArray &bytes) const;
    QString checkChooser(const FormDlg &chooser) const;

private slots:
    void randomSession();

    // Faults the session found, each on its own.
    void lineBreakPastedIntoTheName_data();
    void lineBreakPastedIntoTheName();
};

// Copies every sample but the message file into the harness folder, adds four records the editor
// refuses or cannot store, creates the empty subfolder, then starts and shows the form. A QVERIFY
// failure here returns from this method only; randomSession checks for it afterwards.
void TstRandomSession::setUpFolder()
{
    const QDir samples(QStringLiteral(PW_SAMPLES_DIR));
    const QByteArray messages = readFile(samples.filePath(MessageFileName));
    // An empty message file would leave no item texts to check.
    QVERIFY(!messages.isEmpty());
    editor = std::make_unique<EditorHarness>(messages);
    // Cleaned so that relative, inRoot and typedInRoot compare paths in the same form.
    root = QDir::cleanPath(editor->folder());

    // Hidden files are copied too. checkFiles lists hidden files, and any file found without an
    // entry in expectedFiles fails the run.
    const QFileInfoList entries = samples.entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName() == MessageFileName)
            continue;
        const QByteArray bytes = readFile(entry.filePath());
        QVERIFY(writeFile(QDir(root).filePath(entry.fileName()), bytes));
        expectedFiles.insert(entry.fileName(), bytes);
    }
    // At least ten samples, so the chooser always has rows to pick.
    QVERIFY(expectedFiles.size() >= 10);

    // Records the editor refuses or cannot save, so that refusals and failed
    // saves come up in the session too.
    QByteArray huge = makeRecord(8001, 5, 42);
    QByteArray unknownType = makeRecord(0x40, 7, 8);
    QByteArray badFrame = makeRecord(0x80, 3, 9); // a weapon with ground frame 192: shown in part, then refused
    putField(badFrame, 0x0b, 2, 192);
    QByteArray shortDrug = makeRecord(0x60, 2, 41); // shown whole, but "7c" lies past its end when stored
    const QList<QPair<QString, QByteArray>> extras = {{QStringLiteral("huge.pro"), huge},
                                                      {QStringLiteral("odd_type.pro"), unknownType},
                                                      {QStringLiteral("bad_frame.pro"), badFrame},
                                                      {QStringLiteral("short_drug.pro"), shortDrug}};
    for (const auto &[name, bytes] : extras) {
        QVERIFY(writeFile(QDir(root).filePath(name), bytes));
        expectedFiles.insert(name, bytes);
    }
    // mkdir fails if the folder already exists, which would hide files left by another run.
    QVERIFY(QDir(root).mkdir(SubFolder));
    originalLines = splitLines(messages);
    expectedLines = originalLines;

    QVERIFY(editor->start());
    editor->form->show();
    // Called for each modal window the editor opens, while the command that opened it is still
    // inside pressButton. Any window other than the chooser or About fails the action.
    editor->dialogs.onModal = [this](QDialog &dialog) {
        if (auto *chooser = qobject_cast<FormDlg *>(&dialog))
            runChooser(*chooser);
        else if (qobject_cast<FormAbout *>(&dialog))
            runAbout(dialog);
        else
            fail(QStringLiteral("an unknown modal window: ") + dialog.metaObject()->className());
    };
}

void TstRandomSession::randomSession()
{
    bool seedGiven = false;
    // An unset or non-numeric value falls back to a fresh random seed, which is printed so the run
    // can be replayed.
    quint32 seed = qgetenv("PW_RANDOM_SEED").toUInt(&seedGiven);
    if (!seedGiven)
        seed = QRandomGenerator::global()->generate();
    bool countGiven = false;
    int actions = qEnvironmentVariableIntValue("PW_RANDOM_ACTIONS", &countGiven);
    if (!countGiven)
        actions = 10000;
    qInfo("seed %u, %d actions (PW_RANDOM_SEED=%u replays this run)", seed, actions, seed);
    rng.seed(seed);

    // The scope guard puts the old handler back however the test returns, a QFAIL included.
    forwardedMessages = qInstallMessageHandler(dropPlatformNotes);
    const auto restoreMessages = qScopeGuard([] { qInstallMessageHandler(forwardedMessages); });

    setUpFolder();
    // A QVERIFY in setUpFolder returns only from setUpFolder, so its failure is checked here.
    if (QTest::currentTestFailed())
        return;

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < actions; ++i) {
        // Each action starts with no step text, no failure and no command, and with the marks and
        // path it found. This is what noteSaves and noteOpen compare against.
        step.clear();
        failure.clear();
        command = Command::Idle;
        savesNoted = false;
        openChooserShown = false;
        recordDirtyBefore = edit().recordDirty;
        textDirtyBefore = edit().textDirty;
        pathBefore = edit().currentPath;
        // Messages and question counts from earlier actions must not be blamed on this one.
        editor->dialogs.clear();

        runAction();

        // A problem seen during the action wins. checkAfterAction runs only when there was none.
        QString problem = failure;
        if (problem.isEmpty())
            problem = checkAfterAction();
        log.append(QStringLiteral("#%1 %2").arg(i).arg(step));
        // Only the last 25 steps are kept for the failure report.
        if (log.size() > 25)
            log.removeFirst();
        if (!problem.isEmpty()) {
            QFAIL(qPrintable(QStringLiteral("seed %1, action %2: %3\nthe last actions:\n  %4")
                                 .arg(seed)
                                 .arg(i)
                                 .arg(problem, log.join(QStringLiteral("\n  ")))));
        }
    }
    qInfo("%d actions in %lld ms: %d records opened, %d record writes, %d text saves, %d failed saves, "
          "%d chooser windows",
          actions, timer.elapsed(), counts.opens, counts.recordWrites, counts.textSaves, counts.failedSaves,
          counts.choosers);
    for (auto it = counts.messages.cbegin(); it != counts.messages.cend(); ++it)
        qInfo("%5d x \"%s\"", it.value(), qPrintable(it.key()));
    // A run this long that never opened and saved a record has not tested what it is for.
    if (actions >= 1000) {
        QVERIFY(counts.opens > 0);
        QVERIFY(counts.recordWrites > 0);
        QVERIFY(counts.textSaves > 0);
    }
}

// Share of actions: numeric keys 30%, name and description keys 14%, list picks 16%, Open 10%,
// Save 8%, Save As 8%, Reset 5%, About 3%, clipboard 4%, event processing 2%.
void TstRandomSession::runAction()
{
    const int r = pick(100);
    if (r < 30)
        numericKeys();
    else if (r < 44)
        textBoxKeys();
    else if (r < 60)
        listPick();
    else if (r < 70)
        runCommand(Command::Open);
    else if (r < 78)
        runCommand(Command::Save);
    else if (r < 86)
        runCommand(Command::SaveAs);
    else if (r < 91)
        runCommand(Command::Reset);
    else if (r < 94)
        runCommand(Command::About);
    else if (r < 98) {
        const QString text = oneOf(clipboardTexts);
        QGuiApplication::clipboard()->setText(text);
        say(QStringLiteral("clipboard := \"%1\"").arg(text.left(20)));
    } else {
        say(QStringLiteral("process events"));
        QCoreApplication::processEvents();
    }
}

// Keeps at least four answers queued, each Yes, No or Cancel at random. It is called before each
// command and before each chooser step, so a run of questions is always answered. runCommand fails
// when unansweredQuestions is above zero.
void TstRandomSession::topUpAnswers()
{
    static const QList<Dialogs::Answer> answers = {Dialogs::Answer::Yes, Dialogs::Answer::No, Dialogs::Answer::Cancel};
    while (editor->dialogs.answers.size() < 4)
        editor->dialogs.answers.enqueue(oneOf(answers));
}

void TstRandomSession::send(QWidget *widget, const Stroke &stroke)
{
    // Click sends a press and a release. A key of 0 with text delivers characters that have no key
    // code.
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(stroke.key), stroke.text, stroke.modifiers);
}

// click() bypasses event delivery. The mouse click and the Space key go through the widget's event
// handling, so all three paths get used.
void TstRandomSession::pressButton(QPushButton *button)
{
    switch (pick(3)) {
    case 0:
        button->click();
        break;
    case 1:
        QTest::mouseClick(button, Qt::LeftButton);
        break;
    default:
        QTest::keyClick(button, Qt::Key_Space);
        break;
    }
}

// The widgets a user can reach: shown and enabled.
template <typename T> QList<T *> TstRandomSession::usable(const QList<T *> &widgets) const
{
    QList<T *> result;
    for (T *widget : widgets) {
        if (widget->isVisible() && widget->isEnabled())
            result.append(widget);
    }
    return result;
}

void TstRandomSession::numericKeys()
{
    // Only boxes the user can reach: a hidden or disabled box must not receive keys.
    const QList<BoundedLineEdit *> boxes = usable(editor->form->ui.numericBoxes);
    if (boxes.isEmpty()) {
        // With no box to type into, the action runs a command instead, so it still does something.
        runCommand(pick(2) ? Command::Open : Command::About);
        return;
    }
    static const QList<Stroke> takenKeys = {
        {Qt::Key_Backspace, NoKeys, QStringLiteral("\b"), "Backspace"},
        {Qt::Key_Return, NoKeys, QStringLiteral("\r"), "Return"},
        {Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"), "Enter"},
        {Qt::Key_Backspace, Ctrl, QStringLiteral("\b"), "Ctrl+Backspace"},
    };
    BoundedLineEdit *box = oneOf(boxes);
    // Only boxes whose keyFlag property is 2 count a minus as a key they take.
    const bool minusAllowed = box->property("keyFlag").toInt() == 2;
    const QString textBefore = box->text();
    bool taken = false;   // a key the box takes: it marks the record
    bool mayEdit = false; // a key that edits without a character
    QStringList names;
    // Sends one to four keys.
    for (int n = 1 + pick(4); n > 0; --n) {
        Stroke stroke;
        // Key mix: 50% digits, 10% minus, 10% keys the box takes, 20% keys held back, 10% editing
        // keys.
        const int kind = pick(10);
        if (kind < 5) {
            const int digit = pick(10);
            // The digit's key code is Key_0 plus the digit.
            stroke = {Qt::Key_0 + digit, NoKeys, QString::number(digit), "digit"};
            taken = true;
        } else if (kind == 5) {
            stroke = {Qt::Key_Minus, NoKeys, QStringLiteral("-"), "-"};
            // A minus marks the record only where it is allowed, and it never clears an earlier
            // taken key.
            taken = taken || minusAllowed;
        } else if (kind == 6) {
            stroke = oneOf(takenKeys);
            taken = true;
        } else if (kind < 9) {
            stroke = oneOf(heldBackKeys);
        } else {
            stroke = oneOf(editingKeys);
            mayEdit = true;
        }
        // Digits are logged as themselves and all other keys by name.
        names.append(kind < 5 ? stroke.text : QString::fromLatin1(stroke.name));
        send(box, stroke);
    }
    say(QStringLiteral("keys into %1 (\"%2\"): %3 -> \"%4\"")
            .arg(box->objectName(), textBefore, names.join(u' '), box->text()));

    // Every key the box takes marks the record, and so does every change of
    // its text; refused keys that change nothing mark nothing, and only keys
    // that edit without a character change the text.
    if (taken && !edit().recordDirty)
        fail(QStringLiteral("a key taken by %1 did not mark the record").arg(box->objectName()));
    if (box->text() != textBefore && !edit().recordDirty)
        fail(QStringLiteral("an edit of %1 did not mark the record").arg(box->objectName()));
    if (!taken && !recordDirtyBefore && edit().recordDirty && box->text() == textBefore)
        fail(QStringLiteral("keys refused by %1 marked the record").arg(box->objectName()));
    if (!taken && !mayEdit && box->text() != textBefore)
        fail(QStringLiteral("refused keys changed %1 from \"%2\" to \"%3\"")
                 .arg(box->objectName(), textBefore, box->text()));
}

void TstRandomSession::textBoxKeys()
{
    // The name and description boxes; they have different types, so both are held as QWidget.
    QList<QWidget *> boxes = usable(QList<QWidget *>{editor->form->ui.BaseName, editor->form->ui.BaseDes});
    if (boxes.isEmpty()) {
        runCommand(Command::Open);
        return;
    }
    QWidget *box = oneOf(boxes);
    // QWidget has no text(), so this reads whichever of the two boxes was picked.
    const auto textOf = [this, box] {
        return box == editor->form->ui.BaseName ? editor->form->ui.BaseName->text() : editor->form->ui.BaseDes->text();
    };
    const QString before = textOf();
    QStringList names;
    // Sends one to six keys.
    for (int n = 1 + pick(6); n > 0; --n) {
        Stroke stroke;
        const int kind = pick(10);
        if (kind < 5) {
            // Includes '.' and '-' along with letters and digits.
            static const QString characters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCXYZ0123456789.-");
            const QChar c = characters.at(pick(int(characters.size())));
            // The key codes of ASCII characters are their upper-case codes.
            stroke = {c.toUpper().unicode(), c.isUpper() ? Shift : NoKeys, QString(c), "character"};
        } else if (kind < 9) {
            stroke = oneOf(textKeys);
        } else {
            stroke = oneOf(editingKeys);
        }
        names.append(kind < 5 ? stroke.text : QString::fromLatin1(stroke.name));
        send(box, stroke);
    }
    say(QStringLiteral("keys into %1: %2 -> \"%3\"").arg(box->objectName(), names.join(u' '), textOf().left(40)));
    // Only a change of text is checked here. The record mark is not looked at, because these boxes
    // hold message text.
    if (textOf() != before && !edit().textDirty)
        fail(QStringLiteral("%1 changed without marking the message text").arg(box->objectName()));
}

void TstRandomSession::listPick()
{
    const QList<TagComboBox *> lists = usable(editor->form->ui.choiceLists);
    if (lists.isEmpty()) {
        runCommand(Command::Open);
        return;
    }
    TagComboBox *list = oneOf(lists);
    const int before = list->currentIndex();
    QString how;
    switch (pick(6)) {
    case 0:
    case 1: {
        // Any position, including the current one, so some picks change nothing.
        const int position = pick(list->count());
        list->setCurrentIndex(position);
        // setCurrentIndex does not emit activated, so the signal is sent by hand as a user's pick
        // would send it.
        emit list->activated(position);
        how = QStringLiteral("picks %1").arg(position);
        break;
    }
    case 2: {
        static const QList<Stroke> keys = {
            {Qt::Key_Down, NoKeys, QString(), "Down"},         {Qt::Key_Up, NoKeys, QString(), "Up"},
            {Qt::Key_Home, NoKeys, QString(), "Home"},         {Qt::Key_End, NoKeys, QString(), "End"},
            {Qt::Key_PageDown, NoKeys, QString(), "PageDown"},
        };
        const Stroke &stroke = oneOf(keys);
        send(list, stroke);
        how = QString::fromLatin1(stroke.name);
        break;
    }
    case 3: {
        // 120 is one notch of a standard mouse wheel; the sign picks up or down.
        const int delta = pick(2) ? 120 : -120;
        const QPointF centre = QRectF(list->rect()).center();
        QWheelEvent wheel(centre, list->mapToGlobal(centre), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(list, &wheel);
        how = QStringLiteral("wheel %1").arg(delta);
        break;
    }
    case 4: {
        static const QString letters = QStringLiteral("abcdfmnrst.1N");
        const QChar c = letters.at(pick(int(letters.size())));
        // A key with text only, which drives the combo box's keyboard search.
        send(list, {0, NoKeys, QString(c), "letter"});
        how = QStringLiteral("types %1").arg(c);
        break;
    }
    default: {
        list->showPopup();
        QAbstractItemView *view = list->view();
        const int moves = pick(4);
        for (int i = 0; i < moves; ++i)
            QTest::keyClick(view, pick(3) ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(view, Qt::Key_Return);
        // Return in the popup must close it. If it is still open, the action fails and the popup
        // is closed so that later actions can reach the window.
        if (view->isVisible()) {
            fail(QStringLiteral("the popup of %1 stayed open").arg(list->objectName()));
            list->hidePopup();
        }
        how = QStringLiteral("popup, %1 moves").arg(moves);
        break;
    }
    }
    say(QStringLiteral("%1 %2: %3 -> %4 (Tag \"%5\")")
            .arg(list->objectName(), how)
            .arg(before)
            .arg(list->currentIndex())
            .arg(list->tag()));

    // A pick that moves the list away from the position shown marks the record.
    bool isNumber = false;
    // Moving the list back to the position its tag names needs no mark. For example, with tag "3",
    // a move from 5 to 3 need not mark the record, but a move from 5 to 4 must.
    const int shown = list->tag().toInt(&isNumber);
    if (list->currentIndex() != before && (!isNumber || list->currentIndex() != shown) && !edit().recordDirty)
        fail(QStringLiteral("a pick in %1 did not mark the record").arg(list->objectName()));
}

void TstRandomSession::runCommand(Command which)
{
    const FormMainLayout &ui = editor->form->ui;
    command = which;
    // Questions can come while the button is being pressed, so the answers are queued first.
    topUpAnswers();
    switch (which) {
    case Command::Open:
        say(QStringLiteral("Open"));
        pressButton(ui.CommandLoad);
        if (!savesNoted) // no chooser was shown: only the question's save can have run
            noteSaves();
        // Runs after noteSaves: a save to a new path before the chooser must not be taken for an
        // open.
        noteOpen();
        break;
    case Command::Save:
        say(ui.CommandSave->isEnabled() ? QStringLiteral("Save") : QStringLiteral("Save (disabled)"));
        pressButton(ui.CommandSave);
        noteSaves();
        break;
    case Command::SaveAs:
        say(ui.CommandSaveAs->isEnabled() ? QStringLiteral("Save As") : QStringLiteral("Save As (disabled)"));
        pressButton(ui.CommandSaveAs);
        noteSaves();
        break;
    case Command::Reset:
        say(ui.CommandReset->isEnabled() ? QStringLiteral("Reset") : QStringLiteral("Reset (disabled)"));
        pressButton(ui.CommandReset);
        // Reset must clear both marks, whichever was set.
        if (edit().recordDirty || edit().textDirty)
            fail(QStringLiteral("a change mark is still set after Reset"));
        break;
    case Command::About: {
        say(QStringLiteral("About"));
        // Taken before the press, so that anything About changes in the window shows up.
        const RecordBinder::Snapshot before = editor->commands->binder().capture();
        pressButton(ui.CommandAbout);
        if (!sameWindow(before, editor->commands->binder().capture()) || edit().recordDirty != recordDirtyBefore
            || edit().textDirty != textDirtyBefore)
            fail(QStringLiteral("the About window changed the main window"));
        break;
    }
    case Command::Idle:
        break;
    }
    // Counts questions the harness had no queued answer for.
    if (editor->dialogs.unansweredQuestions > 0)
        fail(QStringLiteral("more questions than answers"));
    for (const RecordingDialogs::Message &message : std::as_const(editor->dialogs.messages)) {
        say(QStringLiteral("message \"%1\"").arg(message.text.simplified()));
        // A failed save names its path, so it cannot be in knownMessages and is matched by its
        // prefix.
        const bool failedSave = message.text.startsWith(QLatin1String("Can not save "));
        if (failedSave)
            ++counts.failedSaves;
        if (!knownMessages.contains(message.text) && !failedSave)
            fail(QStringLiteral("an unexpected message: ") + message.text);
        ++counts.messages[failedSave ? QStringLiteral("Can not save ...") : message.text.simplified()];
    }
}

void TstRandomSession::runChooser(FormDlg &chooser)
{
    // Counts every chooser window, whatever command opened it.
    ++counts.choosers;
    if (command == Command::Open) {
        noteSaves(); // the answer to the question has saved, or not, by now
        openChooserShown = true;
        // A snapshot of the editor after any save from the question and before the chooser acts.
        // noteOpen compares the editor with this when no new record opened.
        windowAtChooser = editor->commands->binder().capture();
        bufferAtChooser = editor->state.protoBuffer.bytes();
        recordDirtyAtChooser = edit().recordDirty;
        textDirtyAtChooser = edit().textDirty;
    }
    // Only Save As expects Save mode; every other command expects Open mode.
    const bool saving = command == Command::SaveAs;
    if (edit().chooserMode != (saving ? ChooserMode::Save : ChooserMode::Open))
        fail(QStringLiteral("the chooser was shown in mode ") + chooserModeName(edit().chooserMode));

    say(QStringLiteral("chooser in %1").arg(relative(chooser.session().folder())));
    chooser.show();
    // The chooser gets one to eight actions before the session closes it.
    const int cap = 1 + pick(8);
    // Stops as soon as the chooser closes or a problem is found. The window and the session state
    // are checked before every step.
    for (int n = 0; chooser.isVisible() && failure.isEmpty(); ++n) {
        const QString problem = checkChooser(chooser);
        if (!problem.isEmpty()) {
            fail(problem);
            break;
        }
        topUpAnswers();
        if (n == 0 && pick(2)) {
            // Half the time the user knows what to choose: a double-click on a row.
            chooserDoubleClick(chooser);
        } else if (n < cap) {
            chooserAction(chooser);
        } else if (n == cap) {
            // Once the cap is reached, the chooser is closed by Cancel or by its close box, at
            // random.
            if (pick(2)) {
                say(QStringLiteral("Cancel"));
                chooser.ui().CancelButton->click();
            } else {
                say(QStringLiteral("close box"));
                chooser.close();
            }
        } else {
            // Reached only when Cancel or close at the cap left the chooser open.
            fail(QStringLiteral("the chooser does not close"));
        }
    }
    // Hidden so that the modal call can return and the command can go on.
    if (chooser.isVisible())
        chooser.hide();

    // The command puts the accepted path into currentPath once the chooser
    // has closed.
    const ChooserSession &session = chooser.session();
    // Without an accepted path, the path is taken to be unchanged.
    const QString path =
        session.ending() == ChooserSession::Ending::Accepted ? session.acceptedPath() : edit().previousPath;
    if (path != edit().previousPath) {
        say(QStringLiteral("chose %1").arg(relative(path)));
        // Checked as typed, without cleaning, so a path such as "more.d/.." still counts as in the
        // folder.
        if (!typedInRoot(path))
            fail(QStringLiteral("the chooser chose a path outside the folder: ") + path);
        // An open must name a file that exists; Save As may name a new one.
        if (!saving && !QFileInfo(path).isFile())
            fail(QStringLiteral("the chooser chose a file to open that does not exist: ") + path);
    }
}

QString TstRandomSession::randomName(const FormDlg &chooser)
{
    // An empty string leaves the name without an extension, and "." gives a name that ends in a
    // dot.
    static const QStringList extensions = {QString(), QStringLiteral(".pro"), QStringLiteral(".PRO"),
                                           QStringLiteral(".txt"), QStringLiteral(".")};
    QString fresh;
    // A fresh name of one to six lower-case letters.
    for (int n = 1 + pick(6); n > 0; --n)
        fresh += QChar(u'a' + pick(26));
    fresh += oneOf(extensions);

    // Names from the copy's top folder plus those the chooser currently lists.
    QStringList existing = QDir(root).entryList(QDir::Files | QDir::Hidden);
    existing += chooser.session().fileNames();
    // With no names at all, the fresh name stands in for a known one.
    const QString known = existing.isEmpty() ? fresh : oneOf(existing);

    // Out of 16 cases: known name 3, case-changed 1, name without extension 1, fresh 2, empty 1,
    // folder-like 1, in the subfolder 1, absolute in root 1, missing folder 1, dot names 1, fixed
    // names 1, backslash 1, "./" prefix 1.
    switch (pick(16)) {
    case 0:
    case 1:
    case 2:
        return known;
    case 3:
        return pick(2) ? known.toLower() : known.toUpper();
    case 4:
        // Removes only the last extension, so "a.b.pro" gives "a.b".
        return QFileInfo(known).completeBaseName();
    case 5:
    case 6:
        return fresh;
    case 7:
        return QString();
    case 8:
        // Names that end in a slash, one of them for a folder that does not exist.
        return oneOf(QStringList{SubFolder + u'/', QStringLiteral("x/"), root + u'/'});
    case 9:
        return SubFolder + u'/' + (pick(2) ? fresh : known);
    case 10:
        return root + u'/' + (pick(2) ? fresh : known);
    case 11:
        return QStringLiteral("nodir/") + fresh;
    case 12:
        return oneOf(QStringList{QStringLiteral(".."), QStringLiteral("."), SubFolder, QStringLiteral(" ")});
    case 13:
        // The message file itself and two names that may not exist in the copy.
        return oneOf(QStringList{MessageFileName, QStringLiteral(".gitattributes"), QStringLiteral("README.md")});
    case 14:
        return QStringLiteral("a\\") + fresh;
    default:
        return QStringLiteral("./") + known;
    }
}

void TstRandomSession::chooserAction(FormDlg &chooser)
{
    const FormDlgLayout &ui = chooser.ui();
    // Out of 12 cases: row pick 2, double-click 1, typed or set name 3, filter 1, folder 1, OK 2,
    // closing 1, key in the name box 1.
    switch (pick(12)) {
    case 0:
    case 1: {
        const int rows = ui.FileList->count();
        if (rows == 0) {
            say(QStringLiteral("no row to pick"));
            break;
        }
        const int before = ui.FileList->currentRow();
        int row = pick(rows);
        if (pick(2)) {
            ui.FileList->scrollToRow(row);
            // Scrolled first so that the row's rectangle is inside the viewport.
            QTest::mouseClick(ui.FileList->viewport(), Qt::LeftButton, {}, ui.FileList->rowRect(row).center());
        } else {
            static const QList<Qt::Key> keys = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown};
            QTest::keyClick(ui.FileList, oneOf(keys));
            // With keys, the row is whatever the list moved to.
            row = ui.FileList->currentRow();
            if (row == before) // the keys did not move: no pick
                row = -1;
        }
        say(QStringLiteral("row %1 -> \"%2\"").arg(row).arg(ui.Text1->text()));
        // value() gives an empty name for row -1.
        const QString picked = chooser.session().fileNames().value(row);
        // Checked only when the picked row is still current, since the list may have refused the
        // pick.
        if (row >= 0 && ui.FileList->currentRow() == row && ui.Text1->text() != picked)
            fail(QStringLiteral("a row pick put \"%1\" in the name box, not \"%2\"").arg(ui.Text1->text(), picked));
        break;
    }
    case 2:
        chooserDoubleClick(chooser);
        break;
    case 3:
    case 4:
    case 5: {
        const QString name = randomName(chooser);
        // Two times in three the text is set directly; otherwise it is typed key by key after
        // clearing.
        if (pick(3)) {
            ui.Text1->setText(name);
        } else {
            ui.Text1->clear();
            QTest::keyClicks(ui.Text1, name);
        }
        say(QStringLiteral("name \"%1\"").arg(name));
        break;
    }
    case 6: {
        // Filter 0 or 1, chosen by index and activated, or by stepping with a key.
        const int filter = pick(2);
        if (pick(2)) {
            ui.Combo1->setCurrentIndex(filter);
            emit ui.Combo1->activated(filter);
        } else {
            QTest::keyClick(ui.Combo1, filter ? Qt::Key_Down : Qt::Key_Up);
        }
        say(QStringLiteral("filter %1").arg(ui.Combo1->currentIndex()));
        break;
    }
    case 7: {
        // Only the folders of the copy: the chooser must not wander the machine.
        QList<QListWidgetItem *> folders;
        for (int i = 0; i < ui.Dir1->count(); ++i) {
            // Each folder row carries its path in UserRole. Rows outside the copy are never
            // offered.
            if (inRoot(ui.Dir1->item(i)->data(Qt::UserRole).toString()))
                folders.append(ui.Dir1->item(i));
        }
        if (folders.isEmpty())
            break;
        QListWidgetItem *item = oneOf(folders);
        if (pick(2)) {
            ui.Dir1->scrollToItem(item);
            // A folder is entered by a double-click or by Return on the current item.
            QTest::mouseDClick(ui.Dir1->viewport(), Qt::LeftButton, {}, ui.Dir1->visualItemRect(item).center());
        } else {
            ui.Dir1->setCurrentItem(item);
            QTest::keyClick(ui.Dir1, Qt::Key_Return);
        }
        say(QStringLiteral("folder %1").arg(relative(chooser.session().folder())));
        break;
    }
    case 8:
    case 9:
        // Keys typed into the name box can make a path outside the copy ("/p",
        // "../p"); the session must never save there.
        if (!staysInRoot(ui.Text1->text())) {
            say(QStringLiteral("name \"%1\" would leave the folder").arg(ui.Text1->text()));
            // The replacement comes from randomName and is not checked again here.
            ui.Text1->setText(randomName(chooser));
        }
        say(QStringLiteral("OK with \"%1\"").arg(ui.Text1->text()));
        // OK is given by the button or by Return in the name box.
        if (pick(2))
            QTest::mouseClick(ui.OKButton, Qt::LeftButton);
        else
            QTest::keyClick(ui.Text1, Qt::Key_Return);
        break;
    case 10:
        switch (pick(3)) {
        case 0:
            say(QStringLiteral("Cancel"));
            QTest::mouseClick(ui.CancelButton, Qt::LeftButton);
            break;
        case 1:
            say(QStringLiteral("close box"));
            chooser.close();
            break;
        default:
            say(QStringLiteral("Escape"));
            // The chooser is expected to stay open on Escape; Cancel and the close box are the
            // ways out.
            QTest::keyClick(&chooser, Qt::Key_Escape);
            if (!chooser.isVisible())
                fail(QStringLiteral("Escape closed the chooser"));
            break;
        }
        break;
    default: {
        static const QList<Stroke> keys = {
            {Qt::Key_Backspace, NoKeys, QStringLiteral("\b"), "Backspace"},
            {Qt::Key_P, NoKeys, QStringLiteral("p"), "p"},
            {Qt::Key_Period, NoKeys, QStringLiteral("."), "."},
            {Qt::Key_Slash, NoKeys, QStringLiteral("/"), "/"},
            {Qt::Key_End, NoKeys, QString(), "End"},
        };
        const Stroke &stroke = oneOf(keys);
        send(ui.Text1, stroke);
        say(QStringLiteral("key %1 in name box").arg(QLatin1StringView(stroke.name)));
        break;
    }
    }
    // The messages of the whole action are looked at, so the Open question from before the chooser
    // is skipped by its text.
    for (const RecordingDialogs::Message &message : std::as_const(editor->dialogs.messages)) {
        if (message.kind == RecordingDialogs::Message::Question && message.text != OpenQuestion
            && message.title != chooser.windowTitle())
            fail(QStringLiteral("the chooser's question has the title ") + message.title);
    }
}

void TstRandomSession::chooserDoubleClick(FormDlg &chooser)
{
    PreviewList *list = chooser.ui().FileList;
    if (list->count() == 0) {
        say(QStringLiteral("no row to double-click"));
        return;
    }
    // Any row; the row is scrolled into view so that the double-click lands on it.
    const int row = pick(list->count());
    list->scrollToRow(row);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(row).center());
    // Logs the name box after the double-click; the chooser may already have closed.
    say(QStringLiteral("double-click row \"%1\"").arg(chooser.ui().Text1->text()));
}

void TstRandomSession::runAbout(QDialog &about)
{
    // Shown so that mouse and key events reach it.
    about.show();
    switch (pick(4)) {
    case 0:
        // The first push button found; with none, only the log line is written.
        if (auto *ok = about.findChild<QPushButton *>())
            QTest::mouseClick(ok, Qt::LeftButton);
        say(QStringLiteral("About: OK"));
        break;
    case 1:
        QTest::keyClick(&about, Qt::Key_Escape);
        say(QStringLiteral("About: Escape"));
        break;
    case 2:
        QTest::keyClick(&about, Qt::Key_Return);
        say(QStringLiteral("About: Return"));
        break;
    default:
        about.close();
        say(QStringLiteral("About: close box"));
        break;
    }
    // Whatever way was tried must close the window. Otherwise it is hidden so that the modal call
    // returns.
    if (about.isVisible()) {
        fail(QStringLiteral("the About window did not close"));
        about.hide();
    }
}

// A save clears the mark of what it wrote: a mark that was set when the action
// began and is clear now, in a command that saves, is a save that succeeded.
void TstRandomSession::noteSaves()
{
    // The first call in an action decides. For Open with a chooser, that call comes before the
    // open resets the marks.
    if (savesNoted)
        return;
    savesNoted = true;
    // Text comes first, so a record written over the message file in the same action stays the
    // expected content.
    if (textDirtyBefore && !edit().textDirty)
        noteTextSave();
    if (recordDirtyBefore && !edit().recordDirty)
        noteRecordWrite();
}

void TstRandomSession::noteTextSave()
{
    ++counts.textSaves;
    const FormMainLayout &ui = editor->form->ui;
    // The item number is read from the record in the buffer, which picks the message lines to
    // rewrite.
    const qint16 number = GetField(editor->state.protoBuffer, ItemNumberLastByte, ItemNumberWidth);
    const CodePage &codePage = editor->state.codePage;
    // Rewrites the first line that contains key followed by "{}{" to key "{}{", the encoded text
    // and "}". A key found on no line changes nothing.
    const auto replaceLine = [&](const QString &key, const QString &text) {
        const QByteArray keyBytes = key.toLatin1() + "{}{";
        for (qsizetype i = 0; i < expectedLines.size(); ++i) {
            if (expectedLines.at(i).contains(keyBytes)) {
                expectedLines[i] = keyBytes + codePage.encode(text) + '}';
                replacedLines.insert(int(i));
                return;
            }
        }
    };
    replaceLine(nameKey(number), ui.BaseName->text());
    // The description line is expected to change only while its box is enabled.
    if (ui.BaseDes->isEnabled())
        replaceLine(descriptionKey(number), ui.BaseDes->text());
    // clear() leaves the array null, which tells checkMessageFile to check lines again.
    recordInMessageFile.clear();
    say(QStringLiteral("text of item %1 saved").arg(number));
}

void TstRandomSession::noteRecordWrite()
{
    ++counts.recordWrites;
    // The buffer after the save is taken as the bytes written.
    const QByteArray written = editor->state.protoBuffer.bytes();
    const QString path = edit().currentPath;
    // A save outside the copy cannot be modelled, so the write is not recorded.
    if (!inRoot(path)) {
        fail(QStringLiteral("a record was saved outside the folder: ") + path);
        return;
    }
    const QString problem = checkWrittenRecord(written);
    if (!problem.isEmpty())
        fail(QStringLiteral("the record written to %1: %2").arg(relative(path), problem));
    const QString rel = relative(path);
    // A record over the message file replaces it whole until the next text save.
    if (rel == MessageFileName)
        recordInMessageFile = written;
    else
        expectedFiles.insert(rel, written);
    say(QStringLiteral("record written to %1").arg(rel));
}

void TstRandomSession::noteOpen()
{
    // An unchanged path means nothing new was opened.
    if (edit().currentPath == pathBefore) {
        // Cancelled, refused or failed: no trace of the file chosen.
        if (openChooserShown
            && (!sameWindow(windowAtChooser, editor->commands->binder().capture())
                || editor->state.protoBuffer.bytes() != bufferAtChooser || edit().recordDirty != recordDirtyAtChooser
                || edit().textDirty != textDirtyAtChooser))
            fail(QStringLiteral("an Open that opened nothing changed the editor"));
        return;
    }
    ++counts.opens;
    // The buffer must equal the file exactly, every byte included.
    const QByteArray onDisk = readFile(edit().currentPath);
    if (editor->state.protoBuffer.bytes() != onDisk)
        fail(QStringLiteral("the record opened is not the file ") + relative(edit().currentPath));
    if (edit().recordDirty || edit().textDirty)
        fail(QStringLiteral("a record was opened with a change mark set"));
    recordOpen = true;
    // Kept as the reference for checkWrittenRecord's untouched bytes.
    openedBytes = onDisk;
    say(QStringLiteral("opened %1").arg(relative(edit().currentPath)));
}

// A save writes the open record's bytes with the window's values in the
// fields it stores, and every other byte as the record was opened.
QString TstRandomSession::checkWrittenRecord(const QByteArray &written) const
{
    // A save must neither grow nor cut the record.
    if (written.size() != openedBytes.size())
        return QStringLiteral("%1 bytes, opened with %2").arg(written.size()).arg(openedBytes.size());
    // Marks each byte that some stored field covers. Bytes not marked must match openedBytes.
    QList<bool> bound(written.size(), false);
    const std::optional<ItemKind> kind = itemKindFromCode(edit().ItemType);
    if (!kind)
        return QStringLiteral("saved with the unknown item type %1").arg(edit().ItemType);
    for (const FieldRow *row : RecordLayout::storeSequence(*kind)) {
        // A field covers lastByte - storeWidth + 1 through lastByte. Bytes outside the record are
        // skipped.
        for (int b = row->lastByte - row->storeWidth + 1; b <= row->lastByte; ++b) {
            if (b >= 0 && b < written.size())
                bound[b] = true;
        }
        // A field past the end of a short record is only ever left alone.
        if (row->encoding != Encoding::Number || row->lastByte >= written.size())
            continue;
        // The window's value, found through the field's design name; text that is not a number
        // reads as 0.
        const int shown = editor->control<BoundedLineEdit>(designName(row->field))->text().toInt();
        const auto byteAt = [&](int offset) { return int(quint8(written.at(offset))); };
        const int last = row->lastByte;
        // A field left alone keeps the bytes it was opened with.
        const int first = last - row->storeWidth + 1;
        // Bytes unchanged from the open are accepted even if the window shows another value.
        if (written.mid(first, row->storeWidth) == openedBytes.mid(first, row->storeWidth))
            continue;
        // One byte is read unsigned. Two bytes are read high first and signed, so FF FE gives -2.
        // For a four-byte field these are its last two bytes.
        const int low =
            row->storeWidth == 1 ? byteAt(last) : int(qint16(quint16(byteAt(last - 1) << 8 | byteAt(last))));
        if (low != shown)
            return QStringLiteral("%1 holds %2, the window shows %3")
                .arg(QLatin1StringView(designName(row->field)))
                .arg(low)
                .arg(shown);
        // A four-byte field must have high bytes 0000, or FFFF when the value is negative. So -2
        // is stored as FF FF FF FE.
        if (row->storeWidth == 4) {
            const int high = byteAt(last - 3) << 8 | byteAt(last - 2);
            if (high != 0 && !(shown < 0 && high == 0xFFFF))
                return QStringLiteral("%1 has the high bytes %2 for %3")
                    .arg(QLatin1StringView(designName(row->field)))
                    .arg(high, 4, 16, QLatin1Char('0'))
                    .arg(shown);
        }
    }
    // Any change to a byte outside every field fails, and the first offset found is reported in
    // hex.
    for (int b = 0; b < written.size(); ++b) {
        if (!bound.at(b) && written.at(b) != openedBytes.at(b))
            return QStringLiteral("byte 0x%1 changed, which no field binds").arg(b, 0, 16);
    }
    return QString();
}

QString TstRandomSession::checkAfterAction()
{
    const FormMainLayout &ui = editor->form->ui;
    // The three buttons must agree, and they must be enabled exactly when either mark is set.
    const bool save = ui.CommandSave->isEnabled();
    if (save != ui.CommandSaveAs->isEnabled() || save != ui.CommandReset->isEnabled())
        return QStringLiteral("Save, Save As and Reset are not all enabled or all disabled");
    if (save != (edit().recordDirty || edit().textDirty))
        return QStringLiteral("Save is %1 with recordDirty %2 and textDirty %3")
            .arg(save ? QLatin1String("enabled") : QLatin1String("disabled"))
            .arg(edit().recordDirty)
            .arg(edit().textDirty);
    if (edit().loadingRecord)
        return QStringLiteral("the editor is still loading a record");
    // An empty path is allowed, since no file may have been opened yet.
    if (!typedInRoot(edit().currentPath) && !edit().currentPath.isEmpty())
        return QStringLiteral("currentPath left the folder: ") + edit().currentPath;

    if (recordOpen) {
        const ProtoBuffer &buffer = editor->state.protoBuffer;
        // ItemType must equal the type byte of the buffer.
        if (edit().ItemType != GetField(buffer, ItemTypeLastByte, 1))
            return QStringLiteral("ItemType %1 is not the type of the record").arg(edit().ItemType);
        for (std::size_t i = 0; i < ui.FrameAdv.size(); ++i) {
            // Exactly the panel whose index equals ItemType is shown; every other panel is hidden.
            if (ui.FrameAdv[i]->isVisible() != (int(i) == edit().ItemType))
                return QStringLiteral("panel %1 is %2 for a record of type %3")
                    .arg(i)
                    .arg(ui.FrameAdv[i]->isVisible() ? QLatin1String("shown") : QLatin1String("hidden"))
                    .arg(edit().ItemType);
        }
        const qint16 number = GetField(buffer, ItemNumberLastByte, ItemNumberWidth);
        // BaseID must show the item number held in the record.
        if (ui.BaseID->text() != QString::number(number))
            return QStringLiteral("the window shows item %1 for the record of item %2")
                .arg(ui.BaseID->text())
                .arg(number);
        const QString problem = checkWindowTexts();
        if (!problem.isEmpty())
            return problem;
    }
    return checkFiles();
}

// Without a text mark, the name and description boxes hold what the message
// lines give the record.
QString TstRandomSession::checkWindowTexts() const
{
    if (edit().textDirty)
        return QString();
    const FormMainLayout &ui = editor->form->ui;
    const qint16 number = GetField(editor->state.protoBuffer, ItemNumberLastByte, ItemNumberWidth);
    const std::optional<ItemTexts> texts = lookupItemTexts(editor->state.messageLines, number);
    if (!texts)
        return QStringLiteral("the texts of item %1 cannot be read").arg(number);
    const CodePage &codePage = editor->state.codePage;
    // Compared after encoding, so characters the code page maps to the same bytes count as equal.
    if (codePage.encode(ui.BaseName->text()) != codePage.encode(texts->name))
        return QStringLiteral("the name box holds \"%1\" without a change mark, the messages \"%2\"")
            .arg(ui.BaseName->text(), texts->name);
    // The description box is enabled exactly when the message lines give the item a description.
    if (ui.BaseDes->isEnabled() != texts->hasDescription)
        return QStringLiteral("the description box is %1 for item %2")
            .arg(ui.BaseDes->isEnabled() ? QLatin1String("enabled") : QLatin1String("disabled"))
            .arg(number);
    if (codePage.encode(ui.BaseDes->text()) != codePage.encode(texts->description))
        return QStringLiteral("the description box holds \"%1\" without a change mark, the messages \"%2\"")
            .arg(ui.BaseDes->text(), texts->description);
    return QString();
}

// After a command every file is read; after other actions only the files
// whose size or time changed since they were last read and found right.
QString TstRandomSession::checkFiles()
{
    // Commands read every file; other actions rely on the size and time stamps.
    const bool readAll = command != Command::Idle;
    QSet<QString> found;
    // Subfolders and system files are walked too, so a write into more.d or a stray file shows up.
    QDirIterator files(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        files.next();
        const QFileInfo info = files.fileInfo();
        const QString rel = relative(info.filePath());
        found.insert(rel);
        const QPair<qint64, qint64> stamp(info.size(), info.lastModified().toMSecsSinceEpoch());
        if (!readAll && verified.contains(rel) && verified.value(rel) == stamp)
            continue;
        // Removed before reading, so a file that fails is read again next time.
        verified.remove(rel);
        const QByteArray bytes = readFile(info.filePath());
        QString problem;
        if (rel == MessageFileName)
            problem = checkMessageFile(bytes);
        else if (!expectedFiles.contains(rel))
            problem = QStringLiteral("a file that no save wrote: ") + rel;
        else if (bytes != expectedFiles.value(rel))
            problem = QStringLiteral("%1 is neither its original nor what the last save wrote").arg(rel);
        if (!problem.isEmpty())
            return problem;
        // Stamped only after it is found right.
        verified.insert(rel, stamp);
    }
    if (!found.contains(MessageFileName))
        return QStringLiteral("pro_item.msg is gone");
    // Every file the model knows must still exist, written ones included.
    for (auto it = expectedFiles.cbegin(); it != expectedFiles.cend(); ++it) {
        if (!found.contains(it.key()))
            return QStringLiteral("%1 is gone").arg(it.key());
    }
    return QString();
}

QString TstRandomSession::checkMessageFile(const QByteArray &bytes) const
{
    // After a record save over the message file, only those exact bytes are right.
    if (!recordInMessageFile.isNull()) {
        return bytes == recordInMessageFile ? QString()
                                            : QStringLiteral("pro_item.msg is not the record saved over it");
    }
    // The file must still parse as message lines with the editor's code page.
    const std::optional<MessageLines> parsed = MessageLines::fromBytes(bytes, editor->state.codePage);
    if (!parsed)
        return QStringLiteral("pro_item.msg does not parse");
    if (!bytes.endsWith("\r\n"))
        return QStringLiteral("pro_item.msg does not end in CR LF");
    const QList<QByteArray> lines = splitLines(bytes);
    // A save must not add or remove lines.
    if (lines.size() != expectedLines.size())
        return QStringLiteral("pro_item.msg has %1 lines, not %2").arg(lines.size()).arg(expectedLines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Lines never rewritten must equal the samples, and every line must equal the model.
        if (!replacedLines.contains(int(i)) && lines.at(i) != originalLines.at(i))
            return QStringLiteral("line %1 of pro_item.msg changed though no save replaced it: \"%2\"")
                .arg(i + 1)
                .arg(QString::fromLatin1(lines.at(i)));
        if (lines.at(i) != expectedLines.at(i))
            return QStringLiteral("line %1 of pro_item.msg is \"%2\", the last save wrote \"%3\"")
                .arg(i + 1)
                .arg(QString::fromLatin1(lines.at(i)), QString::fromLatin1(expectedLines.at(i)));
    }
    // Line by line it matched, so a difference here can only come from line ends.
    if (bytes != joinLines(expectedLines))
        return QStringLiteral("pro_item.msg has other line ends than CR LF");
    return QString();
}

QString TstRandomSession::checkChooser(const FormDlg &chooser) const
{
    const PreviewList *rows = chooser.ui().FileList;
    const QStringList files = chooser.session().fileNames();
    // One row per file name, in the same order.
    if (rows->count() != files.size())
        return QStringLiteral("the chooser shows %1 rows for %2 files").arg(rows->count()).arg(files.size());
    // A row pick copies the entry of its row, so row k must describe file k.
    for (int k = 0; k < rows->count(); ++k) {
        // Each row must start with its file name in lower case.
        if (!rows->rowText(k).startsWith(files.at(k).toLower()))
            return QStringLiteral("row %1 \"%2\" stands for the file %3").arg(k).arg(rows->rowText(k), files.at(k));
    }
    // currentPath may change only after the chooser closes.
    if (edit().currentPath != edit().previousPath)
        return QStringLiteral("currentPath changed while the chooser is open");
    if (!inRoot(chooser.session().folder()))
        return QStringLiteral("the chooser left the folder: ") + chooser.session().folder();
    return QString();
}

// The name is one line of pro_item.msg: a pasted line break must not split it.
void TstRandomSession::lineBreakPastedIntoTheName_data()
{
    // The pasted text goes after "Knife". Each line break becomes one space: CR LF gives one
    // space, LF gives one, a lone CR gives one, and so does the paragraph separator.
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("name");
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QStringLiteral("Knifea b");
    QTest::newRow("LF") << QStringLiteral("a\nb\n") << QStringLiteral("Knifea b ");
    QTest::newRow("CR") << QStringLiteral("\ra") << QStringLiteral("Knife a");
    QTest::newRow("paragraph separator") << QStringLiteral("a\u2029b") << QStringLiteral("Knifea b");
}

void TstRandomSession::lineBreakPastedIntoTheName()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, name);
    // A fresh harness, kept apart from the random session's folder.
    EditorHarness harness;
    QVERIFY(harness.start());
    QVERIFY(harness.show(makeRecord(0x40, 5, 12)));
    auto *box = harness.control<QLineEdit>("BaseName");
    // The record made here shows the name "Knife", which the rows of data extend.
    QCOMPARE(box->text(), QStringLiteral("Knife"));

    QGuiApplication::clipboard()->setText(clipboard);
    // Moves the cursor to the end without selecting, so the paste appends.
    box->end(false);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), name);
    // The cursor must end right after the pasted text.
    QCOMPARE(box->cursorPosition(), name.size());
    QVERIFY(harness.state.edit.textDirty);

    // The save must show no message and must change only the name line in the default message
    // file.
    harness.commands->Save();
    QCOMPARE(harness.dialogs.messages.size(), 0);
    QByteArray expected = EditorHarness::defaultMessages();
    expected.replace("{1200}{}{Knife}", "{1200}{}{" + name.toLatin1() + '}');
    QCOMPARE(harness.messageFileBytes(), expected);
}

QTEST_MAIN(TstRandomSession)
#include "tst_random_session.moc"
