#include "cli/TableCommand.h"

#include "cli/Console.h"
#include "cli/Csv.h"
#include "cli/ErrorNotifier.h"
#include "cli/GameItemFolder.h"
#include "cli/GameItemList.h"
#include "cli/ItemLoader.h"
#include "cli/ItemSource.h"
#include "cli/ItemView.h"
#include "cli/OutputFile.h"
#include "cli/ShowContext.h"
#include "cli/TableFormat.h"

#include <algorithm>
#include <array>

namespace {

// Standard output is written in chunks of about this size.
constexpr qsizetype OutputChunk = 64 * 1024;

} // namespace

int TableCommand::run(const CommandLine &line)
{
    std::vector<ItemKind> kinds;
    for (const QString &name : line.types) {
        const std::optional<ItemKind> kind = TableFormat::kindNamed(name);
        if (!kind) {
            Console::error(CommandLine::programName() + QStringLiteral(": unknown item type: ") + name);
            return CommandLine::UsageError;
        }
        if (std::find(kinds.begin(), kinds.end(), *kind) == kinds.end())
            kinds.push_back(*kind);
    }
    ErrorNotifier notifier;
    const std::optional<ShowContext> context = ShowContext::load(line, notifier);
    if (!context)
        return CommandLine::UsageError;
    const GameFiles *game = context->gameFiles().get();
    std::optional<GameItemFolder> folder;
    if (game)
        folder.emplace(*game);

    // No item file given: every item of the game, in its order (the command
    // line asks for --data then), with where each was found.
    const bool wholeGame = line.files.isEmpty();
    bool failed = false;
    std::vector<ItemSource> items;
    if (wholeGame) {
        std::optional<std::vector<ItemSource>> listed = GameItemList::read(*game, *folder, failed);
        if (!listed)
            return CommandLine::UsageError;
        items = std::move(*listed);
    } else {
        items.reserve(std::size_t(line.files.size()));
        for (const QString &file : line.files)
            items.push_back(ItemSource::of(file, game, folder ? &*folder : nullptr));
    }
    QStringList inputs = context->sources();
    for (const ItemSource &item : items)
        inputs.append(item.path());
    if (!OutputFile::notAnInput(line.output, inputs))
        return CommandLine::UsageError;
    const bool toStandardOutput = OutputFile::isStandardOutput(line.output);

    const std::vector<FieldId> columns = TableFormat::fieldColumns(kinds);
    QList<QByteArray> header = {TableFormat::FileColumn};
    if (wholeGame)
        header << TableFormat::SourceColumn;
    header << TableFormat::FingerprintColumn << designName(FieldId::ItemNumber) << designName(FieldId::ItemType);
    const bool texts = context->lines() != nullptr;
    if (texts)
        header << designName(FieldId::Name) << designName(FieldId::Description);
    for (const FieldId field : columns)
        header << designName(field);
    QByteArray out;
    Csv::appendRecord(out, header);

    // A row's fields by FieldId; the cells are written straight into the
    // output, as a table of thousands of files has hundreds of thousands.
    std::array<const ItemView::Field *, FieldCount> fieldOf{};
    for (const ItemSource &source : items) {
        notifier.setFile(source.given());
        const std::optional<ItemView::Loaded> loaded = ItemView::load(source, *context, notifier);
        if (!loaded) {
            failed = true;
            continue;
        }
        const ItemLoader::Item *item = &loaded->item;
        const ItemView *view = &loaded->view;
        if (!kinds.empty() && std::find(kinds.begin(), kinds.end(), item->kind) == kinds.end())
            continue;
        Csv::appendText(out, source.given().toUtf8());
        out += ',';
        if (wholeGame) {
            Csv::appendText(out, source.sourceName().toUtf8());
            out += ',';
        }
        out += TableFormat::fingerprint(item->buffer.bytes(), texts ? &*view->texts() : nullptr);
        out += ',';
        out += QByteArray::number(view->itemNumber());
        out += ',';
        out += itemKindName(view->kind());
        if (texts) {
            // An item without description line has an empty description.
            out += ',';
            Csv::appendText(out, view->texts()->name.toUtf8());
            out += ',';
            if (view->texts()->hasDescription)
                Csv::appendText(out, view->texts()->description.toUtf8());
        }
        fieldOf.fill(nullptr);
        for (const ItemView::Field &field : view->fields())
            fieldOf[indexOf(field.field)] = &field;
        for (const FieldId column : columns) {
            out += ',';
            if (const ItemView::Field *field = fieldOf[indexOf(column)])
                TableFormat::appendCell(out, *view, *field);
        }
        out += "\r\n";
        if (toStandardOutput && out.size() >= OutputChunk) {
            Console::out(out);
            out.resize(0);
        }
    }

    if (!OutputFile::write(line.output, out))
        return toStandardOutput ? CommandLine::OutputFailed : CommandLine::Failed;
    return failed ? CommandLine::Failed : CommandLine::Success;
}
