#pragma once

#include "pictures/ItemPictures.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the command line asks for, checked for form: a command, its options
// and its files. Whether the files and values are good is the commands'.
struct CommandLine
{
    enum class Command { Help, Version, Show, Diff, Set, Extract, List, Table, Apply, Picture, New };
    enum class Format { Text, Json };

    // Exit statuses: diff's 1 means that the files differ.
    static constexpr int Success = 0;
    static constexpr int Failed = 1;
    static constexpr int UsageError = 2;
    // A write that failed after the first one (apply, new).
    static constexpr int WriteFailed = 2;
    // Standard output could not take what was written to it.
    static constexpr int OutputFailed = 2;

    Command command = Command::Help;
    QString messageFile; // empty without --msg
    QString dataFolder;  // empty without --data
    QString codePage;    // --codepage, one of CodePage::knownNames(); empty: the locale's
    Format format = Format::Text;
    bool dryRun = false;
    bool textconv = false;                     // show as git's textconv: a file it cannot show is text too
    QString assignments;                       // set's FIELD=VALUE[,…]
    QStringList types;                         // table's --type, as given
    QString output;                            // table's and picture's -o; for table, standard output when empty
    std::optional<ItemPictures::Kind> picture; // picture's --inven or --ground
    bool force = false;                        // apply's --force
    QStringList files;                         // item files; extract's paths; ls's pattern
    QString filesFrom;                         // table's and set's --files-from: a list file, or "-"
    std::optional<QString> newName;            // new's --name; the source item's name when not given
    std::optional<QString> newDescription;     // new's --description
    QString newFileName;                       // new's --file; empty: the item number's own name

    // The item files of --files-from appended to files: one path a line, as
    // bytes. False with the reason in error when the list cannot be read.
    bool readFilesFrom(QString &error);
    // The bound of a list of files: millions of paths.
    static constexpr qint64 MaxFileListSize = qint64(256) * 1024 * 1024;

    // The arguments after the program's name; nullopt with the reason in
    // error when they do not make a command.
    static std::optional<CommandLine> parse(const QStringList &arguments, QString &error);

    // The line that refuses --data when it names a file or nothing, said
    // before any command reads the game; empty when it names a folder or is
    // not given.
    QString dataFolderRefusal() const;

    static QString helpText();
    static QString versionText();
    static QString programName() { return QStringLiteral("protowright-cli"); }
};
