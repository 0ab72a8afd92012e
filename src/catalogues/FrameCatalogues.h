#pragma once

#include <QStringList>

#include <array>
#include <string_view>

// The game's frame file names, in the order of its frame lists. Entry p names
// frame number p. Trailing blanks are part of the names.
inline constexpr int GroundFrameCount = 192;
inline constexpr int InvenFrameCount = 367;
extern const std::array<std::string_view, GroundFrameCount> groundFrameNames;
extern const std::array<std::string_view, InvenFrameCount> invenFrameNames;

// The two catalogues as the lists take them.
struct FrameCatalogues
{
    QStringList ground;
    QStringList inven;
};

// Both catalogues from the constant tables.
FrameCatalogues BuildFrameCatalogues();
