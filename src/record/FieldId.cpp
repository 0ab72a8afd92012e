/*
 * Builds the design-name table from the same PW_ITEM_FIELDS list as the FieldId enum, so positions
 * and names match. Lookups index that table or scan it.
 */
#include "record/FieldId.h"

#include <QLatin1StringView>

#include <array>

namespace {

// #designName stringizes each entry's second argument, so F(Price, BasePrice) yields "BasePrice".
constexpr std::array<const char *, FieldCount> designNames = {
#define PW_FIELD_NAME(id, designName) #designName,
    PW_ITEM_FIELDS(PW_FIELD_NAME)
#undef PW_FIELD_NAME
};

} // namespace

const char *designName(FieldId id)
{
    return designNames[indexOf(id)];
}

std::optional<FieldId> fieldByDesignName(QStringView name)
{
    for (std::size_t i = 0; i < designNames.size(); ++i) {
        if (name == QLatin1StringView(designNames[i]))
            return FieldId(i);
    }
    return std::nullopt;
}
