#pragma once

#include "record/FieldId.h"

#include <QString>

#include <optional>
#include <vector>

// set's FIELD=VALUE[,FIELD=VALUE…]: fields by their names in the editor,
// each at most once, and only fields that a store writes.
class Assignments
{
public:
    struct Assignment
    {
        FieldId field;
        QString value; // as given; the store decides whether it is good
        // FIELD=VALUE as a message quotes it, the value shortened.
        QString text() const;
    };

    // What a message quotes of a text given: at most 80 characters, then "…".
    static QString shortened(const QString &text);

    // nullopt with the reason in error.
    static std::optional<Assignments> parse(const QString &text, QString &error);

    const std::vector<Assignment> &items() const { return m_items; }

private:
    std::vector<Assignment> m_items;
};
