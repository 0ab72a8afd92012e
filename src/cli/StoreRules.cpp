#include "cli/StoreRules.h"

#include "record/RecordLayout.h"

namespace {

const FieldValues::Value *decodedValue(const FieldValues::Decoded &decoded, FieldId field)
{
    for (const FieldValues::Value &value : decoded.values) {
        if (value.field == field)
            return &value;
    }
    return nullptr;
}

} // namespace

QString StoreRules::noSuchField(ItemKind kind)
{
    const QLatin1StringView name(itemKindName(kind));
    return (name.startsWith(u'a') ? QStringLiteral("an ") : QStringLiteral("a ")) + name
        + QStringLiteral(" item has no such field");
}

StoreRules::Verdict StoreRules::judge(ItemKind kind, FieldId field, std::optional<int> value,
                                      const FieldValues::Decoded &decoded, const ChoiceEntries &lists,
                                      const std::function<bool(FieldId)> &given)
{
    const FieldRow *row = RecordLayout::rowOf(kind, field);
    if (!row)
        return Verdict::NoSuchField;
    const FieldValues::Value *current = decodedValue(decoded, field);
    if (value && current && *value == current->stored)
        return Verdict::Unchanged;
    const FieldValues::Value *partner =
        !row->field2 ? nullptr : decodedValue(decoded, field == row->field ? *row->field2 : row->field);
    const bool partnerStorable = !partner || partner->listing == FieldValues::Listing::Listed || given(partner->field);
    if (!value || (row->encoding != Encoding::Number && !FieldValues::entryFor(field, *value, lists))
        || !partnerStorable)
        return Verdict::Unvalid;
    return Verdict::Store;
}
