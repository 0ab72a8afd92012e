#pragma once

// What the benchmarks of pw_bench share: the clock that times a floor in
// the same iterations as its benchmark, plain reading, and the shape of a
// subject (one file of benchmarks and the rows it adds to the table).

#include "BenchInputs.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <memory>

class BenchTable;

constexpr int BigMessages = BenchInputs::BigMessageLines;
constexpr int SmallMessages = BenchInputs::SmallMessageLines;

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

QByteArray readWithQFile(const QString &path);

// One subject's benchmarks, set up on the inputs when it is made (the
// factories below return null once they have said on standard error why
// that failed), registered with Google Benchmark, and its rows added to
// the table after the run.
class BenchSubject
{
public:
    virtual ~BenchSubject() = default;
    virtual void registerBenchmarks() = 0;
    virtual void addRows(BenchTable &table) const = 0;
};

// startup_bench.cpp: start-up to the main window, its floors and peak memory.
std::unique_ptr<BenchSubject> makeStartupBench(const BenchInputs &inputs);
// chooser_bench.cpp: the chooser's rebuild, reopening and memory.
std::unique_ptr<BenchSubject> makeChooserBench(const BenchInputs &inputs);
// open_save_bench.cpp: Alt+O to the chooser, open and show, store and save.
std::unique_ptr<BenchSubject> makeOpenSaveBench(const BenchInputs &inputs);
// game_archive_bench.cpp: opening a game archive and its index's memory.
std::unique_ptr<BenchSubject> makeGameArchiveBench(const BenchInputs &inputs);
// cli_show_bench.cpp: protowright-cli show of many files.
std::unique_ptr<BenchSubject> makeCliShowBench(const BenchInputs &inputs);
// pictures_bench.cpp: the item's pictures, a pick and the drop-down.
std::unique_ptr<BenchSubject> makePicturesBench(const BenchInputs &inputs);
