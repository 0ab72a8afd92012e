#pragma once

#include "catalogues/DefaultAmmo.h"
#include "catalogues/FrameCatalogues.h"
#include "messages/MessageLines.h"
#include "record/FieldId.h"

#include <QList>
#include <QStringList>

#include <array>
#include <optional>

// The entries of the main window's thirteen drop-down lists: each entry's
// text and item data, in the order they are added. Showing and storing a
// record match list fields against these, whether a window shows them or not.
class ChoiceEntries
{
public:
    struct List
    {
        QStringList texts;
        QList<int> itemData; // one per entry; empty for a list matched by position
        // The value as the record holds it of an extra last entry, added for
        // a value that no entry of the list holds.
        std::optional<int> extraValue = std::nullopt;
    };

    // The lists in the order they are filled at start-up.
    static constexpr std::array<FieldId, 13> fillOrder = {
        FieldId::GroundFrame, FieldId::InventoryFrame, FieldId::AttackMode1,     FieldId::AttackMode2,
        FieldId::DamageType,  FieldId::WeaponCaliber,  FieldId::FiringAnimation, FieldId::HoldAnimation,
        FieldId::DefaultAmmo, FieldId::Stat1,          FieldId::Stat2,           FieldId::Stat3,
        FieldId::AmmoCaliber,
    };
    static bool isList(FieldId id);

    // nullopt when the message lines break the default ammunition's rules;
    // the program then says loadError().
    static std::optional<ChoiceEntries> build(const FrameCatalogues &frames, const MessageLines &lines);
    // Without message lines: WDefaultAmmo holds "None" alone.
    static ChoiceEntries buildWithoutMessages(const FrameCatalogues &frames);
    static QString loadError() { return QStringLiteral("Load error"); }

    // The entries of a list; empty for a control that is no list.
    const List &list(FieldId id) const { return m_lists[indexOf(id)]; }
    int count(FieldId id) const { return int(list(id).texts.size()); }
    // The first position whose item data is value; -1 when none.
    int positionOfData(FieldId id, int value) const;

    // With a game's own lists a record may hold values that no entry holds:
    // showing it then adds an extra entry for the value instead of failing.
    bool showsUnlistedValues() const { return m_showsUnlisted; }
    void setShowsUnlistedValues(bool shows) { m_showsUnlisted = shows; }
    // Adds the extra last entry of a list matched by position, standing for
    // value as the record holds it; its text is the value in brackets.
    void addExtraEntry(FieldId id, int value);
    static QString extraEntryText(int value) { return QStringLiteral("[%1]").arg(value); }
    // The extra entry's position; nullopt when the list has none.
    std::optional<int> extraPosition(FieldId id) const;

private:
    static ChoiceEntries fill(const FrameCatalogues &frames, const QList<AmmoEntry> &ammo);

    std::array<List, FieldCount> m_lists;
    bool m_showsUnlisted = false;
};
