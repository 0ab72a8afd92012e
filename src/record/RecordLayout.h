#pragma once

#include "record/ControlId.h"
#include "record/ItemKind.h"

#include <optional>
#include <span>
#include <vector>

// The one description of the item record: for every field, where it lies,
// how many bytes showing reads and storing writes, which control shows it and
// how the value is encoded there. Showing and storing both walk these tables.

// How a field's value appears in its control.
enum class Encoding {
    Caption,     // decimal text in a label's caption (BaseID)
    Number,      // decimal text in a text box
    Position,    // selected position of a list; -1 selects nothing
    Stat,        // a drug stat list: position = value + 1
    StatWithMin, // as Stat, and -2 stands for the list's last entry (DID1)
    ItemData,    // the entry whose item data equals the value
    AttackModes, // byte 0x1B: low half control, high half control2
};

struct FieldRow
{
    const char *offsetText; // hex offset of the field's last byte, lower case
    int lastByte;           // the same offset as a number
    int showWidth;          // bytes read when showing; 0: never shown
    int storeWidth;         // bytes written when storing; 0: never stored
    ControlId control;
    Encoding encoding;
    int showStep;                                     // order among the block's fields when showing
    int storeStep;                                    // order among the block's fields when storing
    std::optional<ControlId> control2 = std::nullopt; // the second-attack-mode list (AttackModes only)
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

    // The row of an item type that the control shows (as its control or
    // control2); nullptr when that type has no such field.
    static const FieldRow *rowOf(ItemKind kind, ControlId control);
};
