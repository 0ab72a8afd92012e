#include "cli/ApplyCommand.h"

#include "catalogues/ChoiceEntries.h"
#include "catalogues/GameData.h"
#include "cli/Console.h"
#include "cli/ErrorNotifier.h"
#include "cli/FieldDiff.h"
#include "cli/ItemView.h"
#include "cli/SheetReaders.h"
#include "cli/ShowContext.h"
#include "cli/StoreRules.h"
#include "cli/TableFiles.h"
#include "cli/TableFormat.h"
#include "core/FileIdentity.h"
#include "core/FileNameBytes.h"
#include "core/TerminalText.h"
#include "fields/FieldValues.h"
#include "gamefiles/GameMessages.h"
#include "messages/ItemTexts.h"
#include "record/RecordLayout.h"
#include "record/RecordNotices.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

using Cell = Sheet::Cell;

// A number as a spreadsheet may write it back: spaces around it, leading
// zeros ("040"), a fraction of zeros ("40.0").
std::optional<int> parseCellNumber(const QString &cell)
{
    static const QRegularExpression zeroFraction(QStringLiteral("\\.0*$"));
    QString text = cell.trimmed();
    text.remove(zeroFraction);
    const std::optional<qint16> number = FieldValues::parseNumber(text);
    if (!number)
        return std::nullopt;
    return *number;
}

// A file name as Console writes it: its bytes, controls escaped.
QByteArray fileText(const QString &path)
{
    return TerminalText::escaped(FileNameBytes::encodePath(path), TerminalText::Quotes::Kept);
}

// A line "checking row N of M" on standard error, rewritten in place every
// so many rows, when standard error is a terminal: a long run is otherwise
// silent for minutes. Never in a log or a pipe.
class Progress
{
public:
    Progress()
    {
#ifndef Q_OS_WIN
        m_shown = ::isatty(STDERR_FILENO) == 1;
#endif
    }
    ~Progress()
    {
        clear();
    }

    void step(const char *doing, qsizetype done, qsizetype total)
    {
        if (!m_shown || done % Every != 0)
            return;
        std::fprintf(stderr, "\r%s %lld of %lld", doing, qlonglong(done), qlonglong(total));
        std::fflush(stderr);
        m_onScreen = true;
    }
    // Before any other line on standard error.
    void clear()
    {
        if (!m_onScreen)
            return;
        std::fputs("\r\x1b[K", stderr);
        std::fflush(stderr);
        m_onScreen = false;
    }

private:
    static constexpr qsizetype Every = 1000;
    bool m_shown = false;
    bool m_onScreen = false;
};

// One file's new bytes and what changed in it.
struct FileChange
{
    QString path;
    ProtoBuffer buffer;
    QByteArrayList lines; // "FIELD: OLD -> NEW"
};

class Plan
{
public:
    Plan(const Sheet &sheet, const ShowContext &context, bool force)
        : m_sheet(sheet), m_context(context), m_force(force)
    {
        for (int column = 0; column < int(sheet.columns.size()); ++column) {
            const std::optional<FieldId> field = fieldByDesignName(sheet.columns.at(column));
            if (const FieldRow *row = field ? RecordLayout::rowOf(*field) : nullptr;
                row && row->encoding != Encoding::Caption)
                m_fieldColumns.push_back({column, *field});
        }
        m_fileColumn = sheet.column(QLatin1StringView(TableFormat::FileColumn));
        m_fingerprintColumn = sheet.column(QLatin1StringView(TableFormat::FingerprintColumn));
        m_numberColumn = sheet.column(QLatin1StringView(designName(FieldId::ItemNumber)));
        m_typeColumn = sheet.column(QLatin1StringView(designName(FieldId::ItemType)));
        m_nameColumn = sheet.column(QLatin1StringView(designName(FieldId::Name)));
        m_descriptionColumn = sheet.column(QLatin1StringView(designName(FieldId::Description)));
        if (const MessageLines *lines = context.lines())
            m_lines = *lines;
    }

    void check(Progress &progress)
    {
        for (qsizetype i = 0; i < qsizetype(m_sheet.rows.size()); ++i) {
            checkRow(m_sheet.rows[i]);
            progress.step("checking row", i + 1, qsizetype(m_sheet.rows.size()));
        }
        progress.clear();
    }

