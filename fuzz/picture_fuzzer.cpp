// A picture file, and a palette, from random bytes. Nothing may crash or
// read past the input; a picture read must keep the bounds, hold exactly
// width x height indices and be the bytes its header points at; a palette
// read must keep index 0 transparent and every other opaque.
//
// Input: the picture file (and the palette), whole.

#include "FuzzCheck.h"

#include "pictures/FramePicture.h"
#include "pictures/Palette.h"

#include <QtEndian>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = QStringLiteral("art/inven/fuzz.frm");

    const Result<FramePicture> picture = FramePicture::read(bytes, path);
    if (picture) {
        FUZZ_CHECK(picture->width >= 1 && picture->width <= FramePicture::MaxSide);
        FUZZ_CHECK(picture->height >= 1 && picture->height <= FramePicture::MaxSide);
        FUZZ_CHECK(picture->indices.size() == qsizetype(picture->width) * picture->height);
        const qsizetype offset = qsizetype(qFromBigEndian<quint32>(bytes.data() + 34));
        const qsizetype pixels = FramePicture::HeaderSize + offset + FramePicture::FrameHeaderSize;
        FUZZ_CHECK(bytes.sliced(pixels, picture->indices.size()) == picture->indices);
    } else {
        FUZZ_CHECK(picture.failure().path == path);
        FUZZ_CHECK(!picture.failure().reason.isEmpty());
    }

    const Result<Palette> palette = Palette::read(bytes, QStringLiteral("color.pal"));
    FUZZ_CHECK(bool(palette) == (bytes.size() >= Palette::Size));
    if (palette) {
        FUZZ_CHECK(palette->argb[0] == 0);
        for (std::size_t index = 1; index < palette->argb.size(); ++index)
            FUZZ_CHECK(palette->argb[index] >> 24 == 0xff);
    }
    return 0;
}
