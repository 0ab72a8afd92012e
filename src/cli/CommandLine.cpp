/*
 * Turns the program's arguments into a CommandLine and supplies its help and version texts. parse
 * reads the first argument as the command, then walks the rest once. Each option is matched in a
 * chain of tests, each of which accepts it only for the commands it names; a non-option argument
 * is an operand, and an option no test takes is an error. After the walk, per-command rules decide
 * what the operands become: files, assignments, paths or a pattern. readFilesFrom is a later step
 * that appends --files-from's paths to files, and dataFolderRefusal checks --data against the
 * disk.
 */
#include "cli/CommandLine.h"

#include "ProgramVersion.h"
#include "cli/InputFile.h"
#include "core/FileNameBytes.h"
#include "core/PathBytes.h"
#include "messages/CodePage.h"

namespace {

using Command = CommandLine::Command;

// Names are compared exactly, letter case included; help and version also answer to their option
// spellings given as the first argument, such as "-h" or "--version".
std::optional<Command> commandNamed(const QString &name)
{
    if (name == u"show")
        return Command::Show;
    if (name == u"diff")
        return Command::Diff;
    if (name == u"set")
        return Command::Set;
    if (name == u"extract")
        return Command::Extract;
    if (name == u"ls")
        return Command::List;
    if (name == u"table")
        return Command::Table;
    if (name == u"apply")
        return Command::Apply;
    if (name == u"picture")
        return Command::Picture;
    if (name == u"new")
        return Command::New;
    if (name == u"help" || name == u"--help" || name == u"-h")
        return Command::Help;
    if (name == u"--version" || name == u"-v")
        return Command::Version;
    return std::nullopt;
}

// The value of "--name=value" or of "--name value"; nullopt when argument
// is not that option. A missing value is an empty one.
std::optional<QString> optionValue(const QStringList &arguments, qsizetype &i, QStringView name)
{
    // In the separate form, i is advanced past the value so that the caller's loop skips it; at
    // the end of the list the value is empty, which the options that need one refuse.
    const QString &argument = arguments.at(i);
    if (argument == name)
        return ++i < arguments.size() ? arguments.at(i) : QString();
    // The character after the name must be '=', so "--msgX" is not --msg, while "--msg=" gives an
    // empty value.
    if (argument.startsWith(name) && argument.size() > name.size() && argument.at(name.size()) == u'=')
        return argument.mid(name.size() + 1);
    return std::nullopt;
}

} // namespace