    const QStringList &errors() const { return m_errors; }
    std::vector<FileChange> &files() { return m_files; }
    bool textsChanged() const { return !m_textLines.isEmpty(); }
    const MessageLines &lines() const { return m_lines; }
    const QByteArrayList &textLines() const { return m_textLines; }
    int cellCount() const { return m_cells; }

private:
    void fail(const Sheet::Row &row, const QString &column, const QString &reason)
    {
        m_errors.append(QStringLiteral("row %1, column %2: %3").arg(row.number).arg(column, reason));
    }
    void fail(const Sheet::Row &row, FieldId field, const QString &reason)
    {
        fail(row, QLatin1StringView(designName(field)), reason);
    }
    static Cell cellAt(const Sheet::Row &row, int column) { return column < 0 ? std::nullopt : row.cells[column]; }

    void checkRow(const Sheet::Row &row);
    // The value as the record holds it that a cell asks for; nullopt after
    // the failure.
    std::optional<int> valueOf(const Sheet::Row &row, FieldId field, const QString &cell, const ItemView &view,
                               const ItemView::Field &shown);
    void checkTexts(const Sheet::Row &row, const ItemView &view);
    bool fingerprintMatches(const Sheet::Row &row, const QByteArray &bytes, const ItemView &view);

    const Sheet &m_sheet;
    const ShowContext &m_context;
    const bool m_force;
    std::vector<std::pair<int, FieldId>> m_fieldColumns;
    int m_fileColumn = -1;
    int m_fingerprintColumn = -1;
    int m_numberColumn = -1;
    int m_typeColumn = -1;
    int m_nameColumn = -1;
    int m_descriptionColumn = -1;

    QStringList m_errors;
    std::vector<FileChange> m_files;
    std::map<QString, int> m_rowOfFile;                     // by device and inode, else by absolute path
    std::map<int, std::pair<int, ItemTexts>> m_textsOfItem; // texts changed, by item number: row, texts
    MessageLines m_lines;                                   // with the texts changed so far
    QByteArrayList m_textLines;
    int m_cells = 0;
};

void Plan::checkRow(const Sheet::Row &row)
{
    const QLatin1StringView fileColumn(TableFormat::FileColumn);
    const QString path = cellAt(row, m_fileColumn).value_or(QString());
    if (path.isEmpty()) {
        fail(row, fileColumn, QStringLiteral("no item file named"));
        return;
    }
    // Two paths, through a link, may name one file: the later row would undo
    // the earlier one's changes.
    const FileIdentity identity = FileIdentity::of(path);
    const QString fileKey = identity.isValid() && identity.inode() != 0
        ? QStringLiteral("%1:%2").arg(identity.device()).arg(identity.inode())
        : QFileInfo(path).absoluteFilePath();
    const auto [earlier, added] = m_rowOfFile.try_emplace(fileKey, row.number);
    if (!added) {
        fail(row, fileColumn, QStringLiteral("the same file as row %1").arg(earlier->second));
        return;
    }
    QString notice;
    const std::optional<ItemLoader::Item> item = TableFiles::loadItem(path, m_context.highestItemNumber(), notice);
    if (!item) {
        fail(row, fileColumn, notice);
        return;
    }
    const std::optional<ItemView> view = ItemView::of(item->buffer, item->kind, m_context);
    if (!view) {
        fail(row, fileColumn, RecordNotices::openError());
        return;
    }
    if (!m_force && !fingerprintMatches(row, item->buffer.bytes(), *view))
        return;
    const QString neverStored = QStringLiteral("the editor never stores it");
    if (const Cell number = cellAt(row, m_numberColumn);
        number && !number->trimmed().isEmpty() && parseCellNumber(*number) != std::optional<int>(view->itemNumber()))
        fail(row, FieldId::ItemNumber, neverStored);
    if (const Cell type = cellAt(row, m_typeColumn); type && !type->trimmed().isEmpty()) {
        const std::optional<int> code = parseCellNumber(*type);
        const std::optional<ItemKind> kind = code ? itemKindFromCode(*code) : TableFormat::kindNamed(type->trimmed());
        if (kind != view->kind())
            fail(row, FieldId::ItemType, neverStored);
    }

    std::array<const ItemView::Field *, FieldCount> shown{};
    for (const ItemView::Field &field : view->fields())
        shown[indexOf(field.field)] = &field;
    const FieldValues::Decoded decoded = FieldValues::decode(item->buffer, item->kind, m_context.lists());
    const int failuresBefore = int(m_errors.size());
    std::vector<FieldValues::Change> changes;
    for (const auto &[column, field] : m_fieldColumns) {
        const Cell cell = row.cells[column];
        if (!cell)
            continue;
        const FieldRow *layout = RecordLayout::rowOf(item->kind, field);
        if (!layout || !shown[indexOf(field)]) {
            if (!cell->trimmed().isEmpty())
                fail(row, field, StoreRules::noSuchField(item->kind));
            continue;
        }
        const ItemView::Field &current = *shown[indexOf(field)];
        const std::optional<int> value = valueOf(row, field, *cell, *view, current);
        if (!value)
            continue;
        const auto given = [&](FieldId other) {
            return cellAt(row, m_sheet.column(QLatin1StringView(designName(other)))).has_value();
        };
        const StoreRules::Verdict verdict =
            StoreRules::judge(item->kind, field, value, decoded, m_context.lists(), given);
        if (verdict == StoreRules::Verdict::Unchanged)
            continue;
        if (verdict != StoreRules::Verdict::Store) {
            fail(row, field, RecordNotices::unvalidValue());
            continue;
        }
        changes.push_back({field, *value});
    }
    checkTexts(row, *view);
    if (int(m_errors.size()) != failuresBefore || changes.empty())
        return;

    ProtoBuffer buffer = item->buffer;
    if (const Result<void> encoded = FieldValues::encode(buffer, item->kind, changes); !encoded) {
        fail(row, encoded.failure().field.value_or(FieldId::ItemType), RecordNotices::unvalidValue());
        return;
    }
    const std::optional<ItemView> after = ItemView::of(buffer, item->kind, m_context);
    if (!after) {
        fail(row, fileColumn, RecordNotices::openError());
        return;
    }
    m_cells += int(changes.size());
    if (buffer != item->buffer)
        m_files.push_back({path, std::move(buffer), FieldDiff::lines(*view, *after)});
}

