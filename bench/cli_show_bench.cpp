// The rows of protowright-cli show: 10,000 and 1,000 item files in one call
// and one file alone, against a program that only reads them, and the time
// per file. (table, apply and ls are in table_bench.cpp, a program of their
// own.)

#include "BenchCommon.h"
#include "BenchTable.h"
#include "ToolRun.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>

namespace {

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

class CliShowBench : public BenchSubject
{
public:
    explicit CliShowBench(const BenchInputs &inputs) : m_inputs(inputs) { }

    void registerBenchmarks() override
    {
        benchmark::RegisterBenchmark(
            "cli_show/files:10000",
            [this](benchmark::State &s) { CliShow(s, m_inputs.itemFolder(10000), m_inputs.itemFolder(1000)); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }

    void addRows(BenchTable &table) const override
    {
        if (table.have("cli_show/files:10000")) {
            const std::string name = "cli_show/files:10000";
            const double ratio = table.seconds(name) / table.counter(name, "floor_s");
            table.addRow(
                QStringLiteral(
                    "protowright-cli show, 10,000 item files in one call (floor: a program that reads the same files)"),
                duration(table.seconds(name)), duration(table.counter(name, "floor_s")), ratioText(ratio),
                QStringLiteral("<= 3.00"), within(ratio, 0, 3));
            const double thousand = table.counter(name, "thousand_s");
            const double thousandFloor = table.counter(name, "thousand_floor_s");
            table.addRow(
                QStringLiteral(
                    "protowright-cli show, 1,000 item files in one call (floor: a program that reads the same files)"),
                duration(thousand), duration(thousandFloor), ratioText(thousand / thousandFloor), QStringLiteral("-"),
                Met::NoTarget);
            const double one = table.counter(name, "one_s");
            const double oneFloor = table.counter(name, "one_floor_s");
            table.addRow(
                QStringLiteral(
                    "protowright-cli show, one item file: the cost of a call (floor: a program that reads it)"),
                duration(one), duration(oneFloor), ratioText(one / oneFloor), QStringLiteral("-"), Met::NoTarget);
            // What each file adds beyond the one-file call.
            const double per10000 = (table.seconds(name) - one) / 9999;
            const double per1000 = (thousand - one) / 999;
            table.addRow(QStringLiteral("protowright-cli show, time per file beyond the first at 10,000 files (floor "
                                        "column: at 1,000 files)"),
                         duration(per10000), duration(per1000), ratioText(per10000 / per1000),
                         QStringLiteral("0.80 to 1.20"), within(per10000 / per1000, 0.8, 1.2));
        }
    }

private:
    const BenchInputs &m_inputs;
};

} // namespace

std::unique_ptr<BenchSubject> makeCliShowBench(const BenchInputs &inputs)
{
    return std::make_unique<CliShowBench>(inputs);
}
