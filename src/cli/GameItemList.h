#pragma once

#include "cli/GameItemFolder.h"
#include "cli/ItemSource.h"
#include "gamefiles/GameFiles.h"

#include <optional>
#include <vector>

// Every item of a game in the game's order, for a table of the whole game:
// line k of proto/items/items.lst names the file of item k in proto/items,
// and each is found where the game finds it (the winner, as ls says).
namespace GameItemList {

// The items the lines name, each named as the game names it
// ("proto/items/00000143.pro"); blank lines at the end do not count. Said on
// standard error: a line that names no file the game has (failed is then
// set; the other items are still given), a file that an earlier line named
// too (its first line's item alone is given), and a .pro file of the folder
// that no line names (left out: the game never reads it). nullopt after the
// line when the list cannot be read.
std::optional<std::vector<ItemSource>> read(const GameFiles &files, const GameItemFolder &folder, bool &failed);

// Item number's file, the one line number of the list names, found where the
// game finds it and named as the game names it; nullopt with why when the
// list holds no such line or the line names no file the game has.
std::optional<ItemSource> numbered(const GameFiles &files, qint64 number, QString &why);

} // namespace GameItemList
