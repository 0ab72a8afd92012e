#pragma once

#include "fields/FieldValues.h"
#include "record/ItemKind.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class ChoiceEntries;
class FormMainLayout;
class MessageLines;
class Dialogs;
class ProtoBuffer;

// Moves the open record and its texts between the core (ProtoBuffer,
// MessageLines) and the main window's controls, both ways, in one place.
class RecordBinder
{
public:
    // What a control holds: a box's text, or a list's position.
    struct Held
    {
        QString text;
        int position = -1;
    };
    using HeldValues = std::array<Held, FieldCount>;

    // itemType is the editing state's ItemType, set by every ShowRecord.
    RecordBinder(ProtoBuffer &buffer, const MessageLines &lines, const ChoiceEntries &lists, qint16 &itemType,
                 FormMainLayout &ui, Dialogs &notifier);

    // Shows the record of ProtoBuffer with its name and description. False,
    // after its message, when the item type is unknown or a field cannot be
    // shown; what was shown before the failing field stays shown.
    bool ShowRecord();

    // Stores the window's values into a copy of ProtoBuffer (buffer), so that
    // nothing changes in memory until the copy has been saved. Only fields
    // whose controls the user changed since the record was shown (or last
    // saved) are stored; the others keep their bytes. False, after its
    // message, at the first value that cannot be stored.
    bool StoreRecord(ProtoBuffer &buffer) const;

    // Replaces, in lines, the shown item's name line, and its description
    // line when the description box is enabled, with the window's texts.
    void storeTexts(MessageLines &lines) const;
    // The name and description as the window holds them; no description
    // when the item has no description line.
    QString nameShown() const;
    QString descriptionShown() const;

    // After a save: the values the window holds become the shown ones, and
    // every list's Tag its position.
    void markSaved();

    // The type of the record shown; nullopt when ItemType is unknown.
    std::optional<ItemKind> shownKind() const { return itemKindFromCode(m_itemType); }

    // Everything that showing a record can change in the window, so that a
    // failed open can put the window back as the user left it: the values,
    // not the widgets. A control of a panel not built yet holds what a new
    // one does.
    struct Snapshot
    {
        struct Value
        {
            QString text;      // a box's or caption's text, the description
            int position = -1; // a list's selection
            QString tag;       // a list's Tag
            bool operator==(const Value &) const = default;
        };
        std::array<Value, FieldCount> values;
        bool descriptionEnabled = false;
        std::array<bool, ItemKindCount> panelsVisible{};
        HeldValues heldAtShow;
        std::shared_ptr<const ChoiceEntries> shownLists;
    };
    Snapshot capture() const;
    void restore(const Snapshot &snapshot);

private:
    bool showNameAndDescription(qint16 itemNumber);
    HeldValues held() const;
    // The record's changes: the fields whose controls hold another value
    // than when the record was shown; nullopt when a control holds no value
    // its field can take.
    std::optional<std::vector<FieldValues::Change>> changes(ItemKind kind, const ChoiceEntries &lists) const;
    // Makes the lists' extra entries those of m_shownLists, without raising
    // a pick.
    void showExtraEntries();

    ProtoBuffer &m_buffer;
    const MessageLines &m_lines;
    const ChoiceEntries &m_lists;
    qint16 &m_itemType;
    FormMainLayout &m_ui;
    Dialogs &m_notifier;
    // What the controls held once the record was shown or last saved.
    HeldValues m_heldAtShow;
    // The lists as shown for the record: m_lists with an extra entry for
    // each value no entry holds. Another record drops them.
    std::shared_ptr<const ChoiceEntries> m_shownLists;
};
