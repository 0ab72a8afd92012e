// The rows of the Open and Save commands: Alt+O to the chooser painted
// (against a click on Open), open and show an 8000-byte weapon record (with
// the snapshot and one paint of the window, and without), and store and
// save it.

#include "BenchCommon.h"
#include "BenchTable.h"
#include "ChooserPaintWatch.h"
#include "RecordingDialogs.h"

#include "app/AppState.h"
#include "app/EditorCommands.h"
#include "app/Startup.h"
#include "app/StartupLoads.h"
#include "messages/MessageFile.h"
#include "ui/DescriptionEdit.h"
#include "ui/Dialogs.h"
#include "ui/FormMain.h"
#include "ui/ProgramFont.h"
#include "ui/TagComboBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <vector>

namespace {

// What the main window shows of a record: every box's text, every list's
// selection, the two captions and the description.
struct ShownValues
{
    std::vector<std::pair<QLineEdit *, QString>> boxes;
    struct List
    {
        QComboBox *list;
        int position;
        QString tag; // as the record's showing left it
    };
    std::vector<List> lists;
    std::vector<std::pair<QLabel *, QString>> captions;
    QString description;

    static ShownValues of(FormMain &form)
    {
        ShownValues shown;
        for (QLineEdit *box : form.findChildren<QLineEdit *>())
            shown.boxes.emplace_back(box, box->text());
        for (QComboBox *list : form.findChildren<QComboBox *>()) {
            const auto *tagged = qobject_cast<TagComboBox *>(list);
            shown.lists.push_back({list, list->currentIndex(), tagged ? tagged->tag() : QString()});
        }
        for (QLabel *caption : {form.ui.BaseID, form.ui.BaseType})
            shown.captions.emplace_back(caption, caption->text());
        shown.description = form.ui.BaseDes->toPlainText();
        return shown;
    }

    // Puts these values into the controls with the plain setters, where they
    // differ from the values shown now: the least any showing of them costs.
    // The lists' Tags follow, as a showing leaves them: a list whose
    // selection differs from its Tag marks the record as changed, and the
    // next open would then repaint the save buttons to take that back.
    void put(FormMain &form, const ShownValues &now) const
    {
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].second != now.boxes[i].second)
                boxes[i].first->setText(boxes[i].second);
        }
        for (std::size_t i = 0; i < lists.size(); ++i) {
            if (auto *tagged = qobject_cast<TagComboBox *>(lists[i].list))
                tagged->setTag(lists[i].tag);
            if (lists[i].position != now.lists[i].position)
                lists[i].list->setCurrentIndex(lists[i].position);
        }
        for (std::size_t i = 0; i < captions.size(); ++i) {
            if (captions[i].second != now.captions[i].second)
                captions[i].first->setText(captions[i].second);
        }
        if (description != now.description)
            form.ui.BaseDes->document()->setPlainText(description);
    }
};

// The controls switched to the values of one of the shown records, from
// those of the record they show now, as showing a record does: with
// loadingRecord set, so that no change marks the record.
class ValuesInControls
{
public:
    ValuesInControls(AppState &app, FormMain &form, const std::vector<ShownValues> &shown, std::size_t displayed)
        : m_app(app), m_form(form), m_shown(shown), m_displayed(displayed)
    {
    }

    void put(std::size_t which)
    {
        m_app.edit.loadingRecord = true;
        m_shown.at(which).put(m_form, m_shown.at(m_displayed));
        m_app.edit.loadingRecord = false;
        m_displayed = which;
    }
    // The controls were changed to the record's values otherwise (an open).
    void shows(std::size_t which) { m_displayed = which; }

private:
    AppState &m_app;
    FormMain &m_form;
    const std::vector<ShownValues> &m_shown;
    std::size_t m_displayed; // the record whose values the controls show now
};

// Open and show as the Open command does once a file is chosen; two records
// in turn, so every control changes. Floors: reading the same file with
// QFile, and putting the values the two records show into the controls.
void OpenAndShow(benchmark::State &state, AppState &app, FormMain &form, EditorCommands &commands,
                 const QStringList &paths)
{
    const auto open = [&](const QString &path) {
        app.edit.currentPath = path;
        return commands.OpenRecord(path);
    };
    std::vector<ShownValues> shown;
    for (const QString &path : paths) {
        if (!open(path)) {
            state.SkipWithError("the record did not open");
            return;
        }
        shown.push_back(ShownValues::of(form));
    }

    double floorSeconds = 0;
    double controlsSeconds = 0;
    ValuesInControls controls(app, form, shown, shown.size() - 1);
    const auto putValues = [&controls](std::size_t which) { controls.put(which); };
    int turn = 0;
    for (auto _ : state) {
        const std::size_t which = std::size_t(turn) % shown.size();
        const std::size_t other = (which + 1) % shown.size();
        const QString &path = paths.at(qsizetype(which));
        const bool floorFirst = turn % 2 == 0;
        ++turn;
        // Both floors change the controls from the other record to this one,
        // as opening this record does.
        const auto floors = [&] {
            floorSeconds += secondsOf([&] { benchmark::DoNotOptimize(readWithQFile(path).size()); });
            putValues(other);
            controlsSeconds += secondsOf([&] { putValues(which); });
            putValues(other);
        };
        if (floorFirst)
            floors();
        bool opened = false;
        state.SetIterationTime(secondsOf([&] { opened = open(path); }));
        controls.shows(which);
        if (!floorFirst)
            floors();
        if (!opened) {
            state.SkipWithError("the record did not open");
            break;
        }
    }
    setFloor(state, "floor_s", floorSeconds);
    setFloor(state, "controls_s", controlsSeconds);
}

