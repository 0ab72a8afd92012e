#include "cli/SetCommand.h"

#include "cli/Console.h"
#include "cli/FieldDiff.h"
#include "cli/ItemLoader.h"
#include "cli/ItemView.h"
#include "fields/FieldValues.h"
#include "record/ProtoFile.h"
#include "record/RecordLayout.h"
#include "record/RecordNotices.h"

#include <algorithm>

namespace {

const FieldValues::Value *decodedValue(const FieldValues::Decoded &decoded, FieldId field)
{
    for (const FieldValues::Value &value : decoded.values) {
        if (value.field == field)
            return &value;
    }
    return nullptr;
}

} // namespace

int SetCommand::run(const CommandLine &line)
{
    QString error;
    const std::optional<Assignments> assignments = Assignments::parse(line.assignments, error);
    if (!assignments) {
        Console::error(CommandLine::programName() + QStringLiteral(": ") + error);
        return CommandLine::UsageError;
    }
    ErrorNotifier notifier;
    const std::optional<ShowContext> context = ShowContext::load(line.messageFile, line.dataFolder, notifier);
    if (!context)
        return CommandLine::UsageError;

    bool failed = false;
    for (const QString &file : line.files) {
        notifier.setFile(file);
        if (!setFile(file, *assignments, *context, line.dryRun, notifier))
            failed = true;
    }
    if (!Console::finish())
        return CommandLine::Failed;
    return failed ? CommandLine::Failed : CommandLine::Success;
}

bool SetCommand::setFile(const QString &file, const Assignments &assignments, const ShowContext &context, bool dryRun,
                         ErrorNotifier &notifier)
{
    const std::optional<ItemLoader::Item> item = ItemLoader::load(file, notifier, context.highestItemNumber());
    if (!item)
        return false;
    const ChoiceEntries &lists = context.lists();
    const FieldValues::Decoded decoded = FieldValues::decode(item->buffer, item->kind, lists);
    const std::optional<ItemView> before =
        decoded.stoppedAt ? std::nullopt : ItemView::of(item->buffer, item->kind, context);
    if (!before) {
        notifier.notice(RecordNotices::openError());
        return false;
    }

    // The window's rules: a value the field shows already changes nothing,
    // so its bytes stay as they are even where several stored forms show
    // it; a list takes only values that an entry stands for.
    std::vector<FieldValues::Change> changes;
    std::vector<std::size_t> changedBy; // the assignment of each change
    // Like the window, the lists are checked first; a value that cannot be
    // stored is found by the store.
    std::optional<std::size_t> unstorable;
    const std::vector<Assignments::Assignment> &items = assignments.items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Assignments::Assignment &assignment = items[i];
        const FieldId field = assignment.field;
        const FieldRow *row = RecordLayout::rowOf(item->kind, field);
        if (!row) {
            notifier.notice(assignment.text() + QStringLiteral(": a ") + QLatin1StringView(itemKindName(item->kind))
                            + QStringLiteral(" item has no such field"));
            return false;
        }
        const FieldValues::Value *current = decodedValue(decoded, field);
        const std::optional<qint16> value = FieldValues::parseNumber(assignment.value);
        if (value && current && *value == current->stored)
            continue;
        if (row->encoding != Encoding::Number && (!value || !FieldValues::entryFor(field, *value, lists))) {
            notifier.notice(assignment.text() + QStringLiteral(": ") + RecordNotices::unvalidValue());
            return false;
        }
        // The two attack modes share a byte and are stored together: the
        // other one must be a mode that the list holds.
        const FieldValues::Value *partner =
            row->field2 ? decodedValue(decoded, field == row->field ? *row->field2 : row->field) : nullptr;
        if (!value || (partner && partner->listing != FieldValues::Listing::Listed)) {
            unstorable = unstorable.value_or(i);
            continue;
        }
        changes.push_back({field, *value});
        changedBy.push_back(i);
    }

    ProtoBuffer buffer = item->buffer;
    if (const Result<void> encoded = FieldValues::encode(buffer, item->kind, changes); !encoded || unstorable) {
        std::size_t failing = unstorable.value_or(items.size());
        for (std::size_t i = 0; !encoded && i < changes.size(); ++i) {
            if (changes[i].field == encoded.failure().field)
                failing = std::min(failing, changedBy[i]);
        }
        notifier.notice((failing < items.size() ? items[failing].text() + QStringLiteral(": ") : QString())
                        + RecordNotices::unvalidValue());
        return false;
    }

    const std::optional<ItemView> after = ItemView::of(buffer, item->kind, context);
    if (!after) {
        notifier.notice(RecordNotices::openError());
        return false;
    }
    QByteArray report = file.toUtf8();
    if (buffer == item->buffer) {
        Console::out(report + ": unchanged\n");
        return true;
    }
    if (!dryRun && !WriteProtoFile(file, buffer, notifier))
        return false;
    report += dryRun ? ": not saved (dry run)\n" : ": saved\n";
    for (const QByteArray &change : FieldDiff::lines(*before, *after))
        report += "  " + change + '\n';
    Console::out(report);
    return true;
}
