/*
 * Checks every row of an applied sheet against the item file it names, and turns the cells that
 * differ into new file bytes and new pro_item.msg lines. Each problem is recorded as "row N,
 * column C: reason" and the check carries on. The constructor maps the sheet's columns to fields
 * once; check then runs checkRow on each row in order. checkRow resolves the file, refuses one an
 * earlier row already named, loads and views the item, and compares the fingerprint unless forced;
 * it then turns each field cell into a stored value through valueOf and StoreRules and hands the
 * texts to checkTexts. m_lines carries every earlier row's text changes, so each row is checked
 * against the texts as they will be written.
 */
#include "cli/ApplyPlan.h"

#include "catalogues/ChoiceEntries.h"
#include "cli/FieldDiff.h"
#include "cli/Progress.h"
#include "cli/StoreRules.h"
#include "cli/TableFiles.h"
#include "cli/TableFormat.h"
#include "core/FileIdentity.h"
#include "core/TerminalText.h"
#include "fields/FieldValues.h"
#include "record/RecordLayout.h"
#include "record/RecordNotices.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace {

using Cell = Sheet::Cell;

// A number as a spreadsheet may write it back: spaces around it, leading
// zeros ("040"), a fraction of zeros ("40.0").
std::optional<int> parseCellNumber(const QString &cell)
{
    // Only a dot followed by nothing but zeros is cut, and the cut comes after the trim, so
    // trailing spaces do not hide it: " 40.0 " becomes "40" and "40." becomes "40", while "40.5"
    // is left whole for the parse to judge.
    static const QRegularExpression zeroFraction(QStringLiteral("\\.0*$"));
    QString text = cell.trimmed();
    text.remove(zeroFraction);
    // The parse yields a qint16, so the int returned always lies within its range.
    const std::optional<qint16> number = FieldValues::parseNumber(text);
    if (!number)
        return std::nullopt;
    return *number;
}

} // namespace

// A GameItemFolder is made only when the context has the game's files; otherwise checkRow passes a
// null folder to ItemSource::of.
ApplyPlan::ApplyPlan(const Sheet &sheet, const ShowContext &context, bool force)
    : m_sheet(sheet), m_context(context), m_force(force)
{
    if (const GameFiles *files = context.gameFiles().get())
        m_folder.emplace(*files);
    // A column becomes a field column only when its heading is a field's design name whose layout
    // row is not a Caption; the fixed columns are looked up by name below.
    for (int column = 0; column < int(sheet.columns.size()); ++column) {
        const std::optional<FieldId> field = fieldByDesignName(sheet.columns.at(column));
        if (const FieldRow *row = field ? RecordLayout::rowOf(*field) : nullptr;
            row && row->encoding != Encoding::Caption)
            m_fieldColumns.push_back({column, *field});
    }
    // Each of these is negative when the sheet lacks the column, and then cellAt gives nullopt for
    // every row.
    m_fileColumn = sheet.column(QLatin1StringView(TableFormat::FileColumn));
    m_fingerprintColumn = sheet.column(QLatin1StringView(TableFormat::FingerprintColumn));
    m_numberColumn = sheet.column(QLatin1StringView(designName(FieldId::ItemNumber)));
    m_typeColumn = sheet.column(QLatin1StringView(designName(FieldId::ItemType)));
    m_nameColumn = sheet.column(QLatin1StringView(designName(FieldId::Name)));
    m_descriptionColumn = sheet.column(QLatin1StringView(designName(FieldId::Description)));
    // This is a copy: rows store their texts into m_lines as they pass, and the context's lines
    // stay as they were read.
    if (const MessageLines *lines = context.lines())
        m_lines = *lines;
}

void ApplyPlan::check(Progress &progress)
{
    // Rows are checked in sheet order, so errors come in row order and the repeat checks always
    // name the earlier row; a row's failures never stop the rows after it.
    for (qsizetype i = 0; i < qsizetype(m_sheet.rows.size()); ++i) {
        checkRow(m_sheet.rows[i]);
        progress.step("checking row", i + 1, qsizetype(m_sheet.rows.size()));
    }
    progress.clear();
}

