#include "cli/NewCommand.h"

#include "catalogues/NewGameItem.h"
#include "cli/Console.h"
#include "cli/ErrorNotifier.h"
#include "cli/GameItemList.h"
#include "cli/ItemSource.h"
#include "cli/ItemView.h"
#include "cli/ShowContext.h"
#include "cli/TableFiles.h"
#include "core/FileNameBytes.h"
#include "core/FileReport.h"
#include "core/PathBytes.h"
#include "core/TerminalText.h"
#include "gamefiles/GameMessages.h"

#include <limits>

namespace {

QByteArray fileText(const QString &path)
{
    return TerminalText::escaped(FileNameBytes::encodePath(path), TerminalText::Quotes::Kept);
}

bool isItemNumber(const QString &given)
{
    if (given.isEmpty())
        return false;
    for (const QChar c : given) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Said before the first write: nothing changed.
int refused(const QString &why)
{
    if (!why.isEmpty())
        Console::error(CommandLine::programName() + QStringLiteral(": ") + why);
    Console::error(CommandLine::programName() + QStringLiteral(": nothing written"));
    return CommandLine::Failed;
}

// The source: a file on disk is what it names, as for every command; digits
// that name no file are an item number, the line of the game's list.
std::optional<ItemSource> sourceOf(const QString &given, const GameFiles &files, QString &why)
{
    if (!isItemNumber(given) || PathBytes::kindOf(given) != PathBytes::Kind::Missing)
        return ItemSource::of(given, &files);
    bool ok = false;
    const qint64 number = given.toLongLong(&ok);
    return GameItemList::numbered(files, ok ? number : std::numeric_limits<qint64>::max(), why);
}

} // namespace

int NewCommand::run(const CommandLine &line)
{
    ErrorNotifier notifier;
    const std::optional<ShowContext> context = ShowContext::load(line, notifier);
    if (!context)
        return CommandLine::UsageError;
    const GameFiles &files = *context->gameFiles();

    QString why;
    const std::optional<ItemSource> source = sourceOf(line.files.first(), files, why);
    if (!source)
        return refused(why);
    // The checks and notices of show.
    notifier.setFile(source->given());
    const std::optional<ItemView::Loaded> loaded = ItemView::load(*source, *context, notifier);
    if (!loaded)
        return refused(QString());

    // The source's own name and description unless given; an item without a
    // description line gives an empty one.
    const std::optional<ItemTexts> &texts = loaded->view.texts();
    NewGameItem::Request request;
    request.source = loaded->item.buffer.bytes();
    request.name = line.newName.value_or(texts ? texts->name : QString());
    request.description = line.newDescription.value_or(texts && texts->hasDescription ? texts->description : QString());
    request.fileName = line.newFileName;
    // The pro_item.msg that saves write, as for set and apply.
    const QString messagePath =
        line.messageFile.isEmpty() ? GameMessages(context->gameFiles()).savePath() : line.messageFile;

    const Result<NewGameItem::Plan> plan = NewGameItem::plan(files, messagePath, context->codePage(), request);
    if (!plan) {
        const Failure &failure = plan.failure();
        // Only a name or description is refused without a file: pro_item.msg
        // is where it would go.
        return refused((failure.path.isEmpty() ? messagePath : failure.path) + QStringLiteral(": ") + failure.reason);
    }
    // What a write could still find wrong, found before the first: folders
    // that cannot be made, a disk without room.
    if (!TableFiles::checkWrites({{plan->itemPath, plan->itemBytes.size()},
                                  {plan->list.path, plan->list.after.size()},
                                  {plan->messages.path, plan->messages.after.size()}}))
        return refused(QString());

    const QByteArray number = QByteArray::number(plan->number);
    if (line.dryRun) {
        Console::out(fileText(plan->itemPath) + ": would be added as item " + number + " (dry run: nothing written)\n");
        return Console::finish() ? CommandLine::Success : CommandLine::OutputFailed;
    }
    if (const Result<void> added = NewGameItem::commit(*plan); !added) {
        FileReport::report(added.failure(), FileAction::Save);
        Console::error(CommandLine::programName() + QStringLiteral(": ") + added.failure().path + QStringLiteral(": ")
                       + added.failure().reason);
        Console::error(CommandLine::programName()
                       + QStringLiteral(": nothing changed: every file written is put back as it was"));
        return CommandLine::WriteFailed;
    }
    Console::out(fileText(plan->itemPath) + ": added as item " + number + '\n');
    if (!Console::finish()) {
        // The item is added: say where, since the line may be lost.
        for (const QString &path : {plan->itemPath, plan->list.path, plan->messages.path})
            Console::error(QStringLiteral("written: ") + path);
        return CommandLine::OutputFailed;
    }
    return CommandLine::Success;
}
