// The chooser's rows: a rebuild on opening a folder (10,000, 1,000 and 100
// files, its time per file, the message file's share, the files it opens),
// a reopening with the cached rows (and after a change in the folder), and
// its memory per listed file.

#include "BenchCommon.h"
#include "BenchTable.h"
#include "FileOpenCounter.h"
#include "RecordingDialogs.h"

#include "app/AppState.h"
#include "chooser/ChooserSession.h"
#include "messages/MessageFile.h"
#include "ui/FormDlg.h"
#include "ui/PreviewList.h"

#include <QCoreApplication>
#include <QFile>
#include <QListWidget>

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <iostream>
#include <optional>

namespace {

const int folderSizes[] = {100, 1000, 10000};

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

// The first opening of the chooser with a game in use, until painted: it
// starts in the game's item folder, whose 1,000 item files are in an archive
// of 20,000 entries and not on disk. In the same iterations, each in turn
// first, the floor: the first opening without a game on the same files loose
// in a folder.
void GameItemFolder(benchmark::State &state, const AppState &source, const QString &gameFolder,
                    const QString &looseFolder)
{
    AppState game = source;
    game.edit.currentPath.clear();
    game.dataFolder = gameFolder;
    game.openGame();
    AppState loose = source;
    loose.edit.currentPath.clear();
    loose.programFolder = looseFolder;
    RecordingDialogs dialogs;
    const auto opened = [&dialogs](AppState &app, qsizetype &rows) {
        return secondsOf([&] {
            ChooserSession session(
                {ChooserMode::Open, QString(), app.programFolder, 0, ItemPreview::BaseHighestItemNumber, app.gameFiles},
                app.chooserRows, app.messageLines);
            FormDlg chooser(session, app.codePage.name(), dialogs);
            chooser.show();
            QCoreApplication::processEvents();
            rows = chooser.ui().FileList->count();
        });
    };
    double floorSeconds = 0;
    qsizetype gameRows = 0;
    qsizetype looseRows = 0;
    bool gameFirst = true;
    for (auto _ : state) {
        double seconds = 0;
        for (int i = 0; i < 2; ++i) {
            if ((i == 0) == gameFirst)
                seconds = opened(game, gameRows);
            else
                floorSeconds += opened(loose, looseRows);
        }
        state.SetIterationTime(seconds);
        gameFirst = !gameFirst;
    }
    if (!dialogs.messages.isEmpty() || gameRows != 1000 || looseRows != 1000)
        state.SkipWithError("the chooser did not show the 1,000 item files");
    setFloor(state, "floor_s", floorSeconds);
}

class ChooserBench : public BenchSubject
{
public:
    explicit ChooserBench(const BenchInputs &inputs) : m_inputs(inputs) { }

    // The chooser's message files, read as the program reads them.
    bool setUp()
    {
        for (auto [state, lines] : {std::pair{&m_bigState, BigMessages}, std::pair{&m_smallState, SmallMessages}}) {
            state->codePage = CodePage::named(QStringLiteral("windows-1252"));
            state->programFolder = m_inputs.messageFolder(lines);
            if (!ReadMessageFile(MessageFile::pathIn(state->programFolder), state->codePage, state->messageLines)) {
                std::cerr << "pro_item.msg could not be read." << std::endl;
                return false;
            }
        }
        return true;
    }

