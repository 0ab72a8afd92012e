#include "PerformanceTable.h"

void PerformanceTable::addRow(const QString &what, const QString &measured, const QString &floor, const QString &ratio,
                              const QString &target, Met met)
{
    if (met == Met::No)
        m_allMet = false;
    const QString metText = met == Met::Yes ? QStringLiteral("yes")
        : met == Met::No                    ? QStringLiteral("no")
                                            : QStringLiteral("-");
    m_rows.append({what, measured, floor, ratio, target, metText});
}

bool PerformanceTable::allTargetsMet() const
{
    return m_allMet;
}

QString PerformanceTable::duration(double seconds)
{
    if (seconds >= 1.0)
        return QString::number(seconds, 'f', 2) + QStringLiteral(" s");
    if (seconds >= 1e-3)
        return QString::number(seconds * 1e3, 'f', 2) + QStringLiteral(" ms");
    return QString::number(seconds * 1e6, 'f', 1) + QStringLiteral(" us");
}

QString PerformanceTable::text(const QString &processor, const QString &date) const
{
    QString out;
    out += QStringLiteral("Processor: %1  \nDate: %2\n\n").arg(processor, date);
    out += QStringLiteral("| Benchmark | Median | Floor median | Ratio | Target | Met |\n");
    out += QStringLiteral("|---|---:|---:|---:|---|:-:|\n");
    for (const QStringList &row : m_rows)
        out += QStringLiteral("| ") + row.join(QStringLiteral(" | ")) + QStringLiteral(" |\n");
    return out;
}
