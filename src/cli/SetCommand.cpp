#include "cli/SetCommand.h"

#include "cli/Console.h"
#include "cli/FieldDiff.h"
#include "cli/ItemLoader.h"
#include "cli/ItemSource.h"
#include "cli/ItemView.h"
#include "cli/StoreRules.h"
#include "cli/TableFiles.h"
#include "core/FileNameBytes.h"
#include "core/FileReport.h"
#include "core/SafeFileWriter.h"
#include "core/TerminalText.h"
#include "fields/FieldValues.h"
#include "record/ProtoFile.h"
#include "record/RecordLayout.h"
#include "record/RecordNotices.h"

#include <algorithm>

int SetCommand::run(const CommandLine &line)
{
    QString error;
    const std::optional<Assignments> assignments = Assignments::parse(line.assignments, error);
    if (!assignments) {
        Console::error(CommandLine::programName() + QStringLiteral(": ") + error);
        return CommandLine::UsageError;
    }
    ErrorNotifier notifier;
    const std::optional<ShowContext> context = ShowContext::load(line, notifier);
    if (!context)
        return CommandLine::UsageError;

    // Every file is set even when standard output fails part way: a file
    // half done is worse than a report lost, and the files saved are said
    // on standard error instead.
    bool failed = false;
    QStringList saved;
    for (const QString &file : line.files) {
        notifier.setFile(file);
        if (!setFile(file, *assignments, *context, line.dryRun, notifier, saved))
            failed = true;
    }
    if (!Console::finish()) {
        for (const QString &file : saved)
            Console::error(file + QStringLiteral(": saved"));
        return CommandLine::OutputFailed;
    }
    return failed ? CommandLine::Failed : CommandLine::Success;
}

bool SetCommand::setFile(const QString &file, const Assignments &assignments, const ShowContext &context, bool dryRun,
                         ErrorNotifier &notifier, QStringList &saved)
{
    const ItemSource source = ItemSource::of(file, context.gameFiles().get());
    const std::optional<ItemLoader::Item> item = source.load(notifier, context.itemTest());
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

    std::vector<FieldValues::Change> changes;
    std::vector<const Assignments::Assignment *> changedBy;
    const auto given = [&](FieldId field) {
        return std::any_of(assignments.items().begin(), assignments.items().end(),
                           [&](const Assignments::Assignment &other) { return other.field == field; });
    };
    for (const Assignments::Assignment &assignment : assignments.items()) {
        const std::optional<qint16> value = FieldValues::parseNumber(assignment.value);
        switch (StoreRules::judge(item->kind, assignment.field, value, decoded, lists, given)) {
        case StoreRules::Verdict::Unchanged:
            continue;
        case StoreRules::Verdict::NoSuchField:
            notifier.notice(assignment.text() + QStringLiteral(": ") + StoreRules::noSuchField(item->kind));
            return false;
        case StoreRules::Verdict::Unvalid:
            notifier.notice(assignment.text() + QStringLiteral(": ") + RecordNotices::unvalidValue());
            return false;
        case StoreRules::Verdict::Store:
            break;
        }
        changes.push_back({assignment.field, *value});
        changedBy.push_back(&assignment);
    }

    ProtoBuffer buffer = item->buffer;
    if (const FieldValues::Encoded encoded = FieldValues::encode(buffer, item->kind, changes); !encoded) {
        const auto failing = std::find_if(changes.begin(), changes.end(),
                                          [&](const FieldValues::Change &c) { return c.field == encoded.field(); });
        const QString prefix = failing == changes.end()
            ? QString()
            : changedBy[std::size_t(failing - changes.begin())]->text() + QStringLiteral(": ");
        notifier.notice(prefix + RecordNotices::unvalidValue());
        return false;
    }

    const std::optional<ItemView> after = ItemView::of(buffer, item->kind, context);
    if (!after) {
        notifier.notice(RecordNotices::openError());
        return false;
    }
    QByteArray report = TerminalText::escaped(FileNameBytes::encodePath(file), TerminalText::Quotes::Kept);
    if (buffer == item->buffer) {
        Console::out(report + ": unchanged\n");
        return true;
    }
    // An archived item is saved to its loose copy, never over a loose file
    // that appeared since it was read.
    const QString target = source.savePath();
    if (source.looseCopyTaken()) {
        notifier.notice(QStringLiteral("%1: there now; the item read from %2 is not written over it (run set again)")
                            .arg(target, source.sourceName()));
        return false;
    }
    if (dryRun) {
        // What the real run refuses before it writes, a dry run refuses too.
        if (source.isArchived()) {
            if (!TableFiles::checkWrites({{target, buffer.bytes().size()}}))
                return false;
        } else if (const Result<void> checked = SafeFileWriter::check(target); !checked) {
            FileReport::report(checked.failure(), FileAction::Save);
            notifier.failed(checked.failure(), FileAction::Save);
            return false;
        }
    } else {
        if (source.isArchived() && !TableFiles::makeFoldersOf(target))
            return false;
        if (const Result<void> written = WriteProtoFile(target, buffer); !written) {
            notifier.failed(written.failure(), FileAction::Save);
            return false;
        }
        saved.append(target);
    }
    report += dryRun ? ": not saved (dry run)" : ": saved";
    // Found through the game: where it went, or would go.
    if (source.throughGame())
        report += (dryRun ? ", would be saved to " : " to ")
            + TerminalText::escaped(FileNameBytes::encodePath(target), TerminalText::Quotes::Kept);
    report += '\n';
    for (const QByteArray &change : FieldDiff::lines(*before, *after))
        report += "  " + change + '\n';
    Console::out(report);
    return true;
}
