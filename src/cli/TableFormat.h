#pragma once

#include "cli/ItemView.h"
#include "messages/ItemTexts.h"
#include "record/FieldId.h"
#include "record/ItemKind.h"

#include <QByteArray>
#include <QStringView>

#include <optional>
#include <span>
#include <vector>

// The columns and cells of the table that table writes and apply reads: the
// file, in a table of the whole game where the game found it, a fingerprint
// of its bytes, the item number and type, the name and description, then the
// fields of every item type asked for, named as show and set name them.
class TableFormat
{
public:
    static constexpr const char FileColumn[] = "File";
    // "loose" or the archive's name; apply reads it as information only.
    static constexpr const char SourceColumn[] = "Source";
    static constexpr const char FingerprintColumn[] = "Fingerprint";

    // The field columns of the item types (every type when none is given):
    // the common fields, then each type's own, each in show order.
    static std::vector<FieldId> fieldColumns(std::span<const ItemKind> kinds);

    // Names an item as the table shows it: "sha256:" and the start of the
    // SHA-256 of the file's bytes (the prefix keeps spreadsheets from taking
    // it for a number), then, when texts are given, "-" and the start of the
    // SHA-256 of the name and description. The two parts apart tell which
    // changed, and a table without names needs only the first.
    static QByteArray fingerprint(const QByteArray &bytes, const ItemTexts *texts = nullptr);

    // How a fingerprint cell compares with the item as it is now; texts is
    // null when the table has no names or descriptions to store.
    enum class Match { Same, Missing, FileChanged, TextsChanged, TextsNotCovered };
    static Match compare(QStringView cell, const QByteArray &bytes, const ItemTexts *texts);

    // A field's cell: a number as the window's box shows it, a list's entry
    // text as a text cell (Csv::appendText), or the value in brackets
    // ("[13]") where no entry holds it.
    static void appendCell(QByteArray &out, const ItemView &view, const ItemView::Field &field);

    // An item type by the name the window shows ("weapon"), or, for the
    // container, as it is spelt.
    static std::optional<ItemKind> kindNamed(QStringView name);
};
