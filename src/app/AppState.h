#pragma once

#include "app/EditState.h"
#include "catalogues/ChoiceEntries.h"
#include "catalogues/FrameCatalogues.h"
#include "messages/CodePage.h"
#include "messages/MessageLines.h"
#include "record/ProtoBuffer.h"

#include <QString>
#include <QStringList>

// The rows of the chooser's last listing, with what they were built from, so
// that a reopening can tell whether they still describe the folder it shows.
struct ChooserRows
{
    QStringList rows;      // one row per listed file, in list order
    QString folder;        // the folder listed
    QString pattern;       // "*.pro" or "*.*"
    QStringList fileNames; // the names listed, row k for fileNames[k]
    bool built = false;    // false until the first listing of the run
};

// Everything the editor keeps for the whole run, in one place. One instance
// lives in main(); tests make their own.
struct AppState
{
    QString programFolder; // pro_item.msg is read from and written to here
    CodePage codePage = CodePage::forLocale();
    EditState edit;
    ProtoBuffer protoBuffer;
    MessageLines messageLines;
    FrameCatalogues frames;
    ChoiceEntries lists; // what the drop-down lists hold, filled at start-up
    ChooserRows chooserRows;
};
