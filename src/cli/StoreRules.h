#pragma once

#include "catalogues/ChoiceEntries.h"
#include "fields/FieldValues.h"
#include "record/FieldId.h"
#include "record/ItemKind.h"

#include <QString>

#include <functional>
#include <optional>

// What set and apply do with one field's new value, as the window's Save
// would: a value the field shows already changes nothing, so its bytes stay
// as they are even where several stored forms show it; a list takes only
// values that an entry stands for; and the attack mode that shares the
// other half of the byte must be one its list holds, or be given too.
class StoreRules
{
public:
    enum class Verdict { Unchanged, Store, NoSuchField, Unvalid };

    // value: as the record holds it, nullopt when the text was no number.
    // given: whether the command gives a value for another field.
    // What NoSuchField says: "an armor item has no such field".
    static QString noSuchField(ItemKind kind);

    static Verdict judge(ItemKind kind, FieldId field, std::optional<int> value, const FieldValues::Decoded &decoded,
                         const ChoiceEntries &lists, const std::function<bool(FieldId)> &given);
};
