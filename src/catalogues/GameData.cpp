#include "catalogues/GameData.h"

#include "core/FileReport.h"
#include "core/RegularFile.h"

#include <QDir>

#include <algorithm>

namespace {

// A list of frame or item file names; far more than a game holds.
constexpr qint64 MaxListSize = 16 * 1024 * 1024;

QString pathIn(const QString &folder, const char *relative)
{
    return QDir::toNativeSeparators(QDir(folder).filePath(QLatin1StringView(relative)));
}

std::optional<QStringList> readList(const QString &path, const CodePage &codePage, QString &failedFile)
{
    const Result<QByteArray> bytes = RegularFile::read(path, MaxListSize);
    if (!bytes) {
        FileReport::report(bytes.failure(), FileAction::Load);
        failedFile = path;
        return std::nullopt;
    }
    return GameData::linesOf(*bytes, codePage);
}

} // namespace

GameData GameData::builtIn()
{
    GameData data;
    data.m_frames = BuildFrameCatalogues();
    return data;
}

std::optional<GameData> GameData::load(const QString &folder, const CodePage &codePage, QString &failedFile)
{
    GameData data;
    data.m_fromGame = true;
    const std::optional<QStringList> ground = readList(groundListIn(folder), codePage, failedFile);
    if (!ground)
        return std::nullopt;
    const std::optional<QStringList> inven = readList(invenListIn(folder), codePage, failedFile);
    if (!inven)
        return std::nullopt;
    const std::optional<QStringList> items = readList(itemListIn(folder), codePage, failedFile);
    if (!items)
        return std::nullopt;
    data.m_frames = {*ground, *inven};
    // Item numbers are 16 bits in the preview's bytes.
    data.m_highestItemNumber = int(std::min<qsizetype>(items->size(), 0xffff));
    return data;
}

QString GameData::groundListIn(const QString &folder)
{
    return pathIn(folder, "art/items/items.lst");
}

QString GameData::invenListIn(const QString &folder)
{
    return pathIn(folder, "art/inven/inven.lst");
}

QString GameData::itemListIn(const QString &folder)
{
    return pathIn(folder, "proto/items/items.lst");
}

QString GameData::messageFileIn(const QString &folder)
{
    return pathIn(folder, "text/english/game/pro_item.msg");
}

QStringList GameData::linesOf(const QByteArray &bytes, const CodePage &codePage)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        else if (end > start && bytes.at(end - 1) == '\r')
            --end;
        lines.append(codePage.decode(QByteArrayView(bytes).sliced(start, end - start)));
        start = next;
    }
    return lines;
}
