#pragma once

#include "record/FieldId.h"
#include "record/ItemKind.h"

#include <optional>
#include <span>
#include <vector>

// The one description of the item record: for every field, where it lies,
// how many bytes showing reads and storing writes, and how the value is
// encoded. Showing and storing both walk these tables.

// How a field's value is held in the record and matched to its list.
enum class Encoding {
    Caption,     // a number that is shown but never stored (the item number)
    Number,      // a number
    Position,    // a list's position; -1 stands for none
    Stat,        // a drug stat list: position = value + 1
    StatWithMin, // as Stat, and -2 stands for the list's last entry (DID1)
    ItemData,    // the entry whose item data equals the value
    AttackModes, // byte 0x1B: low half field, high half field2
};

struct FieldRow
{
    FieldId field;
    int lastByte;   // offset of the field's last byte
    int showWidth;  // bytes read when showing; 0: never shown
    int storeWidth; // bytes written when storing; 0: never stored
    Encoding encoding;
    int showStep;                                 // order among the block's fields when showing
    int storeStep;                                // order among the block's fields when storing
    std::optional<FieldId> field2 = std::nullopt; // the second attack mode (AttackModes only)
};

// The item type code of a record, byte 0x23.
inline constexpr int ItemTypeLastByte = 0x23;
// The item number, the key of the item's name and description messages.
inline constexpr int ItemNumberLastByte = 0x03;
inline constexpr int ItemNumberWidth = 2;

class RecordLayout
{
public:
    static std::span<const FieldRow> commonBlock();
    static std::span<const FieldRow> armorBlock();
    static std::span<const FieldRow> drugBlock();
    static std::span<const FieldRow> weaponBlock();
    static std::span<const FieldRow> ammoBlock();

    // The block beyond the common one; empty for container, misc and key.
    static std::span<const FieldRow> blockFor(ItemKind kind);

    // The rows that showing reads (storing writes) for an item type, common
    // block first, each block in its own show (store) order.
    static std::vector<const FieldRow *> showSequence(ItemKind kind);
    static std::vector<const FieldRow *> storeSequence(ItemKind kind);

    // The row of an item type that holds the field (as its field or field2);
    // nullptr when that type has no such field.
    static const FieldRow *rowOf(ItemKind kind, FieldId field);
};
