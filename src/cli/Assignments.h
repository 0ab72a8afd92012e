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
        QString text() const;
    };

    // nullopt with the reason in error.
    static std::optional<Assignments> parse(const QString &text, QString &error);

    const std::vector<Assignment> &items() const { return m_items; }

private:
    std::vector<Assignment> m_items;
};
