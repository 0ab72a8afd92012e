#pragma once

#include <QString>
#include <QStringList>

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
    bool allTargetsMet() const;

    static QString duration(double seconds);
    static QString ratio(double value) { return QString::number(value, 'f', 2); }

private:
    QList<QStringList> m_rows;
    bool m_allMet = true;
};