// Whether the file, and the name and description when the table stores them,
// are still those the table was made of; false after the failure.
bool Plan::fingerprintMatches(const Sheet::Row &row, const QByteArray &bytes, const ItemView &view)
{
    const bool storesTexts = view.texts() && (m_nameColumn >= 0 || m_descriptionColumn >= 0);
    const TableFormat::Match match = TableFormat::compare(cellAt(row, m_fingerprintColumn).value_or(QString()), bytes,
                                                          storesTexts ? &*view.texts() : nullptr);
    const char *reason = nullptr;
    switch (match) {
    case TableFormat::Match::Same:
        return true;
    case TableFormat::Match::Missing:
        reason = "no fingerprint to tell whether the file has changed since the table was made (--force stores into "
                 "it all the same)";
        break;
    case TableFormat::Match::FileChanged:
        reason = "the file has changed since the table was made (--force stores into it all the same)";
        break;
    case TableFormat::Match::TextsChanged:
        reason = "the name or description has changed since the table was made (--force stores into it all the same)";
        break;
    case TableFormat::Match::TextsNotCovered:
        reason = "the fingerprint does not cover the name and description (--force stores into it all the same)";
        break;
    }
    fail(row, QLatin1StringView(TableFormat::FingerprintColumn), QLatin1StringView(reason));
    return false;
}

std::optional<int> Plan::valueOf(const Sheet::Row &row, FieldId field, const QString &cell, const ItemView &view,
                                 const ItemView::Field &shown)
{
    if (!shown.isList || m_sheet.listsAsNumbers) {
        const std::optional<int> number = parseCellNumber(cell);
        if (!number)
            fail(row, field, RecordNotices::unvalidValue());
        return number;
    }
    // The cell as table wrote it.
    const QByteArray written =
        shown.entry >= 0 ? view.entryText(shown) : ChoiceEntries::extraEntryText(shown.stored).toUtf8();
    if (cell == QString::fromUtf8(written))
        return shown.stored;
    // The entry that reads the text, or else one that reads it but for the
    // spaces a spreadsheet may have trimmed (frame names end in spaces).
    const QStringList &texts = m_context.lists().list(field).texts;
    qsizetype position = texts.indexOf(cell);
    if (position < 0) {
        const QString trimmed = cell.trimmed();
        const auto found =
            std::find_if(texts.begin(), texts.end(), [&](const QString &text) { return text.trimmed() == trimmed; });
        position = found == texts.end() ? -1 : found - texts.begin();
    }
    if (position >= 0) {
        if (const std::optional<int> value = FieldValues::valueAt(field, int(position), m_context.lists()))
            return value;
    }
    // A value no entry holds, as table writes it.
    static const QRegularExpression bracketed(QStringLiteral("^\\[(-?\\d+)\\]$"));
    if (const QRegularExpressionMatch match = bracketed.match(cell.trimmed()); match.hasMatch()) {
        if (const std::optional<int> number = parseCellNumber(match.captured(1)))
            return number;
    }
    fail(row, field, QStringLiteral("no entry of the list reads \"%1\"").arg(cell));
    return std::nullopt;
}

