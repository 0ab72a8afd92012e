// pw_bench: the editor's benchmarks, each beside its floor (the least the
// same work costs when done with plain calls, measured in the same run).
// This file makes the inputs, runs the subjects' benchmarks and prints the
// table; each subject's benchmarks and rows are in a file of its own (see
// BenchCommon.h and bench/README.md's map of rows).

#include "BenchCommon.h"
#include "BenchInputs.h"
#include "BenchTable.h"
#include "MedianReporter.h"

#include "ui/InstantAccessKeys.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>
#include <memory>
#include <vector>

namespace {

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
    // --verdict-file=FILE: where the rows not met go for scripts/bench.sh.
    const QString verdictFile = flagValue(argc, argv, "--verdict-file");

    // Medians need repetitions; the flags given on the command line win.
    std::vector<char *> arguments;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--inputs", 8) != 0 && std::strncmp(argv[i], "--verdict-file", 14) != 0)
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

    // Each subject sets up what its benchmarks need, in this order.
    const std::unique_ptr<BenchSubject> startup = makeStartupBench(inputs);
    if (!startup)
        return 1;
    const std::unique_ptr<BenchSubject> chooser = makeChooserBench(inputs);
    if (!chooser)
        return 1;
    const std::unique_ptr<BenchSubject> openSave = makeOpenSaveBench(inputs);
    if (!openSave)
        return 1;
    const std::unique_ptr<BenchSubject> gameArchive = makeGameArchiveBench(inputs);
    const std::unique_ptr<BenchSubject> cliShow = makeCliShowBench(inputs);

    chooser->registerBenchmarks();
    startup->registerBenchmarks();
    openSave->registerBenchmarks();
    gameArchive->registerBenchmarks();
    cliShow->registerBenchmarks();
    // The item's pictures: an editor on the game folder with pictures, made
    // once the others are registered.
    const std::unique_ptr<BenchSubject> pictures = makePicturesBench(inputs);
    if (!pictures)
        return 1;
    pictures->registerBenchmarks();

    MedianReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // The table: every measure as a ratio to its floor, in this order.
    BenchTable table(reporter);
    chooser->addRows(table);
    startup->addRows(table);
    openSave->addRows(table);
    pictures->addRows(table);
    gameArchive->addRows(table);
    cliShow->addRows(table);

    QTextStream out(stdout);
    table.print(out);
    if (!verdictFile.isEmpty() && !table.writeVerdictRecords(verdictFile)) {
        std::cerr << "The verdict's records could not be written to " << qPrintable(verdictFile) << std::endl;
        return 1;
    }
    return reporter.failed().empty() ? 0 : 1;
}
