#pragma once

#include "catalogues/FrameCatalogues.h"
#include "core/Failure.h"
#include "gamefiles/GameFiles.h"
#include "messages/CodePage.h"
#include "preview/ItemPreview.h"

#include <QString>

// The lists the editor works with: the built-in ones, or a modded game's own,
// read from its files as the game reads them. A game adds frames and items past the built-in
// lists, and its records may hold list values the editor has no name for;
// with a game's lists such a value is shown as an extra entry instead of
// refusing the record.
class GameData
{
public:
    // The built-in frame catalogues and item numbers 1 to 531.
    static GameData builtIn();

    // The lists of the game, or the failure of the first list that cannot be
    // read, its path the list's name as displayName() gives it; a line on
    // standard error has said why.
    static Result<GameData> load(const GameFiles &files, const CodePage &codePage);

    // The files read from the game, as the game names them.
    static QString groundList() { return QStringLiteral("art/items/items.lst"); }
    static QString invenList() { return QStringLiteral("art/inven/inven.lst"); }
    static QString itemList() { return QStringLiteral("proto/items/items.lst"); }
    // Where the Open window starts.
    static QString itemFolder() { return QStringLiteral("proto/items"); }

    // The names of the lines of a list file: CR LF or LF ends a line, and a
    // last line without one counts; nothing else is trimmed.
    static QStringList linesOf(const QByteArray &bytes, const CodePage &codePage);

    const FrameCatalogues &frames() const { return m_frames; }
    // Item numbers from 1 to this pass the item test.
    int highestItemNumber() const { return m_highestItemNumber; }
    // The item test: a game's reads the text id as the game does.
    ItemTest itemTest() const { return {m_highestItemNumber, m_fromGame}; }
    // True for a game's own lists.
    bool showsUnlistedValues() const { return m_fromGame; }

private:
    FrameCatalogues m_frames;
    int m_highestItemNumber = ItemPreview::BaseHighestItemNumber;
    bool m_fromGame = false;
};