std::optional<CommandLine> CommandLine::parse(const QStringList &arguments, QString &error)
{
    if (arguments.isEmpty()) {
        // An empty list has no command to pick.
        error = QStringLiteral("no command given");
        return std::nullopt;
    }
    const std::optional<Command> command = commandNamed(arguments.first());
    if (!command) {
        error = QStringLiteral("unknown command: ") + arguments.first();
        return std::nullopt;
    }
    CommandLine line;
    line.command = *command;
    // help and version look at nothing after the command.
    if (*command == Command::Help || *command == Command::Version)
        return line;

    QStringList operands;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // A lone "-" is an operand, and after "--" every argument is one, even one that starts
        // with '-'.
        if (optionsEnded || !argument.startsWith(u'-') || argument == u"-") {
            operands.append(argument);
            continue;
        }
        if (argument == u"--") {
            optionsEnded = true;
        } else if (argument == u"--help" || argument == u"-h") {
            line.command = Command::Help;
            return line;
        } else if (const std::optional<QString> msg = optionValue(arguments, i, u"--msg")) {
            // An explicit empty value, as in --msg=, is refused the same way as a missing one.
            if (msg->isEmpty()) {
                error = QStringLiteral("--msg needs a file");
                return std::nullopt;
            }
            line.messageFile = *msg;
        } else if (const std::optional<QString> data = optionValue(arguments, i, u"--data")) {
            if (data->isEmpty()) {
                error = QStringLiteral("--data needs a folder");
                return std::nullopt;
            }
            line.dataFolder = *data;
        } else if (const std::optional<QString> codePage = optionValue(arguments, i, u"--codepage")) {
            // Any spelling that CodePage::known accepts is stored as the page's own name, not as
            // the spelling given.
            const std::optional<CodePage> page = CodePage::known(*codePage);
            if (!page) {
                error = QStringLiteral("--codepage takes ") + CodePage::knownNames().join(QStringLiteral(", "))
                    + QStringLiteral(" (or cp1251, 1251, ...)");
                return std::nullopt;
            }
            line.codePage = page->name();
        } else if (const std::optional<QString> format = optionValue(arguments, i, u"--format");
                   format && *command == Command::Show) {
            // --format is taken only by show, and only text and json are accepted.
            if (*format == u"text") {
                line.format = Format::Text;
            } else if (*format == u"json") {
                line.format = Format::Json;
            } else {
                error = QStringLiteral("--format takes text or json");
                return std::nullopt;
            }
        } else if (argument == u"--textconv" && *command == Command::Show) {
            line.textconv = true;
        } else if (argument == u"--dry-run"
                   && (*command == Command::Set || *command == Command::Apply || *command == Command::New)) {
            // --dry-run is a flag, taken only by set, apply and new.
            line.dryRun = true;
        } else if ((argument == u"--name" || argument == u"--description") && *command == Command::New
                   && i + 1 >= arguments.size()) {
            // An empty name or description is one; no text at all is a mistake.
            error = argument + QStringLiteral(" needs a text");
            // The test above is made before any value is read, so "--name" as the last argument
            // fails here instead of giving an empty name; "--name=" or an explicit empty next
            // argument still give an empty one.
            return std::nullopt;
        } else if (const std::optional<QString> name = optionValue(arguments, i, u"--name");
                   name && *command == Command::New) {
            line.newName = *name;
        } else if (const std::optional<QString> description = optionValue(arguments, i, u"--description");
                   description && *command == Command::New) {
            line.newDescription = *description;
        } else if (const std::optional<QString> file = optionValue(arguments, i, u"--file");
                   file && *command == Command::New) {
            if (file->isEmpty()) {
                error = QStringLiteral("--file needs a file name");
                return std::nullopt;
            }
            line.newFileName = *file;
        } else if (argument == u"--force" && *command == Command::Apply) {
            // --force is a flag that only apply takes.
            line.force = true;
        } else if (const std::optional<QString> list = optionValue(arguments, i, u"--files-from");
                   list && (*command == Command::Table || *command == Command::Set)) {
            if (list->isEmpty()) {
                error = QStringLiteral("--files-from needs a file, or - for standard input");
                return std::nullopt;
            }
            // Taken by table and set, where "-" means standard input; the paths themselves are
            // read later, by readFilesFrom.
            line.filesFrom = *list;
        } else if (const std::optional<QString> type = optionValue(arguments, i, u"--type");
                   type && *command == Command::Table) {
            // --type may repeat; each kind given is kept in order, and none is checked here.
            line.types.append(*type);
        } else if ((argument == u"--inven" || argument == u"--ground") && *command == Command::Picture) {
            const ItemPictures::Kind kind =
                argument == u"--inven" ? ItemPictures::Kind::Inventory : ItemPictures::Kind::Ground;
            // Either flag may be repeated, but once one is given the other is refused.
            if (line.picture && *line.picture != kind) {
                error = QStringLiteral("picture takes one of --inven and --ground");
                return std::nullopt;
            }
            line.picture = kind;
        } else if (const std::optional<QString> output = optionValue(arguments, i, u"-o");
                   output && (*command == Command::Table || *command == Command::Picture)) {
            // An empty value is refused; "-" itself is a value here and goes to the command.
            if (output->isEmpty()) {
                error = QStringLiteral("-o needs a file");
                return std::nullopt;
            }
            line.output = *output;
        } else {
            // Every option that no branch takes for this command ends up here, for example --force
            // given to set.
            error = QStringLiteral("unknown option for %1: %2").arg(arguments.first(), argument);
            return std::nullopt;
        }
    }

    // extract and ls return here, because their operands are paths or a pattern and ls may have
    // none, so the item-file check below does not apply to them.
    if (*command == Command::Extract || *command == Command::List) {
        const bool extract = *command == Command::Extract;
        if (line.dataFolder.isEmpty()) {
            error = arguments.first() + QStringLiteral(" needs --data DIR");
            return std::nullopt;
        }
        // extract needs at least one PATH, while ls takes at most one PATTERN.
        if (extract && operands.isEmpty()) {
            error = QStringLiteral("extract needs a PATH");
            return std::nullopt;
        }
        if (!extract && operands.size() > 1) {
            error = QStringLiteral("ls takes one PATTERN");
            return std::nullopt;
        }
        line.files = operands;
        return line;
    }
    if (*command == Command::Picture) {
        // The first unmet rule gives the message: --data, then one of the two kinds, then at most
        // one file, then -o when a file is given.
        if (line.dataFolder.isEmpty())
            error = QStringLiteral("picture needs --data DIR");
        else if (!line.picture)
            error = QStringLiteral("picture needs --inven or --ground");
        else if (operands.size() > 1)
            error = QStringLiteral("picture takes one item file");
        else if (!operands.isEmpty() && line.output.isEmpty())
            error = QStringLiteral("picture needs -o FILE.png");
        if (!error.isEmpty())
            return std::nullopt;
    }
    if (*command == Command::New) {
        // Adding an item changes the game's own files: there must be a game.
        if (line.dataFolder.isEmpty())
            error = QStringLiteral("new needs --data DIR: it adds an item to a game");
        else if (operands.size() != 1)
            error = QStringLiteral("new takes one SOURCE: an item file, an item as the game names it, or an item "
                                   "number");
        // For new, --data is checked before the count of operands, so with both wrong only the
        // --data message is given.
        if (!error.isEmpty())
            return std::nullopt;
    }
    if (*command == Command::Set) {
        if (operands.isEmpty()) {
            error = QStringLiteral("set needs FIELD=VALUE");
            return std::nullopt;
        }
        // The first operand is the assignment list and the rest are item files: "set X=1 a.pro
        // b.pro" gives the assignments "X=1" and the files a.pro and b.pro.
        line.assignments = operands.takeFirst();
    }
    line.files = operands;
    // diff needs exactly two files, and apply exactly one table.
    if (*command == Command::Diff && line.files.size() != 2) {
        error = QStringLiteral("diff compares two files");
        return std::nullopt;
    }
    if (*command == Command::Apply && line.files.size() != 1) {
        error = QStringLiteral("apply reads one table");
        return std::nullopt;
    }
    // table --data with no item file is the table of every item of the game.
    const bool wholeGame = *command == Command::Table && !line.dataFolder.isEmpty();
    // The files may all come from --files-from, which is read later; only table with --data may
    // have neither files nor a list.
    if (line.files.isEmpty() && line.filesFrom.isEmpty() && !wholeGame) {
        error = QStringLiteral("no item file given");
        return std::nullopt;
    }
    return line;
}

