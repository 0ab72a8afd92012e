/*
 * Lays out the table's columns and cells. It builds the field columns from the record layouts of
 * the chosen item types and makes a fingerprint from the file's bytes plus an optional hash of its
 * texts. A fingerprint cell read back is compared part by part, so the result tells a changed file
 * apart from changed texts. It also writes a field's cell and finds an item type by its name.
 */
#include "cli/TableFormat.h"

#include "cli/Csv.h"
#include "record/RecordLayout.h"

#include <QCryptographicHash>

#include <array>
#include <charconv>

std::vector<FieldId> TableFormat::fieldColumns(std::span<const ItemKind> kinds)
{
    // An empty span stands for every item type, in code order.
    std::vector<ItemKind> all;
    for (int code = 0; code < ItemKindCount; ++code)
        all.push_back(ItemKind(code));
    // Indexed by field, so a field shared by several types gets one column, at its first place.
    std::array<bool, FieldCount> added{};
    std::vector<FieldId> columns;
    const auto add = [&](FieldId field) {
        if (!added[indexOf(field)]) {
            added[indexOf(field)] = true;
            columns.push_back(field);
        }
    };
    for (const ItemKind kind : kinds.empty() ? std::span<const ItemKind>(all) : kinds) {
        for (const FieldRow *row : RecordLayout::showSequence(kind)) {
            // Caption rows hold no value to put in a cell.
            if (row->encoding == Encoding::Caption)
                continue;
            add(row->field);
            // A row with a second field adds both, the main one first.
            if (row->field2)
                add(*row->field2);
        }
    }
    return columns;
}

namespace {

// 64 bits of the hash tell an edited file from the one read, and 32 an
// edited name or description; the column stays narrow enough to leave on
// screen.
QByteArray filePart(const QByteArray &bytes)
{
    return "sha256:" + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16);
}

QByteArray textsPart(const ItemTexts &texts)
{
    // Each text after its length, so that no name and description run into
    // another pair; an item without description line differs from an empty one.
    const QByteArray name = texts.name.toUtf8();
    // For example, the name "Rope" with no description gives "4:Rope", and with an empty
    // description gives "4:Rope0:".
    QByteArray shown = QByteArray::number(name.size()) + ':' + name;
    if (texts.hasDescription) {
        const QByteArray description = texts.description.toUtf8();
        shown += QByteArray::number(description.size()) + ':' + description;
    }
    // Eight hex digits are 32 bits.
    return QCryptographicHash::hash(shown, QCryptographicHash::Sha256).toHex().left(8);
}

} // namespace

QByteArray TableFormat::fingerprint(const QByteArray &bytes, const ItemTexts *texts)
{
    QByteArray cell = filePart(bytes);
    // The result is "sha256:" and 16 hex digits, then "-" and 8 more when texts are given.
    if (texts)
        cell += '-' + textsPart(*texts);
    return cell;
}

TableFormat::Match TableFormat::compare(QStringView cell, const QByteArray &bytes, const ItemTexts *texts)
{
    const QByteArray given = cell.trimmed().toUtf8();
    if (given.isEmpty())
        return Match::Missing;
    // Neither the prefix nor the hex digits contain a dash, so the first dash splits the two
    // parts. Without a dash, the whole cell is the file part.
    const qsizetype dash = given.indexOf('-');
    if (given.first(dash < 0 ? given.size() : dash) != filePart(bytes))
        return Match::FileChanged;
    // When the table stores no texts, a texts part in the cell is not looked at.
    if (!texts)
        return Match::Same;
    // Texts are to be stored, but the cell fingerprints only the bytes.
    if (dash < 0)
        return Match::TextsNotCovered;
    return given.sliced(dash + 1) == textsPart(*texts) ? Match::Same : Match::TextsChanged;
}

void TableFormat::appendCell(QByteArray &out, const ItemView &view, const ItemView::Field &field)
{
    // A list value that matches an entry is written as that entry's text. Otherwise the raw number
    // is written, in brackets for a list: a stored 13 with no entry gives "[13]".
    if (field.isList && field.entry >= 0) {
        Csv::appendText(out, view.entryText(field));
        return;
    }
    char digits[12];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, field.stored);
    if (field.isList)
        out += '[';
    out.append(digits, end.ptr - digits);
    if (field.isList)
        out += ']';
}

std::optional<ItemKind> TableFormat::kindNamed(QStringView name)
{
    // "container" is tried before the names that itemKindName gives.
    if (name == u"container")
        return ItemKind::Container;
    for (int code = 0; code < ItemKindCount; ++code) {
        if (name == QLatin1StringView(itemKindName(ItemKind(code))))
            return ItemKind(code);
    }
    return std::nullopt;
}