void Plan::checkTexts(const Sheet::Row &row, const ItemView &view)
{
    if (!view.texts() || (m_nameColumn < 0 && m_descriptionColumn < 0))
        return;
    const ItemTexts &old = *view.texts();
    const QString oldDescription = old.hasDescription ? old.description : QString();
    const QString name = cellAt(row, m_nameColumn).value_or(old.name);
    const QString description = cellAt(row, m_descriptionColumn).value_or(oldDescription);
    const bool nameChanged = name != old.name;
    const bool descriptionChanged = description != oldDescription;
    if (!nameChanged && !descriptionChanged)
        return;

    // The window's boxes hold one line, in the code page of the file.
    const CodePage &codePage = m_lines.codePage();
    bool good = true;
    const auto checkText = [&](FieldId field, const QString &text) {
        if (text.contains(u'\n') || text.contains(u'\r')) {
            fail(row, field, QStringLiteral("a line break cannot be stored"));
            good = false;
        } else if (codePage.decode(codePage.encode(text)) != text) {
            fail(row, field, QStringLiteral("\"%1\" cannot be written in %2").arg(text, codePage.name()));
            good = false;
        }
    };
    if (nameChanged)
        checkText(FieldId::Name, name);
    if (descriptionChanged) {
        if (!old.hasDescription) {
            fail(row, FieldId::Description, QStringLiteral("pro_item.msg has no description line for the item"));
            good = false;
        } else {
            checkText(FieldId::Description, description);
        }
    }
    if (!good)
        return;

    const qint16 number = qint16(view.itemNumber());
    ItemTexts wanted = old;
    wanted.name = name;
    wanted.description = old.hasDescription ? description : old.description;
    const auto [earlier, first] = m_textsOfItem.try_emplace(view.itemNumber(), row.number, wanted);
    if (!first) {
        const ItemTexts &other = earlier->second.second;
        if (other.name != wanted.name || other.description != wanted.description)
            fail(row, nameChanged ? FieldId::Name : FieldId::Description,
                 QStringLiteral("row %1 gives item %2 other texts").arg(earlier->second.first).arg(number));
        return;
    }
    StoreNameAndDescription(m_lines, number, name, old.hasDescription, description);
    // What the file would show afterwards: a name without its line is not
    // stored, as in the window, and here that is said.
    const std::optional<ItemTexts> stored = lookupItemTexts(m_lines, number);
    if (!stored || stored->name != name) {
        fail(row, FieldId::Name, QStringLiteral("pro_item.msg has no name line that takes it"));
        return;
    }
    if (stored->hasDescription && stored->description != wanted.description) {
        fail(row, FieldId::Description, QStringLiteral("pro_item.msg has no description line that takes it"));
        return;
    }
    // As show writes texts: what pro_item.msg holds never drives a terminal.
    const auto quoted = [](const QString &text) { return '"' + TerminalText::escaped(text.toUtf8()) + '"'; };
    const QByteArray file = fileText(cellAt(row, m_fileColumn).value_or(QString()));
    if (nameChanged) {
        m_textLines.append(file + ": " + designName(FieldId::Name) + ": " + quoted(old.name) + " -> " + quoted(name));
        ++m_cells;
    }
    if (descriptionChanged) {
        m_textLines.append(file + ": " + designName(FieldId::Description) + ": " + quoted(oldDescription) + " -> "
                           + quoted(description));
        ++m_cells;
    }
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
    Plan plan(*sheet, *context, line.force);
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
    for (const FileChange &change : plan.files())
        writes.push_back({change.path, change.buffer.bytes().size()});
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
    if (!TableFiles::checkWrites(writes) || messagesChanged())
        return nothingWritten();
    // The loose copy of an archive's pro_item.msg goes where the game reads
    // first, as the window saves it.
    if (!line.dryRun && plan.textsChanged() && !TableFiles::makeFoldersOf(messagePath))
        return nothingWritten();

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
            notWritten.append(plan.files()[i].path);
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
        const FileChange &change = plan.files()[i];
        if (!line.dryRun) {
            if (!TableFiles::writeItem(change.path, change.buffer))
                return stop(i);
            written.append(change.path);
        }
        report(change.path, change.lines);
        progress.step("writing file", i + 1, qsizetype(plan.files().size()));
    }
    progress.clear();
    if (plan.textsChanged()) {
        if (messagesChanged() || (!line.dryRun && !TableFiles::writeMessages(messagePath, plan.lines())))
            return stop(qsizetype(plan.files().size()));
        Console::out(plan.textLines().join('\n') + '\n');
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
