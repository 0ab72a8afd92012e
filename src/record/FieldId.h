#pragma once

#include <QStringView>

#include <cstddef>
#include <optional>

// Every field of an item as the editor knows it: the record's fields, the
// item's type, and its name and description from the message file. Each is
// named once, here: by what it is, and by the design's name, which is also
// the main window's control for it and the name the command line takes.
// The record layout, the window's table and the choice lists are keyed by
// FieldId; the tests read their expectations from this list too.
// clang-format off
#define PW_ITEM_FIELDS(F) \
    /* Base attributes */ \
    F(ItemNumber, BaseID) F(ItemType, BaseType) F(Weight, BaseWeight) F(Name, BaseName) \
    F(Price, BasePrice) F(Description, BaseDes) F(InventoryFrame, BaseInven) F(GroundFrame, BaseGround) \
    /* Armor */ \
    F(NormalResistance, ArDR) F(ArmorClass, ArAC) F(LaserResistance, ArDRLaser) F(FireResistance, ArDRFire) \
    F(ExplosionResistance, ArDRExp) F(EmpResistance, ArDREMP) F(PlasmaResistance, ArDRPla) \
    F(ElectricalResistance, ArDREle) F(NormalThreshold, ArDT) F(LaserThreshold, ArDTLaser) \
    F(FireThreshold, ArDTFire) F(ExplosionThreshold, ArDTExp) F(EmpThreshold, ArDTEMP) \
    F(PlasmaThreshold, ArDTPla) F(ElectricalThreshold, ArDTEle) \
    /* Drug */ \
    F(Stat1, DID1) F(Stat1Immediate, DID1Fast) F(Stat1MidTime, DID1Mid) F(Stat1LongTime, DID1Long) \
    F(Stat2, DID2) F(Stat2Immediate, DID2Fast) F(Stat2MidTime, DID2Mid) F(Stat2LongTime, DID2Long) \
    F(Stat3, DID3) F(Stat3Immediate, DID3Fast) F(Stat3MidTime, DID3Mid) F(Stat3LongTime, DID3Long) \
    F(MidTimeBegin, DMidBegin) F(LongTimeBegin, DLongBegin) F(AddictionRate, DAddRate) \
    F(AddictionBegin, DAddBegin) \
    /* Weapon */ \
    F(MinDamage, WMinDmg) F(MaxDamage, WMaxDmg) F(RequiredStrength, WStrength) F(AttackMode1, WMode1) \
    F(Mode1Range, WMode1Range) F(Mode1ActionPoints, WMode1Ap) F(AttackMode2, WMode2) F(Mode2Range, WMode2Range) \
    F(Mode2ActionPoints, WMode2Ap) F(DamageType, WDmgType) F(BurstRounds, WRound) \
    F(ReloadActionPoints, WReloadAp) F(WeaponCaliber, WAmmoType) F(DefaultAmmo, WDefaultAmmo) \
    F(HoldAnimation, WHoldFrame) F(FiringAnimation, WFireEffect) F(MagazineCapacity, WCapacity) \
    F(FireSound, WFireSound) \
    /* Ammo */ \
    F(AmmoCaliber, AmAmmoType) F(AmmoCapacity, AmCapacity) F(AcModifier, AmAC) \
    F(AcDamageModifier, AmACDmg) F(DrModifier, AmDR) F(DrDamageModifier, AmDRDmg)
// clang-format on

enum class FieldId : int {
#define PW_FIELD_ENUM(id, designName) id,
    PW_ITEM_FIELDS(PW_FIELD_ENUM)
#undef PW_FIELD_ENUM
};

inline constexpr std::size_t FieldCount = 0
#define PW_FIELD_COUNT(id, designName) +1
    PW_ITEM_FIELDS(PW_FIELD_COUNT)
#undef PW_FIELD_COUNT
    ;

inline constexpr std::size_t indexOf(FieldId id)
{
    return std::size_t(id);
}

// The field's name in the design: "BasePrice", "WMode1".
const char *designName(FieldId id);
std::optional<FieldId> fieldByDesignName(QStringView name);
