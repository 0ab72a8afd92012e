#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Prints the runs as the console reporter does and keeps, per benchmark,
// the median of its repetitions: the time of one iteration and its counters.
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    struct Median
    {
        double seconds = 0;
        std::map<std::string, double> counters;
    };

    void ReportRuns(const std::vector<Run> &runs) override;

    bool has(const std::string &name) const { return m_medians.count(name) > 0; }
    // The median of a benchmark by the name it was registered under.
    const Median &median(const std::string &name) const { return m_medians.at(name); }
    // Benchmarks that reported an error instead of a time.
    const std::vector<std::string> &failed() const { return m_failed; }

private:
    std::map<std::string, Median> m_medians;
    std::vector<std::string> m_failed;
};

// Keeps a floor timed in the same iterations as a counter of seconds per
// iteration, where the medians above find it.
inline void setFloor(benchmark::State &state, const char *name, double totalSeconds)
{
    state.counters[name] = benchmark::Counter(totalSeconds, benchmark::Counter::kAvgIterations);
}
