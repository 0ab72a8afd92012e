/*
 * Turns a decoded item record into the lines that show prints. of() decodes the buffer against the
 * context's lists and pulls the item number out as a caption, with its name and description when
 * message lines exist. Every other value is kept as a Field with its list entry and a past-end
 * flag. load() chains ItemSource::load and of(), turning a refused view into the open-error
 * notice. lines() and appendText() give the same lines, the latter written straight into one
 * buffer, and appendCaptions() prints only the captions from raw bytes when no view can be made.
 */
#include "cli/ItemView.h"

#include "cli/JsonFormat.h"
#include "fields/FieldValues.h"
#include "record/FieldAccess.h"
#include "record/RecordLayout.h"
#include "record/RecordNotices.h"

#include <charconv>

namespace {

// Without a QByteArray of its own: a show of many files writes thousands.
void appendNumber(QByteArray &out, int value)
{
    // Twelve chars hold any 32-bit int: ten digits and a minus sign, as in -2147483648, which is
    // 11 chars, so to_chars cannot run out of room.
    char digits[12];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    // end.ptr points one past the last digit written; no terminator is written or needed.
    out.append(digits, end.ptr - digits);
}

// As a JSON string is written: a quote, control or escape sequence in a
// name, description or list entry is written escaped.
void appendQuoted(QByteArray &out, QByteArrayView text)
{
    JsonFormat::appendString(out, text);
}

QByteArray typeText(ItemKind kind)
{
    // The code, a space, then the quoted kind name, as in 3 "NAME".
    QByteArray text = QByteArray::number(codeOf(kind));
    text += ' ';
    appendQuoted(text, itemKindName(kind));
    return text;
}

QByteArray quoted(const QString &text)
{
    QByteArray out;
    appendQuoted(out, text.toUtf8());
    return out;
}

// The window shows "none" in a disabled box when there is no description
// line; a description that reads none is quoted.
QByteArray descriptionText(const ItemTexts &texts)
{
    return texts.hasDescription ? quoted(texts.description) : QByteArray("none");
}

} // namespace

std::optional<ItemView> ItemView::of(const ProtoBuffer &buffer, ItemKind kind, const ShowContext &context)
{
    const ChoiceEntries &lists = context.lists();
    const FieldValues::Decoded decoded = FieldValues::decode(buffer, kind, lists);
    // Any stop in decoding refuses the whole view rather than showing part of it.
    if (decoded.stoppedAt)
        return std::nullopt;

    ItemView view;
    view.m_context = &context;
    view.m_kind = kind;
    view.m_fields.reserve(decoded.values.size());
    for (const FieldValues::Value &value : decoded.values) {
        // The item number is kept out of m_fields: it prints as the first caption, and fields() is
        // the list without it.
        if (value.field == FieldId::ItemNumber) {
            view.m_itemNumber = value.stored;
            if (const MessageLines *lines = context.lines()) {
                // A lookup that fails makes the whole view fail, as the window's open error does.
                view.m_texts = lookupItemTexts(*lines, qint16(value.stored));
                if (!view.m_texts)
                    return std::nullopt;
            }
            continue;
        }
        // A list value keeps an entry only when it was listed and its position lies inside the
        // list: position 5 in a list of 5 entries, or -1, gives entry -1, shown as the bare
        // number.
        const bool isList = value.listing != FieldValues::Listing::NotAList;
        const bool hasEntry = value.listing == FieldValues::Listing::Listed && value.position >= 0
            && value.position < lists.count(value.field);
        const FieldRow *row = RecordLayout::rowOf(kind, value.field);
        // A field whose last byte is at or past the buffer size lies beyond a short file's end; a
        // field with no layout row is never marked so.
        const bool pastEnd = row && row->lastByte >= buffer.size();
        view.m_fields.push_back({value.field, value.stored, isList, hasEntry ? value.position : -1, pastEnd});
    }
    return view;
}

std::optional<ItemView::Loaded> ItemView::load(const QString &file, const ShowContext &context, ErrorNotifier &notifier,
                                               QByteArray *read)
{
    return load(ItemSource::of(file, context.gameFiles().get()), context, notifier, read);
}

std::optional<ItemView::Loaded> ItemView::load(const ItemSource &source, const ShowContext &context,
                                               ErrorNotifier &notifier, QByteArray *read)
{
    std::optional<ItemLoader::Item> item = source.load(notifier, context.itemTest(), read);
    if (!item)
        return std::nullopt;
    std::optional<ItemView> view = of(item->buffer, item->kind, context);
    if (!view) {
        notifier.notice(RecordNotices::openError());
        return std::nullopt;
    }
    return Loaded{std::move(*item), std::move(*view)};
}

void ItemView::appendCaptions(QByteArray &out, QByteArrayView bytes)
{
    // Copied into a ProtoBuffer for GetField; each caption is printed only when the bytes reach
    // its last byte.
    const ProtoBuffer buffer(bytes.toByteArray());
    if (buffer.size() > ItemNumberLastByte) {
        out += designName(FieldId::ItemNumber);
        out += " = ";
        appendNumber(out, GetField(buffer, ItemNumberLastByte, ItemNumberWidth));
        out += '\n';
    }
    if (buffer.size() > ItemTypeLastByte) {
        out += designName(FieldId::ItemType);
        out += " = ";
        // A type byte that names no kind is printed as its bare number.
        if (const std::optional<ItemKind> kind = FieldValues::kindOf(buffer))
            out += typeText(*kind);
        else
            appendNumber(out, GetField(buffer, ItemTypeLastByte, 1));
        out += '\n';
    }
}

void ItemView::appendValue(QByteArray &out, const Field &field) const
{
    // The window shows such a field as 0; a file cut short should not pass
    // for one that holds 0.
    if (field.pastEnd) {
        out += "past the end of the file";
        return;
    }
    appendNumber(out, field.stored);
    // Only a field whose entry lies inside its list gets quoted text after the number.
    if (field.entry >= 0) {
        out += ' ';
        appendQuoted(out, entryText(field));
    }
}

std::vector<ItemView::Line> ItemView::lines() const
{
    std::vector<Line> lines;
    // The four extra lines are the two captions, the name and the description.
    lines.reserve(m_fields.size() + 4);
    lines.push_back({designName(FieldId::ItemNumber), QByteArray::number(m_itemNumber)});
    lines.push_back({designName(FieldId::ItemType), typeText(m_kind)});
    if (m_texts) {
        lines.push_back({designName(FieldId::Name), quoted(m_texts->name)});
        lines.push_back({designName(FieldId::Description), descriptionText(*m_texts)});
    }
    for (const Field &field : m_fields) {
        QByteArray value;
        appendValue(value, field);
        lines.push_back({designName(field.field), std::move(value)});
    }
    return lines;
}

void ItemView::appendText(QByteArray &out) const
{
    // The same lines as lines(), written straight into the output: a show
    // of many files writes thousands of them.
    const auto name = [&out](FieldId field) {
        out += designName(field);
        out += " = ";
    };
    name(FieldId::ItemNumber);
    appendNumber(out, m_itemNumber);
    out += '\n';
    name(FieldId::ItemType);
    out += typeText(m_kind);
    out += '\n';
    if (m_texts) {
        name(FieldId::Name);
        out += quoted(m_texts->name);
        out += '\n';
        name(FieldId::Description);
        out += descriptionText(*m_texts);
        out += '\n';
    }
    for (const Field &field : m_fields) {
        name(field.field);
        appendValue(out, field);
        out += '\n';
    }
}
