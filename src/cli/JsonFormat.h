#pragma once

#include "cli/ItemView.h"

#include <QByteArray>
#include <QString>

// A shown record as one JSON object on one line:
// {"file":…,"fingerprint":…,"id":…,"type":…,"typeName":…,["name":…,"description":…,]"fields":{…}}
class JsonFormat
{
public:
    // fingerprint as table writes it, for apply to compare.
    static void append(QByteArray &out, const QString &file, QByteArrayView fingerprint, const ItemView &view);
    // text as a JSON string, quotes included.
    static void appendString(QByteArray &out, const QString &text);
    static void appendString(QByteArray &out, QByteArrayView utf8);

    // The escapes of JSON strings, which the text output shares so that what
    // a file holds never reaches a terminal as a control: \" and \\, \n,
    // \r and \t, and \u00XX for the other controls (C0, DEL and C1).
    // Quotes leaves " and \ alone, for text that is not in quotes (a file
    // name); bytes that are not UTF-8 pass as they are.
    enum class Quotes { Escaped, Kept };
    static void appendEscaped(QByteArray &out, QByteArrayView utf8, Quotes quotes = Quotes::Escaped);
    static QByteArray escaped(QByteArrayView utf8, Quotes quotes = Quotes::Escaped);
};
