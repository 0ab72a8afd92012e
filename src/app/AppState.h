#pragma once

#include "app/EditState.h"
#include "catalogues/ChoiceEntries.h"
#include "catalogues/GameData.h"
#include "chooser/ChooserRows.h"
#include "core/FileIdentity.h"
#include "gamefiles/GameFiles.h"
#include "gamefiles/GameMessages.h"
#include "messages/CodePage.h"
#include "messages/MessageFile.h"
#include "messages/MessageFileStamp.h"
#include "messages/MessageLines.h"
#include "record/ProtoBuffer.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Everything the editor keeps for the whole run, in one place. One instance
// lives in main(); tests make their own.
struct AppState
{
    QString programFolder; // the chooser's first folder, and pro_item.msg's unless messagePath names one
    QString messagePath;   // the pro_item.msg the user named; empty for the one in programFolder
    QString dataFolder;    // the game folder or data folder to take the lists from; empty for the built-in ones
    std::shared_ptr<const GameFiles> gameFiles; // dataFolder's files, opened by openGame()
    std::optional<GameMessages> gameMessages;   // its pro_item.msg, unless messagePath names another
    // pro_item.msg was read from an archive and has no loose copy yet: the
    // first save writes one.
    bool messageInArchive = false;
    bool gameFolderRemembered = false; // dataFolder is the one a start from the menu remembers
    CodePage codePage = CodePage::forLocale();
    EditState edit;
    ProtoBuffer protoBuffer;
    // The item file the record was read from or last saved to, as it was
    // then, so that a save can tell whether another program changed it.
    QString recordPath;
    FileIdentity recordFile;
    // The game's archive the record was read from (its file name) while it
    // has no loose copy; recordPath is then where its loose copy goes.
    QString recordArchive;
    MessageLines messageLines;
    MessageFileStamp messageStamp; // pro_item.msg as last read or written
    GameData game;                 // the frame lists and the item test's item numbers, set at start-up
    ChoiceEntries lists;           // what the drop-down lists hold, filled at start-up
    ChooserRows chooserRows;

    // Opens the game's files of dataFolder, once; nothing without one.
    void openGame()
    {
        if (dataFolder.isEmpty() || gameFiles)
            return;
        gameFiles = std::make_shared<const GameFiles>(GameFiles::open(dataFolder));
        if (messagePath.isEmpty())
            gameMessages.emplace(gameFiles);
    }

    // The pro_item.msg that saves write, and that is read at start-up unless
    // the game's is in an archive.
    QString messageFilePath() const
    {
        if (!messagePath.isEmpty())
            return messagePath;
        return gameMessages ? gameMessages->savePath() : MessageFile::pathIn(programFolder);
    }

    // The game's item folder, where its loose item files are, whether or not
    // it is on disk yet; empty without a game.
    QString gameItemFolder() const { return gameFiles ? gameFiles->loosePathFor(GameData::itemFolder()) : QString(); }
};
