#pragma once

#include "core/Failure.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The first frame of the first direction of a picture file, as colour
// indices into the game's palette. Nothing in the file is trusted: every
// size and offset must fit the file and the bounds below, or the picture is
// unreadable.
//
// The file, big-endian: a header of 62 bytes (version 32, frames per second
// 16, action frame 16, frames per direction 16, six horizontal and six
// vertical shifts 16 each, six offsets of each direction's first frame
// within the frame data 32 each, the frame data's size 32), then the frame
// data. A frame is its width 16, height 16, pixel count 32, two shifts 16
// each, then width x height indices row by row from the top.
struct FramePicture
{
    static constexpr qsizetype HeaderSize = 62;
    static constexpr qsizetype FrameHeaderSize = 12;
    static constexpr int MaxSide = 2048;

    int width = 0;
    int height = 0;
    QByteArray indices; // width x height, row by row from the top

    // path only names the file in the failure.
    static Result<FramePicture> read(QByteArrayView bytes, const QString &path);
};
