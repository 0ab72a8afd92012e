#pragma once

#include <array>
#include <string_view>

// The fixed entries of the drop-down lists, in the order they are added.

struct Choice
{
    std::string_view text;
    int itemData;
};

// WMode1 and WMode2: item data is the attack mode code.
extern const std::array<Choice, 8> attackModes;
// WFireEffect: item data is the projectile or effect number; "None" is -1.
extern const std::array<Choice, 26> firingEffects;
// Lists matched by position.
extern const std::array<std::string_view, 7> damageTypes;     // WDmgType
extern const std::array<std::string_view, 19> calibres;       // WAmmoType, AmAmmoType
extern const std::array<std::string_view, 11> holdAnimations; // WHoldFrame
extern const std::array<std::string_view, 39> drugStats;      // DID1, DID2, DID3
// DID1 alone ends with this entry, standing for the value -2.
inline constexpr std::string_view minStatEntry = "Min Value of Stat 2";
