/*
 * Writes and reads comma-separated values. appendCell quotes only when a cell needs it. appendText
 * always quotes, and puts an apostrophe before text that a spreadsheet could take for a formula.
 * appendRecord joins cells with commas and ends the record with CR LF. parse decodes UTF-8 and
 * reads one character at a time, tracking whether it is inside quotes, and it removes the
 * apostrophe that appendText added, so that written text reads back unchanged.
 */
#include "cli/Csv.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

// The characters that make a spreadsheet take a cell for a formula (which
// programs differ on), and the apostrophe that marks a cell as text.
bool isGuarded(char16_t c)
{
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r' || c == u'\'';
}

void appendQuoted(QByteArray &out, QByteArrayView utf8, bool guard)
{
    out += '"';
    if (guard)
        out += '\'';
    for (const char c : utf8) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace

void Csv::appendCell(QByteArray &out, QByteArrayView utf8)
{
    // Only a non-empty cell is checked. For example, " a" and "a,b" come out as "\" a\"" and
    // "\"a,b\"", while "abc" goes out bare.
    const bool quoted = !utf8.isEmpty()
        && (utf8.front() == ' ' || utf8.back() == ' ' || std::any_of(utf8.begin(), utf8.end(), [](char c) {
                return c == ',' || c == '"' || c == '\r' || c == '\n';
            }));
    if (quoted)
        appendQuoted(out, utf8, false);
    else
        out += utf8;
}

void Csv::appendText(QByteArray &out, QByteArrayView utf8)
{
    // Only the first byte is tested. For example, "=1" becomes "\"'=1\"" and "'x" becomes
    // "\"''x\"", so parse can strip exactly one apostrophe.
    appendQuoted(out, utf8, !utf8.isEmpty() && isGuarded(char16_t(uchar(utf8.front()))));
}

void Csv::appendRecord(QByteArray &out, const QList<QByteArray> &cells)
{
    bool first = true;
    for (const QByteArray &cell : cells) {
        if (!first)
            out += ',';
        first = false;
        appendCell(out, cell);
    }
    out += "\r\n";
}

std::optional<std::vector<Csv::Record>> Csv::parse(QByteArrayView bytes, QString &error)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    if (decoder.hasError()) {
        error = QStringLiteral("the table is not UTF-8");
        return std::nullopt;
    }

    std::vector<Record> records;
    Record record{1, {}};
    QString cell;
    bool inQuotes = false;
    int line = 1; // the record's first line, for an unclosed quote
    const auto endCell = [&] {
        // This undoes appendText's apostrophe: "'=1" reads back as "=1" and "''x" as "'x". A lone
        // "'" or "'a" is kept as it is.
        if (cell.size() >= 2 && cell.front() == u'\'' && isGuarded(cell.at(1).unicode()))
            cell.remove(0, 1);
        record.cells.append(cell);
        cell.clear();
    };
    const auto endRecord = [&] {
        endCell();
        // A record whose cells are all empty is dropped, but its number still advances, so later
        // records keep their spreadsheet row numbers.
        if (std::any_of(record.cells.cbegin(), record.cells.cend(), [](const QString &c) { return !c.isEmpty(); }))
            records.push_back(record);
        record = Record{record.number + 1, {}};
    };
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c == u'"') {
                if (i + 1 < size && text.at(i + 1) == u'"') {
                    cell += u'"';
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                cell += c;
            }
            continue;
        }
        // A quote opens quoting only at the start of a cell. Anywhere else it is kept as a literal
        // character.
        if (c == u'"' && cell.isEmpty()) {
            inQuotes = true;
            // The row where the quote opened is kept, because an unclosed quote swallows every
            // later line.
            line = record.number;
        } else if (c == u',') {
            endCell();
        } else if (c == u'\r' || c == u'\n') {
            // CR LF counts as one line break, so it does not produce an extra empty record.
            if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
                ++i;
            endRecord();
        } else {
            cell += c;
        }
    }
    if (inQuotes) {
        error = QStringLiteral("row %1: a quote is never closed").arg(line);
        return std::nullopt;
    }
    // This flushes a last record that has no line break after it. After a trailing break, both the
    // cell and the record are empty, so nothing is added.
    if (!cell.isEmpty() || !record.cells.isEmpty())
        endRecord();
    return records;
}
