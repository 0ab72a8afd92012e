#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// A table as apply reads it: its column names and rows, from table's CSV or
// from show's JSON lines.
struct Sheet
{
    using Cell = std::optional<QString>; // nullopt: the row has no such cell

    QStringList columns; // as table's header names them; JSON's members get the same names
    struct Row
    {
        int number; // as the user sees it: the spreadsheet's row, the JSON line
        std::vector<Cell> cells;
    };
    std::vector<Row> rows;
    bool listsAsNumbers = false; // JSON holds a list field's value, CSV its entry's text

    int column(const QString &name) const { return int(columns.indexOf(name)); }
};

namespace SheetReaders {

// The largest table read, from a file or standard input.
constexpr qint64 MaxTableSize = 256 * 1024 * 1024;

// The bytes of the table at source ("-": standard input); nullopt after the
// reason on standard error.
std::optional<QByteArray> readTable(const QString &source);

// The sheet of a CSV table or of JSON lines, whose every column apply knows;
// nullopt with the reason in error.
std::optional<Sheet> parse(const QByteArray &bytes, QString &error);

} // namespace SheetReaders
