/*
 * Reads and writes CSV text by hand: parse walks the text character by character with one quoted
 * flag, toCsv quotes every cell, and the lookup methods find a cell by the header's column name
 * and the File column's value. Lookups use rows[0] as the header, so they need a parsed table that
 * has one.
 */
#pragma once

// A CSV table as protowright-cli table writes it, read and written here on
// its own, plainly, so that the tool's reader and writer are checked against
// another.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

struct CsvTable
{
    QList<QStringList> rows; // the header first

    static CsvTable parse(const QByteArray &bytes)
    {
        CsvTable table;
        QStringList row;
        QString cell;
        bool quoted = false;
        const QString text = QString::fromUtf8(bytes);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (quoted) {
                // Inside quotes, a doubled quote stands for one quote character: "a""b" gives a"b.
                if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"')
                    cell += text.at(++i);
                else if (c == u'"')
                    quoted = false;
                else
                    cell += c;
            } else if (c == u'"') {
                // The quote itself is not kept, so a quote in the middle of a cell starts a quoted
                // stretch there.
                quoted = true;
            } else if (c == u',') {
                // A comma inside quotes never reaches this branch, so it stays in the cell.
                row.append(std::exchange(cell, QString()));
            } else if (c == u'\n') {
                // Rows end only at '\n', so text after the last line end is not kept.
                row.append(std::exchange(cell, QString()));
                table.rows.append(std::exchange(row, QStringList()));
            } else if (c != u'\r') {
                cell += c;
            }
        }
        return table;
    }

    QByteArray toCsv(const QByteArray &lineEnd = "\r\n") const
    {
        QByteArray out;
        for (const QStringList &row : rows) {
            QStringList cells;
            // The cell is a copy, so replace leaves rows as they are.
            for (QString cell : row)
                cells.append(u'"' + cell.replace(u'"', QStringLiteral("\"\"")) + u'"');
            out += cells.join(u',').toUtf8() + lineEnd;
        }
        return out;
    }

    // -1 when the header has no such name.
    qsizetype column(const QString &name) const { return rows.at(0).indexOf(name); }
    // The row of a file, counted as a spreadsheet counts: the header is 1.
    qsizetype rowOf(const QString &file) const
    {
        // Starts at 1 to skip the header; the first matching row wins, and the result is its index
        // in rows.
        for (qsizetype i = 1; i < rows.size(); ++i) {
            if (rows.at(i).at(column(QStringLiteral("File"))) == file)
                return i;
        }
        return -1;
    }
    QString cell(const QString &file, const QString &column) const
    {
        // The file and column must both exist: rowOf or column returning -1 would make at() go out
        // of range.
        return rows.at(rowOf(file)).at(this->column(column));
    }
    bool set(const QString &file, const QString &column, const QString &value)
    {
        // Nothing changes when either the row or the column is missing.
        if (rowOf(file) < 0 || this->column(column) < 0)
            return false;
        rows[rowOf(file)][this->column(column)] = value;
        return true;
    }
};
