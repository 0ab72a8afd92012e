// The rows of the game's archives: opening an archive of 20,000 entries and
// finding a name (against stepping over its entries, and, without a target,
// against reading its directory alone), and its index's memory per entry.

#include "BenchCommon.h"
#include "BenchTable.h"

#include "gamefiles/GameArchive.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace {

// Opening a game archive of 20,000 entries and finding a name. Floor: what
// any reader that finds a name in an unsorted directory must do, open the
// file, read its directory's bytes and step from each entry to the next by
// its name's length (each step waits on the length read in the one before).
// The bare read of the directory is timed too, without a target: stepping
// alone costs more than half the read again. The index's memory per entry
// beyond the names is a counter.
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
    double readFloorSeconds = 0;
    double stepFloorSeconds = 0;
    bool floorFirst = false;
    for (auto _ : state) {
        const auto floors = [&] {
            readFloorSeconds += secondsOf([&] { benchmark::DoNotOptimize(readDirectory().size()); });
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
    setFloor(state, "read_floor_s", readFloorSeconds);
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

class GameArchiveBench : public BenchSubject
{
public:
    explicit GameArchiveBench(const BenchInputs &inputs) : m_inputs(inputs) { }

    void registerBenchmarks() override
    {
        benchmark::RegisterBenchmark("archive_open/entries:20000",
                                     [this](benchmark::State &s) { ArchiveOpen(s, m_inputs.bigArchive()); })
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }

    void addRows(BenchTable &table) const override
    {
        if (table.have("archive_open/entries:20000")) {
            const std::string name = "archive_open/entries:20000";
            const double measured = table.seconds(name);
            const double stepFloor = table.counter(name, "step_floor_s");
            const double ratio = measured / stepFloor;
            table.addRow(QStringLiteral("Open a game archive of 20,000 entries and find a name (floor: read its "
                                        "directory's bytes and step over its entries)"),
                         duration(measured), duration(stepFloor), ratioText(ratio), QStringLiteral("<= 2.00"),
                         within(ratio, 0, 2.0));
            const double readFloor = table.counter(name, "read_floor_s");
            table.addRow(QStringLiteral("Open a game archive of 20,000 entries and find a name (floor: open it and "
                                        "read its directory's bytes)"),
                         duration(measured), duration(readFloor), ratioText(measured / readFloor), QStringLiteral("-"),
                         Met::NoTarget);
            const double perEntry = table.counter(name, "index_bytes_per_entry");
            table.addRow(QStringLiteral("A game archive's index, memory per entry beyond its name"),
                         QStringLiteral("%1 bytes").arg(QString::number(perEntry, 'f', 0)), QStringLiteral("-"),
                         QStringLiteral("-"), QStringLiteral("<= 64 bytes"), perEntry <= 64 ? Met::Yes : Met::No);
        }
    }

private:
    const BenchInputs &m_inputs;
};

} // namespace

std::unique_ptr<BenchSubject> makeGameArchiveBench(const BenchInputs &inputs)
{
    return std::make_unique<GameArchiveBench>(inputs);
}
