/*
 * Turns color.pal's triples into opaque ARGB values. Index 0 keeps its zero-initialised value,
 * which is transparent.
 */
#include "pictures/Palette.h"

#include <algorithm>

Result<Palette> Palette::read(QByteArrayView bytes, const QString &path)
{
    if (bytes.size() < Size)
        return Failure::ofFile(
            path, Failure::Step::Picture,
            QStringLiteral("the palette is %1 bytes, shorter than its %2").arg(bytes.size()).arg(Size));
    // For example, a stored 32 gives 32 * 255 / 63 = 129, and a stored 70 counts as 63, which
    // gives 255.
    const auto level = [](char stored) { return std::min<quint32>(quint8(stored), 63) * 255 / 63; };
    Palette palette;
    for (std::size_t index = 1; index < palette.argb.size(); ++index) {
        const qsizetype at = qsizetype(index) * 3;
        palette.argb[index] = 0xff000000u | level(bytes[at]) << 16 | level(bytes[at + 1]) << 8 | level(bytes[at + 2]);
    }
    return palette;
}
