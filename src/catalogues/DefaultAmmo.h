#pragma once

#include "messages/MessageLines.h"

#include <QList>
#include <QString>

#include <optional>

struct AmmoEntry
{
    QString text;
    int itemData;
};

// The entry that stands for no default ammunition, "None" (-1); it is the
// list's first.
AmmoEntry noDefaultAmmo();

// The entries of WDefaultAmmo: "None" (-1), then one entry for every message
// line, in file order, whose number is one of the 25 ammunition name
// messages. nullopt when a line breaks the rules (no "}" at its fourth
// character or later; an ammunition line too short) or there are no lines:
// start-up then fails with "Load error", and why, when given, says which
// rule the lines break.
std::optional<QList<AmmoEntry>> defaultAmmoEntries(const MessageLines &lines, QString *why = nullptr);
