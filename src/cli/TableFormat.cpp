#include "cli/TableFormat.h"

#include "catalogues/ChoiceEntries.h"
#include "record/RecordLayout.h"

#include <QCryptographicHash>

#include <array>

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

QByteArray TableFormat::cell(const ItemView &view, const ItemView::Field &field)
{
    if (!field.isList)
        return QByteArray::number(field.stored);
    if (field.entry >= 0)
        return view.entryText(field);
    return ChoiceEntries::extraEntryText(field.stored).toUtf8();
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
