#include "cli/ShowCommand.h"

#include "cli/Console.h"
#include "cli/ErrorNotifier.h"
#include "cli/ItemView.h"
#include "cli/JsonFormat.h"
#include "cli/ShowContext.h"

namespace {

// Output is written in chunks of about this size.
constexpr qsizetype OutputChunk = 64 * 1024;

} // namespace

int ShowCommand::run(const CommandLine &line)
{
    ErrorNotifier notifier;
    const std::optional<ShowContext> context = ShowContext::load(line.messageFile, line.dataFolder, notifier);
    if (!context)
        return CommandLine::UsageError;

    // As head does: a block names its file only when there are several.
    const bool named = line.files.size() > 1 && line.format == CommandLine::Format::Text;
    bool failed = false;
    bool first = true;
    QByteArray out;
    out.reserve(OutputChunk + 4096);
    for (const QString &file : line.files) {
        notifier.setFile(file);
        const std::optional<ItemView::Loaded> loaded = ItemView::load(file, *context, notifier);
        if (!loaded) {
            failed = true;
            continue;
        }
        const ItemView *view = &loaded->view;
        if (line.format == CommandLine::Format::Json) {
            JsonFormat::append(out, file, *view);
        } else {
            if (named) {
                if (!first)
                    out += '\n';
                out += "==> " + file.toUtf8() + " <==\n";
            }
            view->appendText(out);
        }
        first = false;
        if (out.size() >= OutputChunk) {
            Console::out(out);
            out.resize(0);
        }
    }
    Console::out(out);
    if (!Console::finish())
        return CommandLine::Failed;
    return failed ? CommandLine::Failed : CommandLine::Success;
}
