#pragma once

// The table that pw_bench ends with: the medians that the reporter kept,
// each row beside its floor with the ratio and the target, printed with the
// processor and the date.

#include "MedianReporter.h"
#include "PerformanceTable.h"

#include <QString>

#include <string>

class QTextStream;

using Met = PerformanceTable::Met;

class BenchTable
{
public:
    explicit BenchTable(const MedianReporter &reporter) : m_reporter(reporter) { }

    // Whether the benchmark ran (a filter may have left it out).
    bool have(const std::string &name) const { return m_reporter.has(name); }
    double seconds(const std::string &name) const { return m_reporter.median(name).seconds; }
    double counter(const std::string &name, const char *which) const
    {
        return m_reporter.median(name).counters.at(which);
    }

    void addRow(const QString &what, const QString &measured, const QString &floor, const QString &ratio,
                const QString &target, Met met)
    {
        m_table.addRow(what, measured, floor, ratio, target, met);
    }

    // The table and the benchmarks that failed.
    void print(QTextStream &out) const;
    // The rows not met and the benchmarks that failed, for scripts/bench.sh
    // (PerformanceTable::writeVerdictRecords).
    bool writeVerdictRecords(const QString &path) const
    {
        return m_table.writeVerdictRecords(path, m_reporter.failed());
    }

private:
    const MedianReporter &m_reporter;
    PerformanceTable m_table;
};

inline Met within(double ratio, double low, double high)
{
    return ratio >= low && ratio <= high ? Met::Yes : Met::No;
}

inline QString duration(double seconds)
{
    return PerformanceTable::duration(seconds);
}

inline QString ratioText(double value)
{
    return PerformanceTable::ratio(value);
}

QString mebibytes(double kib);
QString number(double value);
