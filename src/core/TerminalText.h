#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Text that what a file or its name holds cannot turn into commands to the
// terminal, nor into a line of its own: every line either program prints
// goes through here. Controls (C0, DEL and C1) take the escapes of JSON
// strings: \n, \r, \t, and \u00XX for the others; bytes that are not UTF-8
// pass as they are.
class TerminalText
{
public:
    // Escaped: as in a JSON string, " and \ escaped too. Kept: for text that
    // is not in quotes (a file name, a line): " stays, and \ is doubled only
    // where it would otherwise read as an escape, so that "C:\Games" stays
    // as it is and nothing is ambiguous.
    enum class Quotes { Escaped, Kept };

    static void append(QByteArray &out, QByteArrayView utf8, Quotes quotes = Quotes::Escaped);
    static QByteArray escaped(QByteArrayView utf8, Quotes quotes = Quotes::Escaped);
    // A line of carried text (a file name's own bytes included), escaped,
    // with its line end: the bytes to write.
    static QByteArray line(const QString &text);
};
