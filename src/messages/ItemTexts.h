#pragma once

#include "messages/MessageLines.h"

#include <QString>

#include <optional>

// An item's name and description as the main window shows them.
struct ItemTexts
{
    QString name;                // empty when no line holds the name key
    QString description;         // "none" when there is no description line
    bool hasDescription = false; // the description box is enabled
};

// The name key "{n00}" and description key "{n01}" of an item number.
QString nameKey(qint16 itemNumber);
QString descriptionKey(qint16 itemNumber);

// Looks up an item's name and description. nullopt when a line taken as the
// name or description line is too short to be taken apart, which makes the
// showing of the record fail.
std::optional<ItemTexts> lookupItemTexts(const MessageLines &lines, qint16 itemNumber);

// Replaces the first line holding "{n00}{}{" by that key + name + "}" and,
// when the description box is enabled, the first line holding "{n01}{}{" by
// that key + description + "}". Missing lines are not added.
void StoreNameAndDescription(MessageLines &lines, qint16 itemNumber, const QString &name, bool descriptionEnabled,
                             const QString &description);
