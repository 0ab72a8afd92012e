#include "fields/FieldValues.h"

#include "record/FieldAccess.h"
#include "record/RecordLayout.h"

#include <algorithm>

namespace {

using Listing = FieldValues::Listing;

// Position p of the stat lists stands for stat p - 1; DID1's last entry for -2.
constexpr int minStatPosition = 39;
constexpr int minStatValue = -2;

// The list position that shows a value as the record holds it; it may lie
// outside the list.
int positionShowing(const FieldRow &row, FieldId field, int value, const ChoiceEntries &lists)
{
    switch (row.encoding) {
    case Encoding::Position:
        return value;
    case Encoding::StatWithMin:
        if (value == minStatValue)
            return minStatPosition;
        return value + 1;
    case Encoding::Stat:
        return value + 1;
    case Encoding::ItemData:
    case Encoding::AttackModes:
        return lists.positionOfData(field, value);
    case Encoding::Caption:
    case Encoding::Number:
        break;
    }
    return -1;
}

// The entries that may show a value: DID1's last entry stands for -2 only,
// so a stat of 38 has no entry there, as in the other stat lists, rather
// than being shown (and saved) as -2.
int entriesShowing(const FieldRow &row, FieldId field, int value, const ChoiceEntries &lists)
{
    if (row.encoding == Encoding::StatWithMin && value != minStatValue)
        return minStatPosition;
    return lists.count(field);
}

// Appends the values of one row; false, with where it stopped, when
// decoding must stop at it.
bool decodeRow(const ProtoBuffer &buffer, const FieldRow &row, const ChoiceEntries &lists, FieldValues::Decoded &out)
{
    const qint16 value = GetField(buffer, row.lastByte, row.showWidth);
    switch (row.encoding) {
    case Encoding::Caption:
    case Encoding::Number:
        out.values.push_back({.field = row.field, .stored = value});
        return true;
    case Encoding::Position:
    case Encoding::Stat:
    case Encoding::StatWithMin: {
        const int position = positionShowing(row, row.field, value, lists);
        const bool listed = position >= -1 && position < entriesShowing(row, row.field, value, lists);
        if (!listed && lists.showsUnlistedValues()) {
            out.values.push_back(
                {.field = row.field, .stored = value, .listing = Listing::Extra, .position = lists.count(row.field)});
            return true;
        }
        out.values.push_back({.field = row.field,
                              .stored = value,
                              .listing = listed ? Listing::Listed : Listing::Unlisted,
                              .position = position});
        if (!listed)
            out.stoppedAt = row.field;
        return listed;
    }
    case Encoding::ItemData: {
        const int position = positionShowing(row, row.field, value, lists);
        out.values.push_back({.field = row.field,
                              .stored = value,
                              .listing = position >= 0 ? Listing::Listed : Listing::Unlisted,
                              .position = position});
        return true;
    }
    case Encoding::AttackModes: {
        const int byte = quint8(value);
        const std::pair<FieldId, int> halves[] = {{row.field, byte & 0x0f}, {*row.field2, byte >> 4}};
        for (const auto &[field, code] : halves) {
            // Halves 10 to 15 are no attack mode of the game.
            if (code > 9) {
                out.stoppedAt = field;
                return false;
            }
            const int position = positionShowing(row, field, code, lists);
            out.values.push_back({.field = field,
                                  .stored = code,
                                  .listing = position >= 0 ? Listing::Listed : Listing::Unlisted,
                                  .position = position});
        }
        return true;
    }
    }
    return false;
}

FieldValues::Encoded fieldFailure(FieldId field, const QString &reason)
{
    return {field, Failure{.path = QString(), .step = Failure::Step::Encode, .reason = reason}};
}

QString reasonOf(const FieldError &error, int width)
{
    if (error.kind() == FieldError::Kind::OutOfRange)
        return QStringLiteral("the field lies past the end of the record");
    return width == 1 ? QStringLiteral("the value does not fit in one byte")
                      : QStringLiteral("the value does not fit in 16 bits");
}

} // namespace

std::optional<ItemKind> FieldValues::kindOf(const ProtoBuffer &buffer)
{
    return itemKindFromCode(GetField(buffer, ItemTypeLastByte, 1));
}

