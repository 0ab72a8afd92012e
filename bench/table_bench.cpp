// protowright-cli table and apply, each beside its floor: table of the
// 10,000-file folder against a program that reads the same files; apply of
// a table with one changed price in each of 1,000 files against a program
// that writes those files with the atomic writer alone; table --data of a
// game whose 1,000 items are in its master.dat against table of the same
// items loose. And the peak memory of ls on an archive of 2,000,000 entries
// against its directory's bytes.
// Run by scripts/bench.sh after pw_bench; prints its rows in the same table
// form.
#include "ArchiveWriter.h"
#include "BenchInputs.h"
#include "MedianReporter.h"
#include "PerformanceTable.h"
#include "ToolRun.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <functional>

#include <array>
#include <cstring>
#include <iostream>

namespace {

// Each iteration runs the measured command and its floor, each in turn
// first, so that both see the same load on the machine; a run that ends
// with another exit code than expected fails the benchmark.
void runInTurn(benchmark::State &state, const std::function<ToolRun::Result()> &measured, int measuredExit,
               const std::function<ToolRun::Result()> &floor, int floorExit)
{
    double floorSeconds = 0;
    bool ran = true;
    bool floorFirst = false;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == floorFirst) {
                const ToolRun::Result result = floor();
                ran = ran && result.exitCode == floorExit;
                floorSeconds += result.seconds;
            } else {
                const ToolRun::Result result = measured();
                ran = ran && result.exitCode == measuredExit;
                state.SetIterationTime(result.seconds);
            }
        }
        floorFirst = !floorFirst;
    }
    if (!ran)
        state.SkipWithError("a run did not end as expected");
    setFloor(state, "floor_s", floorSeconds);
}

const QString Cli = QStringLiteral(PW_CLI_PROGRAM);

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool copyFiles(const QString &from, const QString &to, const QStringList &files)
{
    for (const QString &name : files) {
        QFile::remove(QDir(to).filePath(name));
        if (!QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)))
            return false;
    }
    return true;
}

void TableOfFiles(benchmark::State &state, const QString &folder)
{
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    const QStringList table = QStringList{QStringLiteral("table")} + files;
    QTemporaryDir kept;
    const QString out = kept.filePath(QStringLiteral("out"));
    const ToolRun::Result check = ToolRun::run(Cli, table, folder, out);
    // A row for every file that passes the item test, one in 20 fails it.
    if (check.exitCode != 1 || readAll(out).count('\n') != 1 + files.size() - files.size() / 20) {
        state.SkipWithError("protowright-cli table did not take every item file");
        return;
    }
    const QString reader = QStringLiteral(PW_READ_FILES_PROGRAM);
    runInTurn(
        state, [&] { return ToolRun::run(Cli, table, folder); }, 1, [&] { return ToolRun::run(reader, files, folder); },
        0);
}

// 1,000 item files that pass the item test, copied from the folder, and a
// table of them with every price changed by one.
bool makeApplyInputs(const QString &source, const QString &folder, QStringList &files)
{
    QTemporaryDir work;
    const QString all = work.filePath(QStringLiteral("all.csv"));
    if (ToolRun::run(Cli, QStringList{QStringLiteral("table")} + QDir(source).entryList(QDir::Files, QDir::Name),
                     source, all)
            .exitCode
        != 1)
        return false;
    const QList<QByteArray> rows = readAll(all).split('\n');
    // The file is the first cell, quoted as every text cell is.
    for (qsizetype i = 1; i < rows.size() && files.size() < 1000; ++i) {
        QByteArray file = rows.at(i).left(rows.at(i).indexOf(','));
        if (file.size() >= 2 && file.startsWith('"') && file.endsWith('"'))
            file = file.sliced(1, file.size() - 2);
        files.append(QString::fromUtf8(file));
    }
    QDir().mkpath(folder + QStringLiteral("/original"));
    if (files.size() != 1000 || !copyFiles(source, folder + QStringLiteral("/original"), files)
        || !copyFiles(source, folder, files))
        return false;
    const QString table = QDir(folder).filePath(QStringLiteral("t.csv"));
    if (ToolRun::run(Cli, QStringList{QStringLiteral("table"), QStringLiteral("-o"), table} + files, folder).exitCode
        != 0)
        return false;
    // No cell of a table without names holds a comma.
    QList<QByteArray> lines = readAll(table).split('\n');
    const qsizetype price = lines.at(0).split(',').indexOf("BasePrice");
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines.at(i).isEmpty())
            continue;
        QList<QByteArray> cells = lines.at(i).split(',');
        const int value = cells.at(price).toInt();
        cells[price] = QByteArray::number(value == 32767 ? value - 1 : value + 1);
        lines[i] = cells.join(',');
    }
    QFile out(table);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(lines.join('\n')) > 0;
}

