#pragma once

#include <QStringList>

// picture: an item's inventory or ground picture, from the game's files, as
// a PNG file at its own size.
//
//   protowright-cli picture --data DIR (--inven|--ground) ITEM.pro -o FILE.png
//
// It reads its own arguments (those after the command's name), so that it
// stands apart from the other commands' options.
namespace PictureCommand {
int run(const QStringList &arguments);
QString usage();
} // namespace PictureCommand
