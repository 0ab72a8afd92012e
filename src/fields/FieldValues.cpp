#include "fields/FieldValues.h"

#include "record/FieldAccess.h"
#include "record/RecordLayout.h"

namespace {

// Position p of the stat lists stands for stat p - 1; DID1's last entry for -2.
constexpr int minStatPosition = 39;
constexpr qint16 minStatValue = -2;

class Unstorable
{ };

// The decimal digit of one hex half of the attack-mode byte; halves 10 to 15
// have no decimal digit.
std::optional<int> decimalDigit(int half)
{
    if (half > 9)
        return std::nullopt;
    return half;
}

// The list position that shows a value as the record holds it; it may lie
// outside the list.
int positionShowing(const FieldRow &row, FieldId control, int value, const ChoiceEntries &lists)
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
        return lists.positionOfData(control, value);
    case Encoding::Caption:
    case Encoding::Number:
        break;
    }
    return -1;
}

// The entries that may show a value: DID1's last entry stands for -2 only,
// so a stat of 38 has no entry there, as in the other stat lists, rather
// than being shown (and saved) as -2.
int entriesShowing(const FieldRow &row, FieldId control, int value, const ChoiceEntries &lists)
{
    if (row.encoding == Encoding::StatWithMin && value != minStatValue)
        return minStatPosition;
    return lists.count(control);
}

// Appends the values of one row; false when showing must stop at it.
bool showRow(const ProtoBuffer &buffer, const FieldRow &row, const ChoiceEntries &lists,
             std::vector<FieldValues::Shown> &values)
{
    const qint16 value = GetField(buffer, row.lastByte, row.showWidth);
    switch (row.encoding) {
    case Encoding::Caption:
    case Encoding::Number:
        values.push_back({.control = row.field, .value = value, .isPosition = false, .stored = value});
        return true;
    case Encoding::Position:
    case Encoding::Stat:
    case Encoding::StatWithMin: {
        const int position = positionShowing(row, row.field, value, lists);
        const bool listed = position >= -1 && position < entriesShowing(row, row.field, value, lists);
        if (!listed && lists.showsUnlistedValues()) {
            values.push_back({.control = row.field,
                              .value = lists.count(row.field),
                              .isPosition = true,
                              .extra = true,
                              .stored = value});
            return true;
        }
        values.push_back({.control = row.field,
                          .value = position,
                          .isPosition = true,
                          .selects = true,
                          .outOfList = !listed,
                          .stored = value});
        return listed;
    }
    case Encoding::ItemData: {
        const int position = positionShowing(row, row.field, value, lists);
        values.push_back(
            {.control = row.field, .value = position, .isPosition = true, .selects = position >= 0, .stored = value});
        return true;
    }
    case Encoding::AttackModes: {
        const int byte = quint8(value);
        const std::pair<FieldId, int> halves[] = {{row.field, byte & 0x0f}, {*row.field2, byte >> 4}};
        for (const auto &[control, half] : halves) {
            const std::optional<int> code = decimalDigit(half);
            if (!code)
                return false;
            const int position = positionShowing(row, control, *code, lists);
            values.push_back(
                {.control = control, .value = position, .isPosition = true, .selects = position >= 0, .stored = *code});
        }
        return true;
    }
    }
    return false;
}

