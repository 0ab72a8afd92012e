#pragma once

#include "cli/ItemView.h"
#include "record/FieldId.h"
#include "record/ItemKind.h"

#include <QByteArray>
#include <QStringView>

#include <optional>
#include <span>
#include <vector>

// The columns and cells of the table that table writes and apply reads: the
// file, a fingerprint of its bytes, the item number and type, the name and
// description, then the fields of every item type asked for, named as show
// and set name them.
class TableFormat
{
public:
    static constexpr const char FileColumn[] = "File";
    static constexpr const char FingerprintColumn[] = "Fingerprint";

    // The field columns of the item types (every type when none is given):
    // the common fields, then each type's own, each in show order.
    static std::vector<FieldId> fieldColumns(std::span<const ItemKind> kinds);

    // Names the bytes: the start of their SHA-256, after a prefix so that no
    // spreadsheet takes it for a number.
    static QByteArray fingerprint(const QByteArray &bytes);

    // A field's cell: a number as the window's box shows it, a list's entry
    // text as a text cell (Csv::appendText), or the value in brackets
    // ("[13]") where no entry holds it.
    static void appendCell(QByteArray &out, const ItemView &view, const ItemView::Field &field);

    // An item type by the name the window shows ("weapon"), or, for the
    // container, as it is spelt.
    static std::optional<ItemKind> kindNamed(QStringView name);
};
