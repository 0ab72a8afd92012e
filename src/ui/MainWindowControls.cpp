/*
 * Holds the main window's controls as one constant table, sized by FieldCount, and answers lookups
 * into it. Each entry gives a field's panel, grid place, label, kind, length limit, tooltip and
 * key flag. controls() hands out the whole table in its written order. find() picks one entry,
 * either by field or by a widget's objectName, which it first turns into a field through
 * fieldByDesignName. Two text helpers give the drug panel's column headings and the note for
 * panels that have no entries. The table never changes after start-up, so the span and pointers it
 * hands out stay valid for the whole run.
 */
#include "ui/MainWindowControls.h"

#include <array>

namespace {

using Kind = MainWindowControls::Kind;
using C = FieldId;
// Base is an empty optional, which an entry's panel reads as the base frame. Armor, Drug, Weapon
// and Ammo below convert to a filled optional, which puts an entry on that type's panel. Entries
// are grouped by panel and numbered from row 1 without gaps: the base frame uses rows 1 to 4,
// armor 1 to 6, drug 1 to 5, weapon 1 to 7 and ammo 1 to 3.
constexpr std::optional<ItemKind> Base = std::nullopt;
constexpr ItemKind Armor = ItemKind::Armor;
constexpr ItemKind Drug = ItemKind::Drug;
constexpr ItemKind Weapon = ItemKind::Weapon;
constexpr ItemKind Ammo = ItemKind::Ammo;
// Every Num entry has a lengthLimit. Every Num entry except ReloadActionPoints also has a keyFlag.
// MinusAllowed goes only to the nine drug amounts and to the ammo AC and DR modifiers; every other
// numeric box has MinusRefused. ReloadActionPoints names no flag, so it gets KeyFlag::None, whose
// comment marks it as having no key filter. Apart from the numeric boxes, only the name (30) and
// the description (255) carry a length limit.
constexpr Kind Num = Kind::NumericBox;
// Members an entry leaves out are value-initialized. So a List or CaptionLabel gets lengthLimit 0,
// which means no limit. A missing toolTip is a null pointer, not an empty string, as for
// DamageType and the drug amounts. keyFlag becomes KeyFlag::None, and percentAfter and
// neverVisible become false. A label runs from labelColumn up to column: "Normal Dmg Resistance"
// at 0 and 4 covers four columns. A drug amount has labelColumn equal to column, so its empty
// label reaches over no column. Each percentAfter entry leaves the next column free in its row,
// for example columns 2, 5 and 8 in armor row 2.
constexpr Kind List = Kind::List;

// Rows with fewer fields let a long label run over the columns it leaves free.
// clang-format off
constexpr std::array<MainWindowControls::Control, FieldCount> controlTable{{
    // Base attributes: label, field, label, field, label, field; the frame
    // lists of row 4 take two columns each.
    {.field = C::ItemNumber, .panel = Base, .row = 1, .labelColumn = 0, .column = 1, .columnSpan = 1, .label = "Item ID", .kind = Kind::CaptionLabel, .toolTip = "item id"},
    {.field = C::ItemType, .panel = Base, .row = 1, .labelColumn = 2, .column = 3, .columnSpan = 1, .label = "Item Type", .kind = Kind::CaptionLabel, .toolTip = "item type"},
    {.field = C::Weight, .panel = Base, .row = 1, .labelColumn = 4, .column = 5, .columnSpan = 1, .label = "Weight", .kind = Num, .lengthLimit = 3, .toolTip = "item weight", .keyFlag = KeyFlag::MinusRefused},
    {.field = C::Name, .panel = Base, .row = 2, .labelColumn = 0, .column = 1, .columnSpan = 3, .label = "Item Name", .kind = Kind::TextBox, .lengthLimit = 30, .toolTip = "item name from pro_item.msg file"},
    {.field = C::Price, .panel = Base, .row = 2, .labelColumn = 4, .column = 5, .columnSpan = 1, .label = "Price", .kind = Num, .lengthLimit = 5, .toolTip = "item standard price", .keyFlag = KeyFlag::MinusRefused},
    {.field = C::Description, .panel = Base, .row = 3, .labelColumn = 0, .column = 1, .columnSpan = 5, .label = "Description", .kind = Kind::DescriptionBox, .lengthLimit = 255, .toolTip = "item description from pro_item.msg file"},
    {.field = C::InventoryFrame, .panel = Base, .row = 4, .labelColumn = 0, .column = 1, .columnSpan = 2, .label = "Inven Frame", .kind = List, .toolTip = "which frame is shown when item in inventory,list from inven.lst file"},
    {.field = C::GroundFrame, .panel = Base, .row = 4, .labelColumn = 3, .column = 4, .columnSpan = 2, .label = "Ground Frame", .kind = List, .toolTip = "which frame file is shown when item on ground, list from items.lst file"},

    // Armor: three groups of label, box and "%".
    {.field = C::NormalResistance, .panel = Armor, .row = 1, .labelColumn = 0, .column = 4, .columnSpan = 1, .label = "Normal Dmg Resistance", .kind = Num, .lengthLimit = 3, .toolTip = "normal dmg resistance", .keyFlag = KeyFlag::MinusRefused, .percentAfter = true},
    {.field = C::ArmorClass, .panel = Armor, .row = 1, .labelColumn = 6, .column = 7, .columnSpan = 1, .label = "Armor Class", .kind = Num, .lengthLimit = 2, .toolTip = "armor class bonus", .keyFlag = KeyFlag::MinusRefused},
    {.field = C::LaserResistance, .panel = Armor, .row = 2, .labelColumn = 0, .column = 1, .columnSpan = 1, .label = "DR Laser", .kind = Num, .lengthLimit = 3, .toolTip = "lase dmg resistance", .keyFlag = KeyFlag::MinusRefused, .percentAfter = true},
    {.field = C::FireResistance, .panel = Armor, .row = 2, .labelColumn = 3, .column = 4, .columnSpan = 1, .label = "DR Fire", .kind = Num, .lengthLimit = 3, .toolTip = "fire dmg resistance", .keyFlag = KeyFlag::MinusRefused, .percentAfter = true},
    {.field = C::ExplosionResistance, .panel = Armor, .row = 2, .labelColumn = 6, .column = 7, .columnSpan = 1, .label = "DR Explosion", .kind = Num, .lengthLimit = 3, .toolTip = "explosion dmg resistance", .keyFlag = KeyFlag::MinusRefused, .percentAfter = true},
    {.field = C::EmpResistance, .panel = Armor, .row = 3, .labelColumn = 0, .column = 1, .columnSpan = 1, .label = "DR EMP", .kind = Num, .lengthLimit = 3, .toolTip = "EMP dmg resistance", .keyFlag = KeyFlag::MinusRefused, .percentAfter = true},
    {.field = C::PlasmaResistance, .panel = Armor, .row = 3, .labelColumn = 3, .column = 4, .columnSpan = 1, .label = "DR Plasma", .kind = Num, .lengthLimit = 3, .toolTip = "plasma dmg resistance", .keyFlag = KeyFlag::MinusRefused, .percentAfter = true},
    {.field = C::ElectricalResistance, .panel = Armor, .row = 3, .labelColumn = 6, .column = 7, .columnSpan = 1, .label = "DR Electrical", .kind = Num, .lengthLimit = 3, .toolTip = "electrical dmg resistance", .keyFlag = KeyFlag::MinusRefused, .percentAfter = true},
    {.field = C::NormalThreshold, .panel = Armor, .row = 4, .labelColumn = 0, .column = 4, .columnSpan = 1, .label = "Normal Dmg Threshold", .kind = Num, .lengthLimit = 3, .toolTip = "normal dmg threshold", .keyFlag = KeyFlag::MinusRefused},
    {.field = C::LaserThreshold, .panel = Armor, .row = 5, .labelColumn = 0, .column = 1, .columnSpan = 1, .label = "DT Laser", .kind = Num, .lengthLimit = 2, .toolTip = "laser dmg threshold", .keyFlag = KeyFlag::MinusRefused},
    {.field = C::FireThreshold, .panel = Armor, .row = 5, .labelColumn = 3, .column = 4, .columnSpan = 1, .label = "DT Fire", .kind = Num, .lengthLimit = 2, .toolTip = "fire dmg threshold", .keyFlag = KeyFlag::MinusRefused},
    {.field = C::ExplosionThreshold, .panel = Armor, .row = 5, .labelColumn = 6, .column = 7, .columnSpan = 1, .label = "DT Explosion", .kind = Num, .lengthLimit = 2, .toolTip = "explosion dmg threshold", .keyFlag = KeyFlag::MinusRefused},
    {.field = C::EmpThreshold, .panel = Armor, .row = 6, .labelColumn = 0, .column = 1, .columnSpan = 1, .label = "DT EMP", .kind = Num, .lengthLimit = 2, .toolTip = "EMP dmg threshold", .keyFlag = KeyFlag::MinusRefused},
    {.field = C::PlasmaThreshold, .panel = Armor, .row = 6, .labelColumn = 3, .column = 4, .columnSpan = 1, .label = "DT Plasma", .kind = Num, .lengthLimit = 2, .toolTip = "plasma dmg threshold", .keyFlag = KeyFlag::MinusRefused},
    {.field = C::ElectricalThreshold, .panel = Armor, .row = 6, .labelColumn = 6, .column = 7, .columnSpan = 1, .label = "DT Electrical", .kind = Num, .lengthLimit = 2, .toolTip = "electrical dmg threshold", .keyFlag = KeyFlag::MinusRefused},

    // Drug, rows 1 to 3: label, stat list, then the immediate, mid-time and
    // long-time amounts under their headings.
    {.field = C::Stat1, .panel = Drug, .row = 1, .labelColumn = 0, .column = 1, .columnSpan = 1, .label = "Effect Stat 1", .kind = List, .toolTip = "1st stat this drug effects"},
    {.field = C::Stat1Immediate, .panel = Drug, .row = 1, .labelColumn = 2, .column = 2, .columnSpan = 1, .label = "", .kind = Num, .lengthLimit = 4, .keyFlag = KeyFlag::MinusAllowed},
    {.field = C::Stat1MidTime, .panel = Drug, .row = 1, .labelColumn = 3, .column = 3, .columnSpan = 1, .label = "", .kind = Num, .lengthLimit = 4, .keyFlag = KeyFlag::MinusAllowed},
    {.field = C::Stat1LongTime, .panel = Drug, .row = 1, .labelColumn = 4, .column = 4, .columnSpan = 1, .label = "", .kind = Num, .lengthLimit = 4, .keyFlag = KeyFlag::MinusAllowed},
    {.field = C::Stat2, .panel = Drug, .row = 2, .labelColumn = 0, .column = 1, .columnSpan = 1, .label = "Effect Stat 2", .kind = List, .toolTip = "2nd stat this drug effects"},
    {.field = C::Stat2Immediate, .panel = Drug, .row = 2, .labelColumn = 2, .column = 2, .columnSpan = 1, .label = "", .kind = Num, .lengthLimit = 4, .keyFlag = KeyFlag::MinusAllowed},
    {.field = C::Stat2MidTime, .panel = Drug, .row = 2, .labelColumn = 3, .column = 3, .columnSpan = 1, .label = "", .kind = Num, .lengthLimit = 4, .keyFlag = KeyFlag::MinusAllowed},
    {.field = C::Stat2LongTime, .panel = Drug, .row = 2, .labelColumn = 4, .column = 4, .columnSpan = 1, .label = "", .kind = Num, .lengthLimit = 4, .keyFlag = KeyFlag::MinusAllowed},
    {.field = C::Stat3, .panel = Drug, .row = 3, .labelColumn = 0, .column = 1, .columnSpan = 1, .label = "Effect Stat 3", .kind = List, .toolTip = "3rd stat this drug effects"},
    {.field = C::Stat3Immediate, .panel = Drug, .row = 3, .labelColumn = 2, .column = 2, .columnSpan = 1, .label = "", .kind = Num, .lengthLimit = 4, .keyFlag = KeyFlag::MinusAllowed},
    {.field = C::Stat3MidTime, .panel = Drug, .row = 3, .labelColumn = 3, .column = 3, .columnSpan = 1, .label = "", .kind = Num, .lengthLimit = 4, .keyFlag = KeyFlag::MinusAllowed},
    {.field = C::Stat3LongTime, .panel = Drug, .row = 3, .labelColumn = 4, .column = 4, .columnSpan = 1, .label = "", .kind = Num, .lengthLimit = 4, .keyFlag = KeyFlag::MinusAllowed},
    // Drug, rows 4 and 5, below the line: their own columns.
    {.field = C::MidTimeBegin, .panel = Drug, .row = 4, .labelColumn = 0, .column = 1, .columnSpan = 1, .label = "Mid-time Begin Time", .kind = Num, .lengthLimit = 5, .toolTip = "minutes after use this drug", .keyFlag = KeyFlag::MinusRefused},
    {.field = C::LongTimeBegin, .panel = Drug, .row = 4, .labelColumn = 3, .column = 4, .columnSpan = 1, .label = "Long-time Begin Time", .kind = Num, .lengthLimit = 5, .toolTip = "minutes after use this drug", .keyFlag = KeyFlag::MinusRefused},
    {.field = C::AddictionRate, .panel = Drug, .row = 5, .labelColumn = 0, .column = 1, .columnSpan = 1, .label = "Addiction Rate", .kind = Num, .lengthLimit = 4, .toolTip = "addiction rate", .keyFlag = KeyFlag::MinusRefused, .percentAfter = true},
    {.field = C::AddictionBegin, .panel = Drug, .row = 5, .labelColumn = 3, .column = 4, .columnSpan = 1, .label = "Addiction Begin Time", .kind = Num, .lengthLimit = 5, .toolTip = "minutes after use this drug", .keyFlag = KeyFlag::MinusRefused},

    // Weapon: label, field, label, field, label, field.
    {.field = C::MinDamage, .panel = Weapon, .row = 1, .labelColumn = 0, .column = 1, .columnSpan = 1, .label = "Min Dmg", .kind = Num, .lengthLimit = 4, .toolTip = "min damage", .keyFlag = KeyFlag::MinusRefused},
    {.field = C::MaxDamage, .panel = Weapon, .row = 1, .labelColumn = 2, .column = 3, .columnSpan = 1, .label = "Max Dmg", .kind = Num, .lengthLimit = 4, .toolTip = "max damage", .keyFlag = KeyFlag::MinusRefused},
    {.field = C::RequiredStrength, .panel = Weapon, .row = 1, .labelColumn = 4, .column = 5, .columnSpan = 1, .label = "Strength", .kind = Num, .lengthLimit = 1, .toolTip = "required strength to use this weapon", .keyFlag = KeyFlag::MinusRefused},
    {.field = C::AttackMode1, .panel = Weapon, .row = 2, .labelColumn = 0, .column = 1, .columnSpan = 1, .label = "At Mode1", .kind = List, .toolTip = "first attack mode"},
    {.field = C::Mode1Range, .panel = Weapon, .row = 2, .labelColumn = 2, .column = 3, .columnSpan = 1, .label = "Mode1 Range", .kind = Num, .lengthLimit = 3, .toolTip = "fire range", .keyFlag = KeyFlag::MinusRefused},
    {.field = C::Mode1ActionPoints, .panel = Weapon, .row = 2, .labelColumn = 4, .column = 5, .columnSpan = 1, .label = "Mode1 AP", .kind = Num, .lengthLimit = 1, .toolTip = "fire AP", .keyFlag = KeyFlag::MinusRefused},
    {.field = C::AttackMode2, .panel = Weapon, .row = 3, .labelColumn = 0, .column = 1, .columnSpan = 1, .label = "At Mode2", .kind = List, .toolTip = "second attack mode"},
    {.field = C::Mode2Range, .panel = Weapon, .row = 3, .labelColumn = 2, .column = 3, .columnSpan = 1, .label = "Mode2 Range", .kind = Num, .lengthLimit = 2, .toolTip = "fire range", .keyFlag = KeyFlag::MinusRefused},
    {.field = C::Mode2ActionPoints, .panel = Weapon, .row = 3, .labelColumn = 4, .column = 5, .columnSpan = 1, .label = "Mode2 AP", .kind = Num, .lengthLimit = 1, .toolTip = "fire AP", .keyFlag = KeyFlag::MinusRefused},
    {.field = C::DamageType, .panel = Weapon, .row = 4, .labelColumn = 0, .column = 1, .columnSpan = 1, .label = "Dmg Type", .kind = List},
    {.field = C::BurstRounds, .panel = Weapon, .row = 4, .labelColumn = 2, .column = 3, .columnSpan = 1, .label = "Burst Round", .kind = Num, .lengthLimit = 3, .toolTip = "only effect when AT mode is burst", .keyFlag = KeyFlag::MinusRefused},
    // Shown and stored with the record, but the user neither sees nor edits it.
    {.field = C::ReloadActionPoints, .panel = Weapon, .row = 4, .labelColumn = 4, .column = 5, .columnSpan = 1, .label = "Reload AP", .kind = Num, .lengthLimit = 1, .neverVisible = true},
    {.field = C::WeaponCaliber, .panel = Weapon, .row = 5, .labelColumn = 0, .column = 1, .columnSpan = 1, .label = "Ammo Type", .kind = List, .toolTip = "which ammo used by this weapon"},
    {.field = C::DefaultAmmo, .panel = Weapon, .row = 5, .labelColumn = 2, .column = 3, .columnSpan = 3, .label = "Default Ammo", .kind = List, .toolTip = "default used ammo file id"},
    {.field = C::HoldAnimation, .panel = Weapon, .row = 6, .labelColumn = 0, .column = 1, .columnSpan = 1, .label = "Hold Frame", .kind = List, .toolTip = "which frame is shown when weapon is in hand"},
    {.field = C::FiringAnimation, .panel = Weapon, .row = 6, .labelColumn = 2, .column = 3, .columnSpan = 3, .label = "Firing Frame", .kind = List, .toolTip = "which frame is shown when weapon firing"},
    {.field = C::MagazineCapacity, .panel = Weapon, .row = 7, .labelColumn = 0, .column = 1, .columnSpan = 1, .label = "Ammo Capacity", .kind = Num, .lengthLimit = 3, .toolTip = "ammo capacity of weapon", .keyFlag = KeyFlag::MinusRefused},
    {.field = C::FireSound, .panel = Weapon, .row = 7, .labelColumn = 2, .column = 3, .columnSpan = 1, .label = "Fire Sound ID", .kind = Num, .lengthLimit = 3, .toolTip = "which sound is used when weapon firing", .keyFlag = KeyFlag::MinusRefused},

    // Ammo: label, field, "%", label, field; the list reaches over the "%" column.
    {.field = C::AmmoCaliber, .panel = Ammo, .row = 1, .labelColumn = 0, .column = 1, .columnSpan = 2, .label = "Ammo Type", .kind = List, .toolTip = "ammo type"},
    {.field = C::AmmoCapacity, .panel = Ammo, .row = 1, .labelColumn = 3, .column = 4, .columnSpan = 1, .label = "Magizine Capacity", .kind = Num, .lengthLimit = 3, .toolTip = "ammo numbers in one magizine", .keyFlag = KeyFlag::MinusRefused},
    {.field = C::AcModifier, .panel = Ammo, .row = 2, .labelColumn = 0, .column = 1, .columnSpan = 1, .label = "AC Modifier", .kind = Num, .lengthLimit = 3, .toolTip = "anti-AC modifier", .keyFlag = KeyFlag::MinusAllowed, .percentAfter = true},
    {.field = C::AcDamageModifier, .panel = Ammo, .row = 2, .labelColumn = 3, .column = 4, .columnSpan = 1, .label = "AC Dmg Modifier", .kind = Num, .lengthLimit = 2, .toolTip = "anti-AC damage modifier", .keyFlag = KeyFlag::MinusRefused},
    {.field = C::DrModifier, .panel = Ammo, .row = 3, .labelColumn = 0, .column = 1, .columnSpan = 1, .label = "DR Modifier", .kind = Num, .lengthLimit = 3, .toolTip = "anti-DR modifier", .keyFlag = KeyFlag::MinusAllowed, .percentAfter = true},
    {.field = C::DrDamageModifier, .panel = Ammo, .row = 3, .labelColumn = 3, .column = 4, .columnSpan = 1, .label = "DR Dmg Modifier", .kind = Num, .lengthLimit = 2, .toolTip = "anti-DR damage modifier", .keyFlag = KeyFlag::MinusRefused},
}};
// clang-format on

} // namespace

