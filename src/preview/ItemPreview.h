#pragma once

#include "messages/MessageLines.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

// Which files pass the item test: item numbers 1 to highestItemNumber (bytes
// 0x02-0x03), with the text id 100 times the number. The text id is read
// from bytes 0x06-0x07, or with a game in use from bytes 0x04-0x07 as the
// game reads it, so that items from 656 on (whose text id needs more than 16
// bits) pass too.
struct ItemTest
{
    static constexpr int BaseHighestItemNumber = 531;

    // Implicit from a number: the text id in bytes 0x06-0x07.
    ItemTest(int highest = BaseHighestItemNumber, bool wide = false) : highestItemNumber(highest), wideTextId(wide) { }

    int highestItemNumber;
    bool wideTextId;
};

// The file chooser's row for one file, and the item test.
class ItemPreview
{
public:
    static constexpr int NameColumnWidth = 20;
    // The bytes of a file that the preview reads.
    static constexpr int FirstByteCount = 8;
    // The highest item number of the built-in lists; a game's own item list
    // may give another (highestItemNumber below).
    static constexpr int BaseHighestItemNumber = ItemTest::BaseHighestItemNumber;

    // What the preview says of a file that fails the item test.
    static QString notItemFile() { return QStringLiteral("not .pro file type"); }

    // The name lower-cased and padded with blanks to width; longer names whole.
    static QString PadFileName(const QString &name, int width);

    // The item test on a file's first bytes (missing bytes count as 0): an
    // item number of 1 to highestItemNumber and a text id of 100 times it.
    static bool isItemFile(QByteArrayView firstBytes, ItemTest itemTest = {});
    // The text id as the test reads it (missing bytes count as 0).
    static qint64 textIdOf(QByteArrayView firstBytes, ItemTest itemTest = {});

    // From a file's first bytes (missing bytes count as 0): the item's name,
    // empty text when no message line carries its text id, or notItemFile().
    static QString PreviewItemName(QByteArrayView firstBytes, const MessageLines &lines, ItemTest itemTest = {});
    // The same undecoded: nullopt when the file fails the item test, else the
    // bytes of the item's name in the lines (valid until they change), empty
    // when no line carries its text id.
    static std::optional<QByteArrayView> itemNameBytes(QByteArrayView firstBytes, const MessageLines &lines,
                                                       ItemTest itemTest = {});

    // Reads up to FirstByteCount bytes of the file at path into bytes; -1 when
    // it cannot be opened or read, or is no regular file. It never waits for
    // a FIFO or a device.
    static qsizetype readFirstBytes(const QString &path, char *bytes);
#ifndef Q_OS_WIN
    // The same for name (its bytes) inside the open folder folderFd. listedRegular:
    // the folder's listing said the entry is a regular file itself (no link),
    // so its type is not asked again.
    static qsizetype readFirstBytesAt(int folderFd, const char *name, char *bytes, bool listedRegular = false);
#endif

    // The same for a file; nullopt when the file cannot be opened or read.
    static std::optional<QString> PreviewItemName(const QString &path, const MessageLines &lines,
                                                  ItemTest itemTest = {});

    // The row text: PadFileName(fileName, 20) + the preview of the file.
    // A file that cannot be read gives the name column and unreadableText().
    static QString Row(const QString &fileName, const QString &path, const MessageLines &lines, ItemTest itemTest = {});
    // The rows of files of one folder, in the order given.
    static QStringList Rows(const QString &folder, const QStringList &fileNames, const MessageLines &lines,
                            ItemTest itemTest = {});
    static QString unreadableText()
    {
        return QStringLiteral("(can not read file)");
    }

private:
    // PadFileName with room reserved for room more characters.
    static QString paddedName(const QString &name, int width, qsizetype room);
    static QString rowText(const QString &fileName, const std::optional<QString> &name);
};