qint16 storedValue(const FieldRow &row, const FieldValues::HeldValues &held, const ChoiceEntries &lists)
{
    const FieldValues::Held &first = held[indexOf(row.field)];
    switch (row.encoding) {
    case Encoding::Caption:
        break;
    case Encoding::Number: {
        const std::optional<qint16> value = FieldValues::parseNumber(first.text);
        if (!value)
            throw Unstorable();
        return *value;
    }
    case Encoding::Position:
    case Encoding::Stat:
    case Encoding::StatWithMin:
        if (const std::optional<int> extra = lists.extraPosition(row.field); extra && first.position == *extra)
            return qint16(*lists.list(row.field).extraValue);
        if (row.encoding == Encoding::Position)
            return qint16(first.position);
        if (row.encoding == Encoding::StatWithMin && first.position == minStatPosition)
            return minStatValue;
        return qint16(first.position - 1);
    case Encoding::ItemData:
        if (first.position < 0 || first.position >= lists.count(row.field))
            throw Unstorable();
        return qint16(lists.list(row.field).itemData.at(first.position));
    case Encoding::AttackModes: {
        const FieldValues::Held &second = held[indexOf(*row.field2)];
        if (first.position < 0 || first.position >= lists.count(row.field) || second.position < 0
            || second.position >= lists.count(*row.field2))
            throw Unstorable();
        // Each list's code is one hex digit of the byte, written as its
        // decimal text: the second mode is the high half.
        const QString hex = QString::number(lists.list(*row.field2).itemData.at(second.position))
            + QString::number(lists.list(row.field).itemData.at(first.position));
        bool ok = false;
        const int value = hex.toInt(&ok, 16);
        if (!ok || value < 0 || value > 255)
            throw Unstorable();
        return qint16(value);
    }
    }
    throw Unstorable();
}

} // namespace

std::optional<int> FieldValues::entryFor(const FieldRow &row, FieldId control, int stored, const ChoiceEntries &lists)
{
    if (row.encoding == Encoding::Caption || row.encoding == Encoding::Number)
        return std::nullopt;
    const int position = positionShowing(row, control, stored, lists);
    if (position < 0 || position >= entriesShowing(row, control, stored, lists))
        return std::nullopt;
    return position;
}

ChoiceEntries FieldValues::listsShowing(const ChoiceEntries &lists, const ShowResult &shown)
{
    ChoiceEntries showing = lists;
    for (const Shown &field : shown.values) {
        if (field.extra)
            showing.addExtraEntry(field.control, field.stored);
    }
    return showing;
}

FieldValues::HeldValues FieldValues::heldAfterShow(const ShowResult &shown)
{
    HeldValues held;
    for (const Shown &field : shown.values) {
        if (!field.isPosition)
            held[indexOf(field.control)].text = boxText(field);
        else if (field.selects && !field.outOfList)
            held[indexOf(field.control)].position = field.value;
    }
    return held;
}

std::optional<ItemKind> FieldValues::kindOf(const ProtoBuffer &buffer)
{
    return itemKindFromCode(GetField(buffer, ItemTypeLastByte, 1));
}

FieldValues::ShowResult FieldValues::show(const ProtoBuffer &buffer, ItemKind kind, const ChoiceEntries &lists)
{
    ShowResult result;
    try {
        for (const FieldRow *row : RecordLayout::showSequence(kind)) {
            if (!showRow(buffer, *row, lists, result.values)) {
                result.failed = true;
                break;
            }
        }
    } catch (const FieldError &) {
        result.failed = true;
    }
    return result;
}

bool FieldValues::store(ProtoBuffer &buffer, ItemKind kind, const HeldValues &held, const ChoiceEntries &lists,
                        const HeldValues *unchanged)
{
    const auto untouched = [&](const FieldRow &row) {
        if (!unchanged)
            return false;
        for (const std::optional<FieldId> id : {std::optional(row.field), row.field2}) {
            if (id && !sameValue(held[indexOf(*id)], (*unchanged)[indexOf(*id)]))
                return false;
        }
        return true;
    };
    try {
        for (const FieldRow *row : RecordLayout::storeSequence(kind)) {
            if (!untouched(*row))
                SetField(buffer, row->lastByte, row->storeWidth, storedValue(*row, held, lists));
        }
    } catch (const FieldError &) {
        return false;
    } catch (const Unstorable &) {
        return false;
    }
    return true;
}

bool FieldValues::sameValue(const Held &a, const Held &b)
{
    if (a.position != b.position)
        return false;
    if (a.text == b.text)
        return true;
    // "040" in a box that showed 40 still holds 40.
    const std::optional<qint16> first = parseNumber(a.text);
    return first && first == parseNumber(b.text);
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