void ApplyChangedCells(benchmark::State &state, const QString &source, const QString &folder)
{
    QStringList files;
    if (!makeApplyInputs(source, folder, files)) {
        state.SkipWithError("the inputs of apply could not be made");
        return;
    }
    const QString original = folder + QStringLiteral("/original");
    const QStringList apply = {QStringLiteral("apply"), QStringLiteral("t.csv")};
    const QString writer = QStringLiteral(PW_ATOMIC_WRITES_PROGRAM);
    QTemporaryDir kept;
    const QString out = kept.filePath(QStringLiteral("out"));
    if (ToolRun::run(Cli, apply, folder, out).exitCode != 0
        || !readAll(out).endsWith("1000 rows read, 1000 files changed, 1000 cells changed\n")) {
        state.SkipWithError("protowright-cli apply did not change every price");
        return;
    }
    double applySeconds = 0;
    double floorSeconds = 0;
    bool ran = true;
    bool floorFirst = false;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            // Every run starts from the files as the table was made of them.
            ran = ran && copyFiles(original, folder, files);
            if ((turn == 0) == floorFirst) {
                const ToolRun::Result result = ToolRun::run(writer, files, folder);
                ran = ran && result.exitCode == 0;
                floorSeconds += result.seconds;
            } else {
                const ToolRun::Result result = ToolRun::run(Cli, apply, folder);
                ran = ran && result.exitCode == 0;
                applySeconds += result.seconds;
                state.SetIterationTime(result.seconds);
            }
        }
        floorFirst = !floorFirst;
    }
    if (!ran)
        state.SkipWithError("a run did not end as expected");
    setFloor(state, "floor_s", floorSeconds);
}

// The game of table --data: GAME/master.dat of 20,000 entries, 1,000 of them
// item files (proto\items\00000001.pro, ..., packed) that pass the item
// test, named by the game's item list in their order, beside the lists,
// pro_item.msg and entries named as a game's; and the same item files loose
// in ITEMS, with the same lists and pro_item.msg loose in DATA.
constexpr int GameItems = 1000;

bool makeGameTableInputs(const QString &root)
{
    QList<ArchiveEntry> entries;
    QByteArray list;
    QStringList files;
    const QString items = root + QStringLiteral("/items");
    QDir().mkpath(items);
    for (int index = 0; files.size() < GameItems; ++index) {
        // One sample file in 20 fails the item test: the game's own pass.
        if (index % 20 == 19)
            continue;
        const QByteArray name = QByteArray::number(files.size() + 1).rightJustified(8, '0') + ".pro";
        const QByteArray bytes = BenchInputs::itemFile(index);
        entries.append(ArchiveEntry("proto\\items\\" + name, bytes));
        list += name + "\r\n";
        files.append(QString::fromLatin1(name));
        QFile file(items + u'/' + files.last());
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
    }
    // Items 1 to 531, as BenchInputs::itemFile numbers them, have names.
    const QList<std::pair<QByteArray, QByteArray>> lists = {
        {"art\\items\\items.lst", BenchInputs::frameList(300)},
        {"art\\inven\\inven.lst", BenchInputs::frameList(BenchInputs::InvenFrames)},
        {"proto\\items\\items.lst", list},
        {"text\\english\\game\\pro_item.msg", BenchInputs::messageFile(2 * 531)}};
    for (const auto &[name, content] : lists) {
        entries.append(ArchiveEntry(name, content));
        QString loose = root + QStringLiteral("/data/") + QString::fromLatin1(name);
        loose.replace(u'\\', u'/');
        if (!writeTestFile(loose, content))
            return false;
    }
    for (int i = 0; entries.size() < BenchInputs::ArchiveEntries; ++i)
        entries.append(ArchiveEntry(BenchInputs::archiveEntryName(i), QByteArray(8, char(i)), false));
    return writeArchive(root + QStringLiteral("/game/master.dat"), ArchiveLayout(entries));
}

