#include "cli/ApplyCommand.h"

#include "cli/ApplyPlan.h"
#include "cli/Console.h"
#include "cli/ErrorNotifier.h"
#include "cli/Progress.h"
#include "cli/SheetReaders.h"
#include "cli/ShowContext.h"
#include "cli/TableFiles.h"
#include "core/FileNameBytes.h"
#include "core/TerminalText.h"
#include "gamefiles/GameFiles.h"
#include "gamefiles/GameMessages.h"

#include <memory>
#include <vector>

namespace {

// A file name as Console writes it: its bytes, controls escaped.
QByteArray fileText(const QString &path)
{
    return TerminalText::escaped(FileNameBytes::encodePath(path), TerminalText::Quotes::Kept);
}

// Where pro_item.msg is saved: the file --msg names, or the game's loose
// copy, as the window saves it (also when it was read from an archive).
QString messageFilePath(const CommandLine &line)
{
    if (!line.messageFile.isEmpty())
        return line.messageFile;
    return GameMessages(std::make_shared<const GameFiles>(GameFiles::open(line.dataFolder))).savePath();
}

} // namespace

int ApplyCommand::run(const CommandLine &line)
{
    const QString source = line.files.first();
    const std::optional<QByteArray> bytes = SheetReaders::readTable(source);
    if (!bytes)
        return CommandLine::Failed;
    QString error;
    const std::optional<Sheet> sheet = SheetReaders::parse(*bytes, error);
    if (!sheet) {
        Console::error(source + QStringLiteral(": ") + error);
        return CommandLine::Failed;
    }

    ErrorNotifier notifier;
    const std::optional<ShowContext> context = ShowContext::load(line, notifier);
    if (!context)
        return CommandLine::UsageError;
    const bool hasTexts = sheet->column(QLatin1StringView(designName(FieldId::Name))) >= 0
        || sheet->column(QLatin1StringView(designName(FieldId::Description))) >= 0;
    if (hasTexts && !context->lines()) {
        Console::error(source
                       + QStringLiteral(": the table has names and descriptions; give --msg or --data to store them"));
        return CommandLine::UsageError;
    }

    Progress progress;
    ApplyPlan plan(*sheet, *context, line.force);
    plan.check(progress);
    if (!plan.errors().isEmpty()) {
        for (const QString &failure : plan.errors())
            Console::error(failure);
        Console::error(CommandLine::programName() + QStringLiteral(": nothing written"));
        return CommandLine::Failed;
    }

    // Whatever can be known to fail is found before the first write, so
    // that it writes nothing.
    const QString messagePath = plan.textsChanged() ? messageFilePath(line) : QString();
    std::vector<TableFiles::Write> writes;
    for (const ApplyPlan::FileChange &change : plan.files())
        writes.push_back({change.savePath, change.buffer.bytes().size()});
    if (plan.textsChanged())
        writes.push_back({messagePath, plan.lines().toBytes().size()});
    const auto nothingWritten = [] {
        Console::error(CommandLine::programName() + QStringLiteral(": nothing written"));
        return CommandLine::UsageError;
    };
    // Another program's change to the file since it was read would be lost
    // under the lines read at the start.
    const auto messagesChanged = [&] {
        if (line.dryRun || !plan.textsChanged() || context->messagesUnchangedAt(messagePath))
            return false;
        Console::error(messagePath + QStringLiteral(": changed since it was read; run apply again"));
        return true;
    };
    // An archived item goes to a new loose file: one that appeared since its
    // row was read holds other bytes than those the row was checked against.
    const auto looseCopyTaken = [](const ApplyPlan::FileChange &change) {
        if (!change.source.looseCopyTaken())
            return false;
        Console::error(QStringLiteral("%1: there now; the item read from %2 is not written over it (run apply again)")
                           .arg(change.savePath, change.source.sourceName()));
        return true;
    };
    bool taken = false;
    for (const ApplyPlan::FileChange &change : plan.files())
        taken = looseCopyTaken(change) || taken;
    if (taken || !TableFiles::checkWrites(writes) || messagesChanged())
        return nothingWritten();
    // The loose copies of archived files go where the game reads first, as
    // the window saves them.
    if (!line.dryRun) {
        for (const ApplyPlan::FileChange &change : plan.files()) {
            if (change.source.isArchived() && !TableFiles::makeFoldersOf(change.savePath))
                return nothingWritten();
        }
        if (plan.textsChanged() && !TableFiles::makeFoldersOf(messagePath))
            return nothingWritten();
    }

    const auto report = [](const QString &path, const QByteArrayList &lines) {
        QByteArray out;
        for (const QByteArray &change : lines)
            out += fileText(path) + ": " + change + '\n';
        Console::out(out);
    };
    QStringList written;
    // A write that fails after the checks (the disk, another program).
    const auto stop = [&](qsizetype failedAt) {
        progress.clear();
        Console::finish();
        QStringList notWritten;
        for (qsizetype i = failedAt; i < qsizetype(plan.files().size()); ++i)
            notWritten.append(plan.files()[i].savePath);
        if (plan.textsChanged())
            notWritten.append(messagePath);
        Console::error(CommandLine::programName() + QStringLiteral(": writing stopped at ") + notWritten.first());
        for (const QString &path : written)
            Console::error(QStringLiteral("written: ") + path);
        for (const QString &path : notWritten)
            Console::error(QStringLiteral("not written: ") + path);
        return CommandLine::UsageError;
    };
    for (qsizetype i = 0; i < qsizetype(plan.files().size()); ++i) {
        const ApplyPlan::FileChange &change = plan.files()[i];
        if (!line.dryRun) {
            if (looseCopyTaken(change) || !TableFiles::writeItem(change.savePath, change.buffer))
                return stop(i);
            written.append(change.savePath);
        }
        report(change.path, change.lines);
        progress.step("writing file", i + 1, qsizetype(plan.files().size()));
    }
    progress.clear();
    if (plan.textsChanged()) {
        if (messagesChanged() || (!line.dryRun && !TableFiles::writeMessages(messagePath, plan.lines())))
            return stop(qsizetype(plan.files().size()));
        for (const ApplyPlan::TextChange &change : plan.textChanges())
            report(change.path, change.lines);
    }
    const qsizetype files = qsizetype(plan.files().size()) + (plan.textsChanged() ? 1 : 0);
    Console::out(QStringLiteral("%1 rows read, %2 files changed, %3 cells changed%4\n")
                     .arg(sheet->rows.size())
                     .arg(files)
                     .arg(plan.cellCount())
                     .arg(line.dryRun ? QStringLiteral(" (dry run: nothing written)") : QString())
                     .toUtf8());
    if (!Console::finish()) {
        // The files are written: say which, since their report may be lost.
        for (const QString &path : written)
            Console::error(QStringLiteral("written: ") + path);
        return CommandLine::OutputFailed;
    }
    return CommandLine::Success;
}
