#include "record/RecordLayout.h"

#include <algorithm>
#include <array>

namespace {

using C = ControlId;

// Each table lists its block's fields by byte. The last two columns give the
// order in which showing reads them and storing writes them. The orders
// matter: a show or store that fails stops at its field, and the fields
// before it stay done. A step of 0 goes with a width of 0 (never moved).

// clang-format off
constexpr std::array<FieldRow, 5> commonRows = {{
    // offset lastByte show store control        encoding            show store
    {"3",  0x03, 2, 0, C::BaseID,     Encoding::Caption,  1, 0},
    {"b",  0x0b, 2, 2, C::BaseGround, Encoding::Position, 4, 3},
    {"2f", 0x2f, 2, 4, C::BaseWeight, Encoding::Number,   2, 1},
    {"33", 0x33, 4, 4, C::BasePrice,  Encoding::Number,   3, 2},
    {"37", 0x37, 2, 2, C::BaseInven,  Encoding::Position, 5, 4},
}};
// clang-format on

// Armor class is shown from its last two bytes but stored whole, so a value
// of 0 or more clears the two bytes before them.
// clang-format off
constexpr std::array<FieldRow, 15> armorRows = {{
    {"3c", 0x3c, 2, 4, C::ArAC,      Encoding::Number,  1,  1},
    {"40", 0x40, 4, 4, C::ArDR,      Encoding::Number,  3,  3},
    {"44", 0x44, 4, 4, C::ArDRLaser, Encoding::Number,  5,  5},
    {"48", 0x48, 4, 4, C::ArDRFire,  Encoding::Number,  7, 15},
    {"4c", 0x4c, 4, 4, C::ArDRPla,   Encoding::Number, 13, 11},
    {"50", 0x50, 4, 4, C::ArDREle,   Encoding::Number, 15, 13},
    {"54", 0x54, 4, 4, C::ArDREMP,   Encoding::Number,  9,  7},
    {"58", 0x58, 4, 4, C::ArDRExp,   Encoding::Number, 11,  9},
    {"5c", 0x5c, 4, 4, C::ArDT,      Encoding::Number,  2,  2},
    {"60", 0x60, 4, 4, C::ArDTLaser, Encoding::Number,  4,  4},
    {"64", 0x64, 4, 4, C::ArDTFire,  Encoding::Number,  6, 14},
    {"68", 0x68, 4, 4, C::ArDTPla,   Encoding::Number, 12, 10},
    {"6c", 0x6c, 4, 4, C::ArDTEle,   Encoding::Number, 14, 12},
    {"70", 0x70, 4, 4, C::ArDTEMP,   Encoding::Number,  8,  6},
    {"74", 0x74, 4, 4, C::ArDTExp,   Encoding::Number, 10,  8},
}};
// clang-format on

// Bytes 0x75..0x78 are the game's and are never touched.
// clang-format off
constexpr std::array<FieldRow, 16> drugRows = {{
    {"3c", 0x3c, 4, 4, C::DID1,       Encoding::StatWithMin,  1,  1},
    {"40", 0x40, 4, 4, C::DID2,       Encoding::Stat,         2,  2},
    {"44", 0x44, 4, 4, C::DID3,       Encoding::Stat,         3,  3},
    {"48", 0x48, 4, 4, C::DID1Fast,   Encoding::Number,       8,  8},
    {"4c", 0x4c, 4, 4, C::DID2Fast,   Encoding::Number,       9,  9},
    {"50", 0x50, 4, 4, C::DID3Fast,   Encoding::Number,      10, 10},
    {"54", 0x54, 4, 4, C::DMidBegin,  Encoding::Number,       7,  7},
    {"58", 0x58, 4, 4, C::DID1Mid,    Encoding::Number,      11, 11},
    {"5c", 0x5c, 4, 4, C::DID2Mid,    Encoding::Number,      12, 12},
    {"60", 0x60, 4, 4, C::DID3Mid,    Encoding::Number,      13, 13},
    {"64", 0x64, 4, 4, C::DLongBegin, Encoding::Number,       6,  6},
    {"68", 0x68, 4, 4, C::DID1Long,   Encoding::Number,      14, 14},
    {"6c", 0x6c, 4, 4, C::DID2Long,   Encoding::Number,      15, 15},
    {"70", 0x70, 4, 4, C::DID3Long,   Encoding::Number,      16, 16},
    {"74", 0x74, 4, 4, C::DAddRate,   Encoding::Number,       5,  5},
    {"7c", 0x7c, 4, 4, C::DAddBegin,  Encoding::Number,       4,  4},
}};
// clang-format on

// Most weapon fields are the last two bytes of four; the two before them are
// never touched. The default ammo is read and written whole, so that "None"
// (FF FF FF FF) and an item number (00 00 00 n) both show again as chosen.
// The fire sound is stored last.
// clang-format off
constexpr std::array<FieldRow, 17> weaponRows = {{
    {"1b", 0x1b, 1, 1, C::WMode1,       Encoding::AttackModes, 12,  1, C::WMode2},
    {"3c", 0x3c, 1, 1, C::WHoldFrame,   Encoding::Position,    14,  5},
    {"40", 0x40, 2, 2, C::WMinDmg,      Encoding::Number,       1,  7},
    {"44", 0x44, 2, 2, C::WMaxDmg,      Encoding::Number,       2,  8},
    {"48", 0x48, 1, 1, C::WDmgType,     Encoding::Position,    13,  4},
    {"4c", 0x4c, 2, 2, C::WMode1Range,  Encoding::Number,       3, 11},
    {"50", 0x50, 2, 2, C::WMode2Range,  Encoding::Number,       5, 12},
    {"54", 0x54, 2, 2, C::WFireEffect,  Encoding::ItemData,    17,  6},
    {"58", 0x58, 2, 2, C::WStrength,    Encoding::Number,       8, 14},
    {"5c", 0x5c, 2, 2, C::WMode1Ap,     Encoding::Number,       4,  9},
    {"60", 0x60, 2, 2, C::WMode2Ap,     Encoding::Number,       6, 10},
    {"64", 0x64, 2, 2, C::WReloadAp,    Encoding::Number,       7, 13},
    {"6c", 0x6c, 2, 2, C::WRound,       Encoding::Number,       9, 15},
    {"70", 0x70, 2, 2, C::WAmmoType,    Encoding::Position,    15,  2},
    {"74", 0x74, 4, 4, C::WDefaultAmmo, Encoding::ItemData,    16,  3},
    {"78", 0x78, 2, 2, C::WCapacity,    Encoding::Number,      10, 16},
    {"79", 0x79, 1, 1, C::WFireSound,   Encoding::Number,      11, 17},
}};
// clang-format on

// Every ammo field is stored whole; four are shown from fewer bytes.
// clang-format off
constexpr std::array<FieldRow, 6> ammoRows = {{
    {"3c", 0x3c, 2, 4, C::AmAmmoType, Encoding::Position, 1, 1},
    {"40", 0x40, 2, 4, C::AmCapacity, Encoding::Number,   6, 6},
    {"44", 0x44, 4, 4, C::AmAC,       Encoding::Number,   2, 2},
    {"48", 0x48, 4, 4, C::AmDR,       Encoding::Number,   4, 4},
    {"4c", 0x4c, 1, 4, C::AmACDmg,    Encoding::Number,   3, 3},
    {"50", 0x50, 1, 4, C::AmDRDmg,    Encoding::Number,   5, 5},
}};
// clang-format on

void appendInOrder(std::vector<const FieldRow *> &sequence, std::span<const FieldRow> block, int FieldRow::*width,
                   int FieldRow::*step)
{
    std::vector<const FieldRow *> rows;
    for (const FieldRow &row : block) {
        if (row.*width > 0)
            rows.push_back(&row);
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [step](const FieldRow *a, const FieldRow *b) { return a->*step < b->*step; });
    sequence.insert(sequence.end(), rows.begin(), rows.end());
}

std::vector<const FieldRow *> sequenceFor(ItemKind kind, int FieldRow::*width, int FieldRow::*step)
{
    std::vector<const FieldRow *> sequence;
    appendInOrder(sequence, RecordLayout::commonBlock(), width, step);
    appendInOrder(sequence, RecordLayout::blockFor(kind), width, step);
    return sequence;
}

} // namespace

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

std::vector<const FieldRow *> RecordLayout::showSequence(ItemKind kind)
{
    return sequenceFor(kind, &FieldRow::showWidth, &FieldRow::showStep);
}

std::vector<const FieldRow *> RecordLayout::storeSequence(ItemKind kind)
{
    return sequenceFor(kind, &FieldRow::storeWidth, &FieldRow::storeStep);
}

const FieldRow *RecordLayout::rowOf(ItemKind kind, ControlId control)
{
    for (std::span<const FieldRow> block : {commonBlock(), blockFor(kind)}) {
        for (const FieldRow &row : block) {
            if (row.control == control || row.control2 == control)
                return &row;
        }
    }
    return nullptr;
}
