#include "catalogues/GameData.h"

#include "core/FileReport.h"

#include <algorithm>

namespace {

// A line that names something: not empty, and not only blanks and controls
// (a list of carriage returns alone has none).
bool isUsable(const QString &line)
{
    return std::any_of(line.begin(), line.end(), [](QChar c) { return c.isPrint() && !c.isSpace(); });
}

// meaning: what a list without a usable line does to the items.
Result<QStringList> readList(const GameFiles &files, const QString &relative, const CodePage &codePage,
                             const QString &meaning)
{
    const GameFiles::Found found = files.find(relative);
    // The read names the list as displayName() does, and says why.
    const Result<QByteArray> bytes = files.read(found, GameFiles::MaxFileSize);
    if (!bytes)
        return bytes.failure();
    QStringList lines = GameData::linesOf(*bytes, codePage);
    if (std::none_of(lines.begin(), lines.end(), isUsable))
        FileReport::noUsableLine(files.displayName(found), meaning);
    return lines;
}

} // namespace

GameData GameData::builtIn()
{
    GameData data;
    data.m_frames = BuildFrameCatalogues();
    return data;
}

Result<GameData> GameData::load(const GameFiles &files, const CodePage &codePage)
{
    GameData data;
    data.m_fromGame = true;
    const QString noFrames = QStringLiteral("no frame names: every frame shows as its number");
    const Result<QStringList> ground = readList(files, groundList(), codePage, noFrames);
    if (!ground)
        return ground.failure();
    const Result<QStringList> inven = readList(files, invenList(), codePage, noFrames);
    if (!inven)
        return inven.failure();
    const Result<QStringList> items =
        readList(files, itemList(), codePage, QStringLiteral("no items: every item file will be refused"));
    if (!items)
        return items.failure();
    data.m_frames = {*ground, *inven};
    // The window shows item numbers as 16-bit signed numbers, and
    // pro_item.msg numbers them so.
    data.m_highestItemNumber = int(std::min<qsizetype>(items->size(), 0x7fff));
    return data;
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
