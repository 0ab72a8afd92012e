#pragma once

#include "catalogues/ChoiceEntries.h"
#include "record/FieldId.h"
#include "record/ItemKind.h"
#include "record/ProtoBuffer.h"
#include "record/RecordLayout.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

// A record's fields as the window shows them, and back: a number in a text
// box or caption, or a position in a list. The record layout says where each
// field lies and how it is encoded; the choice entries say what a list holds.
// Showing and storing a record, in the window or elsewhere, go through here.
class FieldValues
{
public:
    // One control's value for a shown record.
    struct Shown
    {
        FieldId control;
        int value;       // the number, or the list position (-1: none)
        bool isPosition; // a list's position rather than a number
        // A list whose item data no entry holds keeps its selection and Tag.
        bool selects = true;
        // A position the list has no entry for: showing fails here, after
        // the list's Tag has been set to it.
        bool outOfList = false;
        // With lists that show unlisted values: a value no entry holds, shown
        // by an extra entry at the list's end (value is its position).
        bool extra = false;
        // The value as the record holds it: the number; for a list the
        // position, the stat, the item data or the attack mode's code.
        int stored = 0;
    };

    struct ShowResult
    {
        std::vector<Shown> values; // in show order
        bool failed = false;       // showing stopped after values: "Open error!"
    };

    // The type of the record; nullopt for a code the editor does not know.
    static std::optional<ItemKind> kindOf(const ProtoBuffer &buffer);

    // The values of the record's fields in show order, up to the first one
    // that cannot be shown.
    static ShowResult show(const ProtoBuffer &buffer, ItemKind kind, const ChoiceEntries &lists);

    // lists with the extra entries that showing added for unlisted values.
    static ChoiceEntries listsShowing(const ChoiceEntries &lists, const ShowResult &shown);

    // The text a box or caption shows for a number.
    static QString boxText(const Shown &field) { return QString::number(field.value); }

    // The position of the entry of control's list that stands for a value as
    // the record holds it (for the attack modes, one half's code), in the
    // field of row; nullopt when no entry does.
    static std::optional<int> entryFor(const FieldRow &row, FieldId control, int stored, const ChoiceEntries &lists);

    // What a control holds: a box's text, or a list's position.
    struct Held
    {
        QString text;
        int position = -1;
    };
    using HeldValues = std::array<Held, FieldCount>;

    // What the controls hold once the values have been shown into controls
    // that showed nothing before: a box its value's text, a list the
    // position of the entry that holds its value, or none.
    static HeldValues heldAfterShow(const ShowResult &shown);

    // Stores held values into the buffer in store order. A field whose
    // controls still hold what they held when the record was shown
    // (unchanged) keeps its bytes: its shown value may stand for several
    // stored forms. False at the first value that cannot be stored ("Error,
    // unvalid value!"); the fields stored before it keep their new bytes.
    static bool store(ProtoBuffer &buffer, ItemKind kind, const HeldValues &held, const ChoiceEntries &lists,
                      const HeldValues *unchanged = nullptr);

    // True when two holdings of one control stand for the same value.
    static bool sameValue(const Held &a, const Held &b);

    // Digits with an optional leading minus, within the 16-bit range.
    static std::optional<qint16> parseNumber(const QString &text);
};
