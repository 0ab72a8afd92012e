#pragma once

#include "cli/ErrorNotifier.h"
#include "cli/ItemLoader.h"
#include "gamefiles/GameFiles.h"

#include <QString>

#include <optional>

class GameItemFolder;

// An item as a command is given it: a path on disk, or, with --data, the
// item as the game names it ("proto/items/00000143.pro", letter case aside,
// "\" counted as "/") when no file of that path is on disk. Such an item is
// read where the game reads it, its loose file or else an archive's entry;
// a change to an archived item is saved to a new loose file where the game
// reads first, and the archive is never written.
class ItemSource
{
public:
    // files: the game's (--data), or nullptr. folder, when given, looks the
    // item folder's files up.
    static ItemSource of(const QString &given, const GameFiles *files, const GameItemFolder *folder = nullptr);
    // What the game found at relative, named so.
    static ItemSource inGame(const GameFiles &files, const QString &relative, const GameFiles::Found &found);

    // As the command was given it: what its lines name.
    const QString &given() const { return m_given; }
    // Found through the game, not at the path given.
    bool throughGame() const { return m_files != nullptr; }
    // Read from an archive: no loose file was there.
    bool isArchived() const { return m_found.where == GameFiles::Found::Where::Archive; }
    // The file on disk that is read; empty for an archived item.
    const QString &path() const { return m_path; }
    // Where a change is written: the file read, or an archived item's loose
    // copy, in the folders that are there letter case aside.
    QString savePath() const;
    // Whether anything is now where the loose copy of an archived item would
    // go, letter case aside: a loose file made since the item was read, which
    // a save must not replace unseen.
    bool looseCopyTaken() const;
    // "loose" or the archive's file name.
    QString sourceName() const;
    // The same archive entry, for an archived item: "ARCHIVE:ENTRY".
    QString entryKey() const;

    // The item with the window's tests; nullopt after the notice.
    std::optional<ItemLoader::Item> load(ErrorNotifier &notifier, ItemTest itemTest, QByteArray *read = nullptr) const;

private:
    QString m_given;
    QString m_path;
    const GameFiles *m_files = nullptr;
    QString m_relative;
    GameFiles::Found m_found;
};
