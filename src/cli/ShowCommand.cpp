#include "cli/ShowCommand.h"

#include "cli/Console.h"
#include "cli/ErrorNotifier.h"
#include "cli/ItemView.h"
#include "cli/JsonFormat.h"
#include "cli/ShowContext.h"
#include "cli/TableFormat.h"
#include "core/FileNameBytes.h"
#include "core/TerminalText.h"

namespace {

// Output is written in chunks of about this size.
constexpr qsizetype OutputChunk = 64 * 1024;

// A file name as given, its bytes as they are but for controls.
QByteArray fileNameText(const QString &file)
{
    return TerminalText::escaped(FileNameBytes::encodePath(file), TerminalText::Quotes::Kept);
}

} // namespace

int ShowCommand::run(const CommandLine &line)
{
    ErrorNotifier notifier;
    const std::optional<ShowContext> context = ShowContext::load(line, notifier);
    if (!context)
        return CommandLine::UsageError;

    // As head does: a block names its file only when there are several.
    const bool named = line.files.size() > 1 && line.format == CommandLine::Format::Text;
    bool failed = false;
    bool first = true;
    QByteArray out;
    out.reserve(OutputChunk + 4096);
    for (const QString &file : line.files) {
        if (Console::outputFailed())
            break;
        notifier.setFile(file);
        // As git's textconv, a file that cannot be shown still gives text
        // and no failure: an exit status or no output would stop git diff
        // for every file.
        QString unreadable;
        QByteArray read;
        if (line.textconv)
            notifier.keepFirstIn(&unreadable);
        const std::optional<ItemView::Loaded> loaded =
            ItemView::load(file, *context, notifier, line.textconv ? &read : nullptr);
        if (!loaded && line.textconv) {
            ItemView::appendCaptions(out, read);
            out += "unreadable: " + fileNameText(unreadable) + '\n';
            continue;
        }
        if (!loaded) {
            failed = true;
            continue;
        }
        const ItemView *view = &loaded->view;
        if (line.format == CommandLine::Format::Json) {
            const std::optional<ItemTexts> &texts = view->texts();
            JsonFormat::append(out, file,
                               TableFormat::fingerprint(loaded->item.buffer.bytes(), texts ? &*texts : nullptr), *view);
        } else {
            if (named) {
                if (!first)
                    out += '\n';
                out += "==> " + fileNameText(file) + " <==\n";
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
        return CommandLine::OutputFailed;
    return failed ? CommandLine::Failed : CommandLine::Success;
}