// From the key press or the click that runs Open until the chooser has been
// painted. Alt+O is timed; in the same iterations, each in turn first, a
// click on the Open button, the floor. The chooser is closed once painted.
void ChooserFromKeyboard(benchmark::State &state, FormMain &form)
{
    ChooserPaintWatch watch;
    qApp->installEventFilter(&watch);
    bool painted = true;
    const auto timed = [&](auto &&press) {
        // A closed chooser hands the activation back to the main window
        // through the event queue; the access key needs it active.
        if (!form.isActiveWindow()) {
            form.activateWindow();
            painted = QTest::qWaitForWindowActive(&form) && painted;
        }
        watch.arm();
        const Clock::time_point start = Clock::now();
        press();
        // An access key that clicks its button later (Qt's animated click)
        // returns before the chooser is shown: wait for it.
        const QDeadlineTimer deadline(5000);
        while (!watch.painted() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        painted = painted && watch.painted();
        return std::chrono::duration<double>(watch.paintedAt() - start).count();
    };
    const auto key = [&] { QTest::keyClick(&form, Qt::Key_O, Qt::AltModifier); };
    const auto click = [&] { QTest::mouseClick(form.ui.CommandLoad, Qt::LeftButton); };
    double clickSeconds = 0;
    bool clickFirst = false;
    for (auto _ : state) {
        if (clickFirst)
            clickSeconds += timed(click);
        state.SetIterationTime(timed(key));
        if (!clickFirst)
            clickSeconds += timed(click);
        clickFirst = !clickFirst;
        if (!painted) {
            state.SkipWithError("the chooser was not shown");
            break;
        }
    }
    qApp->removeEventFilter(&watch);
    setFloor(state, "floor_s", clickSeconds);
}

// Counts the paint events that reach a window's widgets.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget &window)
    {
        window.installEventFilter(this);
        for (QWidget *child : window.findChildren<QWidget *>())
            child->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// Open as the user waits for it once a file is chosen: the size check, the
// snapshot for a failed open, reading and showing the record, and the one
// paint of the window that puts it on screen. Two records in turn. Floor:
// reading the file with QFile, putting the values that differ into the
// controls with their plain setters, and the same paint.
void OpenShowAndPaint(benchmark::State &state, AppState &app, FormMain &form, EditorCommands &commands,
                      const QStringList &paths)
{
    const auto paint = [] { QCoreApplication::processEvents(); };
    const auto open = [&](const QString &path) {
        app.edit.previousPath = app.edit.currentPath;
        app.edit.currentPath = path;
        return commands.openChosen();
    };
    std::vector<ShownValues> shown;
    for (const QString &path : paths) {
        if (!open(path)) {
            state.SkipWithError("the record did not open");
            return;
        }
        paint();
        shown.push_back(ShownValues::of(form));
    }
    {
        // The paint is measured only if an open leaves work for it.
        PaintCounter painted(form);
        if (!open(paths.at(0))) {
            state.SkipWithError("the record did not open");
            return;
        }
        paint();
        if (painted.count == 0) {
            state.SkipWithError("opening a record painted nothing");
            return;
        }
    }

    double floorSeconds = 0;
    ValuesInControls controls(app, form, shown, 0);
    const auto putValues = [&controls](std::size_t which) { controls.put(which); };
    int turn = 0;
    for (auto _ : state) {
        const std::size_t which = std::size_t(turn + 1) % shown.size();
        const std::size_t other = std::size_t(turn) % shown.size();
        const QString &path = paths.at(qsizetype(which));
        const bool floorFirst = turn % 2 == 0;
        ++turn;
        // From the other record's values on screen to this one's, as the
        // open does.
        const auto floor = [&] {
            putValues(other);
            paint();
            floorSeconds += secondsOf([&] {
                benchmark::DoNotOptimize(readWithQFile(path).size());
                putValues(which);
                paint();
            });
        };
        if (floorFirst) {
            floor();
            putValues(other);
            paint();
        }
        bool opened = false;
        state.SetIterationTime(secondsOf([&] {
            opened = open(path);
            paint();
        }));
        controls.shows(which);
        if (!floorFirst)
            floor();
        if (!opened) {
            state.SkipWithError("the record did not open");
            break;
        }
    }
    setFloor(state, "floor_s", floorSeconds);
}

bool writeWithQFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// What an atomic replacement can not do without: write a file beside the
// target, flush it to the disk and rename it over the target.
bool writeDurably(const QString &path, const QByteArray &bytes)
{
    const QString beside = path + QStringLiteral(".new");
    QFile file(beside);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush()
        || fsync(file.handle()) != 0)
        return false;
    file.close();
    return std::rename(QFile::encodeName(beside).constData(), QFile::encodeName(path).constData()) == 0;
}

// The Save command with a changed record: store the controls into the
// record and replace the file atomically. Floors: writing the same bytes
// with QFile, plainly and as an atomic replacement must.
void StoreAndSave(benchmark::State &state, AppState &app, EditorCommands &commands, const QString &record,
                  const QString &target, const QString &floorTarget)
{
    app.edit.loadingRecord = true;
    const bool opened = commands.OpenRecord(record);
    app.edit.loadingRecord = false;
    if (!opened) {
        state.SkipWithError("the record did not open");
        return;
    }
    app.edit.currentPath = target;
    const QByteArray bytes = app.protoBuffer.bytes();
    double plainSeconds = 0;
    double durableSeconds = 0;
    bool floorFirst = false;
    bool written = true;
    for (auto _ : state) {
        if (floorFirst) {
            plainSeconds += secondsOf([&] { written = writeWithQFile(floorTarget, bytes) && written; });
            durableSeconds += secondsOf([&] { written = writeDurably(floorTarget, bytes) && written; });
        }
        state.SetIterationTime(secondsOf([&] {
            app.edit.recordDirty = true;
            commands.Save();
        }));
        if (!floorFirst) {
            plainSeconds += secondsOf([&] { written = writeWithQFile(floorTarget, bytes) && written; });
            durableSeconds += secondsOf([&] { written = writeDurably(floorTarget, bytes) && written; });
        }
        floorFirst = !floorFirst;
        if (app.edit.recordDirty || !written) {
            state.SkipWithError("a save failed");
            break;
        }
    }
    if (readWithQFile(target) != app.protoBuffer.bytes())
        state.SkipWithError("the saved file does not hold the record");
    setFloor(state, "floor_s", plainSeconds);
    setFloor(state, "durable_floor_s", durableSeconds);
}

class OpenSaveBench : public BenchSubject
{
public:
    explicit OpenSaveBench(const BenchInputs &inputs) : m_inputs(inputs) { }

    bool setUp()
    {
        // The editor for opening and saving, started as the program starts.
        const QString messageFolder = m_inputs.messageFolder(BigMessages);
        m_editorState.codePage = CodePage::named(QStringLiteral("windows-1252"));
        m_editorState.programFolder = messageFolder;
        m_form.emplace(ProgramFont::messageTextStrategy(m_editorState.codePage.name()));
        m_commands.emplace(m_editorState, *m_form, m_editorDialogs);
        m_editorLoads.emplace(m_editorState);
        if (!runStartup(m_editorState, *m_form, *m_commands, m_editorDialogs, *m_editorLoads)) {
            std::cerr << "The editor did not start." << std::endl;
            return false;
        }
        m_form->show();
        QCoreApplication::processEvents();

        // The editor as the user starts it, with the real modal windows, for
        // opening the chooser from the keyboard and with the mouse.
        m_keyState.codePage = CodePage::named(QStringLiteral("windows-1252"));
        m_keyState.programFolder = m_inputs.itemFolder(100);
        if (!ReadMessageFile(MessageFile::pathIn(messageFolder), m_keyState.codePage, m_keyState.messageLines)) {
            std::cerr << "pro_item.msg could not be read." << std::endl;
            return false;
        }
        m_keyForm.emplace(ProgramFont::messageTextStrategy(m_keyState.codePage.name()));
        m_keyCommands.emplace(m_keyState, *m_keyForm, m_keyDialogs);
        m_keyForm->DisableFrame();
        m_keyForm->ui.BaseDes->setEnabled(false);
        m_keyCommands->DisableSave();
        m_keyDialogs.setParent(&*m_keyForm);
        return true;
    }

    void registerBenchmarks() override
    {
        benchmark::RegisterBenchmark("chooser_from_keyboard",
                                     [this](benchmark::State &s) {
                                         m_keyForm->show();
                                         m_keyForm->activateWindow();
                                         if (!QTest::qWaitForWindowActive(&*m_keyForm)) {
                                             s.SkipWithError("the main window did not become active");
                                             return;
                                         }
                                         ChooserFromKeyboard(s, *m_keyForm);
                                         m_keyForm->hide();
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);

        const QStringList weapons = {m_inputs.weaponPath(0), m_inputs.weaponPath(1)};
        benchmark::RegisterBenchmark(
            "open_and_show/weapon:8000",
            [this, weapons](benchmark::State &s) { OpenAndShow(s, m_editorState, *m_form, *m_commands, weapons); })
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(
            "open_show_paint/weapon:8000",
            [this, weapons](benchmark::State &s) { OpenShowAndPaint(s, m_editorState, *m_form, *m_commands, weapons); })
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("store_and_save/weapon:8000",
                                     [this](benchmark::State &s) {
                                         StoreAndSave(s, m_editorState, *m_commands, m_inputs.weaponPath(0),
                                                      m_inputs.saveTarget(), m_inputs.floorTarget());
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }

    // In the table's order: open and show, the key, the open with its
    // paint, the save.
    void addRows(BenchTable &table) const override
    {
        if (table.have("open_and_show/weapon:8000")) {
            const std::string name = "open_and_show/weapon:8000";
            const double ratio = table.seconds(name) / table.counter(name, "floor_s");
            // Its target is the measure with the snapshot and the paint.
            table.addRow(QStringLiteral("Open and show, 8000-byte weapon record (floor: QFile read)"),
                         duration(table.seconds(name)), duration(table.counter(name, "floor_s")), ratioText(ratio),
                         QStringLiteral("-"), Met::NoTarget);
            const double controls = table.counter(name, "controls_s");
            table.addRow(QStringLiteral(
                             "Open and show: the shown values put into the controls, nothing else (floor: QFile read)"),
                         duration(controls), duration(table.counter(name, "floor_s")),
                         ratioText(controls / table.counter(name, "floor_s")), QStringLiteral("-"), Met::NoTarget);
            table.addRow(QStringLiteral(
                             "Open and show, 8000-byte weapon record (floor column: the values put into the controls)"),
                         duration(table.seconds(name)), duration(controls), ratioText(table.seconds(name) / controls),
                         QStringLiteral("-"), Met::NoTarget);
        }
        if (table.have("chooser_from_keyboard")) {
            const std::string name = "chooser_from_keyboard";
            const double ratio = table.seconds(name) / table.counter(name, "floor_s");
            table.addRow(QStringLiteral("Key to chooser painted, Alt+O (floor: click to chooser painted)"),
                         duration(table.seconds(name)), duration(table.counter(name, "floor_s")), ratioText(ratio),
                         QStringLiteral("<= 1.10"), within(ratio, 0, 1.1));
        }
        if (table.have("open_show_paint/weapon:8000")) {
            const std::string name = "open_show_paint/weapon:8000";
            const double ratio = table.seconds(name) / table.counter(name, "floor_s");
            table.addRow(
                QStringLiteral("Open and show, including the snapshot and one paint of the window (floor: QFile "
                               "read, the values put into the controls, one paint)"),
                duration(table.seconds(name)), duration(table.counter(name, "floor_s")), ratioText(ratio),
                QStringLiteral("<= 1.20"), within(ratio, 0, 1.2));
        }
        if (table.have("store_and_save/weapon:8000")) {
            const std::string name = "store_and_save/weapon:8000";
            const double save = table.seconds(name);
            const double durable = table.counter(name, "durable_floor_s");
            const double plain = table.counter(name, "floor_s");
            table.addRow(QStringLiteral("Store and save, 8000-byte weapon record (floor: QFile write, fsync, rename)"),
                         duration(save), duration(durable), ratioText(save / durable), QStringLiteral("<= 1.10"),
                         within(save / durable, 0, 1.1));
            table.addRow(QStringLiteral("Store and save, 8000-byte weapon record (floor: plain QFile write)"),
                         duration(save), duration(plain), ratioText(save / plain), QStringLiteral("-"), Met::NoTarget);
        }
    }

private:
    const BenchInputs &m_inputs;
    // Made in this order, and taken down in the reverse.
    AppState m_editorState;
    RecordingDialogs m_editorDialogs;
    std::optional<FormMain> m_form;
    std::optional<EditorCommands> m_commands;
    std::optional<StartupLoads> m_editorLoads;
    AppState m_keyState;
    QtDialogs m_keyDialogs;
    std::optional<FormMain> m_keyForm;
    std::optional<EditorCommands> m_keyCommands;
};

} // namespace

std::unique_ptr<BenchSubject> makeOpenSaveBench(const BenchInputs &inputs)
{
    auto subject = std::make_unique<OpenSaveBench>(inputs);
    if (!subject->setUp())
        return nullptr;
    return subject;
}
