#pragma once

// What the chooser's tests share: item files' first bytes, a small
// pro_item.msg, the expected row text, and a folder of item files. Header-only,
// so the core tests stay free of the widget libraries.

#include "CoreTestSupport.h"

#include "messages/CodePage.h"
#include "messages/MessageLines.h"

#include <QByteArray>
#include <QDir>
#include <QString>

namespace ChooserFixture {

// The first eight bytes of an item file: item number n, text id 100 × n
// unless given.
inline QByteArray itemBytes(int itemNumber, int textId = -1)
{
    if (textId < 0)
        textId = 100 * itemNumber;
    QByteArray bytes(8, '\0');
    bytes[2] = char(itemNumber >> 8);
    bytes[3] = char(itemNumber & 0xff);
    bytes[6] = char(textId >> 8);
    bytes[7] = char(textId & 0xff);
    return bytes;
}

// Items 5 Knife, 6 Sword and 8 Spear; item 7 has no name.
inline MessageLines messageLines()
{
    const QByteArray text("{500}{}{Knife}\r\n{501}{}{A sharp knife.}\r\n"
                          "{600}{}{Sword}\r\n{800}{}{Spear}\r\n");
    return *MessageLines::fromBytes(text, CodePage::named(QStringLiteral("windows-1252")));
}

// The preview row of a file whose item has that name.
inline QString row(const QString &fileName, const QString &itemName)
{
    return fileName.toLower().leftJustified(20, u' ') + itemName;
}

// A folder of item files: A.pro (Knife), b.PRO (Sword), c.txt (not an
// item), a hidden item file and a subfolder whose name matches "*.pro".
inline bool makeItemFolder(const QString &folder)
{
    return QDir().mkpath(folder) && writeFile(folder + QStringLiteral("/A.pro"), itemBytes(5))
        && writeFile(folder + QStringLiteral("/b.PRO"), itemBytes(6))
        && writeFile(folder + QStringLiteral("/c.txt"), QByteArray("text"))
        && writeFile(folder + QStringLiteral("/.hidden.pro"), itemBytes(5))
        && QDir().mkpath(folder + QStringLiteral("/sub.pro"));
}

// A path as messages show it.
inline QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace ChooserFixture