bool CommandLine::readFilesFrom(QString &error)
{
    // There is nothing to read when --files-from was not given.
    if (filesFrom.isEmpty())
        return true;
    // The list is read whole, up to MaxFileListSize bytes; a failure names the step and its
    // reason.
    Result<QByteArray> read = InputFile::read(filesFrom, MaxFileListSize);
    if (!read) {
        error = QStringLiteral("--files-from ") + filesFrom + QStringLiteral(": ")
            + QLatin1StringView(Failure::stepName(read.failure().step)) + QStringLiteral(": ") + read.failure().reason;
        return false;
    }
    // One path per line: a trailing '\r' is dropped so that CRLF lists work, blank lines are
    // skipped, and the bytes are decoded as a file name.
    for (QByteArray &path : read->split('\n')) {
        if (path.endsWith('\r'))
            path.chop(1);
        if (!path.isEmpty())
            files.append(FileNameBytes::decodePath(path));
    }
    // files already holds the operands, so this fails only when neither the command line nor the
    // list named any file.
    if (files.isEmpty()) {
        error = QStringLiteral("--files-from %1 names no item file").arg(filesFrom);
        return false;
    }
    return true;
}

QString CommandLine::dataFolderRefusal() const
{
    // An empty string means no refusal, and a line without --data is never refused.
    if (dataFolder.isEmpty())
        return QString();
    // Only an existing folder passes; a file and a missing path each get their own message.
    switch (PathBytes::kindOf(dataFolder)) {
    case PathBytes::Kind::Folder:
        return QString();
    case PathBytes::Kind::File:
        return dataFolder + QStringLiteral(": --data names a file, not a folder");
    case PathBytes::Kind::Missing:
        // A missing path leaves the switch and gets the message below.
        break;
    }
    return dataFolder + QStringLiteral(": --data names no folder: it does not exist");
}

