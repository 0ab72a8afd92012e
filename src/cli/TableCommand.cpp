#include "cli/TableCommand.h"

#include "cli/Console.h"
#include "cli/Csv.h"
#include "cli/ErrorNotifier.h"
#include "cli/ItemLoader.h"
#include "cli/ItemView.h"
#include "cli/ShowContext.h"
#include "cli/TableFormat.h"
#include "core/SafeFileWriter.h"
#include "record/RecordNotices.h"

#include <algorithm>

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
    const std::optional<ShowContext> context = ShowContext::load(line.messageFile, line.dataFolder, notifier);
    if (!context)
        return CommandLine::UsageError;

    const std::vector<FieldId> columns = TableFormat::fieldColumns(kinds);
    // Where each field's cell goes in a row, -1 for a field without column.
    std::array<int, FieldCount> columnOf;
    columnOf.fill(-1);
    QList<QByteArray> header = {TableFormat::FileColumn, TableFormat::FingerprintColumn,
                                designName(FieldId::ItemNumber), designName(FieldId::ItemType)};
    const bool texts = context->lines() != nullptr;
    if (texts)
        header << designName(FieldId::Name) << designName(FieldId::Description);
    const qsizetype fixedColumns = header.size();
    for (const FieldId field : columns) {
        columnOf[indexOf(field)] = int(header.size());
        header << designName(field);
    }
    QByteArray out;
    Csv::appendRecord(out, header);

    bool failed = false;
    QList<QByteArray> cells;
    for (const QString &file : line.files) {
        notifier.setFile(file);
        const std::optional<ItemLoader::Item> item = ItemLoader::load(file, notifier, context->highestItemNumber());
        std::optional<ItemView> view;
        if (item) {
            view = ItemView::of(item->buffer, item->kind, *context);
            if (!view)
                notifier.notice(RecordNotices::openError());
        }
        if (!view) {
            failed = true;
            continue;
        }
        if (!kinds.empty() && std::find(kinds.begin(), kinds.end(), item->kind) == kinds.end())
            continue;
        cells.fill(QByteArray(), header.size());
        cells[0] = file.toUtf8();
        cells[1] = TableFormat::fingerprint(item->buffer.bytes());
        cells[2] = QByteArray::number(view->itemNumber());
        cells[3] = itemKindName(view->kind());
        if (texts) {
            // An item without description line has an empty description.
            cells[fixedColumns - 2] = view->texts()->name.toUtf8();
            if (view->texts()->hasDescription)
                cells[fixedColumns - 1] = view->texts()->description.toUtf8();
        }
        for (const ItemView::Field &field : view->fields())
            cells[columnOf[indexOf(field.field)]] = TableFormat::cell(*view, field);
        Csv::appendRecord(out, cells);
    }

    if (line.output.isEmpty()) {
        Console::out(out);
        if (!Console::finish())
            return CommandLine::Failed;
    } else if (!SafeFileWriter::replace(line.output, out)) {
        return CommandLine::Failed;
    }
    return failed ? CommandLine::Failed : CommandLine::Success;
}
