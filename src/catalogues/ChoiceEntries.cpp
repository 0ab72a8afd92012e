/*
 * Builds the thirteen drop-down lists from the fixed tables, the two frame catalogues and the
 * default ammunition entries, then answers lookups on them. build and buildWithoutMessages both
 * end in fill and differ only in the ammunition entries passed in. A list filled with item data is
 * matched through positionOfData; a list left without item data is matched by position.
 * addExtraEntry appends one extra last entry, and extraPosition later reports where it is.
 */
#include "catalogues/ChoiceEntries.h"

#include "catalogues/ChoiceTables.h"

#include <algorithm>

namespace {

// Latin-1 maps each byte to one character, and the explicit length means the view needs no
// terminating NUL.
QString textOf(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// Leaves itemData empty, which marks the list as matched by position.
template <std::size_t N> ChoiceEntries::List plainList(const std::array<std::string_view, N> &table)
{
    ChoiceEntries::List list;
    list.texts.reserve(qsizetype(N));
    for (std::string_view text : table)
        list.texts.append(textOf(text));
    return list;
}

// Texts and item data are appended in step, so index i of both lists describes the same entry.
template <std::size_t N> ChoiceEntries::List dataList(const std::array<Choice, N> &table)
{
    ChoiceEntries::List list;
    for (const Choice &choice : table) {
        list.texts.append(textOf(choice.text));
        list.itemData.append(choice.itemData);
    }
    return list;
}

// The frame names get no item data either, so an entry's index is the frame number it stands for.
ChoiceEntries::List framesList(const QStringList &names)
{
    return {names, {}};
}

} // namespace

// A linear search over the thirteen listed fields; every other field counts as a control that is
// no list.
bool ChoiceEntries::isList(FieldId id)
{
    return std::find(fillOrder.begin(), fillOrder.end(), id) != fillOrder.end();
}

// When defaultAmmoEntries refuses the lines, nullopt is passed on and fill is never run.
std::optional<ChoiceEntries> ChoiceEntries::build(const FrameCatalogues &frames, const MessageLines &lines)
{
    const std::optional<QList<AmmoEntry>> ammo = defaultAmmoEntries(lines);
    if (!ammo)
        return std::nullopt;
    return fill(frames, *ammo);
}

// The ammunition list then holds a single entry, "None" with item data -1.
ChoiceEntries ChoiceEntries::buildWithoutMessages(const FrameCatalogues &frames)
{
    return fill(frames, {noDefaultAmmo()});
}

ChoiceEntries ChoiceEntries::fill(const FrameCatalogues &frames, const QList<AmmoEntry> &ammo)
{
    ChoiceEntries entries;
    // Each call replaces a whole List; fields that are not set here keep an empty List with no
    // texts or data.
    auto set = [&entries](FieldId id, List list) { entries.m_lists[indexOf(id)] = std::move(list); };
    set(FieldId::GroundFrame, framesList(frames.ground));
    set(FieldId::InventoryFrame, framesList(frames.inven));
    set(FieldId::AttackMode1, dataList(attackModes));
    set(FieldId::AttackMode2, dataList(attackModes));
    set(FieldId::DamageType, plainList(damageTypes));
    set(FieldId::WeaponCaliber, plainList(calibres));
    set(FieldId::FiringAnimation, dataList(firingEffects));
    set(FieldId::HoldAnimation, plainList(holdAnimations));

    // Copied entry by entry, so ammunition texts and item data line up by index as in dataList.
    List ammoList;
    for (const AmmoEntry &entry : ammo) {
        ammoList.texts.append(entry.text);
        ammoList.itemData.append(entry.itemData);
    }
    set(FieldId::DefaultAmmo, std::move(ammoList));

    const List stats = plainList(drugStats);
    // Stat1 alone gets minStatEntry as a 40th entry at position 39, while Stat2 and Stat3 keep the
    // 39 table entries.
    List firstStats = stats;
    firstStats.texts.append(textOf(minStatEntry));
    set(FieldId::Stat1, std::move(firstStats));
    set(FieldId::Stat2, stats);
    set(FieldId::Stat3, stats);
    set(FieldId::AmmoCaliber, plainList(calibres));
    return entries;
}

// Returns the first match when values repeat, and always -1 for a list without item data. For
// example, attack mode 3 gives position 2 ("Swing"), and attack mode 2 gives -1.
int ChoiceEntries::positionOfData(FieldId id, int value) const
{
    const QList<int> &data = list(id).itemData;
    const auto found = std::find(data.begin(), data.end(), value);
    return found == data.end() ? -1 : int(found - data.begin());
}

// Only texts grow, so itemData stays as it was. A second call would append another text and
// overwrite extraValue with the newer value.
void ChoiceEntries::addExtraEntry(FieldId id, int value)
{
    List &list = m_lists[indexOf(id)];
    list.texts.append(extraEntryText(value));
    list.extraValue = value;
}

std::optional<int> ChoiceEntries::extraPosition(FieldId id) const
{
    const List &entries = list(id);
    if (!entries.extraValue)
        return std::nullopt;
    // Relies on the extra entry being the last one appended. For example, calibres has 19 entries,
    // so its extra entry sits at 19.
    return int(entries.texts.size()) - 1;
}
