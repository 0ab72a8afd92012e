#pragma once

#include "cli/ItemView.h"

#include <QByteArrayList>

// The fields whose shown values differ between two records, in the show
// order of the first, as "Field: old -> new". A field that only one of them
// has (records of two types) is "(absent)" in the other.
class FieldDiff
{
public:
    static QByteArrayList lines(const ItemView &before, const ItemView &after);
    static QByteArray absent() { return QByteArrayLiteral("(absent)"); }
};
