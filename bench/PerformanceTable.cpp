/*
 * Collects the rows of the result table as text, counts the rows that have a target and keeps the
 * missed ones. It then writes either the Markdown table or the tab-separated verdict records.
 */
#include "PerformanceTable.h"

#include <QFile>

namespace {

// A field of a record: on one line, and without the tab that ends it.
QString field(QString text)
{
    // "a\tb\nc" becomes "a b c", so no field can break a record apart.
    return text.replace(u'\t', u' ').replace(u'\n', u' ');
}

} // namespace

void PerformanceTable::addRow(const QString &what, const QString &measured, const QString &floor, const QString &ratio,
                              const QString &target, Met met)
{
    // A NoTarget row shows "-" and is counted neither as checked nor as missed.
    if (met != Met::NoTarget)
        ++m_targets;
    if (met == Met::No)
        m_missed.append({what, measured, floor, ratio, target});
    const QString metText = met == Met::Yes ? QStringLiteral("yes")
        : met == Met::No                    ? QStringLiteral("no")
                                            : QStringLiteral("-");
    m_rows.append({what, measured, floor, ratio, target, metText});
}

// Writes the missed rows first, then the failures, then the checked count. Returns false when the
// file cannot be opened or not every byte is written.
bool PerformanceTable::writeVerdictRecords(const QString &path, const std::vector<std::string> &failures) const
{
    QString records;
    for (const QStringList &row : m_missed) {
        QStringList fields{QStringLiteral("missed")};
        for (const QString &text : row)
            fields.append(field(text));
        records += fields.join(u'\t') + u'\n';
    }
    for (const std::string &failure : failures)
        records += QStringLiteral("failed\t") + field(QString::fromStdString(failure)) + u'\n';
    // With twelve rows that have a target, this line reads "checked\t12".
    records += QStringLiteral("checked\t%1\n").arg(m_targets);
    QFile file(path);
    const QByteArray bytes = records.toUtf8();
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// 1.5 gives "1.50 s", 0.0042 gives "4.20 ms" and 0.00005 gives "50.0 us". Zero and negative values
// fall through to microseconds.
QString PerformanceTable::duration(double seconds)
{
    if (seconds >= 1.0)
        return QString::number(seconds, 'f', 2) + QStringLiteral(" s");
    if (seconds >= 1e-3)
        return QString::number(seconds * 1e3, 'f', 2) + QStringLiteral(" ms");
    return QString::number(seconds * 1e6, 'f', 1) + QStringLiteral(" us");
}

// The two spaces after the processor make a Markdown line break. The separator row right-aligns
// the numeric columns and centres Met.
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
