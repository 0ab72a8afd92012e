#include "catalogues/ChoiceEntries.h"

#include "catalogues/ChoiceTables.h"

#include <algorithm>

namespace {

QString textOf(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

template <std::size_t N> ChoiceEntries::List plainList(const std::array<std::string_view, N> &table)
{
    ChoiceEntries::List list;
    list.texts.reserve(qsizetype(N));
    for (std::string_view text : table)
        list.texts.append(textOf(text));
    return list;
}

template <std::size_t N> ChoiceEntries::List dataList(const std::array<Choice, N> &table)
{
    ChoiceEntries::List list;
    for (const Choice &choice : table) {
        list.texts.append(textOf(choice.text));
        list.itemData.append(choice.itemData);
    }
    return list;
}

ChoiceEntries::List framesList(const QStringList &names)
{
    return {names, {}};
}

} // namespace

bool ChoiceEntries::isList(ControlId id)
{
    return std::find(fillOrder.begin(), fillOrder.end(), id) != fillOrder.end();
}

std::optional<ChoiceEntries> ChoiceEntries::build(const FrameCatalogues &frames, const MessageLines &lines)
{
    const std::optional<QList<AmmoEntry>> ammo = DefaultAmmoEntries(lines);
    if (!ammo)
        return std::nullopt;
    return fill(frames, *ammo);
}

ChoiceEntries ChoiceEntries::buildWithoutMessages(const FrameCatalogues &frames)
{
    return fill(frames, {NoDefaultAmmo()});
}

ChoiceEntries ChoiceEntries::fill(const FrameCatalogues &frames, const QList<AmmoEntry> &ammo)
{
    ChoiceEntries entries;
    auto set = [&entries](ControlId id, List list) { entries.m_lists[indexOf(id)] = std::move(list); };
    set(ControlId::BaseGround, framesList(frames.ground));
    set(ControlId::BaseInven, framesList(frames.inven));
    set(ControlId::WMode1, dataList(attackModes));
    set(ControlId::WMode2, dataList(attackModes));
    set(ControlId::WDmgType, plainList(damageTypes));
    set(ControlId::WAmmoType, plainList(calibres));
    set(ControlId::WFireEffect, dataList(firingEffects));
    set(ControlId::WHoldFrame, plainList(holdAnimations));

    List ammoList;
    for (const AmmoEntry &entry : ammo) {
        ammoList.texts.append(entry.text);
        ammoList.itemData.append(entry.itemData);
    }
    set(ControlId::WDefaultAmmo, std::move(ammoList));

    const List stats = plainList(drugStats);
    List firstStats = stats;
    firstStats.texts.append(textOf(minStatEntry));
    set(ControlId::DID1, std::move(firstStats));
    set(ControlId::DID2, stats);
    set(ControlId::DID3, stats);
    set(ControlId::AmAmmoType, plainList(calibres));
    return entries;
}

int ChoiceEntries::positionOfData(ControlId id, int value) const
{
    const QList<int> &data = list(id).itemData;
    const auto found = std::find(data.begin(), data.end(), value);
    return found == data.end() ? -1 : int(found - data.begin());
}

void ChoiceEntries::addExtraEntry(ControlId id, int value)
{
    List &list = m_lists[indexOf(id)];
    list.texts.append(extraEntryText(value));
    list.extraValue = value;
}

std::optional<int> ChoiceEntries::extraPosition(ControlId id) const
{
    const List &entries = list(id);
    if (!entries.extraValue)
        return std::nullopt;
    return int(entries.texts.size()) - 1;
}
