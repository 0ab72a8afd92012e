#include "pictures/ItemPictures.h"

#include "core/FileReport.h"
#include "gamefiles/GameFiles.h"

PictureImage PictureImage::coloured(const FramePicture &picture, const Palette &palette)
{
    PictureImage image;
    image.width = picture.width;
    image.height = picture.height;
    image.argb.resize(std::size_t(picture.indices.size()));
    for (qsizetype i = 0; i < picture.indices.size(); ++i)
        image.argb[std::size_t(i)] = palette.argb[quint8(picture.indices[i])];
    return image;
}

namespace {

bool insideGame(const QString &name)
{
    QString path = name;
    path.replace(u'\\', u'/');
    if (path.startsWith(u'/') || (path.size() >= 2 && path.at(1) == u':'))
        return false;
    // Windows drops the blanks after a name: "..  " climbs there too.
    for (const QStringView part : QStringView(path).tokenize(u'/')) {
        if (part.trimmed() == u"..")
            return false;
    }
    return true;
}

} // namespace

ItemPictures::ItemPictures(std::shared_ptr<const GameFiles> files) : m_files(std::move(files))
{
}

QString ItemPictures::pathOf(Kind kind, const QString &name)
{
    qsizetype end = name.size();
    while (end > 0 && name.at(end - 1).isSpace())
        --end;
    return (kind == Kind::Inventory ? QStringLiteral("art/inven/") : QStringLiteral("art/items/")) + name.first(end);
}

Result<PictureImage> ItemPictures::image(Kind kind, const QString &name)
{
    const Result<FramePicture> &picture = frame(kind, name);
    if (!picture)
        return picture.failure();
    const Result<Palette> &colours = palette();
    if (!colours)
        return colours.failure();
    return PictureImage::coloured(*picture, *colours);
}

const Result<Palette> &ItemPictures::palette()
{
    if (!m_palette) {
        const GameFiles::Found found = m_files->find(palettePath());
        const Result<QByteArray> bytes = m_files->read(found, GameFiles::MaxFileSize);
        if (!bytes) {
            m_palette.emplace(bytes.failure());
        } else {
            m_palette.emplace(Palette::read(*bytes, m_files->displayName(found)));
            if (!*m_palette)
                FileReport::report(m_palette->failure(), FileAction::Load);
        }
    }
    return *m_palette;
}

const Result<FramePicture> &ItemPictures::frame(Kind kind, const QString &name)
{
    // By path: names that differ only in the blanks after them are one file.
    QString path = pathOf(kind, name);
    if (const auto kept = m_frames.find(path); kept != m_frames.end())
        return kept->second;

    // The lists are the game's data, not ours: an entry that climbs out of
    // the game or names an absolute path is never read.
    if (!insideGame(name)) {
        Failure outside = Failure::ofFile(path, Failure::Step::Open,
                                          QStringLiteral("the list's entry is not a path inside the game"));
        FileReport::report(outside, FileAction::Load);
        return m_frames.emplace(std::move(path), std::move(outside)).first->second;
    }
    const GameFiles::Found found = m_files->find(path);
    // A missing file is read too, as the loose file it would be: the read
    // says that on standard error.
    const Result<QByteArray> bytes = m_files->read(found, GameFiles::MaxFileSize);
    Result<FramePicture> picture = bytes ? FramePicture::read(*bytes, m_files->displayName(found)) : bytes.failure();
    if (bytes && !picture)
        FileReport::report(picture.failure(), FileAction::Load);
    if (picture) {
        if (m_keptPixels + picture->indices.size() > KeptPixels) {
            std::erase_if(m_frames, [](const auto &kept) { return bool(kept.second); });
            m_keptPixels = 0;
        }
        m_keptPixels += picture->indices.size();
    }
    return m_frames.emplace(std::move(path), std::move(picture)).first->second;
}
