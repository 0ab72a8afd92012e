/*
 * Prints the result table headed by the processor and the date, followed by the failed benchmarks,
 * and formats memory sizes and counts for table cells.
 */
#include "BenchTable.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QTextStream>

namespace {

// Counts the /proc/cpuinfo lines that start with "processor" and takes the text after the colon of
// the first "model name" line. Returns "unknown" when the file cannot be read.
QString processorName()
{
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    if (!cpuinfo.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("unknown");
    QString model;
    int processors = 0;
    QTextStream in(&cpuinfo);
    for (QString line = in.readLine(); !line.isNull(); line = in.readLine()) {
        if (line.startsWith(QLatin1String("processor")))
            ++processors;
        if (model.isEmpty() && line.startsWith(QLatin1String("model name")))
            model = line.section(u':', 1).trimmed();
    }
    return QStringLiteral("%1, %2 logical processors")
        .arg(model.isEmpty() ? QStringLiteral("unknown") : model)
        .arg(processors);
}

} // namespace

void BenchTable::print(QTextStream &out) const
{
    out << "\n" << m_table.text(processorName(), QDate::currentDate().toString(Qt::ISODate));
    // The blank line before the failures appears only when there are any.
    if (!m_reporter.failed().empty())
        out << "\n";
    for (const std::string &failure : m_reporter.failed())
        out << "Failed: " << QString::fromStdString(failure) << "\n";
    out.flush();
}

// 2048 KiB gives "2.0 MiB".
QString mebibytes(double kib)
{
    return QString::number(kib / 1024.0, 'f', 1) + QStringLiteral(" MiB");
}

// Drops the fraction and groups thousands, so 32766.9 gives "32,766".
QString number(double value)
{
    return QLocale(QLocale::English).toString(qint64(value));
}
