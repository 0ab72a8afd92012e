/*
 * Loads two item files with the same ShowContext and turns each into an ItemView. It prints
 * FieldDiff's lines for the pair to standard output, then sets the exit status: 2 for any trouble
 * loading, OutputFailed when output could not be written, otherwise 0 for no differences and 1 for
 * some.
 */
#include "cli/DiffCommand.h"

#include "cli/Console.h"
#include "cli/ErrorNotifier.h"
#include "cli/FieldDiff.h"
#include "cli/ItemLoader.h"
#include "cli/ItemSource.h"
#include "cli/ItemView.h"
#include "cli/ShowContext.h"
#include "record/RecordNotices.h"

namespace {

std::optional<ItemView> viewOf(const QString &file, const ShowContext &context, ErrorNotifier &notifier)
{
    // Sets the file first, so every notice about this file is prefixed with its path.
    notifier.setFile(file);
    const std::optional<ItemLoader::Item> item =
        ItemSource::of(file, context.gameFiles().get()).load(notifier, context.itemTest());
    if (!item)
        return std::nullopt;
    std::optional<ItemView> view = ItemView::of(item->buffer, item->kind, context);
    // The file loaded, but no view could be built from it, so an open error is reported for it.
    if (!view)
        notifier.notice(RecordNotices::openError());
    return view;
}

} // namespace

int DiffCommand::run(const CommandLine &line)
{
    // 2 is what diff returns for any error.
    constexpr int Trouble = 2;
    ErrorNotifier notifier;
    const std::optional<ShowContext> context = ShowContext::load(line, notifier);
    if (!context)
        return Trouble;
    // Both files are tried, so that both say what is wrong with them.
    const std::optional<ItemView> before = viewOf(line.files.at(0), *context, notifier);
    const std::optional<ItemView> after = viewOf(line.files.at(1), *context, notifier);
    if (!before || !after)
        return Trouble;

    const QByteArrayList changes = FieldDiff::lines(*before, *after);
    for (const QByteArray &change : changes)
        Console::out(change + '\n');
    // Output is buffered, so a failed write may only show at this flush. It is checked before the
    // exit status reports a difference.
    if (!Console::finish())
        return CommandLine::OutputFailed;
    return changes.isEmpty() ? CommandLine::Success : CommandLine::Failed;
}
