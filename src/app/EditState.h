#pragma once

#include "chooser/ChooserMode.h"

#include <QString>

// The editing variables that every part of the editor shares.
struct EditState
{
    QString currentPath;  // file of the open record; empty until the first open
    QString previousPath; // currentPath as it was when the chooser opened
    ChooserMode chooserMode = ChooserMode::Open;
    bool recordDirty = false;   // the window holds record values not yet saved
    bool textDirty = false;     // the window holds a name or description not yet saved
    bool loadingRecord = false; // a record is being opened and shown
    qint16 ItemType = 0;        // item type code of the record shown
    qint16 fileFilterIndex = 0; // chooser filter: 0 item files, 1 all files
};
