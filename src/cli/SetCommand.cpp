#include "cli/SetCommand.h"

#include "cli/Console.h"
#include "cli/FieldDiff.h"
#include "cli/ItemLoader.h"
#include "cli/ItemView.h"
#include "fields/FieldValues.h"
#include "record/ProtoFile.h"
#include "record/RecordLayout.h"
#include "record/RecordNotices.h"

namespace {

// The value a control shows for the record as the record holds it.
std::optional<int> storedValueOf(const FieldValues::ShowResult &shown, FieldId control)
{
    for (const FieldValues::Shown &value : shown.values) {
        if (value.control == control)
            return value.stored;
    }
    return std::nullopt;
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
    const FieldValues::ShowResult shown = FieldValues::show(item->buffer, item->kind, lists);
    const std::optional<ItemView> before =
        shown.failed ? std::nullopt : ItemView::of(item->buffer, item->kind, context);
    if (!before) {
        notifier.notice(RecordNotices::openError());
        return false;
    }

    // The controls as the window holds them once the record is shown, then
    // as the user leaves them: a box with the value's text, a list at the
    // entry that stands for the value. Setting a list to the value it holds
    // already leaves it as shown, even where no entry stands for the value.
    const FieldValues::HeldValues atShow = FieldValues::heldAfterShow(shown);
    std::vector<std::pair<FieldId, FieldValues::Held>> edits;
    for (const Assignments::Assignment &assignment : assignments.items()) {
        const FieldId control = assignment.control;
        const FieldRow *row = RecordLayout::rowOf(item->kind, control);
        if (!row) {
            notifier.notice(assignment.text() + QStringLiteral(": a ") + QLatin1StringView(itemKindName(item->kind))
                            + QStringLiteral(" item has no such field"));
            return false;
        }
        FieldValues::Held held = atShow[indexOf(control)];
        if (row->encoding == Encoding::Number) {
            held.text = assignment.value;
        } else {
            const std::optional<qint16> stored = FieldValues::parseNumber(assignment.value);
            const std::optional<int> entry =
                stored ? FieldValues::entryFor(*row, control, *stored, lists) : std::nullopt;
            if (entry) {
                held.position = *entry;
            } else if (!stored || *stored != storedValueOf(shown, control)) {
                notifier.notice(assignment.text() + QStringLiteral(": ") + RecordNotices::unvalidValue());
                return false;
            }
        }
        edits.emplace_back(control, held);
    }

    FieldValues::HeldValues held = atShow;
    for (const auto &[control, value] : edits)
        held[indexOf(control)] = value;
    ProtoBuffer buffer = item->buffer;
    if (!FieldValues::store(buffer, item->kind, held, lists, &atShow)) {
        // The store says only that a value failed; each value stored alone
        // tells which.
        QString failing;
        for (std::size_t i = 0; i < edits.size() && failing.isEmpty(); ++i) {
            FieldValues::HeldValues alone = atShow;
            alone[indexOf(edits[i].first)] = edits[i].second;
            ProtoBuffer scratch = item->buffer;
            if (!FieldValues::store(scratch, item->kind, alone, lists, &atShow))
                failing = assignments.items().at(i).text() + QStringLiteral(": ");
        }
        notifier.notice(failing + RecordNotices::unvalidValue());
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
