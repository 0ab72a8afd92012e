/*
 * For each run, keeps either the benchmark's error or its median time and counters, then passes
 * all runs to the console reporter to print.
 */
#include "MedianReporter.h"

void MedianReporter::ReportRuns(const std::vector<Run> &runs)
{
    for (const Run &run : runs) {
        const std::string &name = run.run_name.function_name;
        if (run.error_occurred) {
            m_failed.push_back(name + ": " + run.error_message);
            continue;
        }
        if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median")
            continue;
        Median median;
        // The adjusted real time is per iteration, in the run's time unit. Dividing by that unit's
        // multiplier gives seconds, so 4.2 in milliseconds becomes 0.0042.
        median.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        for (const auto &[counter, value] : run.counters)
            median.counters[counter] = value.value;
        m_medians[name] = median;
    }
    ConsoleReporter::ReportRuns(runs);
}
