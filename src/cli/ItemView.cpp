#include "cli/ItemView.h"

#include "fields/FieldValues.h"

namespace {

QByteArray quoted(const QString &text)
{
    return '"' + text.toUtf8() + '"';
}

} // namespace

std::optional<ItemView> ItemView::of(const ProtoBuffer &buffer, ItemKind kind, const ShowContext &context)
{
    const ChoiceEntries &lists = context.lists();
    const FieldValues::ShowResult shown = FieldValues::show(buffer, kind, lists);
    if (shown.failed)
        return std::nullopt;

    ItemView view;
    view.m_kind = kind;
    view.m_fields.reserve(shown.values.size());
    for (const FieldValues::Shown &value : shown.values) {
        if (value.control == ControlId::BaseID) {
            view.m_itemNumber = value.stored;
            if (const MessageLines *lines = context.lines()) {
                view.m_texts = LookupItemTexts(*lines, qint16(value.stored));
                if (!view.m_texts)
                    return std::nullopt;
            }
            continue;
        }
        Field field{value.control, value.stored, value.isPosition, std::nullopt};
        if (value.isPosition && value.selects && value.value >= 0 && value.value < lists.count(value.control))
            field.entry = lists.list(value.control).texts.at(value.value);
        view.m_fields.push_back(std::move(field));
    }
    return view;
}

QByteArray ItemView::valueText(const Field &field)
{
    QByteArray text = QByteArray::number(field.stored);
    if (field.entry)
        text += ' ' + quoted(*field.entry);
    return text;
}

std::vector<ItemView::Line> ItemView::lines() const
{
    std::vector<Line> lines;
    lines.reserve(m_fields.size() + 4);
    lines.push_back({controlName(ControlId::BaseID), QByteArray::number(m_itemNumber)});
    lines.push_back({controlName(ControlId::BaseType),
                     QByteArray::number(codeOf(m_kind)) + " \"" + itemKindName(m_kind) + '"'});
    if (m_texts) {
        lines.push_back({controlName(ControlId::BaseName), quoted(m_texts->name)});
        // The window shows "none" in a disabled box when there is no
        // description line; a description that reads none is quoted.
        lines.push_back({controlName(ControlId::BaseDes),
                         m_texts->hasDescription ? quoted(m_texts->description) : QByteArray("none")});
    }
    for (const Field &field : m_fields)
        lines.push_back({controlName(field.control), valueText(field)});
    return lines;
}

void ItemView::appendText(QByteArray &out) const
{
    for (const Line &line : lines()) {
        out += line.name;
        out += " = ";
        out += line.value;
        out += '\n';
    }
}
