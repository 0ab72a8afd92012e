#include "ui/MainWindowControls.h"

#include <array>

namespace {

using Kind = MainWindowControls::Kind;
using C = FieldId;
constexpr std::optional<ItemKind> Base = std::nullopt;
constexpr ItemKind Armor = ItemKind::Armor;
constexpr ItemKind Drug = ItemKind::Drug;
constexpr ItemKind Weapon = ItemKind::Weapon;
constexpr ItemKind Ammo = ItemKind::Ammo;
constexpr Kind Num = Kind::NumericBox;
constexpr Kind List = Kind::List;

// Columns: name, panel, row, label column, column, span, label, kind, length
// limit, tooltip, key flag, "%" after it, never visible.
// Rows with fewer fields let a long label run over the columns it leaves free.
// clang-format off
constexpr std::array controlTable{
    // Base attributes: label, field, label, field, label, field; the frame
    // lists of row 4 take two columns each.
    MainWindowControls::Control{C::ItemNumber, Base, 1, 0, 1, 1, "Item ID", Kind::CaptionLabel, 0, "item id", KeyFlag::None, false, false},
    MainWindowControls::Control{C::ItemType, Base, 1, 2, 3, 1, "Item Type", Kind::CaptionLabel, 0, "item type", KeyFlag::None, false, false},
    MainWindowControls::Control{C::Weight, Base, 1, 4, 5, 1, "Weight", Num, 3, "item weight", KeyFlag::MinusRefused, false, false},
    MainWindowControls::Control{C::Name, Base, 2, 0, 1, 3, "Item Name", Kind::TextBox, 30, "item name from pro_item.msg file", KeyFlag::None, false, false},
    MainWindowControls::Control{C::Price, Base, 2, 4, 5, 1, "Price", Num, 5, "item standard price", KeyFlag::MinusRefused, false, false},
    MainWindowControls::Control{C::Description, Base, 3, 0, 1, 5, "Description", Kind::DescriptionBox, 255, "item description from pro_item.msg file", KeyFlag::None, false, false},
    MainWindowControls::Control{C::InventoryFrame, Base, 4, 0, 1, 2, "Inven Frame", List, 0, "which frame is shown when item in inventory,list from inven.lst file", KeyFlag::None, false, false},
    MainWindowControls::Control{C::GroundFrame, Base, 4, 3, 4, 2, "Ground Frame", List, 0, "which frame file is shown when item on ground, list from items.lst file", KeyFlag::None, false, false},

    // Armor: three groups of label, box and "%".
    MainWindowControls::Control{C::NormalResistance, Armor, 1, 0, 4, 1, "Normal Dmg Resistance", Num, 3, "normal dmg resistance", KeyFlag::MinusRefused, true, false},
    MainWindowControls::Control{C::ArmorClass, Armor, 1, 6, 7, 1, "Armor Class", Num, 2, "armor class bonus", KeyFlag::MinusRefused, false, false},
    MainWindowControls::Control{C::LaserResistance, Armor, 2, 0, 1, 1, "DR Laser", Num, 3, "lase dmg resistance", KeyFlag::MinusRefused, true, false},
    MainWindowControls::Control{C::FireResistance, Armor, 2, 3, 4, 1, "DR Fire", Num, 3, "fire dmg resistance", KeyFlag::MinusRefused, true, false},
    MainWindowControls::Control{C::ExplosionResistance, Armor, 2, 6, 7, 1, "DR Explosion", Num, 3, "explosion dmg resistance", KeyFlag::MinusRefused, true, false},
    MainWindowControls::Control{C::EmpResistance, Armor, 3, 0, 1, 1, "DR EMP", Num, 3, "EMP dmg resistance", KeyFlag::MinusRefused, true, false},
    MainWindowControls::Control{C::PlasmaResistance, Armor, 3, 3, 4, 1, "DR Plasma", Num, 3, "plasma dmg resistance", KeyFlag::MinusRefused, true, false},
    MainWindowControls::Control{C::ElectricalResistance, Armor, 3, 6, 7, 1, "DR Electrical", Num, 3, "electrical dmg resistance", KeyFlag::MinusRefused, true, false},
    MainWindowControls::Control{C::NormalThreshold, Armor, 4, 0, 4, 1, "Normal Dmg Threshold", Num, 3, "normal dmg threshold", KeyFlag::MinusRefused, false, false},
    MainWindowControls::Control{C::LaserThreshold, Armor, 5, 0, 1, 1, "DT Laser", Num, 2, "laser dmg threshold", KeyFlag::MinusRefused, false, false},
    MainWindowControls::Control{C::FireThreshold, Armor, 5, 3, 4, 1, "DT Fire", Num, 2, "fire dmg threshold", KeyFlag::MinusRefused, false, false},
    MainWindowControls::Control{C::ExplosionThreshold, Armor, 5, 6, 7, 1, "DT Explosion", Num, 2, "explosion dmg threshold", KeyFlag::MinusRefused, false, false},
    MainWindowControls::Control{C::EmpThreshold, Armor, 6, 0, 1, 1, "DT EMP", Num, 2, "EMP dmg threshold", KeyFlag::MinusRefused, false, false},
    MainWindowControls::Control{C::PlasmaThreshold, Armor, 6, 3, 4, 1, "DT Plasma", Num, 2, "plasma dmg threshold", KeyFlag::MinusRefused, false, false},
    MainWindowControls::Control{C::ElectricalThreshold, Armor, 6, 6, 7, 1, "DT Electrical", Num, 2, "electrical dmg threshold", KeyFlag::MinusRefused, false, false},

    // Drug, rows 1 to 3: label, stat list, then the immediate, mid-time and
    // long-time amounts under their headings.
    MainWindowControls::Control{C::Stat1, Drug, 1, 0, 1, 1, "Effect Stat 1", List, 0, "1st stat this drug effects", KeyFlag::None, false, false},
    MainWindowControls::Control{C::Stat1Immediate, Drug, 1, 2, 2, 1, "", Num, 4, "", KeyFlag::MinusAllowed, false, false},
    MainWindowControls::Control{C::Stat1MidTime, Drug, 1, 3, 3, 1, "", Num, 4, "", KeyFlag::MinusAllowed, false, false},
    MainWindowControls::Control{C::Stat1LongTime, Drug, 1, 4, 4, 1, "", Num, 4, "", KeyFlag::MinusAllowed, false, false},
    MainWindowControls::Control{C::Stat2, Drug, 2, 0, 1, 1, "Effect Stat 2", List, 0, "2nd stat this drug effects", KeyFlag::None, false, false},
    MainWindowControls::Control{C::Stat2Immediate, Drug, 2, 2, 2, 1, "", Num, 4, "", KeyFlag::MinusAllowed, false, false},
    MainWindowControls::Control{C::Stat2MidTime, Drug, 2, 3, 3, 1, "", Num, 4, "", KeyFlag::MinusAllowed, false, false},
    MainWindowControls::Control{C::Stat2LongTime, Drug, 2, 4, 4, 1, "", Num, 4, "", KeyFlag::MinusAllowed, false, false},
    MainWindowControls::Control{C::Stat3, Drug, 3, 0, 1, 1, "Effect Stat 3", List, 0, "3rd stat this drug effects", KeyFlag::None, false, false},
    MainWindowControls::Control{C::Stat3Immediate, Drug, 3, 2, 2, 1, "", Num, 4, "", KeyFlag::MinusAllowed, false, false},
    MainWindowControls::Control{C::Stat3MidTime, Drug, 3, 3, 3, 1, "", Num, 4, "", KeyFlag::MinusAllowed, false, false},
    MainWindowControls::Control{C::Stat3LongTime, Drug, 3, 4, 4, 1, "", Num, 4, "", KeyFlag::MinusAllowed, false, false},
    // Drug, rows 4 and 5, below the line: their own columns.
    MainWindowControls::Control{C::MidTimeBegin, Drug, 4, 0, 1, 1, "Mid-time Begin Time", Num, 5, "minutes after use this drug", KeyFlag::MinusRefused, false, false},
    MainWindowControls::Control{C::LongTimeBegin, Drug, 4, 3, 4, 1, "Long-time Begin Time", Num, 5, "minutes after use this drug", KeyFlag::MinusRefused, false, false},
    MainWindowControls::Control{C::AddictionRate, Drug, 5, 0, 1, 1, "Addiction Rate", Num, 4, "addiction rate", KeyFlag::MinusRefused, true, false},
    MainWindowControls::Control{C::AddictionBegin, Drug, 5, 3, 4, 1, "Addiction Begin Time", Num, 5, "minutes after use this drug", KeyFlag::MinusRefused, false, false},

    // Weapon: label, field, label, field, label, field.
    MainWindowControls::Control{C::MinDamage, Weapon, 1, 0, 1, 1, "Min Dmg", Num, 4, "min damage", KeyFlag::MinusRefused, false, false},
    MainWindowControls::Control{C::MaxDamage, Weapon, 1, 2, 3, 1, "Max Dmg", Num, 4, "max damage", KeyFlag::MinusRefused, false, false},
    MainWindowControls::Control{C::RequiredStrength, Weapon, 1, 4, 5, 1, "Strength", Num, 1, "required strength to use this weapon", KeyFlag::MinusRefused, false, false},
    MainWindowControls::Control{C::AttackMode1, Weapon, 2, 0, 1, 1, "At Mode1", List, 0, "first attack mode", KeyFlag::None, false, false},
    MainWindowControls::Control{C::Mode1Range, Weapon, 2, 2, 3, 1, "Mode1 Range", Num, 3, "fire range", KeyFlag::MinusRefused, false, false},
    MainWindowControls::Control{C::Mode1ActionPoints, Weapon, 2, 4, 5, 1, "Mode1 AP", Num, 1, "fire AP", KeyFlag::MinusRefused, false, false},
    MainWindowControls::Control{C::AttackMode2, Weapon, 3, 0, 1, 1, "At Mode2", List, 0, "second attack mode", KeyFlag::None, false, false},
    MainWindowControls::Control{C::Mode2Range, Weapon, 3, 2, 3, 1, "Mode2 Range", Num, 2, "fire range", KeyFlag::MinusRefused, false, false},
    MainWindowControls::Control{C::Mode2ActionPoints, Weapon, 3, 4, 5, 1, "Mode2 AP", Num, 1, "fire AP", KeyFlag::MinusRefused, false, false},
    MainWindowControls::Control{C::DamageType, Weapon, 4, 0, 1, 1, "Dmg Type", List, 0, "", KeyFlag::None, false, false},
    MainWindowControls::Control{C::BurstRounds, Weapon, 4, 2, 3, 1, "Burst Round", Num, 3, "only effect when AT mode is burst", KeyFlag::MinusRefused, false, false},
    // Shown and stored with the record, but the user neither sees nor edits it.
    MainWindowControls::Control{C::ReloadActionPoints, Weapon, 4, 4, 5, 1, "Reload AP", Num, 1, "", KeyFlag::None, false, true},
    MainWindowControls::Control{C::WeaponCaliber, Weapon, 5, 0, 1, 1, "Ammo Type", List, 0, "which ammo used by this weapon", KeyFlag::None, false, false},
    MainWindowControls::Control{C::DefaultAmmo, Weapon, 5, 2, 3, 3, "Default Ammo", List, 0, "default used ammo file id", KeyFlag::None, false, false},
    MainWindowControls::Control{C::HoldAnimation, Weapon, 6, 0, 1, 1, "Hold Frame", List, 0, "which frame is shown when weapon is in hand", KeyFlag::None, false, false},
    MainWindowControls::Control{C::FiringAnimation, Weapon, 6, 2, 3, 3, "Firing Frame", List, 0, "which frame is shown when weapon firing", KeyFlag::None, false, false},
    MainWindowControls::Control{C::MagazineCapacity, Weapon, 7, 0, 1, 1, "Ammo Capacity", Num, 3, "ammo capacity of weapon", KeyFlag::MinusRefused, false, false},
    MainWindowControls::Control{C::FireSound, Weapon, 7, 2, 3, 1, "Fire Sound ID", Num, 3, "which sound is used when weapon firing", KeyFlag::MinusRefused, false, false},

    // Ammo: label, field, "%", label, field; the list reaches over the "%" column.
    MainWindowControls::Control{C::AmmoCaliber, Ammo, 1, 0, 1, 2, "Ammo Type", List, 0, "ammo type", KeyFlag::None, false, false},
    MainWindowControls::Control{C::AmmoCapacity, Ammo, 1, 3, 4, 1, "Magizine Capacity", Num, 3, "ammo numbers in one magizine", KeyFlag::MinusRefused, false, false},
    MainWindowControls::Control{C::AcModifier, Ammo, 2, 0, 1, 1, "AC Modifier", Num, 3, "anti-AC modifier", KeyFlag::MinusAllowed, true, false},
    MainWindowControls::Control{C::AcDamageModifier, Ammo, 2, 3, 4, 1, "AC Dmg Modifier", Num, 2, "anti-AC damage modifier", KeyFlag::MinusRefused, false, false},
    MainWindowControls::Control{C::DrModifier, Ammo, 3, 0, 1, 1, "DR Modifier", Num, 3, "anti-DR modifier", KeyFlag::MinusAllowed, true, false},
    MainWindowControls::Control{C::DrDamageModifier, Ammo, 3, 3, 4, 1, "DR Dmg Modifier", Num, 2, "anti-DR damage modifier", KeyFlag::MinusRefused, false, false},
};
// clang-format on

} // namespace

std::span<const MainWindowControls::Control> MainWindowControls::controls()
{
    return controlTable;
}

const MainWindowControls::Control *MainWindowControls::find(FieldId id)
{
    for (const Control &control : controlTable) {
        if (control.id == id)
            return &control;
    }
    return nullptr;
}

const MainWindowControls::Control *MainWindowControls::find(QStringView objectName)
{
    const std::optional<FieldId> id = fieldByDesignName(objectName);
    return id ? find(*id) : nullptr;
}

QStringList MainWindowControls::drugColumnHeadings()
{
    return {QStringLiteral("Immediate Effect"), QStringLiteral("Mid-time Effect"), QStringLiteral("Long-time Effect")};
}

QString MainWindowControls::panelNote(ItemKind panel)
{
    switch (panel) {
    case ItemKind::Container:
        return QStringLiteral("CONTAINTER mode is not finished yet");
    case ItemKind::Misc:
        return QStringLiteral("MISC mode is not finished yet");
    case ItemKind::Key:
        return QStringLiteral("KEY mode is not finished yet");
    case ItemKind::Armor:
    case ItemKind::Drug:
    case ItemKind::Weapon:
    case ItemKind::Ammo:
        break;
    }
    return QString();
}
