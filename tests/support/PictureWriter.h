#pragma once

// Picture files and palettes for tests, written by the tests themselves:
// frames of any size with a pattern of indices, any number of directions,
// and any number of the header given a value of the test's own to make
// broken files.

#include <QByteArray>
#include <QList>
#include <QtEndian>

#include <array>
#include <optional>

struct PictureFrame
{
    int width = 0;
    int height = 0;
    QByteArray indices;                // width x height, row by row from the top
    std::optional<quint32> pixelCount; // written in place of width x height
};

// width x height indices: a border of index 0 (transparent), and inside it
// first + (x + 2y) % 7, so that a frame, a row and a column can be told
// apart from their neighbours.
inline PictureFrame patternFrame(int width, int height, quint8 first)
{
    PictureFrame frame{width, height, QByteArray(qsizetype(width) * height, '\0'), std::nullopt};
    for (int y = 1; y + 1 < height; ++y) {
        for (int x = 1; x + 1 < width; ++x)
            frame.indices[qsizetype(y) * width + x] = char(first + (x + 2 * y) % 7);
    }
    return frame;
}

inline void appendBig16(QByteArray &bytes, quint16 value)
{
    char be[2];
    qToBigEndian(value, be);
    bytes.append(be, 2);
}

inline void appendBig32(QByteArray &bytes, quint32 value)
{
    char be[4];
    qToBigEndian(value, be);
    bytes.append(be, 4);
}

struct PictureLayout
{
    // Each direction's frames; up to six directions.
    QList<QList<PictureFrame>> directions;
    // Numbers written in place of the true ones.
    std::optional<quint32> firstOffset;
    std::optional<quint32> dataSize;
};

// The frame data holds the directions last to first, so that a reader that
// ignores the first direction's offset shows another frame.
inline QByteArray pictureFile(const PictureLayout &layout)
{
    QByteArray data;
    std::array<quint32, 6> offsets{};
    for (qsizetype d = layout.directions.size() - 1; d >= 0; --d) {
        offsets[std::size_t(d)] = quint32(data.size());
        for (const PictureFrame &frame : layout.directions.at(d)) {
            appendBig16(data, quint16(frame.width));
            appendBig16(data, quint16(frame.height));
            appendBig32(data, frame.pixelCount.value_or(quint32(frame.width) * quint32(frame.height)));
            appendBig16(data, quint16(-2)); // shifts, which the picture ignores
            appendBig16(data, 3);
            data += frame.indices;
        }
    }
    if (layout.firstOffset)
        offsets[0] = *layout.firstOffset;

    QByteArray bytes;
    appendBig32(bytes, 4);  // version
    appendBig16(bytes, 10); // frames per second
    appendBig16(bytes, 0);  // action frame
    appendBig16(bytes, quint16(layout.directions.value(0).size()));
    for (int shift = 0; shift < 12; ++shift)
        appendBig16(bytes, quint16(shift - 6));
    for (quint32 offset : offsets)
        appendBig32(bytes, offset);
    appendBig32(bytes, layout.dataSize.value_or(quint32(data.size())));
    return bytes + data;
}

// One direction of frames.
inline QByteArray pictureFile(const QList<PictureFrame> &frames)
{
    return pictureFile(PictureLayout{{frames}, std::nullopt, std::nullopt});
}

// The level of index i in each of red, green and blue, 0 to 63: distinct
// for the indices a pattern uses.
inline quint8 paletteLevel(int index, int channel)
{
    return quint8((index * (channel + 1) * 5 + channel * 11) % 64);
}

// A palette of paletteLevel's levels, 768 bytes, with what follows them.
inline QByteArray paletteFile(const QByteArray &after = QByteArray())
{
    QByteArray bytes;
    for (int index = 0; index < 256; ++index) {
        for (int channel = 0; channel < 3; ++channel)
            bytes += char(paletteLevel(index, channel));
    }
    return bytes + after;
}

// What paletteFile's index shows, as 0xAARRGGBB.
inline quint32 paletteColour(int index)
{
    if (index == 0)
        return 0;
    quint32 argb = 0xff000000u;
    for (int channel = 0; channel < 3; ++channel)
        argb |= quint32(paletteLevel(index, channel)) * 255 / 63 << (16 - 8 * channel);
    return argb;
}
