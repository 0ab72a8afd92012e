/*
 * Holds the item record's field tables as constant arrays of FieldRow: one common block and one
 * block each for armor, drug, weapon and ammo. They are handed out as spans that stay valid for
 * the whole run. The show and store sequences are rebuilt on each call. Each one takes the common
 * block's rows that have a nonzero width for that direction, sorted by their step, followed by the
 * item type's rows sorted the same way. Lookups by field walk the same tables, common block first,
 * and nothing is copied into or changed in a table at run time.
 */
#include "record/RecordLayout.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace {

using C = FieldId;
using enum Encoding;

// Each table lists its block's fields by byte. The two steps give the
// order in which showing reads them and storing writes them. The orders
// matter: a show or store that fails stops at its field, and the fields
// before it stay done. A step of 0 goes with a width of 0 (never moved).

// clang-format off
constexpr std::array<FieldRow, 5> commonRows = {{
    {.field = C::ItemNumber, .lastByte = 0x03, .showWidth = 2, .storeWidth = 0, .encoding = Caption, .showStep = 1, .storeStep = 0},
    {.field = C::GroundFrame, .lastByte = 0x0b, .showWidth = 2, .storeWidth = 2, .encoding = Position, .showStep = 4, .storeStep = 3},
    {.field = C::Weight, .lastByte = 0x2f, .showWidth = 2, .storeWidth = 4, .encoding = Number, .showStep = 2, .storeStep = 1},
    {.field = C::Price, .lastByte = 0x33, .showWidth = 4, .storeWidth = 4, .encoding = Number, .showStep = 3, .storeStep = 2},
    {.field = C::InventoryFrame, .lastByte = 0x37, .showWidth = 2, .storeWidth = 2, .encoding = Position, .showStep = 5, .storeStep = 4},
}};
// clang-format on

// Armor class is shown from its last two bytes but stored whole, so a value
// of 0 or more clears the two bytes before them.
// clang-format off
constexpr std::array<FieldRow, 15> armorRows = {{
    {.field = C::ArmorClass, .lastByte = 0x3c, .showWidth = 2, .storeWidth = 4, .encoding = Number, .showStep = 1, .storeStep = 1},
    {.field = C::NormalResistance, .lastByte = 0x40, .showWidth = 4, .storeWidth = 4, .encoding = Number, .showStep = 3, .storeStep = 3},
    {.field = C::LaserResistance, .lastByte = 0x44, .showWidth = 4, .storeWidth = 4, .encoding = Number, .showStep = 5, .storeStep = 5},
    {.field = C::FireResistance, .lastByte = 0x48, .showWidth = 4, .storeWidth = 4, .encoding = Number, .showStep = 7, .storeStep = 15},
    {.field = C::PlasmaResistance, .lastByte = 0x4c, .showWidth = 4, .storeWidth = 4, .encoding = Number, .showStep = 13, .storeStep = 11},
    {.field = C::ElectricalResistance, .lastByte = 0x50, .showWidth = 4, .storeWidth = 4, .encoding = Number, .showStep = 15, .storeStep = 13},
    {.field = C::EmpResistance, .lastByte = 0x54, .showWidth = 4, .storeWidth = 4, .encoding = Number, .showStep = 9, .storeStep = 7},
    {.field = C::ExplosionResistance, .lastByte = 0x58, .showWidth = 4, .storeWidth = 4, .encoding = Number, .showStep = 11, .storeStep = 9},
    {.field = C::NormalThreshold, .lastByte = 0x5c, .showWidth = 4, .storeWidth = 4, .encoding = Number, .showStep = 2, .storeStep = 2},
    {.field = C::LaserThreshold, .lastByte = 0x60, .showWidth = 4, .storeWidth = 4, .encoding = Number, .showStep = 4, .storeStep = 4},
    {.field = C::FireThreshold, .lastByte = 0x64, .showWidth = 4, .storeWidth = 4, .encoding = Number, .showStep = 6, .storeStep = 14},
    {.field = C::PlasmaThreshold, .lastByte = 0x68, .showWidth = 4, .storeWidth = 4, .encoding = Number, .showStep = 12, .storeStep = 10},
    {.field = C::ElectricalThreshold, .lastByte = 0x6c, .showWidth = 4, .storeWidth = 4, .encoding = Number, .showStep = 14, .storeStep = 12},
    {.field = C::EmpThreshold, .lastByte = 0x70, .showWidth = 4, .storeWidth = 4, .encoding = Number, .showStep = 8, .storeStep = 6},
    {.field = C::ExplosionThreshold, .lastByte = 0x74, .showWidth = 4, .storeWidth = 4, .encoding = Number, .showStep = 10, .storeStep = 8},
}};
// clang-format on

