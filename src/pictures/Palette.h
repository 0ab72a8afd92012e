#pragma once

#include "core/Failure.h"

#include <QByteArrayView>
#include <QString>

#include <array>

// The game's colours, color.pal: its first 768 bytes are 256 red, green,
// blue triples of 0 to 63 each, scaled to 0 to 255; a value above 63 counts
// as 63. Index 0 is transparent.
struct Palette
{
    static constexpr qsizetype Size = 768;

    // 0xAARRGGBB, alpha 0 for index 0 and 255 for every other.
    std::array<quint32, 256> argb{};

    static Result<Palette> read(QByteArrayView bytes, const QString &path);
};
