#pragma once

#include <optional>

// The item type of a record, byte 0x23. The code indexes the attribute panels
// and the record layout's blocks.
enum class ItemKind : int { Armor = 0, Container = 1, Drug = 2, Weapon = 3, Ammo = 4, Misc = 5, Key = 6 };

inline constexpr int ItemKindCount = 7;

// nullopt for a code the editor does not know.
inline constexpr std::optional<ItemKind> itemKindFromCode(int code)
{
    if (code < 0 || code >= ItemKindCount)
        return std::nullopt;
    return ItemKind(code);
}

inline constexpr int codeOf(ItemKind kind)
{
    return int(kind);
}

// The name the window shows for an item type.
inline constexpr const char *itemKindName(ItemKind kind)
{
    constexpr const char *names[ItemKindCount] = {"armor", "containter", "drug", "weapon", "ammo", "misc", "key"};
    return names[codeOf(kind)];
}