// Returns a view of the whole table in its written order: the base frame first, then the armor,
// drug, weapon and ammo panels, each row by row. The span points into the static table, so it
// needs no copy and callers may keep it for the whole run.
std::span<const MainWindowControls::Control> MainWindowControls::controls()
{
    return controlTable;
}

// Scans the table from its start and returns the first entry whose field matches. If two entries
// named the same field, the earlier one in table order would win. Each call walks the table again,
// so a caller that looks up many fields pays one scan per lookup.
const MainWindowControls::Control *MainWindowControls::find(FieldId id)
{
    for (const Control &control : controlTable) {
        if (control.field == id)
            return &control;
    }
    // A field that has no entry gives nullptr, which callers must check before reading a limit,
    // flag or label.
    return nullptr;
}

// Looks up a control by its widget's objectName. The name first goes through fieldByDesignName to
// a field, and the field then goes through the same scan as find(FieldId).
const MainWindowControls::Control *MainWindowControls::find(QStringView objectName)
{
    const std::optional<FieldId> id = fieldByDesignName(objectName);
    // A name that gives no field and a field that has no entry both come back as nullptr. The
    // caller cannot tell the two cases apart.
    return id ? find(*id) : nullptr;
}

// The headings follow the order of the amount columns in drug rows 1 to 3: Immediate at column 2,
// MidTime at column 3 and LongTime at column 4. Those entries carry empty labels because these
// headings name their columns. Each call builds a new list.
QStringList MainWindowControls::drugColumnHeadings()
{
    return {QStringLiteral("Immediate Effect"), QStringLiteral("Mid-time Effect"), QStringLiteral("Long-time Effect")};
}

// Gives the text for a panel that has no entry in the table. Container, Misc and Key each get a
// note. Armor, Drug, Weapon and Ammo, the four panels the table fills, break out to an empty
// string.
QString MainWindowControls::panelNote(ItemKind panel)
{
    // The switch names each case and has no default. A compiler that warns on unhandled
    // enumerators will therefore flag an ItemKind value without a case here, instead of letting it
    // fall silently to the empty note.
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
    // Reached by the four panels with entries and by any value outside the named cases. The empty
    // QString is what the header describes as "empty for the others".
    return QString();
}