// Bytes 0x75..0x78 are the game's and are never touched.
// clang-format off
constexpr std::array<FieldRow, 16> drugRows = {{
    {.field = C::Stat1, .lastByte = 0x3c, .showWidth = 4, .storeWidth = 4, .encoding = StatWithMin, .showStep = 1, .storeStep = 1},
    {.field = C::Stat2, .lastByte = 0x40, .showWidth = 4, .storeWidth = 4, .encoding = Stat, .showStep = 2, .storeStep = 2},
    {.field = C::Stat3, .lastByte = 0x44, .showWidth = 4, .storeWidth = 4, .encoding = Stat, .showStep = 3, .storeStep = 3},
    {.field = C::Stat1Immediate, .lastByte = 0x48, .showWidth = 4, .storeWidth = 4, .encoding = Number, .showStep = 8, .storeStep = 8},
    {.field = C::Stat2Immediate, .lastByte = 0x4c, .showWidth = 4, .storeWidth = 4, .encoding = Number, .showStep = 9, .storeStep = 9},
    {.field = C::Stat3Immediate, .lastByte = 0x50, .showWidth = 4, .storeWidth = 4, .encoding = Number, .showStep = 10, .storeStep = 10},
    {.field = C::MidTimeBegin, .lastByte = 0x54, .showWidth = 4, .storeWidth = 4, .encoding = Number, .showStep = 7, .storeStep = 7},
    {.field = C::Stat1MidTime, .lastByte = 0x58, .showWidth = 4, .storeWidth = 4, .encoding = Number, .showStep = 11, .storeStep = 11},
    {.field = C::Stat2MidTime, .lastByte = 0x5c, .showWidth = 4, .storeWidth = 4, .encoding = Number, .showStep = 12, .storeStep = 12},
    {.field = C::Stat3MidTime, .lastByte = 0x60, .showWidth = 4, .storeWidth = 4, .encoding = Number, .showStep = 13, .storeStep = 13},
    {.field = C::LongTimeBegin, .lastByte = 0x64, .showWidth = 4, .storeWidth = 4, .encoding = Number, .showStep = 6, .storeStep = 6},
    {.field = C::Stat1LongTime, .lastByte = 0x68, .showWidth = 4, .storeWidth = 4, .encoding = Number, .showStep = 14, .storeStep = 14},
    {.field = C::Stat2LongTime, .lastByte = 0x6c, .showWidth = 4, .storeWidth = 4, .encoding = Number, .showStep = 15, .storeStep = 15},
    {.field = C::Stat3LongTime, .lastByte = 0x70, .showWidth = 4, .storeWidth = 4, .encoding = Number, .showStep = 16, .storeStep = 16},
    {.field = C::AddictionRate, .lastByte = 0x74, .showWidth = 4, .storeWidth = 4, .encoding = Number, .showStep = 5, .storeStep = 5},
    {.field = C::AddictionBegin, .lastByte = 0x7c, .showWidth = 4, .storeWidth = 4, .encoding = Number, .showStep = 4, .storeStep = 4},
}};
// clang-format on

