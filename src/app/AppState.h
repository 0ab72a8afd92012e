#pragma once

#include "app/EditState.h"
#include "catalogues/ChoiceEntries.h"
#include "catalogues/FrameCatalogues.h"
#include "chooser/ChooserRows.h"
#include "messages/CodePage.h"
#include "messages/MessageLines.h"
#include "record/ProtoBuffer.h"

#include <QString>
#include <QStringList>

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