void ApplyPlan::fail(const Sheet::Row &row, const QString &column, const QString &reason)
{
    // row.number is the row's number as the sheet gives it, not its index in rows.
    m_errors.append(QStringLiteral("row %1, column %2: %3").arg(row.number).arg(column, reason));
}

void ApplyPlan::fail(const Sheet::Row &row, FieldId field, const QString &reason)
{
    fail(row, QLatin1StringView(designName(field)), reason);
}

void ApplyPlan::checkRow(const Sheet::Row &row)
{
    const QLatin1StringView fileColumn(TableFormat::FileColumn);
    // A missing File column and a blank File cell both end here, with one error and no further
    // checks of the row.
    const QString path = cellAt(row, m_fileColumn).value_or(QString());
    if (path.isEmpty()) {
        fail(row, fileColumn, QStringLiteral("no item file named"));
        return;
    }
    // A path that names no file on disk may be the game's name of an item.
    const ItemSource source = ItemSource::of(path, m_context.gameFiles().get(), m_folder ? &*m_folder : nullptr);
    // Two paths, through a link or in other letter case, may name one file:
    // the later row would undo the earlier one's changes.
    QString fileKey;
    // The key names the file itself: an archived item by its entry, and a loose file by device and
    // inode so that links and other letter cases meet. A loose file falls back to its absolute
    // path when no identity is known or the inode is 0.
    if (source.isArchived()) {
        fileKey = QStringLiteral("entry ") + source.entryKey();
    } else {
        const FileIdentity identity = FileIdentity::of(source.path());
        fileKey = identity.isValid() && identity.inode() != 0
            ? QStringLiteral("%1:%2").arg(identity.device()).arg(identity.inode())
            : QFileInfo(source.path()).absoluteFilePath();
    }
    // try_emplace keeps the first row's number: with rows 2 and 5 naming one file, row 5 fails as
    // "the same file as row 2" and row 2 stays in the plan.
    const auto [earlier, added] = m_rowOfFile.try_emplace(fileKey, row.number);
    if (!added) {
        fail(row, fileColumn, QStringLiteral("the same file as row %1").arg(earlier->second));
        return;
    }
    QString notice;
    // When loading fails, the loader's notice is the reason given under File.
    const std::optional<ItemLoader::Item> item = TableFiles::loadItem(source, m_context.itemTest(), notice);
    if (!item) {
        fail(row, fileColumn, notice);
        return;
    }
    const std::optional<ItemView> view = ItemView::of(item->buffer, item->kind, m_context);
    if (!view) {
        fail(row, fileColumn, RecordNotices::openError());
        return;
    }
    // A fingerprint mismatch leaves one error and skips every cell of the row; with --force the
    // comparison is not made at all.
    if (!m_force && !fingerprintMatches(row, item->buffer.bytes(), *view))
        return;
    const QString neverStored = QStringLiteral("the editor never stores it");
    // A blank number cell is accepted. Any other must parse to the item's own number, so "143.0"
    // passes for item 143 while "abc" or "144" fails.
    if (const Cell number = cellAt(row, m_numberColumn);
        number && !number->trimmed().isEmpty() && parseCellNumber(*number) != std::optional<int>(view->itemNumber()))
        fail(row, FieldId::ItemNumber, neverStored);
    if (const Cell type = cellAt(row, m_typeColumn); type && !type->trimmed().isEmpty()) {
        const std::optional<int> code = parseCellNumber(*type);
        // A type cell that parses as a number is read as a kind code, and any other as a kind
        // name; an unknown code or name gives no kind, which differs from the item's kind.
        const std::optional<ItemKind> kind = code ? itemKindFromCode(*code) : TableFormat::kindNamed(type->trimmed());
        if (kind != view->kind())
            fail(row, FieldId::ItemType, neverStored);
    }

    // Indexed by field: a null slot marks a field the item's view does not show.
    std::array<const ItemView::Field *, FieldCount> shown{};
    for (const ItemView::Field &field : view->fields())
        shown[indexOf(field.field)] = &field;
    const FieldValues::Decoded decoded = FieldValues::decode(item->buffer, item->kind, m_context.lists());
    // Only errors recorded from here on decide, below, whether the row's changes are encoded.
    const int failuresBefore = int(m_errors.size());
    std::vector<FieldValues::Change> changes;
    for (const auto &[column, field] : m_fieldColumns) {
        const Cell cell = row.cells[column];
        // An absent cell, unlike an empty one, leaves the field alone.
        if (!cell)
            continue;
        const FieldRow *layout = RecordLayout::rowOf(item->kind, field);
        // A field that this item's kind lacks, or that its view does not show, may only be blank,
        // as table writes such cells; any text there fails.
        if (!layout || !shown[indexOf(field)]) {
            if (!cell->trimmed().isEmpty())
                fail(row, field, StoreRules::noSuchField(item->kind));
            continue;
        }
        const ItemView::Field &current = *shown[indexOf(field)];
        // When valueOf gives nullopt, it has already recorded the failure.
        const std::optional<int> value = valueOf(row, field, *cell, *view, current);
        if (!value)
            continue;
        // Tells StoreRules whether the row has a cell for another field, looked up through that
        // field's column.
        const auto given = [&](FieldId other) {
            return cellAt(row, m_sheet.column(QLatin1StringView(designName(other)))).has_value();
        };
        const StoreRules::Verdict verdict =
            StoreRules::judge(item->kind, field, value, decoded, m_context.lists(), given);
        // An Unchanged verdict drops the cell, Store keeps it, and every other verdict is reported
        // as an unvalid value.
        if (verdict == StoreRules::Verdict::Unchanged)
            continue;
        if (verdict != StoreRules::Verdict::Store) {
            fail(row, field, RecordNotices::unvalidValue());
            continue;
        }
        changes.push_back({field, *value});
    }
    checkTexts(row, *view);
    // Nothing is encoded for a row that added any error since the count above, or whose cells all
    // matched the file.
    if (int(m_errors.size()) != failuresBefore || changes.empty())
        return;

    // The changes go into a copy, so that item->buffer stays the before-image for the comparison
    // and the diff lines.
    ProtoBuffer buffer = item->buffer;
    if (const FieldValues::Encoded encoded = FieldValues::encode(buffer, item->kind, changes); !encoded) {
        fail(row, encoded.field(), RecordNotices::unvalidValue());
        return;
    }
    // The encoded bytes are read back through a view, both to prove they still open and to diff
    // them against the old view.
    const std::optional<ItemView> after = ItemView::of(buffer, item->kind, m_context);
    if (!after) {
        fail(row, fileColumn, RecordNotices::openError());
        return;
    }
    // Cells are counted even when the new bytes equal the old ones; only a buffer that differs
    // becomes a FileChange, to be saved at source.savePath().
    m_cells += int(changes.size());
    if (buffer != item->buffer)
        m_files.push_back({path, source, source.savePath(), std::move(buffer), FieldDiff::lines(*view, *after)});
}

