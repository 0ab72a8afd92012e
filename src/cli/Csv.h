#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Comma-separated values as RFC 4180 has them, in UTF-8: what table writes
// and apply reads back after a spreadsheet has had it.
class Csv
{
public:
    // One cell, quoted when it holds a comma, quote, line break or spaces at
    // either end (which a spreadsheet could otherwise trim).
    static void appendCell(QByteArray &out, QByteArrayView utf8);
    // A text cell: always quoted, so that a spreadsheet importing quoted
    // fields as text keeps ".223" or "1/2" as they are, and with one
    // apostrophe put before a text that begins with =, +, -, @, a tab, a
    // carriage return or an apostrophe, so that none is taken for a formula.
    static void appendText(QByteArray &out, QByteArrayView utf8);
    // Cells parted by commas, the record ended by CR LF.
    static void appendRecord(QByteArray &out, const QList<QByteArray> &cells);

    struct Record
    {
        int number; // from 1, as a spreadsheet numbers its rows
        QStringList cells;
    };

    // Records end at CR LF, LF or CR outside quotes; a byte order mark is
    // skipped, and records whose cells are all empty are left out. A cell's
    // leading apostrophe is taken off when what follows begins with one of
    // the characters that appendText guards (an apostrophe too), so that
    // every text comes back as it was before appendText. nullopt
    // with the reason in error for bytes that are not UTF-8 or a quote that
    // is never closed.
    static std::optional<std::vector<Record>> parse(QByteArrayView bytes, QString &error);
};
