// The editor's benchmarks, each beside its floor: the least the same work
// costs when done with plain calls, measured in the same run. The run ends
// with a table of the medians, their ratios and the targets.

#include "BenchInputs.h"
#include "ChooserPaintWatch.h"
#include "FileOpenCounter.h"
#include "MedianReporter.h"
#include "PerformanceTable.h"
#include "ProcessRun.h"
#include "RecordingDialogs.h"
#include "ToolRun.h"

#include "app/AppState.h"
#include "app/EditorCommands.h"
#include "app/Startup.h"
#include "app/StartupLoads.h"
#include "chooser/ChooserSession.h"
#include "gamefiles/GameArchive.h"
#include "messages/MessageFile.h"
#include "pictures/ItemPictures.h"
#include "ui/DescriptionEdit.h"
#include "ui/Dialogs.h"
#include "ui/FormDlg.h"
#include "ui/FormMain.h"
#include "ui/InstantAccessKeys.h"
#include "ui/ItemPictureView.h"
#include "ui/PreviewList.h"
#include "ui/ProgramFont.h"
#include "ui/TagComboBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <vector>

namespace {

constexpr int BigMessages = BenchInputs::BigMessageLines;
constexpr int SmallMessages = BenchInputs::SmallMessageLines;
const int folderSizes[] = {100, 1000, 10000};

// Every benchmark times its floor in the same iterations, one after the
// other and in turn first, so that both see the same load on the machine.
// The benchmark's own time is the iteration time; the floor's is a counter.
using Clock = std::chrono::steady_clock;

template <typename Work> double secondsOf(Work &&work)
{
    const Clock::time_point start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Floor of a rebuild: list the folder and read the first eight bytes of
// every file, with the system's own calls.
bool readFolderPlainly(const QByteArray &folder, bool readFiles)
{
    DIR *dir = opendir(folder.constData());
    if (!dir)
        return false;
    long long bytesRead = 0;
    while (const dirent *entry = readdir(dir)) {
        if (entry->d_type != DT_REG || !readFiles)
            continue;
        const int fd = openat(dirfd(dir), entry->d_name, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        char bytes[8];
        bytesRead += read(fd, bytes, sizeof bytes);
        close(fd);
    }
    closedir(dir);
    benchmark::DoNotOptimize(bytesRead);
    return true;
}

// The chooser as the Open command opens it.
ChooserSession::Opening openingOf(const AppState &app)
{
    return {ChooserMode::Open, app.edit.currentPath, app.programFolder, app.edit.fileFilterIndex};
}

// Files opened, or -1 when they could not be counted.
void setOpened(benchmark::State &state, long long opened, bool counted)
{
    state.counters["files_opened"] =
        counted ? benchmark::Counter(double(opened), benchmark::Counter::kAvgIterations) : benchmark::Counter(-1.0);
}

// The chooser's rebuild as the user gets it by opening a folder in the
// folder list: the folder is listed, a row built for every file, and the
// list laid out and painted. In the same iterations, each in turn first:
// the floor, the same rebuild with the 100-line message file, and for the
// largest folder the rebuild of the 1,000-file folder, so that the
// comparisons between them see the same load on the machine.
void Rebuild(benchmark::State &state, AppState &big, AppState &small, const QString &folder,
             const QString &thousandFolder, const QString &emptyFolder)
{
    RecordingDialogs dialogs;
    big.edit.currentPath.clear();
    small.edit.currentPath.clear();
    ChooserSession session(openingOf(big), big.chooserRows, big.messageLines);
    ChooserSession smallSession(openingOf(small), small.chooserRows, small.messageLines);
    FormDlg chooser(session, big.codePage.name(), dialogs);
    FormDlg smallChooser(smallSession, small.codePage.name(), dialogs);
    chooser.show();
    smallChooser.show();
    QCoreApplication::processEvents();

    // Leaves the folder first, so that opening it again lists it again.
    const auto rebuild = [](FormDlg &dialog, const QString &target, const QString &empty) {
        dialog.setFolder(empty);
        QCoreApplication::processEvents();
        return secondsOf([&] {
            dialog.setFolder(target);
            QCoreApplication::processEvents();
        });
    };

    const QByteArray plainFolder = QFile::encodeName(folder);
    FileOpenCounter counter(folder);
    bool counted = counter.isValid();
    long long opened = 0;
    double floorSeconds = 0;
    double smallSeconds = 0;
    double thousandSeconds = 0;
    bool listed = true;
    const int tasks = thousandFolder.isEmpty() ? 3 : 4;
    int turn = 0;
    for (auto _ : state) {
        for (int slot = 0; slot < tasks; ++slot) {
            switch ((slot + turn) % tasks) {
            case 0: {
                counter.take();
                state.SetIterationTime(rebuild(chooser, folder, emptyFolder));
                const long long got = counter.take();
                counted = counted && got >= 0;
                opened += got;
                break;
            }
            case 1:
                floorSeconds += secondsOf([&] { listed = readFolderPlainly(plainFolder, true) && listed; });
                break;
            case 2:
                smallSeconds += rebuild(smallChooser, folder, emptyFolder);
                break;
            default:
                thousandSeconds += rebuild(chooser, thousandFolder, emptyFolder);
                break;
            }
        }
        ++turn;
    }
    if (!dialogs.messages.isEmpty() || !listed)
        state.SkipWithError("the chooser showed a message, or the floor could not list the folder");
    setFloor(state, "floor_s", floorSeconds);
    setFloor(state, "small_s", smallSeconds);
    if (!thousandFolder.isEmpty())
        setFloor(state, "thousand_s", thousandSeconds);
    setOpened(state, opened, counted);
}

// Reopening the chooser after an accepted path, until it is on screen: the
// rows come from the cache, and no file of the folder may be opened.
// Floor: listing the folder. changeFirst: a hidden file is made and removed
// in the folder before each reopening (not timed), so that the folder must
// be listed again to tell that its files are the same.
void Reopen(benchmark::State &state, const AppState &source, const QString &folder, bool changeFirst = false)
{
    AppState app = source;
    app.programFolder = folder;
    RecordingDialogs dialogs;
    app.edit.currentPath.clear();
    {
        // The first opening of a run lists the program's folder and keeps its rows.
        ChooserSession first(openingOf(app), app.chooserRows, app.messageLines);
    }
    if (app.chooserRows.isEmpty()) {
        state.SkipWithError("the first opening listed no file");
        return;
    }
    app.edit.currentPath = folder + u'/' + app.chooserRows.names().name(0);

    const QByteArray plainFolder = QFile::encodeName(folder);
    FileOpenCounter counter(folder);
    bool counted = counter.isValid();
    long long opened = 0;
    double floorSeconds = 0;
    bool floorFirst = false;
    bool listed = true;
    int rows = 0;
    std::optional<ChooserSession> session;
    std::optional<FormDlg> chooser;
    for (auto _ : state) {
        if (changeFirst) {
            QFile touched(folder + QStringLiteral("/.touched"));
            listed = touched.open(QIODevice::WriteOnly) && listed;
            touched.close();
            listed = touched.remove() && listed;
        }
        if (floorFirst)
            floorSeconds += secondsOf([&] { listed = readFolderPlainly(plainFolder, false) && listed; });
        counter.take();
        state.SetIterationTime(secondsOf([&] {
            session.emplace(openingOf(app), app.chooserRows, app.messageLines);
            chooser.emplace(*session, app.codePage.name(), dialogs);
            chooser->show();
            QCoreApplication::processEvents();
        }));
        const long long got = counter.take();
        counted = counted && got >= 0;
        opened += got;
        rows = chooser->ui().FileList->count();
        chooser.reset();
        session.reset();
        if (!floorFirst)
            floorSeconds += secondsOf([&] { listed = readFolderPlainly(plainFolder, false) && listed; });
        floorFirst = !floorFirst;
    }
    if (rows != app.chooserRows.size() || !dialogs.messages.isEmpty() || !listed)
        state.SkipWithError("the reopened chooser does not show the cached rows, or the floor could not list");
    setFloor(state, "floor_s", floorSeconds);
    setOpened(state, opened, counted);
    state.counters["rows"] = double(rows);
}

// The heap in use: bytes handed out by malloc, in every arena, and the
// blocks it mapped for large requests.
double heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

// What the chooser keeps per listed file: the heap the chooser holds while it
// shows a folder (the session, the window laid out and painted, and the rows
// kept for the next opening), at 10,000 files less at 1,000, per file
// between. Both folders in the same iterations, in turn first; each chooser
// has been shown once before, so that what Qt sets up at a first showing
// (fonts, styles, glyphs) counts in neither.
void ChooserMemory(benchmark::State &state, const AppState &source, const QString &folder,
                   const QString &thousandFolder)
{
    AppState app = source;
    RecordingDialogs dialogs;
    app.edit.currentPath.clear();
    const auto held = [&](const QString &shown) {
        ChooserRows rows;
        const double before = heapInUse();
        ChooserSession session({ChooserMode::Open, QString(), shown, 0}, rows, app.messageLines);
        FormDlg chooser(session, app.codePage.name(), dialogs);
        chooser.show();
        QCoreApplication::processEvents();
        const double after = heapInUse();
        if (chooser.ui().FileList->count() != rows.size() || rows.isEmpty())
            return -1.0;
        return after - before;
    };
    held(folder);
    held(thousandFolder);
    double large = 0;
    double small = 0;
    bool shown = true;
    bool largeFirst = true;
    for (auto _ : state) {
        double got[2] = {};
        for (int i = 0; i < 2; ++i) {
            const bool isLarge = (i == 0) == largeFirst;
            got[isLarge ? 0 : 1] = held(isLarge ? folder : thousandFolder);
        }
        shown = shown && got[0] >= 0 && got[1] >= 0;
        large += got[0];
        small += got[1];
        largeFirst = !largeFirst;
        state.SetIterationTime(1e-3);
    }
    if (!shown || !dialogs.messages.isEmpty())
        state.SkipWithError("the chooser did not show the folder's rows");
    const double iterations = double(state.iterations());
    state.counters["heap_10000"] = large / iterations;
    state.counters["heap_1000"] = small / iterations;
    state.counters["bytes_per_file"] = (large - small) / iterations / 9000.0;
}

// The programs of the start-up benchmark, each started through the launcher.
struct StartupPrograms
{
    QString editor;     // the program, with the 32,766-line message file
    QString bare;       // the floor: an empty window
    QString small;      // the program with the 100-line message file
    QString text;       // the empty window with one line of text
    QString windowOnly; // the main window alone
    // The program in a folder of its own, given the 32,766-line file with --msg.
    QString named;
    QStringList namedArguments;
    // The same with --data on a game folder: files in master.dat, or loose.
    QStringList archivedGameArguments;
    QStringList looseGameArguments;
    // The loose game folder with pictures and color.pal: the same lists.
    QStringList pictureGameArguments;
};

// From process start until the program's main window is shown and painted,
// and its peak memory (the program quits then); the floor and the other
// programs the same way, in the same iterations, each in turn first.
void Startup(benchmark::State &state, const StartupPrograms &programs)
{
    struct Measured
    {
        const char *name;
        QString program;
        QStringList arguments;
        double seconds = 0;
        long peakKiB = 0;
    };
    std::array<Measured, 9> measured = {{{"editor", programs.editor, {}},
                                         {"floor", programs.bare, {}},
                                         {"small", programs.small, {}},
                                         {"text", programs.text, {}},
                                         {"window", programs.windowOnly, {}},
                                         {"named", programs.named, programs.namedArguments},
                                         {"game_archived", programs.named, programs.archivedGameArguments},
                                         {"game_loose", programs.named, programs.looseGameArguments},
                                         {"game_pictures", programs.named, programs.pictureGameArguments}}};
    int turn = 0;
    for (auto _ : state) {
        std::array<ProcessRun::Result, 9> results;
        for (std::size_t slot = 0; slot < measured.size(); ++slot) {
            const std::size_t which = (slot + std::size_t(turn)) % measured.size();
            results[which] =
                ProcessRun::run(QStringLiteral(PW_LAUNCH_PROGRAM), measured[which].program, measured[which].arguments);
        }
        ++turn;
        if (!std::all_of(results.cbegin(), results.cend(), [](const ProcessRun::Result &r) { return r.ok; })) {
            state.SkipWithError("a program did not show its window, or did not end by itself with status 0");
            break;
        }
        state.SetIterationTime(results[0].shownSeconds);
        for (std::size_t i = 0; i < measured.size(); ++i) {
            measured[i].seconds += results[i].shownSeconds;
            measured[i].peakKiB = std::max(measured[i].peakKiB, results[i].peakKiB);
        }
    }
    for (const Measured &m : measured) {
        if (m.name != std::string("editor"))
            setFloor(state, (std::string(m.name) + "_s").c_str(), m.seconds);
        state.counters[std::string(m.name) + "_peak_KiB"] = double(m.peakKiB);
    }
}

QByteArray readWithQFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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
    // The record whose values the controls show now.
    std::size_t displayed = shown.size() - 1;
    const auto putValues = [&](std::size_t which) {
        // As when a record is shown, so that no change marks the record.
        app.edit.loadingRecord = true;
        shown.at(which).put(form, shown.at(displayed));
        app.edit.loadingRecord = false;
        displayed = which;
    };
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
        displayed = which;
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
    std::size_t displayed = 0;
    const auto putValues = [&](std::size_t which) {
        app.edit.loadingRecord = true;
        shown.at(which).put(form, shown.at(displayed));
        app.edit.loadingRecord = false;
        displayed = which;
    };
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
        displayed = which;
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

// Opening a game archive of 20,000 entries and finding a name. Floor: what
// any reader of it must do, open the file and read its directory's bytes.
// A second floor also steps from each entry to the next, the least a
// reader that looks at every name adds: each step waits on the length read
// in the one before. The index's memory per entry beyond the names is a
// counter.
void ArchiveOpen(benchmark::State &state, const QString &path)
{
    const QByteArray wanted = BenchInputs::archiveEntryName(BenchInputs::ArchiveEntries - 2).toLower();
    const QByteArray encoded = QFile::encodeName(path);
    const auto readDirectory = [&encoded] {
        const int fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return QByteArray();
        struct stat file;
        quint32 tail[2] = {0, 0};
        QByteArray directory;
        if (fstat(fd, &file) == 0 && pread(fd, tail, 8, file.st_size - 8) == 8) {
            directory.resize(qsizetype(tail[0]));
            if (pread(fd, directory.data(), tail[0], file.st_size - 8 - qint64(tail[0])) != qint64(tail[0]))
                directory.clear();
        }
        ::close(fd);
        return directory;
    };
    const auto stepOverEntries = [](const QByteArray &directory) {
        if (directory.size() < 4)
            return qint64(-1);
        quint32 count;
        std::memcpy(&count, directory.constData(), 4);
        qint64 at = 4;
        for (quint32 entry = 0; entry < count && at + 4 <= directory.size(); ++entry) {
            quint32 length;
            std::memcpy(&length, directory.constData() + at, 4);
            at += 17 + qint64(length);
        }
        return at;
    };
    double floorSeconds = 0;
    double stepFloorSeconds = 0;
    bool floorFirst = false;
    for (auto _ : state) {
        const auto floors = [&] {
            floorSeconds += secondsOf([&] { benchmark::DoNotOptimize(readDirectory().size()); });
            stepFloorSeconds += secondsOf([&] { benchmark::DoNotOptimize(stepOverEntries(readDirectory())); });
        };
        if (floorFirst)
            floors();
        qsizetype found = -1;
        state.SetIterationTime(secondsOf([&] {
            const Result<GameArchive> archive = GameArchive::open(path);
            if (archive)
                found = archive->find(wanted);
        }));
        if (!floorFirst)
            floors();
        floorFirst = !floorFirst;
        if (found != BenchInputs::ArchiveEntries - 2) {
            state.SkipWithError("the name was not found");
            break;
        }
    }
    setFloor(state, "floor_s", floorSeconds);
    setFloor(state, "step_floor_s", stepFloorSeconds);
    const Result<GameArchive> archive = GameArchive::open(path);
    if (!archive) {
        state.SkipWithError("the archive did not open");
        return;
    }
    qint64 names = 0;
    for (qsizetype i = 0; i < archive->count(); ++i)
        names += archive->storedName(i).size();
    state.counters["index_bytes_per_entry"] = double(archive->indexBytes() - names) / double(archive->count());
}

// An editor on a game folder, started as the program starts it.
struct GameEditor
{
    AppState state;
    RecordingDialogs dialogs;
    std::unique_ptr<FormMain> form;
    std::unique_ptr<EditorCommands> commands;

    explicit GameEditor(const QString &gameFolder, const QString &programFolder)
    {
        state.codePage = CodePage::named(QStringLiteral("windows-1252"));
        state.programFolder = programFolder;
        state.dataFolder = gameFolder;
        form = std::make_unique<FormMain>(ProgramFont::messageTextStrategy(state.codePage.name()));
        commands = std::make_unique<EditorCommands>(state, *form, dialogs);
    }

    bool start()
    {
        StartupLoads loads(state);
        if (!runStartup(state, *form, *commands, dialogs, loads))
            return false;
        form->show();
        return QTest::qWaitForWindowExposed(form.get());
    }
};

// Counts the paint events of a widget.
class PaintCount : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

// A pick in the inventory list until its picture has been painted, each
// iteration another entry. Floor, in the same iterations and in turn
// first: reading and decoding the same picture file alone, colouring it with
// the palette, and painting an image of its size into a plain widget.
void PickPicture(benchmark::State &state, GameEditor &editor, const QString &gameFolder)
{
    TagComboBox *inven = editor.form->ui.BaseInven;
    ItemPictureView *view = editor.form->ui.InvenPicture;
    const QString data = gameFolder + QStringLiteral("/data/");
    const Result<Palette> palette = Palette::read(readWithQFile(data + QStringLiteral("color.pal")), QString());
    if (!inven || !view || !palette) {
        state.SkipWithError("the editor has no pictures, or the palette did not read");
        return;
    }
    QImage floorImage;
    class Painted : public QWidget
    {
    public:
        const QImage *image = nullptr;

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter painter(this);
            painter.drawImage(0, 0, *image);
        }
    } floorView;
    floorView.image = &floorImage;
    floorView.resize(56, 40);
    floorView.show();
    if (!QTest::qWaitForWindowExposed(&floorView)) {
        state.SkipWithError("the floor's widget was not shown");
        return;
    }

    double floorSeconds = 0;
    int turn = 0;
    int entry = 1;
    for (auto _ : state) {
        entry = entry % (BenchInputs::InvenFrames - 1) + 1;
        const QString path = data + QStringLiteral("art/inven/frame%1.frm").arg(entry);
        const auto floor = [&] {
            floorSeconds += secondsOf([&] {
                const Result<FramePicture> picture = FramePicture::read(readWithQFile(path), path);
                if (picture)
                    floorImage = ItemPictureView::imageOf(PictureImage::coloured(*picture, *palette));
                floorView.repaint();
            });
        };
        const bool floorFirst = turn++ % 2 == 0;
        if (floorFirst)
            floor();
        state.SetIterationTime(secondsOf([&] {
            inven->setCurrentIndex(entry);
            view->repaint();
        }));
        if (!floorFirst)
            floor();
        if (view->state() != ItemPictureView::State::Picture || floorImage.isNull()) {
            state.SkipWithError("a picture was not shown");
            break;
        }
    }
    setFloor(state, "floor_s", floorSeconds);
}

// Opening the inventory list's drop-down of 400 entries until its rows have
// been painted, in an editor started afresh (not timed), so that each is a
// first opening with no picture made yet. Floor, in the same iterations and
// in turn first: a list of the same entries without pictures, made afresh.
void DropDownOpen(benchmark::State &state, const QString &pictureGame, const QString &programFolder)
{
    const auto open = [](TagComboBox *list) {
        list->setCurrentIndex(200);
        QAbstractItemView *rows = list->view();
        PaintCount painted;
        rows->viewport()->installEventFilter(&painted);
        const double seconds = secondsOf([&] {
            list->showPopup();
            const QDeadlineTimer deadline(10000);
            while (painted.count == 0 && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        });
        rows->viewport()->removeEventFilter(&painted);
        list->hidePopup();
        return painted.count > 0 ? seconds : -1.0;
    };
    double floorSeconds = 0;
    int turn = 0;
    for (auto _ : state) {
        GameEditor pictures(pictureGame, programFolder);
        if (!pictures.start()) {
            state.SkipWithError("the editor did not start");
            break;
        }
        TagComboBox *inven = pictures.form->ui.BaseInven;
        QWidget plainWindow;
        auto *plain = new TagComboBox(&plainWindow);
        plain->setFont(inven->font());
        plain->setGeometry(inven->geometry());
        QStringList texts;
        for (int i = 0; i < inven->count(); ++i)
            texts.append(inven->itemText(i));
        plain->addEntries(texts);
        plainWindow.resize(pictures.form->size());
        plainWindow.show();
        if (!QTest::qWaitForWindowExposed(&plainWindow)) {
            state.SkipWithError("the floor's window was not shown");
            break;
        }
        const bool floorFirst = turn++ % 2 == 0;
        double floor = floorFirst ? open(plain) : 0;
        const double seconds = open(inven);
        if (!floorFirst)
            floor = open(plain);
        const qsizetype made = pictures.commands->pictures()->thumbnailCount();
        if (seconds < 0 || floor < 0 || made == 0) {
            state.SkipWithError("a drop-down was not painted, or drew no picture");
            break;
        }
        state.SetIterationTime(seconds);
        floorSeconds += floor;
        state.counters["pictures_made"] = double(made);
    }
    setFloor(state, "floor_s", floorSeconds);
}

// The files of a folder by name, as a shell's * gives them.
QStringList filesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// protowright-cli show of every file of the 10,000-file folder in one call,
// its output going nowhere. In the same iterations, each in turn first: the
// floor, a program that reads the same files; both again with the 1,000-file
// folder, and with one file of it, the cost that does not grow with the files.
void CliShow(benchmark::State &state, const QString &folder, const QString &thousandFolder)
{
    const QStringList files = filesOf(folder);
    const QStringList thousand = filesOf(thousandFolder);
    const QString cli = QStringLiteral(PW_CLI_PROGRAM);
    const QString reader = QStringLiteral(PW_READ_FILES_PROGRAM);
    const QStringList show = {QStringLiteral("show")};
    struct Task
    {
        QString program;
        QStringList arguments;
        QString folder;
        double seconds = 0;
        int exitCode = 0; // of the first run, before the timing
    };
    std::array<Task, 6> tasks = {{{cli, show + files, folder},
                                  {reader, files, folder},
                                  {cli, show + thousand, thousandFolder},
                                  {reader, thousand, thousandFolder},
                                  {cli, show + thousand.mid(0, 1), thousandFolder},
                                  {reader, thousand.mid(0, 1), thousandFolder}}};

    // One run with its output kept: a block for every file that passes the
    // item test, and a message for every one that fails it (one in 20).
    QTemporaryDir kept;
    const ToolRun::Result check = ToolRun::run(cli, show + files, folder, kept.filePath(QStringLiteral("out")),
                                               kept.filePath(QStringLiteral("err")));
    const QByteArray out = readWithQFile(kept.filePath(QStringLiteral("out")));
    const QByteArray err = readWithQFile(kept.filePath(QStringLiteral("err")));
    const qsizetype failing = files.size() / 20;
    if (check.exitCode != 1 || out.count("\n==> ") + 1 != files.size() - failing || err.count('\n') != failing
        || err.count("This is not a VT2 item file!") != failing) {
        state.SkipWithError("protowright-cli did not show every item file");
        return;
    }
    // Every run again gives the status of its first: show says that a file
    // failed, the reader that it read them all.
    for (Task &task : tasks)
        task.exitCode = ToolRun::run(task.program, task.arguments, task.folder).exitCode;

    bool ran = true;
    int turn = 0;
    for (auto _ : state) {
        for (std::size_t slot = 0; slot < tasks.size(); ++slot) {
            Task &task = tasks[(slot + std::size_t(turn)) % tasks.size()];
            const ToolRun::Result result = ToolRun::run(task.program, task.arguments, task.folder);
            ran = ran && result.ended && result.exitCode == task.exitCode;
            task.seconds += result.seconds;
            if (&task == &tasks[0])
                state.SetIterationTime(result.seconds);
        }
        ++turn;
    }
    if (!ran)
        state.SkipWithError("a run did not end as expected");
    setFloor(state, "floor_s", tasks[1].seconds);
    setFloor(state, "thousand_s", tasks[2].seconds);
    setFloor(state, "thousand_floor_s", tasks[3].seconds);
    setFloor(state, "one_s", tasks[4].seconds);
    setFloor(state, "one_floor_s", tasks[5].seconds);
}

QString processorName()
{
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    if (!cpuinfo.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("unknown");
    QString model;
    int processors = 0;
    QTextStream in(&cpuinfo);
    for (QString line = in.readLine(); !line.isNull(); line = in.readLine()) {
        if (line.startsWith(QLatin1String("processor")))
            ++processors;
        if (model.isEmpty() && line.startsWith(QLatin1String("model name")))
            model = line.section(u':', 1).trimmed();
    }
    return QStringLiteral("%1, %2 logical processors")
        .arg(model.isEmpty() ? QStringLiteral("unknown") : model)
        .arg(processors);
}

// The value of --flag=value, or of a bare --flag (empty); null when absent.
QString flagValue(int argc, char **argv, const char *flag)
{
    const std::size_t length = std::strlen(flag);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, length) != 0)
            continue;
        if (argv[i][length] == '=')
            return QString::fromLocal8Bit(argv[i] + length + 1);
        if (argv[i][length] == '\0')
            return QStringLiteral("");
    }
    return QString();
}

QString mebibytes(double kib)
{
    return QString::number(kib / 1024.0, 'f', 1) + QStringLiteral(" MiB");
}

QString number(double value)
{
    return QLocale(QLocale::English).toString(qint64(value));
}

bool hasFlag(int argc, char **argv, const char *flag)
{
    return !flagValue(argc, argv, flag).isNull();
}

} // namespace

