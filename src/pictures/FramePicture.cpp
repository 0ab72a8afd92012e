/*
 * Reads only the first frame of a picture file's first direction. Each header field is checked
 * against the file before it is used. First the data size is checked against the bytes after the
 * header, then the first frame's header against that data, then its sides and pixel count. Only
 * after all of these pass are width x height indices copied out of the view.
 */
#include "pictures/FramePicture.h"

#include <QtEndian>

namespace {

quint16 number16(QByteArrayView bytes, qsizetype at)
{
    return qFromBigEndian<quint16>(bytes.data() + at);
}

quint32 number32(QByteArrayView bytes, qsizetype at)
{
    return qFromBigEndian<quint32>(bytes.data() + at);
}

} // namespace

Result<FramePicture> FramePicture::read(QByteArrayView bytes, const QString &path)
{
    const auto unreadable = [&path](const QString &reason) {
        return Failure::ofFile(path, Failure::Step::Picture, reason);
    };
    if (bytes.size() < HeaderSize)
        return unreadable(
            QStringLiteral("the file is %1 bytes, shorter than the header's %2").arg(bytes.size()).arg(HeaderSize));

    // All sizes are taken as 64-bit numbers, so that no sum of them wraps.
    const qint64 available = bytes.size() - HeaderSize;
    // Bytes 58-61 hold the frame data's size, and bytes 34-37 hold the first direction's offset
    // within that data.
    const qint64 dataSize = number32(bytes, 58);
    if (dataSize > available)
        return unreadable(QStringLiteral("the frame data's size %1 runs past the file's %2 bytes after the header")
                              .arg(dataSize)
                              .arg(available));
    const qint64 offset = number32(bytes, 34);
    // The data size already fits the file, so passing this check keeps the three frame-header
    // reads below inside the bytes.
    if (offset + FrameHeaderSize > dataSize)
        return unreadable(
            QStringLiteral("the first frame at %1 runs past the frame data of %2 bytes").arg(offset).arg(dataSize));
    const qsizetype frame = HeaderSize + qsizetype(offset);
    const int width = number16(bytes, frame);
    const int height = number16(bytes, frame + 2);
    const qint64 pixelCount = number32(bytes, frame + 4);
    if (width == 0 || height == 0)
        return unreadable(QStringLiteral("the first frame is %1 x %2: it has no pixels").arg(width).arg(height));
    if (width > MaxSide || height > MaxSide)
        return unreadable(
            QStringLiteral("the first frame is %1 x %2, larger than %3 x %3").arg(width).arg(height).arg(MaxSide));
    // Each side is at most 2048, so the product is at most 4194304. For example, a frame of 32 x
    // 20 must store a pixel count of exactly 640.
    const qint64 pixels = qint64(width) * height;
    if (pixelCount != pixels)
        return unreadable(
            QStringLiteral("the first frame's pixel count %1 is not %2 x %3").arg(pixelCount).arg(width).arg(height));
    if (offset + FrameHeaderSize + pixels > dataSize)
        return unreadable(QStringLiteral("the first frame's %1 pixels run past the frame data of %2 bytes")
                              .arg(pixels)
                              .arg(dataSize));

    FramePicture picture;
    picture.width = width;
    picture.height = height;
    // The indices are copied, so the picture outlives the bytes it was read from.
    picture.indices = bytes.sliced(frame + FrameHeaderSize, qsizetype(pixels)).toByteArray();
    return picture;
}
