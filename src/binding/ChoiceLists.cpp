/*
 * Builds every list first and moves the result into lists only when the build succeeds, so a
 * failure leaves lists as they were. It then copies each list's texts and item data into its
 * control in fill order.
 */
#include "binding/ChoiceLists.h"

#include "catalogues/ChoiceEntries.h"
#include "ui/Dialogs.h"
#include "ui/FormMainLayout.h"
#include "ui/TagComboBox.h"

bool FillChoiceLists(FormMainLayout &ui, const FrameCatalogues &frames, const MessageLines &lines, ChoiceEntries &lists,
                     Dialogs &notifier)
{
    std::optional<ChoiceEntries> entries = ChoiceEntries::build(frames, lines);
    if (!entries) {
        notifier.notice(ChoiceEntries::loadError());
        return false;
    }
    lists = std::move(*entries);

    // The two frame lists are enabled only while they are filled, then disabled again.
    ui.BaseGround->setEnabled(true);
    ui.BaseInven->setEnabled(true);
    for (FieldId id : ChoiceEntries::fillOrder) {
        const ChoiceEntries::List &list = lists.list(id);
        ui.setListEntries(id, list.texts, list.itemData);
    }
    ui.BaseGround->setEnabled(false);
    ui.BaseInven->setEnabled(false);
    return true;
}