int main(int argc, char *argv[])
{
    // --inputs-only=FOLDER writes the inputs there and ends, for looking at
    // one case in a profiler. --inputs=FOLDER makes them there instead of in
    // a temporary folder of the program's own.
    const QString inputsOnly = flagValue(argc, argv, "--inputs-only");
    if (!inputsOnly.isEmpty()) {
        QDir().mkpath(inputsOnly);
        return BenchInputs(inputsOnly).make() ? 0 : 1;
    }
    const QString inputsFolder = flagValue(argc, argv, "--inputs");

    // Medians need repetitions; the flags given on the command line win.
    std::vector<char *> arguments;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--inputs", 8) != 0)
            arguments.push_back(argv[i]);
    }
    char repetitions[] = "--benchmark_repetitions=5";
    char aggregatesOnly[] = "--benchmark_display_aggregates_only=true";
    // Repetitions of all benchmarks in random turns: a change of load on the
    // machine then falls on all of them alike.
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    if (!hasFlag(argc, argv, "--benchmark_repetitions"))
        arguments.push_back(repetitions);
    if (!hasFlag(argc, argv, "--benchmark_display_aggregates_only"))
        arguments.push_back(aggregatesOnly);
    if (!hasFlag(argc, argv, "--benchmark_enable_random_interleaving"))
        arguments.push_back(interleaving);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 2;

    // Repeatable without a display: no window manager, no compositor.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(count, arguments.data());
    app.installEventFilter(new InstantAccessKeys(&app));

    QTemporaryDir temporary;
    const QString root = inputsFolder.isEmpty() ? temporary.path() : inputsFolder;
    BenchInputs inputs(root);
    std::cerr << "Making the inputs in " << qPrintable(root) << " ..." << std::endl;
    if (root.isEmpty() || !QDir().mkpath(root) || !inputs.make()) {
        std::cerr << "The inputs could not be written." << std::endl;
        return 1;
    }

    // The start-up programs read pro_item.msg from their own folder.
    const QString messageFolder = inputs.messageFolder(BigMessages);
    const QString startupProgram = messageFolder + QStringLiteral("/pw_startup");
    const QString bareProgram = messageFolder + QStringLiteral("/pw_bare_window");
    const QString smallProgram = inputs.messageFolder(SmallMessages) + QStringLiteral("/pw_startup");
    const QString namedFolder = root + QStringLiteral("/named");
    const StartupPrograms startupPrograms{startupProgram,
                                          bareProgram,
                                          smallProgram,
                                          messageFolder + QStringLiteral("/pw_text_window"),
                                          messageFolder + QStringLiteral("/pw_main_window_alone"),
                                          namedFolder + QStringLiteral("/pw_startup"),
                                          {QStringLiteral("--msg"), inputs.messagePath(BigMessages)},
                                          {QStringLiteral("--data"), inputs.gameFolder(true)},
                                          {QStringLiteral("--data"), inputs.gameFolder(false)},
                                          {QStringLiteral("--data"), inputs.pictureGameFolder()}};
    if (!QDir().mkpath(namedFolder) || !QFile::copy(QStringLiteral(PW_STARTUP_PROGRAM), startupPrograms.named)
        || !QFile::copy(QStringLiteral(PW_STARTUP_PROGRAM), startupProgram)
        || !QFile::copy(QStringLiteral(PW_BARE_WINDOW_PROGRAM), bareProgram)
        || !QFile::copy(QStringLiteral(PW_STARTUP_PROGRAM), smallProgram)
        || !QFile::copy(QStringLiteral(PW_TEXT_WINDOW_PROGRAM), startupPrograms.text)
        || !QFile::copy(QStringLiteral(PW_MAIN_WINDOW_ALONE_PROGRAM), startupPrograms.windowOnly)) {
        std::cerr << "The start-up programs could not be copied." << std::endl;
        return 1;
    }

    AppState bigState;
    AppState smallState;
    for (auto [state, lines] : {std::pair{&bigState, BigMessages}, std::pair{&smallState, SmallMessages}}) {
        state->codePage = CodePage::named(QStringLiteral("windows-1252"));
        state->programFolder = inputs.messageFolder(lines);
        if (!ReadMessageFile(MessageFile::pathIn(state->programFolder), state->codePage, state->messageLines)) {
            std::cerr << "pro_item.msg could not be read." << std::endl;
            return 1;
        }
    }

    // The editor for opening and saving, started as the program starts.
    AppState editorState;
    editorState.codePage = CodePage::named(QStringLiteral("windows-1252"));
    editorState.programFolder = messageFolder;
    RecordingDialogs editorDialogs;
    FormMain form(ProgramFont::messageTextStrategy(editorState.codePage.name()));
    EditorCommands commands(editorState, form, editorDialogs);
    StartupLoads editorLoads(editorState);
    if (!runStartup(editorState, form, commands, editorDialogs, editorLoads)) {
        std::cerr << "The editor did not start." << std::endl;
        return 1;
    }
    form.show();
    QCoreApplication::processEvents();

    // The editor as the user starts it, with the real modal windows, for
    // opening the chooser from the keyboard and with the mouse.
    AppState keyState;
    keyState.codePage = bigState.codePage;
    keyState.programFolder = inputs.itemFolder(100);
    if (!ReadMessageFile(MessageFile::pathIn(messageFolder), keyState.codePage, keyState.messageLines)) {
        std::cerr << "pro_item.msg could not be read." << std::endl;
        return 1;
    }
    QtDialogs keyDialogs;
    FormMain keyForm(ProgramFont::messageTextStrategy(keyState.codePage.name()));
    EditorCommands keyCommands(keyState, keyForm, keyDialogs);
    keyForm.DisableFrame();
    keyForm.ui.BaseDes->setEnabled(false);
    keyCommands.DisableSave();
    keyDialogs.setParent(&keyForm);

    const QString empty = inputs.emptyFolder();
    for (int files : folderSizes) {
        const QString folder = inputs.itemFolder(files);
        const std::string n = std::to_string(files);
        const QString thousandFolder = files == 10000 ? inputs.itemFolder(1000) : QString();
        benchmark::RegisterBenchmark(("rebuild/files:" + n).c_str(),
                                     [&, folder, thousandFolder](benchmark::State &s) {
                                         Rebuild(s, bigState, smallState, folder, thousandFolder, empty);
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("reopen/files:" + n).c_str(),
                                     [&, folder](benchmark::State &s) { Reopen(s, bigState, folder); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        if (files == 10000)
            benchmark::RegisterBenchmark(("reopen_after_change/files:" + n).c_str(),
                                         [&, folder](benchmark::State &s) { Reopen(s, bigState, folder, true); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    }

    benchmark::RegisterBenchmark(
        "chooser_memory/files:10000",
        [&](benchmark::State &s) { ChooserMemory(s, bigState, inputs.itemFolder(10000), inputs.itemFolder(1000)); })
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark("startup/lines:32766", [&](benchmark::State &s) { Startup(s, startupPrograms); })
        ->UseManualTime()
        ->Iterations(4)
        ->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark("chooser_from_keyboard",
                                 [&](benchmark::State &s) {
                                     keyForm.show();
                                     keyForm.activateWindow();
                                     if (!QTest::qWaitForWindowActive(&keyForm)) {
                                         s.SkipWithError("the main window did not become active");
                                         return;
                                     }
                                     ChooserFromKeyboard(s, keyForm);
                                     keyForm.hide();
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);

    const QStringList weapons = {inputs.weaponPath(0), inputs.weaponPath(1)};
    benchmark::RegisterBenchmark("open_and_show/weapon:8000",
                                 [&](benchmark::State &s) { OpenAndShow(s, editorState, form, commands, weapons); })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(
        "open_show_paint/weapon:8000",
        [&](benchmark::State &s) { OpenShowAndPaint(s, editorState, form, commands, weapons); })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("store_and_save/weapon:8000",
                                 [&](benchmark::State &s) {
                                     StoreAndSave(s, editorState, commands, inputs.weaponPath(0), inputs.saveTarget(),
                                                  inputs.floorTarget());
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);

    benchmark::RegisterBenchmark("archive_open/entries:20000",
                                 [&](benchmark::State &s) { ArchiveOpen(s, inputs.bigArchive()); })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);

    benchmark::RegisterBenchmark(
        "cli_show/files:10000",
        [&](benchmark::State &s) { CliShow(s, inputs.itemFolder(10000), inputs.itemFolder(1000)); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);

    // The item's pictures: an editor on the game folder with pictures.
    GameEditor pictureEditor(inputs.pictureGameFolder(), messageFolder);
    if (!pictureEditor.start()) {
        std::cerr << "The editor on the game with pictures did not start." << std::endl;
        return 1;
    }
    pictureEditor.state.protoBuffer.assign(BenchInputs::weaponRecord(0));
    if (!pictureEditor.commands->showOpenedRecord()) {
        std::cerr << "The editor on the game with pictures did not show a record." << std::endl;
        return 1;
    }
    benchmark::RegisterBenchmark(
        "pick_picture/entries:400",
        [&](benchmark::State &s) { PickPicture(s, pictureEditor, inputs.pictureGameFolder()); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        "drop_down_pictures/entries:400",
        [&](benchmark::State &s) { DropDownOpen(s, inputs.pictureGameFolder(), messageFolder); })
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);

    MedianReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // The table: every measure as a ratio to its floor.
    PerformanceTable table;
    using Met = PerformanceTable::Met;
    const auto have = [&](const std::string &name) { return reporter.has(name); };
    const auto seconds = [&](const std::string &name) { return reporter.median(name).seconds; };
    const auto counter = [&](const std::string &name, const char *which) {
        return reporter.median(name).counters.at(which);
    };
    const auto within = [](double ratio, double low, double high) {
        return ratio >= low && ratio <= high ? Met::Yes : Met::No;
    };
    const auto duration = &PerformanceTable::duration;
    const auto ratioText = &PerformanceTable::ratio;

    for (int files : folderSizes) {
        const std::string name = "rebuild/files:" + std::to_string(files);
        if (!have(name))
            continue;
        const double ratio = seconds(name) / counter(name, "floor_s");
        const bool targeted = files == 10000;
        table.addRow(QStringLiteral("Chooser rebuild, %1 files, 32,766-line messages").arg(number(files)),
                     duration(seconds(name)), duration(counter(name, "floor_s")), ratioText(ratio),
                     targeted ? QStringLiteral("<= 1.25") : QStringLiteral("-"),
                     targeted ? within(ratio, 0, 1.25) : Met::NoTarget);
    }
    if (have("rebuild/files:10000")) {
        const double per10000 = seconds("rebuild/files:10000") / 10000;
        const double per1000 = counter("rebuild/files:10000", "thousand_s") / 1000;
        table.addRow(QStringLiteral("Chooser rebuild, time per file at 10,000 files (floor column: at 1,000 files)"),
                     duration(per10000), duration(per1000), ratioText(per10000 / per1000),
                     QStringLiteral("0.80 to 1.20"), within(per10000 / per1000, 0.8, 1.2));
    }
    for (int files : {1000, 10000}) {
        const std::string name = "rebuild/files:" + std::to_string(files);
        if (!have(name))
            continue;
        const double ratio = seconds(name) / counter(name, "small_s");
        table.addRow(QStringLiteral("Chooser rebuild, %1 files, 32,766-line messages (floor column: 100-line)")
                         .arg(number(files)),
                     duration(seconds(name)), duration(counter(name, "small_s")), ratioText(ratio),
                     QStringLiteral("0.80 to 1.20"), within(ratio, 0.8, 1.2));
    }
    if (have("rebuild/files:1000")) {
        const double opened = counter("rebuild/files:1000", "files_opened");
        table.addRow(QStringLiteral("Chooser rebuild, 1,000 files: files opened (shows the counter counts)"),
                     number(opened), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("1,000"),
                     opened == 1000 ? Met::Yes : Met::No);
    }
    for (int files : folderSizes) {
        const std::string name = "reopen/files:" + std::to_string(files);
        if (!have(name))
            continue;
        const double opened = counter(name, "files_opened");
        table.addRow(QStringLiteral("Chooser reopen with cached rows, %1 files: files opened").arg(number(files)),
                     opened < 0 ? QStringLiteral("not counted") : number(opened), QStringLiteral("-"),
                     QStringLiteral("-"), QStringLiteral("0"), opened == 0 ? Met::Yes : Met::No);
        const double ratio = seconds(name) / counter(name, "floor_s");
        const bool targeted = files == 10000;
        table.addRow(
            QStringLiteral("Chooser reopen with cached rows, %1 files (floor: listing the folder)").arg(number(files)),
            duration(seconds(name)), duration(counter(name, "floor_s")), ratioText(ratio),
            targeted ? QStringLiteral("<= 2.00") : QStringLiteral("-"), targeted ? within(ratio, 0, 2) : Met::NoTarget);
    }
    if (have("reopen_after_change/files:10000")) {
        // Information: the folder was touched, so it is listed again.
        const std::string name = "reopen_after_change/files:10000";
        const double ratio = seconds(name) / counter(name, "floor_s");
        table.addRow(QStringLiteral("Chooser reopen with cached rows after a change in the folder, 10,000 files "
                                    "(floor: listing the folder)"),
                     duration(seconds(name)), duration(counter(name, "floor_s")), ratioText(ratio), QStringLiteral("-"),
                     Met::NoTarget);
    }
    if (have("chooser_memory/files:10000")) {
        const std::string name = "chooser_memory/files:10000";
        const double perFile = counter(name, "bytes_per_file");
        table.addRow(QStringLiteral("Chooser memory per listed file (10,000 vs 1,000 files)"),
                     QStringLiteral("%1 bytes").arg(QString::number(perFile, 'f', 0)), QStringLiteral("-"),
                     QStringLiteral("-"), QStringLiteral("<= 150 bytes"), perFile <= 150 ? Met::Yes : Met::No);
    }
    if (have("startup/lines:32766")) {
        const std::string name = "startup/lines:32766";
        const double time = seconds(name);
        const double peak = counter(name, "editor_peak_KiB");
        const auto timeOf = [&](const char *which) { return counter(name, (std::string(which) + "_s").c_str()); };
        const auto peakOf = [&](const char *which) {
            return counter(name, (std::string(which) + "_peak_KiB").c_str());
        };
        const auto row = [&](const QString &what, double measured, double floor, double limit) {
            const double ratio = measured / floor;
            table.addRow(what, duration(measured), duration(floor), ratioText(ratio),
                         limit > 0 ? QStringLiteral("<= %1").arg(ratioText(limit)) : QStringLiteral("-"),
                         limit > 0 ? within(ratio, 0, limit) : Met::NoTarget);
        };
        const auto peakRow = [&](const QString &what, double measured, double floor, const QString &target, Met met) {
            table.addRow(what, mebibytes(measured), mebibytes(floor), ratioText(measured / floor), target, met);
        };
        // Targets: against a window that draws one line of text in the
        // window's font, which no window showing text can beat.
        row(QStringLiteral("Start-up to main window shown and painted, 32,766-line messages (floor: an empty window "
                           "with one line of text)"),
            time, timeOf("text"), 1.6);
        row(QStringLiteral("Start-up, the main window alone (floor: the window with one line of text)"),
            timeOf("window"), timeOf("text"), 1.15);
        const double textPeak = peakOf("text");
        peakRow(QStringLiteral("Start-up peak memory, 32,766-line messages (floor: the window with one line of text)"),
                peak, textPeak, QStringLiteral("<= 1.30"), peak <= 1.3 * textPeak ? Met::Yes : Met::No);
        // What the message file adds: the same program with the 100-line file.
        const double messageKiB = double(QFileInfo(inputs.messagePath(BigMessages)).size()) / 1024.0;
        const double smallLimit = peakOf("small") + 2 * messageKiB;
        row(QStringLiteral("Start-up, 32,766-line messages (floor column: the same with the 100-line file)"), time,
            timeOf("small"), 0);
        peakRow(QStringLiteral("Start-up peak memory, 32,766-line messages (floor column: the same with the 100-line "
                               "file)"),
                peak, peakOf("small"), QStringLiteral("<= floor + 2 x file = %1").arg(mebibytes(smallLimit)),
                peak <= smallLimit ? Met::Yes : Met::No);
        // Naming the file with --msg from another folder measures the same.
        row(QStringLiteral("Start-up with --msg naming the 32,766-line file (floor column: the file in the program's "
                           "folder)"),
            timeOf("named"), time, 0);
        peakRow(QStringLiteral("Start-up peak memory with --msg (floor column: the file in the program's folder)"),
                peakOf("named"), peak, QStringLiteral("-"), Met::NoTarget);
        // A game as installed: the lists and pro_item.msg packed in master.dat.
        row(QStringLiteral("Start-up with --data on a game folder, its lists and messages in master.dat (floor: the "
                           "same files loose)"),
            timeOf("game_archived"), timeOf("game_loose"), 1.1);
        // No picture is read before the first record: the pictures' boxes
        // are all that start-up adds.
        row(QStringLiteral("Start-up with --data on a game folder with pictures and color.pal (floor: the same lists, "
                           "no pictures)"),
            timeOf("game_pictures"), timeOf("game_loose"), 1.05);
        // The steps between an empty window and the program.
        for (const auto &[which, what] : {std::pair{"text", "an empty window with one line of text"},
                                          std::pair{"window", "the main window alone"}}) {
            row(QStringLiteral("Start-up, %1 (floor: empty window)").arg(QLatin1String(what)), timeOf(which),
                timeOf("floor"), 0);
            peakRow(QStringLiteral("Start-up peak memory, %1 (floor: empty window)").arg(QLatin1String(what)),
                    peakOf(which), peakOf("floor"), QStringLiteral("-"), Met::NoTarget);
        }
        row(QStringLiteral("Start-up, 32,766-line messages (floor column: empty window)"), time, timeOf("floor"), 0);
        row(QStringLiteral("Start-up, 32,766-line messages (floor column: the main window alone)"), time,
            timeOf("window"), 0);
        peakRow(QStringLiteral("Start-up peak memory, 32,766-line messages (floor column: the main window alone)"),
                peak, peakOf("window"), QStringLiteral("-"), Met::NoTarget);
    }
    if (have("open_and_show/weapon:8000")) {
        const std::string name = "open_and_show/weapon:8000";
        const double ratio = seconds(name) / counter(name, "floor_s");
        // Its target is the measure with the snapshot and the paint.
        table.addRow(QStringLiteral("Open and show, 8000-byte weapon record (floor: QFile read)"),
                     duration(seconds(name)), duration(counter(name, "floor_s")), ratioText(ratio), QStringLiteral("-"),
                     Met::NoTarget);
        const double controls = counter(name, "controls_s");
        table.addRow(
            QStringLiteral("Open and show: the shown values put into the controls, nothing else (floor: QFile read)"),
            duration(controls), duration(counter(name, "floor_s")), ratioText(controls / counter(name, "floor_s")),
            QStringLiteral("-"), Met::NoTarget);
        table.addRow(
            QStringLiteral("Open and show, 8000-byte weapon record (floor column: the values put into the controls)"),
            duration(seconds(name)), duration(controls), ratioText(seconds(name) / controls), QStringLiteral("-"),
            Met::NoTarget);
    }
    if (have("chooser_from_keyboard")) {
        const std::string name = "chooser_from_keyboard";
        const double ratio = seconds(name) / counter(name, "floor_s");
        table.addRow(QStringLiteral("Key to chooser painted, Alt+O (floor: click to chooser painted)"),
                     duration(seconds(name)), duration(counter(name, "floor_s")), ratioText(ratio),
                     QStringLiteral("<= 1.10"), within(ratio, 0, 1.1));
    }
    if (have("open_show_paint/weapon:8000")) {
        const std::string name = "open_show_paint/weapon:8000";
        const double ratio = seconds(name) / counter(name, "floor_s");
        table.addRow(QStringLiteral("Open and show, including the snapshot and one paint of the window (floor: QFile "
                                    "read, the values put into the controls, one paint)"),
                     duration(seconds(name)), duration(counter(name, "floor_s")), ratioText(ratio),
                     QStringLiteral("<= 1.20"), within(ratio, 0, 1.2));
    }
    if (have("store_and_save/weapon:8000")) {
        const std::string name = "store_and_save/weapon:8000";
        const double save = seconds(name);
        const double durable = counter(name, "durable_floor_s");
        const double plain = counter(name, "floor_s");
        table.addRow(QStringLiteral("Store and save, 8000-byte weapon record (floor: QFile write, fsync, rename)"),
                     duration(save), duration(durable), ratioText(save / durable), QStringLiteral("<= 1.10"),
                     within(save / durable, 0, 1.1));
        table.addRow(QStringLiteral("Store and save, 8000-byte weapon record (floor: plain QFile write)"),
                     duration(save), duration(plain), ratioText(save / plain), QStringLiteral("-"), Met::NoTarget);
    }

    if (have("pick_picture/entries:400")) {
        const std::string name = "pick_picture/entries:400";
        const double ratio = seconds(name) / counter(name, "floor_s");
        table.addRow(QStringLiteral("A pick in the inventory list to its picture painted (floor: decoding the picture "
                                    "file alone and painting an image of its size)"),
                     duration(seconds(name)), duration(counter(name, "floor_s")), ratioText(ratio),
                     QStringLiteral("<= 1.50"), within(ratio, 0, 1.5));
    }
    if (have("drop_down_pictures/entries:400")) {
        const std::string name = "drop_down_pictures/entries:400";
        const double ratio = seconds(name) / counter(name, "floor_s");
        table.addRow(QStringLiteral("Opening the inventory list's drop-down of 400 entries with pictures, first time "
                                    "(floor: the same list without pictures)"),
                     duration(seconds(name)), duration(counter(name, "floor_s")), ratioText(ratio),
                     QStringLiteral("<= 1.30"), within(ratio, 0, 1.3));
        table.addRow(QStringLiteral("Opening the drop-down of 400 entries: pictures made"),
                     number(counter(name, "pictures_made")), QStringLiteral("-"), QStringLiteral("-"),
                     QStringLiteral("< 400"), counter(name, "pictures_made") < 400 ? Met::Yes : Met::No);
    }
    if (have("archive_open/entries:20000")) {
        const std::string name = "archive_open/entries:20000";
        const double ratio = seconds(name) / counter(name, "floor_s");
        table.addRow(QStringLiteral("Open a game archive of 20,000 entries and find a name (floor: open it and read "
                                    "its directory's bytes)"),
                     duration(seconds(name)), duration(counter(name, "floor_s")), ratioText(ratio),
                     QStringLiteral("<= 1.50"), within(ratio, 0, 1.5));
        const double stepFloor = counter(name, "step_floor_s");
        table.addRow(QStringLiteral("Open a game archive of 20,000 entries and find a name (floor: read its "
                                    "directory's bytes and step over its entries)"),
                     duration(seconds(name)), duration(stepFloor), ratioText(seconds(name) / stepFloor),
                     QStringLiteral("-"), Met::NoTarget);
        const double perEntry = counter(name, "index_bytes_per_entry");
        table.addRow(QStringLiteral("A game archive's index, memory per entry beyond its name"),
                     QStringLiteral("%1 bytes").arg(QString::number(perEntry, 'f', 0)), QStringLiteral("-"),
                     QStringLiteral("-"), QStringLiteral("<= 64 bytes"), perEntry <= 64 ? Met::Yes : Met::No);
    }
    if (have("cli_show/files:10000")) {
        const std::string name = "cli_show/files:10000";
        const double ratio = seconds(name) / counter(name, "floor_s");
        table.addRow(
            QStringLiteral(
                "protowright-cli show, 10,000 item files in one call (floor: a program that reads the same files)"),
            duration(seconds(name)), duration(counter(name, "floor_s")), ratioText(ratio), QStringLiteral("<= 3.00"),
            within(ratio, 0, 3));
        const double thousand = counter(name, "thousand_s");
        const double thousandFloor = counter(name, "thousand_floor_s");
        table.addRow(
            QStringLiteral(
                "protowright-cli show, 1,000 item files in one call (floor: a program that reads the same files)"),
            duration(thousand), duration(thousandFloor), ratioText(thousand / thousandFloor), QStringLiteral("-"),
            Met::NoTarget);
        const double one = counter(name, "one_s");
        const double oneFloor = counter(name, "one_floor_s");
        table.addRow(
            QStringLiteral("protowright-cli show, one item file: the cost of a call (floor: a program that reads it)"),
            duration(one), duration(oneFloor), ratioText(one / oneFloor), QStringLiteral("-"), Met::NoTarget);
        // What each file adds beyond the one-file call.
        const double per10000 = (seconds(name) - one) / 9999;
        const double per1000 = (thousand - one) / 999;
        table.addRow(
            QStringLiteral(
                "protowright-cli show, time per file beyond the first at 10,000 files (floor column: at 1,000 files)"),
            duration(per10000), duration(per1000), ratioText(per10000 / per1000), QStringLiteral("0.80 to 1.20"),
            within(per10000 / per1000, 0.8, 1.2));
    }

    QTextStream out(stdout);
    out << "\n" << table.text(processorName(), QDate::currentDate().toString(Qt::ISODate));
    out << "\nEvery target met: " << (table.allTargetsMet() ? "yes" : "no") << "\n";
    for (const std::string &failure : reporter.failed())
        out << "Failed: " << QString::fromStdString(failure) << "\n";
    out.flush();
    return reporter.failed().empty() ? 0 : 1;
}