QString CommandLine::versionText()
{
    // The program name, a space, then the text of the PW_VERSION_TEXT macro.
    return programName() + QStringLiteral(" ") + QStringLiteral(PW_VERSION_TEXT);
}

QString CommandLine::helpText()
{
    // A raw literal, so the backslashes and quotes in the text print as written. The usage lines,
    // options and exit statuses describe what parse and the commands accept, so a change to an
    // option is also a change to this text.
    static constexpr char text[] =
        R"help(Usage: protowright-cli show [--msg FILE] [--format text|json] [--textconv] ITEM.pro...
       protowright-cli diff [--msg FILE] A.pro B.pro
       protowright-cli set FIELD=VALUE[,FIELD=VALUE...] [--dry-run] [--msg FILE] [--files-from LIST|-] ITEM.pro...
       protowright-cli extract --data DIR PATH...
       protowright-cli ls --data DIR [PATTERN]
       protowright-cli table [--msg FILE] [--type KIND]... [--files-from LIST|-] [-o FILE.csv|-] ITEM.pro...
       protowright-cli table --data DIR [--msg FILE] [--type KIND]... [-o FILE.csv|-]
       protowright-cli apply [--msg FILE] [--dry-run] [--force] FILE.csv|FILE.json|-
       protowright-cli picture --data DIR (--inven|--ground) ITEM.pro -o FILE.png|-
       protowright-cli new --data DIR [--msg FILE] [--name TEXT] [--description TEXT] [--file NAME] [--dry-run] SOURCE
       protowright-cli -h | --help | -v | --version
show, diff, set, table and apply also take --data DIR and --codepage NAME;
new takes --codepage NAME too.

Item files (.pro) as text, field by field, with the editor's field names,
lists and rules.

show   Prints each file's fields in the order the editor shows them, one
       per line as FIELD = VALUE: BaseID and BaseType first, then every
       field the editor stores. A list field's VALUE is the number the file
       holds, then the list's entry for it in double quotes, as in
       BaseGround = 46 "flare.frm   ". With several files each block
       begins with ==> FILE <==.
diff   Prints the fields whose values differ, one per line, as
       FIELD: OLD -> NEW.
set    Stores the values as the editor's Save does and writes each file
       whole and atomically; bytes of other fields stay as they are.
       A number field's VALUE is the text typed into its box; a list
       field's VALUE is the number show prints for the entry. A file
       with a value that cannot be stored is not written. Prints per file
       "saved", "unchanged" or "not saved (dry run)" and the changed
       fields. BaseName and BaseDes cannot be set: change names and
       descriptions in the editor. BaseID and BaseType are never stored.
extract
       Copies each PATH (as proto/items/00000143.pro, letter case aside)
       as the game reads it from its archive into the game's loose folder
       (DIR/data for a game folder), making the folders it needs, and
       prints each path it wrote. A file that is loose already is never
       overwritten: the line names it, and the exit status is 1.
ls     Lists every file the game sees, loose or in an archive, one line
       per path: the path, a tab, and where it comes from (loose,
       patch000.dat or master.dat). PATTERN ("proto/items/*.pro") keeps
       the paths it matches, letter case aside.
table  Writes one CSV row per item file (UTF-8, RFC 4180): File, a
       Fingerprint of its bytes (and with --msg of its name and
       description), BaseID, BaseType, with --msg BaseName and
       BaseDes, then every field of the item types (--type KIND, repeated,
       keeps those types; a field the row's type lacks is empty). Numbers
       as the editor shows them, list fields as their entries' texts, [n]
       for a value no entry holds. With --data and no ITEM.pro, every
       item of the game in its order, the files that the lines of
       proto/items/items.lst name, loose or archived, each named as the
       game names it (proto/items/00000143.pro), with a Source column
       after File (loose, patch000.dat or master.dat).
apply  Reads such a table (or show --format json; up to 256 MiB, from a
       regular file or -) and stores the cells that differ from the files,
       with set's rules; a changed BaseName or BaseDes is stored in
       pro_item.msg as the editor's Save does. Every row is checked first:
       a bad cell is said as "row R, column NAME: reason" and nothing is
       written. A row whose file, name or description no longer matches
       its Fingerprint, or that has none, is refused unless --force is
       given. --dry-run prints the changes and writes nothing. A File
       that names no file on disk is looked up in the game (--data); a
       changed item read from an archive is written as a new loose file
       in the game's item folder, and the archive is never written.
picture
       Writes the item's inventory (--inven) or ground (--ground) picture,
       the first frame of art/inven/NAME or art/items/NAME in the colours
       of color.pal, as a PNG at its own size, transparent where the
       colour index is 0; exit status 1, with the reason, when it has none.
new    Adds an item to the game, made from SOURCE: an item file, an item
       as the game names it (proto/items/00000143.pro), or an item number
       (the file on that line of proto/items/items.lst). The new item's
       number N is one more than the items the list holds. It writes a
       new file in the game's loose item folder, named N in eight digits
       and .pro (or --file NAME): SOURCE's bytes with N and the text id
       N x 100 in its first eight bytes. It appends that name to the
       list's loose copy and adds the lines {N00}{}{NAME} and
       {N01}{}{TEXT} to pro_item.msg (the game's loose copy, or --msg
       FILE): SOURCE's name and description unless --name and
       --description give them (an empty description for an item with no
       description line). Every check comes first; then all three files
       are written, or none. Prints the new file's path and N; --dry-run
       prints it and writes nothing.

Options:
  --msg FILE       pro_item.msg, read in the code page of the locale as the
                   editor reads it: show adds the item's name (BaseName) and
                   description (BaseDes; none when it has no description
                   line), and its ammunition names fill WDefaultAmmo.
                   Without it WDefaultAmmo holds "None" alone.
  --data DIR       The game's folder (it holds master.dat) or a data folder,
                   as protowright --data takes it. Files are read as the
                   game reads them: the loose file first (under DIR/data
                   for a game folder), then patch000.dat, then master.dat,
                   letter case aside. Frame names come from
                   art/items/items.lst and art/inven/inven.lst, item numbers
                   up to the count of proto/items/items.lst, and, unless
                   --msg names another, text/english/game/pro_item.msg. A
                   list value that no entry holds is shown as its number
                   alone, and set keeps it. An ITEM.pro that names no
                   file on disk is the item as the game names it
                   (proto/items/00000143.pro, letter case aside), read
                   where the game reads it; set writes a changed item
                   that is in an archive as a new loose file.
  --codepage NAME  The code page of pro_item.msg and the lists in place of
                   the locale's: windows-1250 to windows-1258 or windows-874
                   (also cp1251, CP1251, 1251, ...).
  --format FORMAT  text (the default) or json: one JSON object per line
                   and file.
  --textconv       show as git's textconv filter: a file that cannot be
                   shown gives the BaseID and BaseType lines it holds, then
                   "unreadable: REASON", and the exit status stays 0.
  --dry-run        set, apply and new print the changes and write nothing.
  --force          apply stores into files changed since the table was made,
                   and rows without a fingerprint.
  --type KIND      table: armor, container, drug, weapon, ammo, misc, key.
  -o FILE          table and picture write there (atomically); - is
                   standard output. A FILE that is one of the command's
                   own inputs is refused.
  --files-from LIST
                   table and set: more item files, one path a line, from
                   the file LIST or, with -, from standard input.
  --name TEXT, --description TEXT
                   new: the new item's name and description, one line each
                   in the code page.
  --file NAME      new: the new item's file name in the item folder.

Messages go to standard error after the file's name, with the editor's
texts ("Open error!", "Error, unvalid value!", ...).

Text output writes names, descriptions and list entries in double quotes
with the escapes of JSON: \" and \\, \n, \r, \t, and \u00XX for any other
control character; file names and every other line keep their bytes but
for controls, and a backslash that would read as an escape is doubled.

Exit status: 0 when every file was shown or set, 1 when a file failed,
2 on a wrong command line, a message file or list that cannot be read, or
standard output that cannot take the output (said on standard error; set
then names the files it saved). diff: 0 when the fields are equal, 1 when
they differ, 2 on an error. apply: 1 when the table has a bad cell
(nothing written), 2 when a file cannot be written (nothing written)
or a write failed part way (the written and unwritten files are listed).
new: 1 when the item is refused before anything is written, 2 when a
write failed (every file written is put back as it was).

In git: git config diff.pro.textconv "protowright-cli show --textconv"
        (add --data DIR for a modded game)
        and the line  *.pro diff=pro  in .gitattributes.
)help";
    // Decoded from UTF-8 on every call.
    return QString::fromUtf8(text);
}
