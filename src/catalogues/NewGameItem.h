#pragma once

#include "core/Failure.h"
#include "core/FileIdentity.h"
#include "gamefiles/GameFiles.h"
#include "messages/CodePage.h"

#include <QByteArray>
#include <QString>

// Adding an item to a game: the next item number N, a new loose item file
// made from a source item (N in bytes 0x00-0x03, its text id N x 100 in
// bytes 0x04-0x07, every other byte the source's), the file's name appended
// to the game's proto/items/items.lst (its line is the item's number) and
// its name and description lines added to pro_item.msg. Either all three
// files change or none does.
//
// The list and pro_item.msg are written to their loose copies, made from
// the archived ones when there are none; their bytes are kept but for the
// lines added, in the files' own line ends.
class NewGameItem
{
public:
    // The window shows item numbers, and pro_item.msg numbers its lines,
    // as 16-bit signed numbers.
    static constexpr int HighestNumber = 32767;

    struct Request
    {
        QByteArray source; // the source item's bytes
        QString name;
        QString description;
        QString fileName; // empty: N in eight digits, then ".pro"
    };

    // A file the adding replaces or makes, with its content before (as read
    // for the plan) and after.
    struct Change
    {
        QString path;
        bool existed = false;
        QByteArray before;
        FileIdentity identity; // as read
        QByteArray after;
    };

    // Everything adding writes, worked out without writing anything.
    struct Plan
    {
        int number = 0;
        QString fileName;
        QString itemPath; // the new loose item file
        QByteArray itemBytes;
        Change list;
        Change messages;
    };

    // The plan, or the refusal: a name or description that holds a line
    // break or a character the code page cannot hold, a number past
    // HighestNumber, a file name the list or the folder holds already, a
    // source that is no item, a list or pro_item.msg that cannot be read or
    // written. messagePath is the pro_item.msg that saves write; where it
    // has no loose file yet, the game's archived one is read.
    static Result<Plan> plan(const GameFiles &files, const QString &messagePath, const CodePage &codePage,
                             const Request &request);

    // Writes the plan: the item file first (never over an existing file),
    // then the list, then pro_item.msg. A list or pro_item.msg that another
    // program changed since the plan was made is refused before anything is
    // written. On any failure every file written is put back as it was and
    // the folders made are removed; the failure names the file that failed.
    static Result<void> commit(const Plan &plan);

    // Whether the game's item list names fileName (letter case aside).
    static bool isListed(const GameFiles &files, const QString &fileName, const CodePage &codePage);

    // The list's bytes with name added as the line after its last line that
    // is not blank; number becomes that line's number.
    static QByteArray withListLine(const QByteArray &list, const QByteArray &name, int &number);
    // The message file's bytes with the lines added at the end, in its own
    // line ends.
    static QByteArray withMessageLines(const QByteArray &messages, const QByteArrayList &lines);
};
