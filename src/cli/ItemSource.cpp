/*
 * Decides where an item named on a command line is read and saved. of() keeps a path that exists
 * on disk, and only for a missing path with game files does it try the game's relative name,
 * through the folder when one is given, before handing a found item to inGame(). inGame() stores
 * the lookup result and sets m_path only for a loose file, so an archived item keeps an empty path
 * and isArchived() steers load(), savePath() and entryKey() to the archive side.
 */
#include "cli/ItemSource.h"

#include "cli/GameItemFolder.h"
#include "core/PathBytes.h"

ItemSource ItemSource::of(const QString &given, const GameFiles *files, const GameItemFolder *folder)
{
    ItemSource onDisk;
    onDisk.m_given = given;
    onDisk.m_path = given;
    // A file on disk is what it always was; the game is asked only for a
    // path that names nothing there.
    if (!files || PathBytes::kindOf(given) != PathBytes::Kind::Missing)
        return onDisk;
    QString reason;
    const std::optional<QString> relative = GameFiles::relativePath(given, reason);
    if (!relative)
        return onDisk;
    const GameFiles::Found found = folder ? folder->find(*relative) : files->find(*relative);
    // Nowhere in the game either: the path as given fails as it always did.
    if (found.where == GameFiles::Found::Where::Nowhere)
        return onDisk;
    // inGame() names the source by its relative path; that name is replaced so that lines name the
    // item as the user typed it.
    ItemSource inTheGame = inGame(*files, *relative, found);
    inTheGame.m_given = given;
    return inTheGame;
}

ItemSource ItemSource::inGame(const GameFiles &files, const QString &relative, const GameFiles::Found &found)
{
    ItemSource source;
    source.m_given = relative;
    source.m_files = &files;
    source.m_relative = relative;
    source.m_found = found;
    if (found.where == GameFiles::Found::Where::Loose)
        source.m_path = found.loosePath;
    return source;
}

QString ItemSource::savePath() const
{
    return isArchived() ? m_files->loosePathFor(m_relative) : m_path;
}

bool ItemSource::looseCopyTaken() const
{
    return isArchived() && PathBytes::kindOf(m_files->loosePathFor(m_relative)) != PathBytes::Kind::Missing;
}

QString ItemSource::sourceName() const
{
    return m_files ? m_files->sourceName(m_found) : QStringLiteral("loose");
}

QString ItemSource::entryKey() const
{
    return isArchived() ? QStringLiteral("%1:%2").arg(m_found.archive).arg(m_found.entry) : QString();
}

std::optional<ItemLoader::Item> ItemSource::load(ErrorNotifier &notifier, ItemTest itemTest, QByteArray *read) const
{
    // Only an archive entry takes the GameFiles overload; a loose file found through the game is
    // read by its path, just as a file on disk is.
    if (isArchived())
        return ItemLoader::load(*m_files, m_found, notifier, itemTest, read);
    return ItemLoader::load(m_path, notifier, itemTest, read);
}
