#pragma once

#include "app/EditState.h"
#include "catalogues/ChoiceEntries.h"
#include "catalogues/GameData.h"
#include "chooser/ChooserRows.h"
#include "core/FileIdentity.h"
#include "messages/CodePage.h"
#include "messages/MessageFile.h"
#include "messages/MessageFileStamp.h"
#include "messages/MessageLines.h"
#include "record/ProtoBuffer.h"

#include <QDir>
#include <QString>
#include <QStringList>

// Everything the editor keeps for the whole run, in one place. One instance
// lives in main(); tests make their own.
struct AppState
{
    QString programFolder; // the chooser's first folder, and pro_item.msg's unless messagePath names one
    QString messagePath;   // the pro_item.msg the user named; empty for the one in programFolder
    QString dataFolder;    // a modded game's data folder to take the lists from; empty for the built-in ones
    CodePage codePage = CodePage::forLocale();
    EditState edit;
    ProtoBuffer protoBuffer;
    // The item file the record was read from or last saved to, as it was
    // then, so that a save can tell whether another program changed it.
    QString recordPath;
    FileIdentity recordFile;
    MessageLines messageLines;
    MessageFileStamp messageStamp; // pro_item.msg as last read or written
    GameData game;                 // the frame lists and the item test's item numbers, set at start-up
    ChoiceEntries lists;           // what the drop-down lists hold, filled at start-up
    ChooserRows chooserRows;

    // The pro_item.msg that is read at start-up and written by saves.
    QString messageFilePath() const
    {
        if (!messagePath.isEmpty())
            return messagePath;
        return dataFolder.isEmpty() ? MessageFile::pathIn(programFolder)
                                    : QDir::toNativeSeparators(QDir(dataFolder).filePath(GameData::messageFile()));
    }
};
