#include "cli/GameItemList.h"

#include "catalogues/GameData.h"
#include "cli/Console.h"
#include "core/FileNameBytes.h"

#include <QSet>

#include <map>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// A line's name: the blanks after it are no part of it, as in the frame
// lists.
QByteArrayView nameOf(QByteArrayView line)
{
    while (!line.isEmpty() && isBlank(line.back()))
        line.chop(1);
    return line;
}

// Where a line is, in the lines that say something about it.
QString lineText(qsizetype number)
{
    return QStringLiteral("line %1 of %2").arg(number).arg(GameData::itemList());
}

// A name that is a file of the item folder itself: its path needs no more
// than the folder before it.
bool isPlainName(QByteArrayView name)
{
    return name != "." && name != ".." && !name.contains('/') && !name.contains('\\');
}

// The list's lines, without their line ends and the blanks after their
// names; blank lines at the end are no part of it.
QList<QByteArrayView> linesOf(QByteArrayView all)
{
    QList<QByteArrayView> lines;
    for (qsizetype start = 0; start <= all.size();) {
        const qsizetype end = all.indexOf('\n', start);
        lines.append(nameOf(all.sliced(start, (end < 0 ? all.size() : end) - start)));
        start = end < 0 ? all.size() + 1 : end + 1;
    }
    while (!lines.isEmpty() && lines.back().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

std::optional<std::vector<ItemSource>> GameItemList::read(const GameFiles &files, const GameItemFolder &folder,
                                                          bool &failed)
{
    const GameFiles::Found list = files.find(GameData::itemList());
    // The read says why it failed.
    const Result<QByteArray> bytes = files.read(list, GameFiles::MaxFileSize);
    if (!bytes) {
        Console::error(files.displayName(list) + QStringLiteral(": can not read the list of items"));
        return std::nullopt;
    }
    const QList<QByteArrayView> lines = linesOf(*bytes);

    const QString prefix = GameData::itemFolder() + u'/';
    std::vector<ItemSource> items;
    items.reserve(std::size_t(lines.size()));
    // The line of each file found: an archive's entry by its place, a loose
    // file by its path.
    std::map<std::pair<int, qsizetype>, qsizetype> lineOfEntry;
    std::map<QString, qsizetype> lineOfLooseFile;
    QSet<QByteArray> named; // the folder's names that a line names, folded
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype number = i + 1;
        const QByteArrayView name = lines.at(i);
        if (name.trimmed().isEmpty()) {
            Console::error(lineText(number) + QStringLiteral(" names no file"));
            failed = true;
            continue;
        }
        QString relative = prefix + FileNameBytes::decodePath(name);
        GameFiles::Found found;
        if (isPlainName(name)) {
            named.insert(GameItemFolder::folded(name));
            found = folder.findName(name);
        } else {
            QString reason;
            const std::optional<QString> path = GameFiles::relativePath(relative, reason);
            if (!path) {
                Console::error(lineText(number) + QStringLiteral(": not a path in the game: ") + reason);
                failed = true;
                continue;
            }
            relative = *path;
            found = folder.find(relative);
        }
        if (found.where == GameFiles::Found::Where::Nowhere) {
            Console::error(relative + QStringLiteral(": the game has no such file (") + lineText(number) + u')');
            failed = true;
            continue;
        }
        const qsizetype earlier = found.where == GameFiles::Found::Where::Archive
            ? lineOfEntry.try_emplace({found.archive, found.entry}, number).first->second
            : lineOfLooseFile.try_emplace(found.loosePath, number).first->second;
        if (earlier != number) {
            Console::error(relative + QStringLiteral(": the file of line %1 again (").arg(earlier) + lineText(number)
                           + QStringLiteral("): one row"));
            continue;
        }
        items.push_back(ItemSource::inGame(files, relative, found));
    }
    // A file the list does not name is no item of the game: a copy, a
    // backup, an item whose line is still to be written. Each is named, so
    // that a line forgotten is seen.
    for (const QString &name : folder.namesBut(named))
        Console::error(prefix + name + QStringLiteral(": ") + GameData::itemList()
                       + QStringLiteral(" does not name it, so the game never reads it: left out"));
    return items;
}

std::optional<ItemSource> GameItemList::numbered(const GameFiles &files, qint64 number, QString &why)
{
    const GameFiles::Found list = files.find(GameData::itemList());
    const Result<QByteArray> bytes = files.read(list, GameFiles::MaxFileSize);
    if (!bytes) {
        why = files.displayName(list) + QStringLiteral(": can not read the list of items");
        return std::nullopt;
    }
    const QList<QByteArrayView> lines = linesOf(*bytes);
    if (number < 1 || number > lines.size()) {
        why = QStringLiteral("%1: no item %2: the list holds %3 items")
                  .arg(files.displayName(list))
                  .arg(number)
                  .arg(lines.size());
        return std::nullopt;
    }
    const QByteArrayView name = lines.at(number - 1);
    if (name.trimmed().isEmpty()) {
        why = lineText(number) + QStringLiteral(" names no file");
        return std::nullopt;
    }
    QString relative = GameData::itemFolder() + u'/' + FileNameBytes::decodePath(name);
    if (!isPlainName(name)) {
        QString reason;
        const std::optional<QString> path = GameFiles::relativePath(relative, reason);
        if (!path) {
            why = lineText(number) + QStringLiteral(": not a path in the game: ") + reason;
            return std::nullopt;
        }
        relative = *path;
    }
    const GameFiles::Found found = files.find(relative);
    if (found.where == GameFiles::Found::Where::Nowhere) {
        why = relative + QStringLiteral(": the game has no such file (") + lineText(number) + u')';
        return std::nullopt;
    }
    return ItemSource::inGame(files, relative, found);
}
