#pragma once

struct CommandLine;

// picture: an item's inventory or ground picture, from the game's files, as
// a PNG file at its own size.
//
//   protowright-cli picture --data DIR (--inven|--ground) ITEM.pro -o FILE.png
namespace PictureCommand {
int run(const CommandLine &line);
} // namespace PictureCommand
