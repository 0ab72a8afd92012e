#pragma once

#include "pictures/ItemPictures.h"

#include <QByteArray>

#include <optional>

// A picture as the bytes of a PNG file at its own size: 8-bit red, green,
// blue and alpha, transparent where the palette's index 0 was. nullopt when
// libpng fails (it only could for lack of memory).
namespace PngWriter {
std::optional<QByteArray> encode(const PictureImage &image);
}
