#pragma once

#include "chooser/ChooserMode.h"
#include "chooser/ChooserPath.h"
#include "chooser/ChooserRows.h"
#include "chooser/DriveList.h"
#include "chooser/FolderChain.h"
#include "gamefiles/GameFiles.h"
#include "messages/MessageLines.h"

#include <QFlags>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// One showing of the file chooser, without its window: the folder, the
// pattern, the files listed and their rows, the drives and the folder chain,
// and how the showing ended. The window shows it and forwards the user's
// actions; the caller reads the ending.
class ChooserSession
{
public:
    // What the chooser is opened with.
    struct Opening
    {
        ChooserMode mode = ChooserMode::Open;
        QString currentPath;    // the record's file; empty before the first open of the run
        QString programFolder;  // where the first opening of a run starts; empty: the executable's folder
        qint16 filterIndex = 0; // 0 item files, any other value all files
        ItemTest itemTest = {}; // the item test's
        // The game in use, if any: the first opening starts in its item
        // folder, which lists the files the game sees there, archived ones
        // included, whether or not the folder is on disk.
        std::shared_ptr<const GameFiles> game = nullptr;
    };

    // What an action changed, for the window to show again.
    enum Change { FolderChanged = 0x1, RowsChanged = 0x2 };
    Q_DECLARE_FLAGS(Changes, Change)

    // How the showing ended. Only Cancel and an acceptance end it; the close
    // box leaves it Closed, which changes nothing.
    enum class Ending { Closed, Cancelled, Accepted };

    // Runs the opening: the folder of currentPath with the cached rows when
    // they fit its listing, else the rows built afresh; with no currentPath,
    // the program's folder with its rows built. A rebuild replaces cache.
    ChooserSession(const Opening &opening, ChooserRows &cache, const MessageLines &lines,
                   DriveList drives = DriveList::mounted());

    ChooserMode mode() const { return m_mode; }
    QString folder() const { return m_folder; } // in Qt's form ("/" separators)
    QString pattern() const { return m_pattern; }
    qint16 filterIndex() const { return m_filterIndex; }
    // File1: entry k belongs to row k. The list as text, made when asked for.
    const ListedNames &listedNames() const { return m_files; }
    QStringList fileNames() const { return m_files.toStringList(); }
    // FileList; rows().texts() gives the rows as text.
    const ChooserRows &rows() const { return m_rows; }
    // The game's item folder in Qt's form; empty without a game.
    const QString &gameItemFolder() const { return m_gameItemFolder; }
    const DriveList &drives() const { return m_drives; }
    int driveIndex() const { return m_drives.driveOf(m_folder); }
    const FolderChain &folderChain() const { return m_chain; }

    // A folder opened in the folder list, or set from code. The same folder
    // again changes nothing.
    Changes openFolder(const QString &folder);
    // The drive at index in drives(): its root folder.
    Changes chooseDrive(int index);
    // 0 item files, else all files. Lists the folder again and rebuilds.
    Changes chooseFilter(int index);

    // The name a pick of row copies into the name box: the file's own name,
    // in its own letter case; empty when there is no such row.
    QString fileOfRow(int row) const;

    // The OK action's checks on the text of the name box; an Accept outcome
    // accepts its path. The path of an AskOverwrite outcome is accepted only
    // when the user agrees. With a game, a text with "*" or "?" that names
    // no file is a pattern over the rows (RowsMatched); in its item folder a
    // name the game has only in an archive is that archived file, at the
    // path of its loose copy.
    ChooserPath::Result ok(const QString &typed);
    void agreeToOverwrite(const ChooserPath::Result &asked);
    void cancel();

    Ending ending() const { return m_ending; }
    // In native form; set when Accepted. A name that is not valid UTF-8 is
    // carried escaped: FileNameBytes::encodePath gives the bytes to open.
    QString acceptedPath() const { return m_acceptedPath; }
    // Set when the accepted path is an archived file of the game's item
    // folder that has no loose copy: where its bytes are.
    const std::optional<GameFiles::Found> &acceptedArchived() const { return m_acceptedArchived; }

private:
    QString programFolder() const;
    QString startFolder(const QString &currentPath) const;
    void listFiles();
    void rebuildRows();
    void accept(const QString &path);
    bool inGameItemFolder() const { return !m_gameItemFolder.isEmpty() && m_folder == m_gameItemFolder; }
    // The folder or one above it on the way to the game's item folder.
    bool onWayToGameItemFolder(const QString &folder) const;
    void listGameItems();
    void matchRows(const QString &pattern);
    ChooserPath::Result checkGameItem(const ChooserPath::Result &onDisk);

    ChooserMode m_mode;
    QString m_programFolder;
    ChooserRows &m_cache;
    const MessageLines &m_lines;
    ItemTest m_itemTest;
    DriveList m_drives;
    std::shared_ptr<const GameFiles> m_game;
    QString m_gameItemFolder;

    bool m_suppressRefresh = false;
    QString m_folder;
    QString m_pattern;
    qint16 m_filterIndex = 0;
    ListedNames m_files; // File1
    ChooserRows m_rows;  // FileList
    FolderChain m_chain;
    // What the last listing gave besides File1, for the rows built from it.
    QStringList m_listedSubfolders;
    std::shared_ptr<FolderWatch> m_listedWatch;

    Ending m_ending = Ending::Closed;
    QString m_acceptedPath;
    std::optional<GameFiles::Found> m_acceptedArchived;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ChooserSession::Changes)
