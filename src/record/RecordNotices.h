#pragma once

#include <QString>

// The notices of opening, showing and storing an item file, shared by every
// program that opens item files the way the window does.
class RecordNotices
{
public:
    // The file fails the item test of the file chooser.
    static QString notItemFile() { return QStringLiteral("This is not a VT2 item file!"); }
    // The file is longer than MaxRecordSize.
    static QString tooBig() { return QStringLiteral("This file is too Big to open!"); }
    // Byte 0x23 holds no item type the editor knows.
    static QString unknownType() { return QStringLiteral("Error, unknown file type!"); }
    // A field cannot be shown, or the name or description line cannot be taken apart.
    static QString openError() { return QStringLiteral("Open error!"); }
    // A value cannot be stored.
    static QString unvalidValue() { return QStringLiteral("Error, unvalid value!"); }
};
