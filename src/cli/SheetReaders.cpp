#include "cli/SheetReaders.h"

#include "cli/Console.h"
#include "cli/Csv.h"
#include "cli/InputFile.h"
#include "cli/TableFormat.h"
#include "record/FieldId.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

using Cell = Sheet::Cell;

std::optional<Sheet> sheetFromCsv(QByteArrayView bytes, QString &error)
{
    const std::optional<std::vector<Csv::Record>> records = Csv::parse(bytes, error);
    if (!records)
        return std::nullopt;
    if (records->empty()) {
        error = QStringLiteral("the table has no header row");
        return std::nullopt;
    }
    Sheet sheet;
    for (const QString &name : records->front().cells) {
        const QString column = name.trimmed();
        if (!column.isEmpty() && sheet.columns.contains(column)) {
            error = QStringLiteral("the column %1 is there twice").arg(column);
            return std::nullopt;
        }
        sheet.columns.append(column);
    }
    for (auto record = records->begin() + 1; record != records->end(); ++record) {
        // A spreadsheet may leave out empty cells at a row's end.
        Sheet::Row row{record->number, std::vector<Cell>(sheet.columns.size(), QString())};
        for (qsizetype i = 0; i < std::min(record->cells.size(), sheet.columns.size()); ++i)
            row.cells[i] = record->cells.at(i);
        sheet.rows.push_back(std::move(row));
    }
    return sheet;
}

QString jsonCell(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double number = value.toDouble();
        return number == double(qint64(number)) ? QString::number(qint64(number)) : QString::number(number);
    }
    if (value.isNull())
        return QString();
    return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("v"), value}}).toJson(QJsonDocument::Compact));
}

// One object per line, as show --format json writes them.
std::optional<Sheet> sheetFromJson(QByteArrayView bytes, QString &error)
{
    Sheet sheet;
    sheet.listsAsNumbers = true;
    QHash<QString, int> columnOf;
    const auto columnIndex = [&](const QString &name) {
        const auto found = columnOf.constFind(name);
        if (found != columnOf.constEnd())
            return *found;
        columnOf.insert(name, int(sheet.columns.size()));
        sheet.columns.append(name);
        return int(sheet.columns.size() - 1);
    };
    const std::pair<const char *, const char *> members[] = {
        {"file", TableFormat::FileColumn},       {"fingerprint", TableFormat::FingerprintColumn},
        {"id", designName(FieldId::ItemNumber)}, {"typeName", designName(FieldId::ItemType)},
        {"name", designName(FieldId::Name)},     {"description", designName(FieldId::Description)}};
    int number = 0;
    for (const QByteArrayView line : QByteArray(bytes.toByteArray()).split('\n')) {
        ++number;
        if (line.trimmed().isEmpty())
            continue;
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(line.toByteArray(), &parseError);
        if (!document.isObject()) {
            error = QStringLiteral("row %1: not a JSON object: %2").arg(number).arg(parseError.errorString());
            return std::nullopt;
        }
        const QJsonObject object = document.object();
        Sheet::Row row{number, {}};
        const auto put = [&](const QString &column, const QString &text) {
            const int index = columnIndex(column);
            if (row.cells.size() <= std::size_t(index))
                row.cells.resize(index + 1);
            row.cells[index] = text;
        };
        for (const auto &[member, column] : members) {
            const QString key = QLatin1StringView(member);
            if (object.contains(key))
                put(QLatin1StringView(column), jsonCell(object.value(key)));
        }
        const QJsonObject fields = object.value(QStringLiteral("fields")).toObject();
        for (auto field = fields.begin(); field != fields.end(); ++field)
            put(field.key(), jsonCell(field.value().toObject().value(QStringLiteral("value"))));
        sheet.rows.push_back(std::move(row));
    }
    for (Sheet::Row &row : sheet.rows)
        row.cells.resize(sheet.columns.size());
    return sheet;
}

bool looksLikeJson(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    const QByteArrayView trimmed = bytes.trimmed();
    return trimmed.startsWith('{');
}

// The columns apply takes, in table's order.
QStringList knownColumns()
{
    QStringList names = {
        QLatin1StringView(TableFormat::FileColumn),         QLatin1StringView(TableFormat::SourceColumn),
        QLatin1StringView(TableFormat::FingerprintColumn),  QLatin1StringView(designName(FieldId::ItemNumber)),
        QLatin1StringView(designName(FieldId::ItemType)),   QLatin1StringView(designName(FieldId::Name)),
        QLatin1StringView(designName(FieldId::Description))};
    for (const FieldId field : TableFormat::fieldColumns({}))
        names.append(QLatin1StringView(designName(field)));
    return names;
}

// Why the sheet's columns cannot be taken; empty when they can. A column
// apply does not know would otherwise be dropped in silence (a misspelt
// BasePrice); a column without a name is the user's own.
QString columnsError(const Sheet &sheet)
{
    const bool hasFile = sheet.column(QLatin1StringView(TableFormat::FileColumn)) >= 0;
    for (const QString &column : sheet.columns) {
        // A spreadsheet that saved with another separator gives a header of
        // one cell.
        for (const QChar separator : {u';', u'\t'}) {
            if (!hasFile && column.contains(separator))
                return QStringLiteral("the table has no File column; its header is separated by %1, not by commas: "
                                      "save the table with comma as the separator")
                    .arg(separator == u';' ? QStringLiteral("semicolons") : QStringLiteral("tabs"));
        }
    }
    if (!hasFile)
        return QStringLiteral("the table has no File column");
    const QStringList known = knownColumns();
    for (const QString &column : sheet.columns) {
        if (column.isEmpty() || known.contains(column))
            continue;
        const auto sameLetters = std::find_if(known.begin(), known.end(), [&](const QString &name) {
            return name.compare(column, Qt::CaseInsensitive) == 0;
        });
        return QStringLiteral("no column is named %1%2; the columns are %3")
            .arg(column,
                 sameLetters == known.end() ? QString()
                                            : QStringLiteral(" (letter case counts: ") + *sameLetters + u')',
                 known.join(QStringLiteral(", ")));
    }
    return QString();
}

} // namespace

std::optional<QByteArray> SheetReaders::readTable(const QString &source)
{
    Result<QByteArray> read = InputFile::read(source, MaxTableSize);
    if (!read) {
        Console::error(source + QStringLiteral(": can not read the table: ") + read.failure().reason);
        return std::nullopt;
    }
    return std::move(*read);
}

std::optional<Sheet> SheetReaders::parse(const QByteArray &bytes, QString &error)
{
    std::optional<Sheet> sheet = looksLikeJson(bytes) ? sheetFromJson(bytes, error) : sheetFromCsv(bytes, error);
    if (!sheet)
        return std::nullopt;
    error = columnsError(*sheet);
    if (!error.isEmpty())
        return std::nullopt;
    return sheet;
}
