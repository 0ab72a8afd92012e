#pragma once

#include "catalogues/FrameCatalogues.h"
#include "messages/CodePage.h"
#include "preview/ItemPreview.h"

#include <QString>

#include <optional>

// The lists the editor works with: the built-in ones, or a modded game's own,
// read from its data folder. A game adds frames and items past the built-in
// lists, and its records may hold list values the editor has no name for;
// with a game's lists such a value is shown as an extra entry instead of
// refusing the record.
class GameData
{
public:
    // The built-in frame catalogues and item numbers 1 to 531.
    static GameData builtIn();

    // The lists of the game whose data folder is folder. nullopt when a list
    // cannot be read: failedFile names it, and a line on standard error says
    // why.
    static std::optional<GameData> load(const QString &folder, const CodePage &codePage, QString &failedFile);

    // The files read from a data folder.
    static QString groundListIn(const QString &folder);
    static QString invenListIn(const QString &folder);
    static QString itemListIn(const QString &folder);
    static QString messageFileIn(const QString &folder);

    // The names of the lines of a list file: CR LF or LF ends a line, and a
    // last line without one counts; nothing else is trimmed.
    static QStringList linesOf(const QByteArray &bytes, const CodePage &codePage);

    const FrameCatalogues &frames() const { return m_frames; }
    // Item numbers from 1 to this pass the item test.
    int highestItemNumber() const { return m_highestItemNumber; }
    // True for a game's own lists.
    bool showsUnlistedValues() const { return m_fromGame; }

private:
    FrameCatalogues m_frames;
    int m_highestItemNumber = ItemPreview::BaseHighestItemNumber;
    bool m_fromGame = false;
};