// Most weapon fields are the last two bytes of four; the two before them are
// never touched. The default ammo is read and written whole, so that "None"
// (FF FF FF FF) and an item number (00 00 00 n) both show again as chosen.
// The fire sound is stored last.
// clang-format off
constexpr std::array<FieldRow, 17> weaponRows = {{
    {.field = C::AttackMode1, .lastByte = 0x1b, .showWidth = 1, .storeWidth = 1, .encoding = AttackModes, .showStep = 12, .storeStep = 1, .field2 = C::AttackMode2},
    {.field = C::HoldAnimation, .lastByte = 0x3c, .showWidth = 1, .storeWidth = 1, .encoding = Position, .showStep = 14, .storeStep = 5},
    {.field = C::MinDamage, .lastByte = 0x40, .showWidth = 2, .storeWidth = 2, .encoding = Number, .showStep = 1, .storeStep = 7},
    {.field = C::MaxDamage, .lastByte = 0x44, .showWidth = 2, .storeWidth = 2, .encoding = Number, .showStep = 2, .storeStep = 8},
    {.field = C::DamageType, .lastByte = 0x48, .showWidth = 1, .storeWidth = 1, .encoding = Position, .showStep = 13, .storeStep = 4},
    {.field = C::Mode1Range, .lastByte = 0x4c, .showWidth = 2, .storeWidth = 2, .encoding = Number, .showStep = 3, .storeStep = 11},
    {.field = C::Mode2Range, .lastByte = 0x50, .showWidth = 2, .storeWidth = 2, .encoding = Number, .showStep = 5, .storeStep = 12},
    {.field = C::FiringAnimation, .lastByte = 0x54, .showWidth = 2, .storeWidth = 2, .encoding = ItemData, .showStep = 17, .storeStep = 6},
    {.field = C::RequiredStrength, .lastByte = 0x58, .showWidth = 2, .storeWidth = 2, .encoding = Number, .showStep = 8, .storeStep = 14},
    {.field = C::Mode1ActionPoints, .lastByte = 0x5c, .showWidth = 2, .storeWidth = 2, .encoding = Number, .showStep = 4, .storeStep = 9},
    {.field = C::Mode2ActionPoints, .lastByte = 0x60, .showWidth = 2, .storeWidth = 2, .encoding = Number, .showStep = 6, .storeStep = 10},
    {.field = C::ReloadActionPoints, .lastByte = 0x64, .showWidth = 2, .storeWidth = 2, .encoding = Number, .showStep = 7, .storeStep = 13},
    {.field = C::BurstRounds, .lastByte = 0x6c, .showWidth = 2, .storeWidth = 2, .encoding = Number, .showStep = 9, .storeStep = 15},
    {.field = C::WeaponCaliber, .lastByte = 0x70, .showWidth = 2, .storeWidth = 2, .encoding = Position, .showStep = 15, .storeStep = 2},
    {.field = C::DefaultAmmo, .lastByte = 0x74, .showWidth = 4, .storeWidth = 4, .encoding = ItemData, .showStep = 16, .storeStep = 3},
    {.field = C::MagazineCapacity, .lastByte = 0x78, .showWidth = 2, .storeWidth = 2, .encoding = Number, .showStep = 10, .storeStep = 16},
    {.field = C::FireSound, .lastByte = 0x79, .showWidth = 1, .storeWidth = 1, .encoding = Number, .showStep = 11, .storeStep = 17},
}};
// clang-format on

// Every ammo field is stored whole; four are shown from fewer bytes.
// clang-format off
constexpr std::array<FieldRow, 6> ammoRows = {{
    {.field = C::AmmoCaliber, .lastByte = 0x3c, .showWidth = 2, .storeWidth = 4, .encoding = Position, .showStep = 1, .storeStep = 1},
    {.field = C::AmmoCapacity, .lastByte = 0x40, .showWidth = 2, .storeWidth = 4, .encoding = Number, .showStep = 6, .storeStep = 6},
    {.field = C::AcModifier, .lastByte = 0x44, .showWidth = 4, .storeWidth = 4, .encoding = Number, .showStep = 2, .storeStep = 2},
    {.field = C::DrModifier, .lastByte = 0x48, .showWidth = 4, .storeWidth = 4, .encoding = Number, .showStep = 4, .storeStep = 4},
    {.field = C::AcDamageModifier, .lastByte = 0x4c, .showWidth = 1, .storeWidth = 4, .encoding = Number, .showStep = 3, .storeStep = 3},
    {.field = C::DrDamageModifier, .lastByte = 0x50, .showWidth = 1, .storeWidth = 4, .encoding = Number, .showStep = 5, .storeStep = 5},
}};
// clang-format on

void appendInOrder(std::vector<const FieldRow *> &sequence, std::span<const FieldRow> block, int FieldRow::*width,
                   int FieldRow::*step)
{
    // Only rows with a nonzero width for this direction take part. The item number has a
    // storeWidth of 0, so it is in every show sequence but in no store sequence, and its storeStep
    // of 0 is never used.
    std::vector<const FieldRow *> rows;
    for (const FieldRow &row : block) {
        if (row.*width > 0)
            rows.push_back(&row);
    }
    // Sorting pointers by step leaves the table itself in byte order. Steps are not offsets: the
    // common block shows ItemNumber (1), Weight (2), Price (3), GroundFrame (4) and InventoryFrame
    // (5), but stores Weight, Price, GroundFrame and InventoryFrame. Rows with equal steps would
    // keep their table order.
    std::stable_sort(rows.begin(), rows.end(),
                     [step](const FieldRow *a, const FieldRow *b) { return a->*step < b->*step; });
    // The rows go after whatever the sequence already holds, which is how the common rows come
    // ahead of the item type's.
    sequence.insert(sequence.end(), rows.begin(), rows.end());
}