    void registerBenchmarks() override
    {
        const QString empty = m_inputs.emptyFolder();
        for (int files : folderSizes) {
            const QString folder = m_inputs.itemFolder(files);
            const std::string n = std::to_string(files);
            const QString thousandFolder = files == 10000 ? m_inputs.itemFolder(1000) : QString();
            benchmark::RegisterBenchmark(("rebuild/files:" + n).c_str(),
                                         [this, folder, thousandFolder, empty](benchmark::State &s) {
                                             Rebuild(s, m_bigState, m_smallState, folder, thousandFolder, empty);
                                         })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("reopen/files:" + n).c_str(),
                                         [this, folder](benchmark::State &s) { Reopen(s, m_bigState, folder); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
            if (files == 10000)
                benchmark::RegisterBenchmark(
                    ("reopen_after_change/files:" + n).c_str(),
                    [this, folder](benchmark::State &s) { Reopen(s, m_bigState, folder, true); })
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
        }

        benchmark::RegisterBenchmark("game_item_folder/files:1000",
                                     [this](benchmark::State &s) {
                                         GameItemFolder(s, m_bigState, m_inputs.archivedItemsGame(),
                                                        m_inputs.itemFolder(1000));
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);

        benchmark::RegisterBenchmark("chooser_memory/files:10000",
                                     [this](benchmark::State &s) {
                                         ChooserMemory(s, m_bigState, m_inputs.itemFolder(10000),
                                                       m_inputs.itemFolder(1000));
                                     })
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    }

    void addRows(BenchTable &table) const override
    {
        for (int files : folderSizes) {
            const std::string name = "rebuild/files:" + std::to_string(files);
            if (!table.have(name))
                continue;
            const double ratio = table.seconds(name) / table.counter(name, "floor_s");
            const bool targeted = files == 10000;
            table.addRow(QStringLiteral("Chooser rebuild, %1 files, 32,766-line messages").arg(number(files)),
                         duration(table.seconds(name)), duration(table.counter(name, "floor_s")), ratioText(ratio),
                         targeted ? QStringLiteral("<= 1.25") : QStringLiteral("-"),
                         targeted ? within(ratio, 0, 1.25) : Met::NoTarget);
        }
        if (table.have("rebuild/files:10000")) {
            const double per10000 = table.seconds("rebuild/files:10000") / 10000;
            const double per1000 = table.counter("rebuild/files:10000", "thousand_s") / 1000;
            table.addRow(
                QStringLiteral("Chooser rebuild, time per file at 10,000 files (floor column: at 1,000 files)"),
                duration(per10000), duration(per1000), ratioText(per10000 / per1000), QStringLiteral("0.80 to 1.20"),
                within(per10000 / per1000, 0.8, 1.2));
        }
        for (int files : {1000, 10000}) {
            const std::string name = "rebuild/files:" + std::to_string(files);
            if (!table.have(name))
                continue;
            const double ratio = table.seconds(name) / table.counter(name, "small_s");
            table.addRow(QStringLiteral("Chooser rebuild, %1 files, 32,766-line messages (floor column: 100-line)")
                             .arg(number(files)),
                         duration(table.seconds(name)), duration(table.counter(name, "small_s")), ratioText(ratio),
                         QStringLiteral("0.80 to 1.20"), within(ratio, 0.8, 1.2));
        }
        if (table.have("rebuild/files:1000")) {
            const double opened = table.counter("rebuild/files:1000", "files_opened");
            table.addRow(QStringLiteral("Chooser rebuild, 1,000 files: files opened (shows the counter counts)"),
                         number(opened), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("1,000"),
                         opened == 1000 ? Met::Yes : Met::No);
        }
        for (int files : folderSizes) {
            const std::string name = "reopen/files:" + std::to_string(files);
            if (!table.have(name))
                continue;
            const double opened = table.counter(name, "files_opened");
            table.addRow(QStringLiteral("Chooser reopen with cached rows, %1 files: files opened").arg(number(files)),
                         opened < 0 ? QStringLiteral("not counted") : number(opened), QStringLiteral("-"),
                         QStringLiteral("-"), QStringLiteral("0"), opened == 0 ? Met::Yes : Met::No);
            const double ratio = table.seconds(name) / table.counter(name, "floor_s");
            const bool targeted = files == 10000;
            table.addRow(QStringLiteral("Chooser reopen with cached rows, %1 files (floor: listing the folder)")
                             .arg(number(files)),
                         duration(table.seconds(name)), duration(table.counter(name, "floor_s")), ratioText(ratio),
                         targeted ? QStringLiteral("<= 2.00") : QStringLiteral("-"),
                         targeted ? within(ratio, 0, 2) : Met::NoTarget);
        }
        if (table.have("reopen_after_change/files:10000")) {
            // Information: the folder was touched, so it is listed again.
            const std::string name = "reopen_after_change/files:10000";
            const double ratio = table.seconds(name) / table.counter(name, "floor_s");
            table.addRow(QStringLiteral("Chooser reopen with cached rows after a change in the folder, 10,000 files "
                                        "(floor: listing the folder)"),
                         duration(table.seconds(name)), duration(table.counter(name, "floor_s")), ratioText(ratio),
                         QStringLiteral("-"), Met::NoTarget);
        }
        if (table.have("game_item_folder/files:1000")) {
            const std::string name = "game_item_folder/files:1000";
            const double ratio = table.seconds(name) / table.counter(name, "floor_s");
            table.addRow(QStringLiteral("Chooser opened on the game's item folder, 1,000 item files in an archive of "
                                        "20,000 entries (floor: the same files loose in a folder)"),
                         duration(table.seconds(name)), duration(table.counter(name, "floor_s")), ratioText(ratio),
                         QStringLiteral("<= 1.25"), within(ratio, 0, 1.25));
        }
        if (table.have("chooser_memory/files:10000")) {
            const std::string name = "chooser_memory/files:10000";
            const double perFile = table.counter(name, "bytes_per_file");
            table.addRow(QStringLiteral("Chooser memory per listed file (10,000 vs 1,000 files)"),
                         QStringLiteral("%1 bytes").arg(QString::number(perFile, 'f', 0)), QStringLiteral("-"),
                         QStringLiteral("-"), QStringLiteral("<= 150 bytes"), perFile <= 150 ? Met::Yes : Met::No);
        }
    }

private:
    const BenchInputs &m_inputs;
    // The chooser with the 32,766-line and the 100-line message file.
    AppState m_bigState;
    AppState m_smallState;
};

} // namespace

std::unique_ptr<BenchSubject> makeChooserBench(const BenchInputs &inputs)
{
    auto subject = std::make_unique<ChooserBench>(inputs);
    if (!subject->setUp())
        return nullptr;
    return subject;
}
