#pragma once

#include <QStringView>

#include <cstddef>
#include <optional>

// The main window's controls that show a record's fields and texts, by their
// names in the design. The record layout, the window's control table and the
// choice lists are all keyed by these, so a name is written once.
// clang-format off
enum class ControlId : int {
    // Base attributes
    BaseID, BaseType, BaseWeight, BaseName, BasePrice, BaseDes, BaseInven, BaseGround,
    // Armor
    ArDR, ArAC, ArDRLaser, ArDRFire, ArDRExp, ArDREMP, ArDRPla, ArDREle,
    ArDT, ArDTLaser, ArDTFire, ArDTExp, ArDTEMP, ArDTPla, ArDTEle,
    // Drug
    DID1, DID1Fast, DID1Mid, DID1Long, DID2, DID2Fast, DID2Mid, DID2Long,
    DID3, DID3Fast, DID3Mid, DID3Long, DMidBegin, DLongBegin, DAddRate, DAddBegin,
    // Weapon
    WMinDmg, WMaxDmg, WStrength, WMode1, WMode1Range, WMode1Ap, WMode2, WMode2Range, WMode2Ap,
    WDmgType, WRound, WReloadAp, WAmmoType, WDefaultAmmo, WHoldFrame, WFireEffect, WCapacity, WFireSound,
    // Ammo
    AmAmmoType, AmCapacity, AmAC, AmACDmg, AmDR, AmDRDmg,
};
// clang-format on

inline constexpr std::size_t ControlCount = std::size_t(ControlId::AmDRDmg) + 1;

inline constexpr std::size_t indexOf(ControlId id)
{
    return std::size_t(id);
}

// The control's name in the design, which is also its objectName.
const char *controlName(ControlId id);
std::optional<ControlId> controlByName(QStringView name);
