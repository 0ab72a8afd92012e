#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

// The table that the benchmark run ends with: each measure beside its floor,
// the ratio of the two, the target and whether it was met.
class PerformanceTable
{
public:
    enum class Met { Yes, No, NoTarget };

    void addRow(const QString &what, const QString &measured, const QString &floor, const QString &ratio,
                const QString &target, Met met);

    // A Markdown table, with the processor and the date above it.
    QString text(const QString &processor, const QString &date) const;

    // What scripts/bench.sh makes the run's one verdict of, one record a
    // line, its fields apart by tabs: "missed", then the row's text, median,
    // floor, ratio and target, for each row whose target was not met;
    // "failed", the benchmark and why, for each that reported an error; and
    // last "checked" with the number of rows that have a target, which also
    // says that the program got as far as its table. Written to path.
    bool writeVerdictRecords(const QString &path, const std::vector<std::string> &failures) const;

    static QString duration(double seconds);
    static QString ratio(double value) { return QString::number(value, 'f', 2); }

private:
    QList<QStringList> m_rows;
    QList<QStringList> m_missed;
    int m_targets = 0;
};
