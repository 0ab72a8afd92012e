/*
 * Maps each ControlId to its name in the design and back, through one table of names kept in the
 * enum's order. The forward lookup indexes that table by the enum value, and the reverse lookup
 * scans it from the start.
 */
#include "record/ControlId.h"

#include <QLatin1StringView>

#include <array>

namespace {

// In the order of the enum.
// clang-format off
constexpr std::array<const char *, ControlCount> names = {
    "BaseID", "BaseType", "BaseWeight", "BaseName", "BasePrice", "BaseDes", "BaseInven", "BaseGround",
    "ArDR", "ArAC", "ArDRLaser", "ArDRFire", "ArDRExp", "ArDREMP", "ArDRPla", "ArDREle",
    "ArDT", "ArDTLaser", "ArDTFire", "ArDTExp", "ArDTEMP", "ArDTPla", "ArDTEle",
    "DID1", "DID1Fast", "DID1Mid", "DID1Long", "DID2", "DID2Fast", "DID2Mid", "DID2Long",
    "DID3", "DID3Fast", "DID3Mid", "DID3Long", "DMidBegin", "DLongBegin", "DAddRate", "DAddBegin",
    "WMinDmg", "WMaxDmg", "WStrength", "WMode1", "WMode1Range", "WMode1Ap", "WMode2", "WMode2Range", "WMode2Ap",
    "WDmgType", "WRound", "WReloadAp", "WAmmoType", "WDefaultAmmo", "WHoldFrame", "WFireEffect", "WCapacity", "WFireSound",
    "AmAmmoType", "AmCapacity", "AmAC", "AmACDmg", "AmDR", "AmDRDmg",
};
// clang-format on

} // namespace

const char *controlName(ControlId id)
{
    // The enum value is the index, so ArDR, the ninth enumerator, reads names[8], which is "ArDR";
    // the table and the enum must stay in step.
    return names[indexOf(id)];
}

std::optional<ControlId> controlByName(QStringView name)
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The match is exact and case-sensitive, so "ardr" finds nothing.
        if (name == QLatin1StringView(names[i]))
            return ControlId(i);
    }
    return std::nullopt;
}
