#include "cli/TableFormat.h"

#include "cli/Csv.h"
#include "record/RecordLayout.h"

#include <QCryptographicHash>

#include <array>
#include <charconv>

std::vector<FieldId> TableFormat::fieldColumns(std::span<const ItemKind> kinds)
{
    std::vector<ItemKind> all;
    for (int code = 0; code < ItemKindCount; ++code)
        all.push_back(ItemKind(code));
    std::array<bool, FieldCount> added{};
    std::vector<FieldId> columns;
    const auto add = [&](FieldId field) {
        if (!added[indexOf(field)]) {
            added[indexOf(field)] = true;
            columns.push_back(field);
        }
    };
    for (const ItemKind kind : kinds.empty() ? std::span<const ItemKind>(all) : kinds) {
        for (const FieldRow *row : RecordLayout::showSequence(kind)) {
            if (row->encoding == Encoding::Caption)
                continue;
            add(row->field);
            if (row->field2)
                add(*row->field2);
        }
    }
    return columns;
}

QByteArray TableFormat::fingerprint(const QByteArray &bytes)
{
    // 64 bits of the hash tell an edited file from the one read, and keep
    // the column narrow enough to leave on screen.
    return "sha256:" + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16);
}

void TableFormat::appendCell(QByteArray &out, const ItemView &view, const ItemView::Field &field)
{
    if (field.isList && field.entry >= 0) {
        Csv::appendText(out, view.entryText(field));
        return;
    }
    char digits[12];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, field.stored);
    if (field.isList)
        out += '[';
    out.append(digits, end.ptr - digits);
    if (field.isList)
        out += ']';
}

std::optional<ItemKind> TableFormat::kindNamed(QStringView name)
{
    if (name == u"container")
        return ItemKind::Container;
    for (int code = 0; code < ItemKindCount; ++code) {
        if (name == QLatin1StringView(itemKindName(ItemKind(code))))
            return ItemKind(code);
    }
    return std::nullopt;
}