// table --data GAME against table --data DATA of the loose items, given in
// the list's order, in the same iterations, each in turn first.
void TableOfGame(benchmark::State &state, const QString &root, bool made)
{
    if (!made) {
        state.SkipWithError("the game could not be made");
        return;
    }
    const QString items = root + QStringLiteral("/items");
    const QStringList game = {QStringLiteral("table"), QStringLiteral("--data"), root + QStringLiteral("/game")};
    const QStringList loose =
        QStringList{QStringLiteral("table"), QStringLiteral("--data"), root + QStringLiteral("/data")}
        + QDir(items).entryList(QDir::Files, QDir::Name);
    QTemporaryDir kept;
    const QString out = kept.filePath(QStringLiteral("out"));
    // Every item of both, with no line on standard error.
    const QString errors = kept.filePath(QStringLiteral("errors"));
    for (const QStringList &table : {game, loose}) {
        const ToolRun::Result check = ToolRun::run(Cli, table, items, out, errors);
        if (check.exitCode != 0 || readAll(out).count('\n') != 1 + GameItems || !readAll(errors).isEmpty()) {
            state.SkipWithError("protowright-cli table did not take every item");
            return;
        }
    }
    runInTurn(
        state, [&] { return ToolRun::run(Cli, game, items); }, 0, [&] { return ToolRun::run(Cli, loose, items); }, 0);
}