// Whether the file, and the name and description when the table stores them,
// are still those the table was made of; false after the failure.
bool ApplyPlan::fingerprintMatches(const Sheet::Row &row, const QByteArray &bytes, const ItemView &view)
{
    // The texts take part in the comparison only when the item has texts and the sheet holds a
    // name or description column; otherwise the null pointer leaves them out.
    const bool storesTexts = view.texts() && (m_nameColumn >= 0 || m_descriptionColumn >= 0);
    const TableFormat::Match match = TableFormat::compare(cellAt(row, m_fingerprintColumn).value_or(QString()), bytes,
                                                          storesTexts ? &*view.texts() : nullptr);
    const char *reason = nullptr;
    // Each kind of mismatch becomes one error under the Fingerprint column, with its own reason;
    // only Same lets the row go on.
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

std::optional<int> ApplyPlan::valueOf(const Sheet::Row &row, FieldId field, const QString &cell, const ItemView &view,
                                      const ItemView::Field &shown)
{
    // Number fields, and list fields in a sheet that holds lists as numbers, are parsed as
    // numbers, and a cell that does not parse fails here.
    if (!shown.isList || m_sheet.listsAsNumbers) {
        const std::optional<int> number = parseCellNumber(cell);
        if (!number)
            fail(row, field, RecordNotices::unvalidValue());
        return number;
    }
    // The cell as table wrote it.
    const QByteArray written =
        shown.entry >= 0 ? view.entryText(shown) : ChoiceEntries::extraEntryText(shown.stored).toUtf8();
    // An untouched cell is the text table wrote (the entry's text, or the extra-entry text for a
    // value no entry holds), and it keeps the stored value without a search.
    if (cell == QString::fromUtf8(written))
        return shown.stored;
    // The entry that reads the text, or else one that reads it but for the
    // spaces a spreadsheet may have trimmed (frame names end in spaces).
    const QStringList &texts = m_context.lists().list(field).texts;
    // An exact match wins. Otherwise the first entry equal after trimming both sides is taken, so
    // "flare.frm" finds "flare.frm   ".
    qsizetype position = texts.indexOf(cell);
    if (position < 0) {
        const QString trimmed = cell.trimmed();
        const auto found =
            std::find_if(texts.begin(), texts.end(), [&](const QString &text) { return text.trimmed() == trimmed; });
        position = found == texts.end() ? -1 : found - texts.begin();
    }
    if (position >= 0) {
        // A position whose value valueAt cannot give falls through to the bracketed form.
        if (const std::optional<int> value = FieldValues::valueAt(field, int(position), m_context.lists()))
            return value;
    }
    // A value no entry holds, as table writes it.
    static const QRegularExpression bracketed(QStringLiteral("^\\[(-?\\d+)\\]$"));
    // For example, "[-3]" gives -3 through parseCellNumber, while "[3.0]" does not match the
    // pattern and fails below.
    if (const QRegularExpressionMatch match = bracketed.match(cell.trimmed()); match.hasMatch()) {
        if (const std::optional<int> number = parseCellNumber(match.captured(1)))
            return number;
    }
    // The cell is quoted as given, untrimmed.
    fail(row, field, QStringLiteral("no entry of the list reads \"%1\"").arg(cell));
    return std::nullopt;
}

void ApplyPlan::checkTexts(const Sheet::Row &row, const ItemView &view)
{
    // There is nothing to do for an item without texts, or for a sheet with neither a name nor a
    // description column.
    if (!view.texts() || (m_nameColumn < 0 && m_descriptionColumn < 0))
        return;
    const ItemTexts &old = *view.texts();
    const QString oldDescription = old.hasDescription ? old.description : QString();
    // An absent cell keeps the old text. For an item without a description line, the old
    // description counts as empty.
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
        // A description can change only for an item that already has its description line.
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
    // wanted keeps the old description untouched when the item has no description line.
    ItemTexts wanted = old;
    wanted.name = name;
    wanted.description = old.hasDescription ? description : old.description;
    // A second row for the same item number passes only if it wants exactly the same texts; it
    // then adds nothing, so those texts are stored and reported once.
    const auto [earlier, first] = m_textsOfItem.try_emplace(view.itemNumber(), row.number, wanted);
    if (!first) {
        const ItemTexts &other = earlier->second.second;
        if (other.name != wanted.name || other.description != wanted.description)
            fail(row, nameChanged ? FieldId::Name : FieldId::Description,
                 QStringLiteral("row %1 gives item %2 other texts").arg(earlier->second.first).arg(number));
        return;
    }
    // The texts are stored into m_lines, so later rows and the final write see them; the lookup
    // after it reads back what the file would hold.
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
    // The change is reported under the File cell as the table gives it.
    TextChange change{cellAt(row, m_fileColumn).value_or(QString()), {}};
    if (nameChanged)
        change.lines.append(designName(FieldId::Name) + QByteArray(": ") + quoted(old.name) + " -> " + quoted(name));
    if (descriptionChanged)
        change.lines.append(designName(FieldId::Description) + QByteArray(": ") + quoted(oldDescription) + " -> "
                            + quoted(description));
    // Each changed text counts as one cell in the total.
    m_cells += int(change.lines.size());
    m_textChanges.push_back(std::move(change));
}
