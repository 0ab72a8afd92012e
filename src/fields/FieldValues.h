#pragma once

#include "catalogues/ChoiceEntries.h"
#include "core/Failure.h"
#include "record/FieldId.h"
#include "record/ItemKind.h"
#include "record/ProtoBuffer.h"
#include "record/RecordLayout.h"

#include <QString>

#include <optional>
#include <span>
#include <utility>
#include <vector>

// A record's fields as values, and back. The record layout says where each
// field lies and how it is encoded; the choice entries say which list entry
// stands for a value. Whoever shows or changes a record, the window or the
// command line, reads and writes its fields through here; turning values into
// texts and list positions is theirs.
class FieldValues
{
public:
    // How a list stands for a field's value.
    enum class Listing {
        NotAList, // a plain number
        Listed,   // an entry of the list stands for it
        Unlisted, // no entry does
        Extra,    // an extra entry at the list's end, added for it
    };

    struct Value
    {
        FieldId field;
        // As the record holds it: the number, the stat, the item data; for
        // an attack mode its half of the byte.
        int stored;
        Listing listing = Listing::NotAList;
        // The list position that shows the value. Unlisted: where it would
        // lie (outside the list), or -1 for item data no entry holds.
        int position = -1;
    };

    struct Decoded
    {
        std::vector<Value> values; // in show order
        // The field at which decoding stopped ("Open error!"); an unlisted
        // value that stops it is the last of values.
        std::optional<FieldId> stoppedAt;
    };

    // The type of the record; nullopt for a code the editor does not know.
    static std::optional<ItemKind> kindOf(const ProtoBuffer &buffer);

    // The record's fields in show order, up to the first that cannot be shown.
    static Decoded decode(const ProtoBuffer &buffer, ItemKind kind, const ChoiceEntries &lists);

    // lists with the extra entries that decoding asked for unlisted values.
    static ChoiceEntries listsShowing(const ChoiceEntries &lists, const Decoded &decoded);

    // The position of the entry that stands for a value as the record holds
    // it; nullopt when none does or the field is no list.
    static std::optional<int> entryFor(FieldId field, int stored, const ChoiceEntries &lists);
    // The value as the record holds it that a list position stands for (the
    // extra entry's included); nullopt for a position no entry has where
    // entries carry the value.
    static std::optional<int> valueAt(FieldId field, int position, const ChoiceEntries &lists);

    // A field's new value, as the record holds it.
    struct Change
    {
        FieldId field;
        int value;
    };

    // Success, or the first field that could not take its value and why:
    // the core's failure names no field, so the field travels beside it.
    class [[nodiscard]] Encoded
    {
    public:
        Encoded() = default;
        Encoded(FieldId field, Failure failure) : m_failed(Failed{field, std::move(failure)}) { }

        explicit operator bool() const { return !m_failed; }
        const Failure &failure() const { return m_failed->failure; }
        FieldId field() const { return m_failed->field; }

    private:
        struct Failed
        {
            FieldId field;
            Failure failure;
        };
        std::optional<Failed> m_failed;
    };

    // Writes the changed fields into the buffer in store order; every other
    // byte keeps its value. Fails at the first field that cannot take its
    // value (naming it), or that the item type does not store; the fields
    // written before it keep their new bytes.
    static Encoded encode(ProtoBuffer &buffer, ItemKind kind, std::span<const Change> changes);

    // Digits with an optional leading minus, within the 16-bit range.
    static std::optional<qint16> parseNumber(const QString &text);
};
