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
    // text as a JSON string, quotes included, with the escapes of
    // TerminalText.
    static void appendString(QByteArray &out, const QString &text);
    static void appendString(QByteArray &out, QByteArrayView utf8);
};
