#include "binding/ChoiceLists.h"

#include "app/AppState.h"
#include "catalogues/ChoiceTables.h"
#include "catalogues/DefaultAmmo.h"
#include "core/Notifier.h"
#include "ui/FormMainLayout.h"
#include "ui/TagComboBox.h"

#include <QGroupBox>

namespace {

QString textOf(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

template <std::size_t N>
QStringList textsOf(const std::array<std::string_view, N> &table)
{
    QStringList texts;
    texts.reserve(qsizetype(N));
    for (std::string_view text : table)
        texts.append(textOf(text));
    return texts;
}

template <std::size_t N>
void addChoices(TagComboBox *list, const std::array<Choice, N> &table)
{
    QStringList texts;
    QList<int> data;
    for (const Choice &choice : table) {
        texts.append(textOf(choice.text));
        data.append(choice.itemData);
    }
    list->addEntries(texts, data);
}

TagComboBox *list(FormMainLayout &ui, const char *name)
{
    return ui.FrameBase->window()->findChild<TagComboBox *>(QLatin1StringView(name));
}

} // namespace

bool FillChoiceLists(FormMainLayout &ui, const AppState &state, Notifier &notifier)
{
    ui.BaseGround->setEnabled(true);
    ui.BaseInven->setEnabled(true);
    ui.BaseGround->addEntries(state.frames.ground);
    ui.BaseInven->addEntries(state.frames.inven);
    ui.BaseGround->setEnabled(false);
    ui.BaseInven->setEnabled(false);

    addChoices(list(ui, "WMode1"), attackModes);
    addChoices(list(ui, "WMode2"), attackModes);
    list(ui, "WDmgType")->addEntries(textsOf(damageTypes));
    list(ui, "WAmmoType")->addEntries(textsOf(calibres));
    addChoices(list(ui, "WFireEffect"), firingEffects);
    list(ui, "WHoldFrame")->addEntries(textsOf(holdAnimations));

    const std::optional<QList<AmmoEntry>> ammo = DefaultAmmoEntries(state.messageLines);
    if (!ammo) {
        notifier.notice(QStringLiteral("Load error"));
        return false;
    }
    QStringList ammoTexts;
    QList<int> ammoData;
    for (const AmmoEntry &entry : *ammo) {
        ammoTexts.append(entry.text);
        ammoData.append(entry.itemData);
    }
    list(ui, "WDefaultAmmo")->addEntries(ammoTexts, ammoData);

    const QStringList stats = textsOf(drugStats);
    list(ui, "DID1")->addEntries(stats + QStringList{textOf(minStatEntry)});
    list(ui, "DID2")->addEntries(stats);
    list(ui, "DID3")->addEntries(stats);
    list(ui, "AmAmmoType")->addEntries(textsOf(calibres));
    return true;
}
