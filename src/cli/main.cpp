// protowright-cli: item files as text, for diffs, version control and batch
// edits, on the editor's core alone.
#include "cli/ApplyCommand.h"
#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/DiffCommand.h"
#include "cli/GameFilesCommands.h"
#include "cli/NewCommand.h"
#include "cli/PictureCommand.h"
#include "cli/SetCommand.h"
#include "cli/ShowCommand.h"
#include "cli/TableCommand.h"
#include "core/FileNameBytes.h"

int main(int argc, char *argv[])
{
    Console::guardStandardStreams();
    // Paths are taken by their bytes, whatever the locale: a name that is
    // not UTF-8 still reaches its file.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(FileNameBytes::decodePath(argv[i]));

    QString error;
    std::optional<CommandLine> line = CommandLine::parse(arguments, error);
    if (line && !line->readFilesFrom(error))
        line.reset();
    if (!line) {
        Console::error(CommandLine::programName() + QStringLiteral(": ") + error);
        Console::error(QStringLiteral("Try '%1 --help'.").arg(CommandLine::programName()));
        return CommandLine::UsageError;
    }
    // One check for every command that reads the game.
    if (const QString refused = line->dataFolderRefusal(); !refused.isEmpty()) {
        Console::error(refused);
        return CommandLine::UsageError;
    }
    switch (line->command) {
    case CommandLine::Command::Help:
        Console::out(CommandLine::helpText().toUtf8());
        break;
    case CommandLine::Command::Version:
        Console::out(CommandLine::versionText().toUtf8() + '\n');
        break;
    case CommandLine::Command::Show:
        return ShowCommand::run(*line);
    case CommandLine::Command::Diff:
        return DiffCommand::run(*line);
    case CommandLine::Command::Set:
        return SetCommand::run(*line);
    case CommandLine::Command::Extract:
        return GameFilesCommands::extract(*line);
    case CommandLine::Command::List:
        return GameFilesCommands::list(*line);
    case CommandLine::Command::Table:
        return TableCommand::run(*line);
    case CommandLine::Command::Apply:
        return ApplyCommand::run(*line);
    case CommandLine::Command::Picture:
        return PictureCommand::run(*line);
    case CommandLine::Command::New:
        return NewCommand::run(*line);
    }
    return Console::finish() ? CommandLine::Success : CommandLine::OutputFailed;
}