FieldValues::Decoded FieldValues::decode(const ProtoBuffer &buffer, ItemKind kind, const ChoiceEntries &lists)
{
    Decoded decoded;
    for (const FieldRow *row : RecordLayout::showSequence(kind)) {
        try {
            if (decodeRow(buffer, *row, lists, decoded))
                continue;
        } catch (const FieldError &) {
            // A value past the 16 bits stops at its field.
            decoded.stoppedAt = row->field;
        }
        break;
    }
    return decoded;
}

ChoiceEntries FieldValues::listsShowing(const ChoiceEntries &lists, const Decoded &decoded)
{
    ChoiceEntries showing = lists;
    for (const Value &value : decoded.values) {
        if (value.listing == Listing::Extra)
            showing.addExtraEntry(value.field, value.stored);
    }
    return showing;
}

std::optional<int> FieldValues::entryFor(FieldId field, int stored, const ChoiceEntries &lists)
{
    const FieldRow *row = RecordLayout::rowOf(field);
    if (!row || row->encoding == Encoding::Caption || row->encoding == Encoding::Number)
        return std::nullopt;
    const int position = positionShowing(*row, field, stored, lists);
    if (position < 0 || position >= entriesShowing(*row, field, stored, lists))
        return std::nullopt;
    return position;
}

std::optional<int> FieldValues::valueAt(FieldId field, int position, const ChoiceEntries &lists)
{
    const FieldRow *row = RecordLayout::rowOf(field);
    if (!row)
        return std::nullopt;
    switch (row->encoding) {
    case Encoding::Caption:
    case Encoding::Number:
        break;
    case Encoding::Position:
    case Encoding::Stat:
    case Encoding::StatWithMin:
        if (const std::optional<int> extra = lists.extraPosition(field); extra && position == *extra)
            return *lists.list(field).extraValue;
        if (row->encoding == Encoding::Position)
            return position;
        if (row->encoding == Encoding::StatWithMin && position == minStatPosition)
            return minStatValue;
        return position - 1;
    case Encoding::ItemData:
    case Encoding::AttackModes:
        if (position < 0 || position >= lists.count(field))
            break;
        return lists.list(field).itemData.at(position);
    }
    return std::nullopt;
}

FieldValues::Encoded FieldValues::encode(ProtoBuffer &buffer, ItemKind kind, std::span<const Change> changes)
{
    const auto changeOf = [&](std::optional<FieldId> field) -> const Change * {
        const auto found =
            std::find_if(changes.begin(), changes.end(), [&](const Change &change) { return change.field == field; });
        return found == changes.end() ? nullptr : &*found;
    };
    const std::vector<const FieldRow *> sequence = RecordLayout::storeSequence(kind);
    for (const Change &change : changes) {
        const auto holds = [&](const FieldRow *row) {
            return row->field == change.field || row->field2 == change.field;
        };
        if (std::none_of(sequence.begin(), sequence.end(), holds))
            return fieldFailure(
                change.field,
                QStringLiteral("a %1 item does not store this field").arg(QLatin1StringView(itemKindName(kind))));
    }

    for (const FieldRow *row : sequence) {
        const Change *first = changeOf(row->field);
        const Change *second = changeOf(row->field2);
        if (!first && !second)
            continue;
        int value = 0;
        try {
            if (row->encoding == Encoding::AttackModes) {
                // One decimal digit per half: the second mode is the high half.
                const int byte = quint8(GetField(buffer, row->lastByte, 1));
                const int low = first ? first->value : byte & 0x0f;
                const int high = second ? second->value : byte >> 4;
                for (const auto &[field, code] : {std::pair(row->field, low), std::pair(*row->field2, high)}) {
                    if (code < 0 || code > 9)
                        return fieldFailure(field, QStringLiteral("%1 is no attack mode").arg(code));
                }
                value = high * 16 + low;
            } else {
                value = first->value;
            }
            if (value < -32768 || value > 32767)
                return fieldFailure(row->field, QStringLiteral("the value does not fit in 16 bits"));
            SetField(buffer, row->lastByte, row->storeWidth, qint16(value));
        } catch (const FieldError &error) {
            return fieldFailure(first ? row->field : *row->field2, reasonOf(error, row->storeWidth));
        }
    }
    return {};
}

std::optional<qint16> FieldValues::parseNumber(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && c == u'-' && text.size() > 1))
            return std::nullopt;
    }
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < -32768 || value > 32767)
        return std::nullopt;
    return qint16(value);
}
