#include "cli/GameItemList.h"

#include "catalogues/GameData.h"
#include "cli/Console.h"
#include "core/FileNameBytes.h"

#include <QHash>
#include <QSet>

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

QString folded(const QString &name)
{
    // Letter case aside as the archives take it: A to Z alone.
    QString text = name;
    for (QChar &c : text) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() - u'A' + u'a');
    }
    return text;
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
    QList<QByteArrayView> lines;
    const QByteArrayView all(*bytes);
    for (qsizetype start = 0; start <= all.size();) {
        const qsizetype end = all.indexOf('\n', start);
        lines.append(all.sliced(start, (end < 0 ? all.size() : end) - start));
        start = end < 0 ? all.size() + 1 : end + 1;
    }
    while (!lines.isEmpty() && nameOf(lines.back()).trimmed().isEmpty())
        lines.removeLast();

    const QString prefix = GameData::itemFolder() + u'/';
    std::vector<ItemSource> items;
    items.reserve(std::size_t(lines.size()));
    QHash<QString, qsizetype> lineOfFile; // by the file or entry found
    QSet<QString> named;                  // the folder's names that a line names, letter case aside
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype number = i + 1;
        const QByteArrayView name = nameOf(lines.at(i));
        if (name.trimmed().isEmpty()) {
            Console::error(lineText(number) + QStringLiteral(" names no file"));
            failed = true;
            continue;
        }
        const QString given = prefix + FileNameBytes::decodePath(name);
        QString reason;
        const std::optional<QString> relative = GameFiles::relativePath(given, reason);
        if (!relative) {
            Console::error(lineText(number) + QStringLiteral(": not a path in the game: ") + reason);
            failed = true;
            continue;
        }
        if (relative->startsWith(prefix) && relative->indexOf(u'/', prefix.size()) < 0)
            named.insert(folded(relative->sliced(prefix.size())));
        const GameFiles::Found found = folder.find(*relative);
        if (found.where == GameFiles::Found::Where::Nowhere) {
            Console::error(*relative + QStringLiteral(": the game has no such file (") + lineText(number) + u')');
            failed = true;
            continue;
        }
        ItemSource item = ItemSource::inGame(files, *relative, found);
        const QString key = item.isArchived() ? item.entryKey() : item.path();
        if (const auto earlier = lineOfFile.constFind(key); earlier != lineOfFile.constEnd()) {
            Console::error(*relative + QStringLiteral(": the file of line %1 again (").arg(*earlier) + lineText(number)
                           + QStringLiteral("): one row"));
            continue;
        }
        lineOfFile.insert(key, number);
        items.push_back(std::move(item));
    }
    // A file the list does not name is no item of the game: a copy, a
    // backup, an item whose line is still to be written. Each is named, so
    // that a line forgotten is seen.
    for (const QString &name : folder.names()) {
        if (name.endsWith(QStringLiteral(".pro"), Qt::CaseInsensitive) && !named.contains(folded(name)))
            Console::error(prefix + name + QStringLiteral(": ") + GameData::itemList()
                           + QStringLiteral(" does not name it, so the game never reads it: left out"));
    }
    return items;
}
