/*
 * Parses set's comma-separated FIELD=VALUE list into Assignments. It refuses at the first bad
 * item, with a message that quotes at most 80 characters of what was given.
 */
#include "cli/Assignments.h"

#include <QStringList>

#include <algorithm>

QString Assignments::shortened(const QString &text)
{
    // A text of 100 characters becomes its first 80 followed by "…", 81 characters in all; a text
    // of 80 or fewer is kept as it is.
    constexpr qsizetype Longest = 80;
    return text.size() > Longest ? text.left(Longest) + QChar(0x2026) : text;
}

QString Assignments::Assignment::text() const
{
    return QLatin1StringView(designName(field)) + u'=' + shortened(value);
}

std::optional<Assignments> Assignments::parse(const QString &text, QString &error)
{
    Assignments assignments;
    // Splitting on every comma means a value cannot hold one; an empty text gives a single empty
    // item, which fails for lacking '='.
    for (const QString &item : text.split(u',')) {
        // The first '=' splits name from value, so "X=a=b" gives the value "a=b".
        const qsizetype equals = item.indexOf(u'=');
        if (equals < 0) {
            error = QStringLiteral("expected FIELD=VALUE: ") + shortened(item);
            return std::nullopt;
        }
        const QString name = item.left(equals);
        const std::optional<FieldId> control = fieldByDesignName(name);
        if (!control) {
            error = QStringLiteral("unknown field: ") + shortened(name);
            return std::nullopt;
        }
        switch (*control) {
        case FieldId::Name:
        case FieldId::Description:
            error = name
                + QStringLiteral(" cannot be set: names and descriptions live in pro_item.msg;"
                                 " change them in the editor");
            return std::nullopt;
        case FieldId::ItemNumber:
        case FieldId::ItemType:
            error = name + QStringLiteral(" cannot be set: the editor never stores it");
            return std::nullopt;
        default:
            break;
        }
        // Refused when an earlier item already named the same field, whatever the values.
        const auto same = [&](const Assignment &a) { return a.field == *control; };
        if (std::any_of(assignments.m_items.begin(), assignments.m_items.end(), same)) {
            error = name + QStringLiteral(" is given twice");
            return std::nullopt;
        }
        assignments.m_items.push_back({*control, item.mid(equals + 1)});
    }
    return assignments;
}