// A game folder whose master.dat holds count empty stored entries named as
// a game's (ART\CRITTERS\00000001.FRM, ...), in no order; the size of its
// directory in directoryBytes.
bool makeLargeArchive(const QString &game, quint32 count, qint64 &directoryBytes)
{
    QDir().mkpath(game);
    QFile file(QDir(game).filePath(QStringLiteral("master.dat")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const auto number = [](QByteArray &into, quint32 value) {
        char le[4];
        qToLittleEndian(value, le);
        into.append(le, 4);
    };
    QByteArray chunk;
    number(chunk, count);
    qint64 written = 0;
    for (quint32 i = 0; i < count; ++i) {
        // Scattered, so that the listing must sort them.
        const quint32 n = quint32((quint64(i) * 2654435761u) % count) + 1;
        const QByteArray name = "ART\\CRITTERS\\" + QByteArray::number(n).rightJustified(8, '0') + ".FRM";
        number(chunk, quint32(name.size()));
        chunk += name;
        chunk += char(0);
        number(chunk, 0);
        number(chunk, 0);
        number(chunk, 0);
        if (chunk.size() > (1 << 20)) {
            if (file.write(chunk) != chunk.size())
                return false;
            written += chunk.size();
            chunk.clear();
        }
    }
    written += chunk.size();
    directoryBytes = written;
    number(chunk, quint32(written));
    number(chunk, quint32(written + 8));
    return file.write(chunk) == chunk.size() && file.flush();
}

// ls of the game, its output to /dev/null, through pw_launch, which says
// the peak resident memory of the program alone (a shell that execs it).
void ListLargeArchive(benchmark::State &state, const QString &game, quint32 count)
{
    qint64 directoryBytes = 0;
    if (!makeLargeArchive(game, count, directoryBytes)) {
        state.SkipWithError("the archive could not be made");
        return;
    }
    QTemporaryDir kept;
    const QString out = kept.filePath(QStringLiteral("out"));
    const QString launch = QStringLiteral(PW_LAUNCH_PROGRAM);
    const QStringList ls = {QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                            QStringLiteral("exec \"$0\" ls --data \"$1\" > \"$2\""), Cli, game};
    if (ToolRun::run(Cli, {QStringLiteral("ls"), QStringLiteral("--data"), game}, game, out).exitCode != 0
        || readAll(out).count('\n') != count) {
        state.SkipWithError("protowright-cli ls did not list every entry");
        return;
    }
    double peakKib = 0;
    bool ran = true;
    for (auto _ : state) {
        const ToolRun::Result result = ToolRun::run(launch, ls + QStringList{QStringLiteral("/dev/null")}, game, out);
        const QList<QByteArray> said = readAll(out).trimmed().split(' ');
        ran = ran && result.exitCode == 0 && said.size() == 4 && said.at(2) == "0";
        peakKib += said.value(1).toDouble();
        state.SetIterationTime(said.value(0).toDouble());
    }
    if (!ran)
        state.SkipWithError("a run did not end as expected");
    state.counters["peak_kib"] = benchmark::Counter(peakKib, benchmark::Counter::kAvgIterations);
    state.counters["directory_kib"] = benchmark::Counter(double(directoryBytes) / 1024);
}

} // namespace

int main(int argc, char *argv[])
{
    // --verdict-file=FILE: where the rows not met go for scripts/bench.sh.
    const char verdictFlag[] = "--verdict-file=";
    QString verdictFile;
    std::vector<char *> arguments;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], verdictFlag, sizeof verdictFlag - 1) == 0)
            verdictFile = QString::fromLocal8Bit(argv[i] + sizeof verdictFlag - 1);
        else
            arguments.push_back(argv[i]);
    }
    char repetitions[] = "--benchmark_repetitions=5";
    char aggregatesOnly[] = "--benchmark_display_aggregates_only=true";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    const auto given = [&](const char *flag) {
        for (int i = 1; i < argc; ++i) {
            if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
                return true;
        }
        return false;
    };
    if (!given("--benchmark_repetitions"))
        arguments.push_back(repetitions);
    if (!given("--benchmark_display_aggregates_only"))
        arguments.push_back(aggregatesOnly);
    if (!given("--benchmark_enable_random_interleaving"))
        arguments.push_back(interleaving);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 2;
    QCoreApplication app(count, arguments.data());

    QTemporaryDir temporary;
    BenchInputs inputs(temporary.path());
    if (!inputs.make()) {
        std::cerr << "The inputs could not be made.\n";
        return 1;
    }
    const QString applyFolder = temporary.filePath(QStringLiteral("apply"));
    QDir().mkpath(applyFolder);
    benchmark::RegisterBenchmark("cli_table/files:10000",
                                 [&](benchmark::State &s) { TableOfFiles(s, inputs.itemFolder(10000)); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        "cli_apply/cells:1000",
        [&](benchmark::State &s) { ApplyChangedCells(s, inputs.itemFolder(10000), applyFolder); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);

    const QString gameTable = temporary.filePath(QStringLiteral("game-table"));
    const bool gameTableMade = makeGameTableInputs(gameTable);
    benchmark::RegisterBenchmark("cli_table_game/items:1000",
                                 [&](benchmark::State &s) { TableOfGame(s, gameTable, gameTableMade); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark(
        "cli_ls/entries:2000000",
        [&](benchmark::State &s) { ListLargeArchive(s, temporary.filePath(QStringLiteral("large")), 2000000); })
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);

    MedianReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    using Met = PerformanceTable::Met;
    PerformanceTable table;
    const auto row = [&](const std::string &name, const QString &what, double limit) {
        if (!reporter.has(name))
            return;
        const MedianReporter::Median &median = reporter.median(name);
        const double floor = median.counters.at("floor_s");
        const double ratio = median.seconds / floor;
        table.addRow(what, PerformanceTable::duration(median.seconds), PerformanceTable::duration(floor),
                     PerformanceTable::ratio(ratio), QStringLiteral("<= %1").arg(PerformanceTable::ratio(limit)),
                     ratio <= limit ? Met::Yes : Met::No);
    };
    row("cli_table/files:10000",
        QStringLiteral("protowright-cli table, 10,000 item files (floor: a program that reads the same files)"), 3);
    row("cli_apply/cells:1000",
        QStringLiteral("protowright-cli apply, 1,000 changed cells in 1,000 files (floor: the atomic writer writing "
                       "those files)"),
        1.5);
    row("cli_table_game/items:1000",
        QStringLiteral("protowright-cli table --data of a game, 1,000 items in a master.dat of 20,000 entries (floor: "
                       "table of the same items loose in a folder)"),
        1.25);
    if (reporter.has("cli_ls/entries:2000000")) {
        const MedianReporter::Median &median = reporter.median("cli_ls/entries:2000000");
        const double peak = median.counters.at("peak_kib");
        const double directory = median.counters.at("directory_kib");
        const auto mebibytes = [](double kib) {
            return QString::number(kib / 1024.0, 'f', 1) + QStringLiteral(" MiB");
        };
        table.addRow(QStringLiteral("protowright-cli ls peak memory, an archive of 2,000,000 entries (floor: its "
                                    "directory's bytes)"),
                     mebibytes(peak), mebibytes(directory), PerformanceTable::ratio(peak / directory),
                     QStringLiteral("<= 2.00"), peak <= 2 * directory ? Met::Yes : Met::No);
    }
    QTextStream outStream(stdout);
    outStream << "\n" << table.text(QStringLiteral("see above"), QDate::currentDate().toString(Qt::ISODate));
    if (!reporter.failed().empty())
        outStream << "\n";
    for (const std::string &failure : reporter.failed())
        outStream << "Failed: " << QString::fromStdString(failure) << "\n";
    outStream.flush();
    if (!verdictFile.isEmpty() && !table.writeVerdictRecords(verdictFile, reporter.failed())) {
        std::cerr << "The verdict's records could not be written to " << qPrintable(verdictFile) << std::endl;
        return 1;
    }
    return reporter.failed().empty() ? 0 : 1;
}
