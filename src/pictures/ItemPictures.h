#pragma once

#include "core/Failure.h"
#include "pictures/FramePicture.h"
#include "pictures/Palette.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class GameFiles;

// A picture in the palette's colours: width x height values 0xAARRGGBB, row
// by row from the top; alpha is 0 where the index is 0, else 255.
struct PictureImage
{
    int width = 0;
    int height = 0;
    std::vector<quint32> argb;

    static PictureImage coloured(const FramePicture &picture, const Palette &palette);
};

// The pictures of the frame lists' entries, read from the game's files as
// the game reads them: art/inven/NAME and art/items/NAME in the colours of
// color.pal. Nothing is read until a picture is asked for; each file is then
// read once, and a file that cannot be shown is said once on standard error.
class ItemPictures
{
public:
    enum class Kind { Inventory, Ground };

    explicit ItemPictures(std::shared_ptr<const GameFiles> files);

    // The file of a frame list's entry; the blanks a list may hold after a
    // name are no part of it.
    static QString pathOf(Kind kind, const QString &name);
    static QString palettePath() { return QStringLiteral("color.pal"); }

    // The entry's picture, or why there is none: the picture's or the
    // palette's failure.
    Result<PictureImage> image(Kind kind, const QString &name);

    // Pictures kept decoded, at most this many pixels in all; failures are
    // always kept, so that each is said once.
    static constexpr qsizetype KeptPixels = qsizetype(16) * 1024 * 1024;

private:
    const Result<Palette> &palette();
    const Result<FramePicture> &frame(Kind kind, const QString &name);

    std::shared_ptr<const GameFiles> m_files;
    std::optional<Result<Palette>> m_palette;
    std::map<QString, Result<FramePicture>> m_frames; // by path
    qsizetype m_keptPixels = 0;
};
