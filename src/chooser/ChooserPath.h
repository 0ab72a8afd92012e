#pragma once

#include "chooser/ChooserMode.h"
#include "messages/MessageLines.h"
#include "preview/ItemPreview.h"

#include <QString>

// The rules of the chooser's OK action: which path the name box asks for, and
// whether it may be accepted. Nothing is shown here; the window shows the
// message of an outcome.
class ChooserPath
{
public:
    enum class Outcome {
        Accept,       // the path may be taken
        AskOverwrite, // Save over any existing entry but a folder (links, dangling ones too): only when the user agrees
        WrongFileName, // empty name, a name box ending in a separator, a path the system refuses, Save in a
                       // folder that does not exist, Open: a file that cannot be read for the item test
        FileNotFound,  // Open: no ordinary file (regular after following links, not hidden) at the path
        NotItemFile,   // Open: the file fails the item test
        RowsMatched,   // with a game: the text was a pattern, and the rows shown are those that match it
    };

    struct Result
    {
        Outcome outcome;
        // The path asked for, in native form; empty when there is none. A name
        // that is not valid UTF-8 is carried escaped: FileNameBytes::encodePath
        // gives the bytes to open.
        QString path;
    };

    // The part of text after its last native separator; empty when it ends in one.
    static QString FileNameOf(const QString &text);

    // The path the name box asks for in the folder shown (Qt's form): the folder
    // joined with the name, or the text as typed when it holds a separator
    // (taken in the folder shown when it is not absolute); ".pro" added when
    // the whole path holds no ".". Empty when the name is empty.
    static QString requestedPath(const QString &folder, const QString &typed);

    // The OK action's checks on the text of the name box. Open reads the
    // first bytes of an existing file for the item test; nothing is written.
    static Result check(const QString &folder, const QString &typed, ChooserMode mode, const MessageLines &lines,
                        ItemTest itemTest = {});

    // The message of an outcome: the refusal's notice, or the overwrite question.
    static QString message(Outcome outcome);
};