// The width and step are chosen by pointer to member, so one routine serves both directions.
// Showing passes showWidth and showStep, and storing passes storeWidth and storeStep.
std::vector<const FieldRow *> sequenceFor(ItemKind kind, int FieldRow::*width, int FieldRow::*step)
{
    std::vector<const FieldRow *> sequence;
    appendInOrder(sequence, RecordLayout::commonBlock(), width, step);
    // For container, misc and key this block is empty, so the sequence is the common block alone:
    // five rows to show and four to store. A weapon adds all 17 weapon rows, and when storing
    // FireSound comes last (step 17).
    appendInOrder(sequence, RecordLayout::blockFor(kind), width, step);
    return sequence;
}

} // namespace

// Each block accessor returns a span over a static constexpr table, so callers may keep the span
// or row pointers after the call.
std::span<const FieldRow> RecordLayout::commonBlock()
{
    return commonRows;
}

std::span<const FieldRow> RecordLayout::armorBlock()
{
    return armorRows;
}

std::span<const FieldRow> RecordLayout::drugBlock()
{
    return drugRows;
}

std::span<const FieldRow> RecordLayout::weaponBlock()
{
    return weaponRows;
}

std::span<const FieldRow> RecordLayout::ammoBlock()
{
    return ammoRows;
}

// Container, misc and key have no fields beyond the common block. They, and any value outside the
// listed cases, reach the empty span below. Both sequences and the typed rowOf then see only the
// common rows.
std::span<const FieldRow> RecordLayout::blockFor(ItemKind kind)
{
    switch (kind) {
    case ItemKind::Armor:
        return armorBlock();
    case ItemKind::Drug:
        return drugBlock();
    case ItemKind::Weapon:
        return weaponBlock();
    case ItemKind::Ammo:
        return ammoBlock();
    case ItemKind::Container:
    case ItemKind::Misc:
    case ItemKind::Key:
        break;
    }
    return {};
}

// A drug shows the common rows, then Stat1, Stat2, Stat3, AddictionBegin (4), AddictionRate (5),
// LongTimeBegin (6) and MidTimeBegin (7). After those come the immediate, mid-time and long-time
// amounts, which is not their byte order.
std::vector<const FieldRow *> RecordLayout::showSequence(ItemKind kind)
{
    return sequenceFor(kind, &FieldRow::showWidth, &FieldRow::showStep);
}

// Store order can differ from show order within a block. For armor, showing takes the fire pair
// sixth and seventh, right after laser. Storing moves FireThreshold and FireResistance to steps 14
// and 15, the last of the block.
std::vector<const FieldRow *> RecordLayout::storeSequence(ItemKind kind)
{
    return sequenceFor(kind, &FieldRow::storeWidth, &FieldRow::storeStep);
}

namespace {

// Blocks are searched in the order given, and the first row whose field or field2 matches is
// returned as a pointer into the static table. An absent field2 never equals a FieldId. So only
// the attack-mode row answers to two fields: both AttackMode1 and AttackMode2 give the row at byte
// 0x1B.
const FieldRow *rowIn(std::initializer_list<std::span<const FieldRow>> blocks, FieldId field)
{
    for (std::span<const FieldRow> block : blocks) {
        for (const FieldRow &row : block) {
            if (row.field == field || row.field2 == field)
                return &row;
        }
    }
    // A field with no row anywhere, such as Name, Description or ItemType, gives nullptr. So does
    // a field that lies only in another item type's block.
    return nullptr;
}

} // namespace

// Looks only in the common block and this item type's block. So rowOf(ItemKind::Armor,
// FieldId::MinDamage) is nullptr, even though the weapon block places MinDamage at byte 0x40.
const FieldRow *RecordLayout::rowOf(ItemKind kind, FieldId field)
{
    return rowIn({commonBlock(), blockFor(kind)}, field);
}

const FieldRow *RecordLayout::rowOf(FieldId field)
{
    return rowIn({commonBlock(), armorBlock(), drugBlock(), weaponBlock(), ammoBlock()}, field);
}
