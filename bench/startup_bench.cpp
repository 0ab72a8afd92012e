// The start-up rows: the program until its main window is shown and
// painted, and its peak memory, against a window with one line of text, an
// empty window and the main window alone; the 100-line message file, --msg,
// and --data on a game folder (master.dat, loose files, pictures).

#include "BenchCommon.h"
#include "BenchTable.h"
#include "ProcessRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <iostream>

namespace {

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

class StartupBench : public BenchSubject
{
public:
    explicit StartupBench(const BenchInputs &inputs) : m_inputs(inputs) { }

    // The start-up m_programs read pro_item.msg from their own folder: each is
    // copied into the folder of the message file it is to read.
    bool setUp()
    {
        const QString messageFolder = m_inputs.messageFolder(BigMessages);
        const QString namedFolder = m_inputs.root() + QStringLiteral("/named");
        m_programs = {messageFolder + QStringLiteral("/pw_startup"),
                      messageFolder + QStringLiteral("/pw_bare_window"),
                      m_inputs.messageFolder(SmallMessages) + QStringLiteral("/pw_startup"),
                      messageFolder + QStringLiteral("/pw_text_window"),
                      messageFolder + QStringLiteral("/pw_main_window_alone"),
                      namedFolder + QStringLiteral("/pw_startup"),
                      {QStringLiteral("--msg"), m_inputs.messagePath(BigMessages)},
                      {QStringLiteral("--data"), m_inputs.gameFolder(true)},
                      {QStringLiteral("--data"), m_inputs.gameFolder(false)},
                      {QStringLiteral("--data"), m_inputs.pictureGameFolder()}};
        if (!QDir().mkpath(namedFolder) || !QFile::copy(QStringLiteral(PW_STARTUP_PROGRAM), m_programs.named)
            || !QFile::copy(QStringLiteral(PW_STARTUP_PROGRAM), m_programs.editor)
            || !QFile::copy(QStringLiteral(PW_BARE_WINDOW_PROGRAM), m_programs.bare)
            || !QFile::copy(QStringLiteral(PW_STARTUP_PROGRAM), m_programs.small)
            || !QFile::copy(QStringLiteral(PW_TEXT_WINDOW_PROGRAM), m_programs.text)
            || !QFile::copy(QStringLiteral(PW_MAIN_WINDOW_ALONE_PROGRAM), m_programs.windowOnly)) {
            std::cerr << "The start-up m_programs could not be copied." << std::endl;
            return false;
        }
        return true;
    }

    void registerBenchmarks() override
    {
        benchmark::RegisterBenchmark("startup/lines:32766", [this](benchmark::State &s) { Startup(s, m_programs); })
            ->UseManualTime()
            ->Iterations(4)
            ->Unit(benchmark::kMillisecond);
    }

    void addRows(BenchTable &table) const override
    {
        if (table.have("startup/lines:32766")) {
            const std::string name = "startup/lines:32766";
            const double time = table.seconds(name);
            const double peak = table.counter(name, "editor_peak_KiB");
            const auto timeOf = [&](const char *which) {
                return table.counter(name, (std::string(which) + "_s").c_str());
            };
            const auto peakOf = [&](const char *which) {
                return table.counter(name, (std::string(which) + "_peak_KiB").c_str());
            };
            const auto row = [&](const QString &what, double measured, double floor, double limit) {
                const double ratio = measured / floor;
                table.addRow(what, duration(measured), duration(floor), ratioText(ratio),
                             limit > 0 ? QStringLiteral("<= %1").arg(ratioText(limit)) : QStringLiteral("-"),
                             limit > 0 ? within(ratio, 0, limit) : Met::NoTarget);
            };
            const auto peakRow = [&](const QString &what, double measured, double floor, const QString &target,
                                     Met met) {
                table.addRow(what, mebibytes(measured), mebibytes(floor), ratioText(measured / floor), target, met);
            };
            // Targets: against a window that draws one line of text in the
            // window's font, which no window showing text can beat.
            row(QStringLiteral(
                    "Start-up to main window shown and painted, 32,766-line messages (floor: an empty window "
                    "with one line of text)"),
                time, timeOf("text"), 1.6);
            row(QStringLiteral("Start-up, the main window alone (floor: the window with one line of text)"),
                timeOf("window"), timeOf("text"), 1.15);
            const double textPeak = peakOf("text");
            peakRow(
                QStringLiteral("Start-up peak memory, 32,766-line messages (floor: the window with one line of text)"),
                peak, textPeak, QStringLiteral("<= 1.30"), peak <= 1.3 * textPeak ? Met::Yes : Met::No);
            // What the message file adds: the same program with the 100-line file.
            const double messageKiB = double(QFileInfo(m_inputs.messagePath(BigMessages)).size()) / 1024.0;
            const double smallLimit = peakOf("small") + 2 * messageKiB;
            row(QStringLiteral("Start-up, 32,766-line messages (floor column: the same with the 100-line file)"), time,
                timeOf("small"), 0);
            peakRow(
                QStringLiteral("Start-up peak memory, 32,766-line messages (floor column: the same with the 100-line "
                               "file)"),
                peak, peakOf("small"), QStringLiteral("<= floor + 2 x file = %1").arg(mebibytes(smallLimit)),
                peak <= smallLimit ? Met::Yes : Met::No);
            // Naming the file with --msg from another folder measures the same.
            row(QStringLiteral(
                    "Start-up with --msg naming the 32,766-line file (floor column: the file in the program's "
                    "folder)"),
                timeOf("named"), time, 0);
            peakRow(QStringLiteral("Start-up peak memory with --msg (floor column: the file in the program's folder)"),
                    peakOf("named"), peak, QStringLiteral("-"), Met::NoTarget);
            // A game as installed: the lists and pro_item.msg packed in master.dat.
            row(QStringLiteral(
                    "Start-up with --data on a game folder, its lists and messages in master.dat (floor: the "
                    "same files loose)"),
                timeOf("game_archived"), timeOf("game_loose"), 1.1);
            // No picture is read before the first record: the pictures' boxes
            // are all that start-up adds.
            row(QStringLiteral(
                    "Start-up with --data on a game folder with pictures and color.pal (floor: the same lists, "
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
            row(QStringLiteral("Start-up, 32,766-line messages (floor column: empty window)"), time, timeOf("floor"),
                0);
            row(QStringLiteral("Start-up, 32,766-line messages (floor column: the main window alone)"), time,
                timeOf("window"), 0);
            peakRow(QStringLiteral("Start-up peak memory, 32,766-line messages (floor column: the main window alone)"),
                    peak, peakOf("window"), QStringLiteral("-"), Met::NoTarget);
        }
    }

private:
    const BenchInputs &m_inputs;
    StartupPrograms m_programs;
};

} // namespace

std::unique_ptr<BenchSubject> makeStartupBench(const BenchInputs &inputs)
{
    auto subject = std::make_unique<StartupBench>(inputs);
    if (!subject->setUp())
        return nullptr;
    return subject;
}
