#include "app/Startup.h"

#include "app/AppState.h"
#include "app/EditorCommands.h"
#include "app/FailureNotice.h"
#include "app/StartupLoads.h"
#include "binding/ChoiceLists.h"
#include "catalogues/ChoiceEntries.h"
#include "catalogues/DefaultAmmo.h"
#include "catalogues/GameData.h"
#include "core/FileReport.h"
#include "messages/MessageFile.h"
#include "ui/DescriptionEdit.h"
#include "ui/Dialogs.h"
#include "ui/FormLoad.h"
#include "ui/FormMain.h"

#include <QCoreApplication>

bool runStartup(AppState &state, FormMain &form, EditorCommands &commands, Dialogs &dialogs, StartupLoads &loads)
{
    FormLoad splash(nullptr, loads.takeSplash());
    splash.show();
    // The event loop has not started yet; paint the splash now so it is on
    // screen while the files load.
    splash.repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    Result<MessageLines> lines = loads.messages.take(&state.messageStamp);
    if (!lines) {
        showFailure(dialogs, lines.failure(), FileAction::Load);
        return false;
    }
    state.messageLines = std::move(*lines);
    if (state.dataFolder.isEmpty()) {
        state.game = GameData::builtIn();
    } else {
        // The line on standard error names the list that failed.
        Result<GameData> game = GameData::load(*state.gameFiles, state.codePage);
        if (!game) {
            dialogs.notice(ChoiceEntries::loadError());
            return false;
        }
        state.game = std::move(*game);
    }
    if (!FillChoiceLists(form.ui, state.game.frames(), state.messageLines, state.lists, dialogs)) {
        // Read without failure, but lines the lists cannot take: the line on
        // standard error says which.
        if (QString why; !defaultAmmoEntries(state.messageLines, &why))
            FileReport::report(Failure::ofFile(state.messageFilePath(), Failure::Step::Lines, why), FileAction::Load);
        return false;
    }
    state.lists.setShowsUnlistedValues(state.game.showsUnlistedValues());
    // Nothing is read for them before a record is shown.
    commands.addItemPictures();

    form.DisableFrame();
    form.ui.BaseDes->setEnabled(false);
    commands.DisableSave();
    splash.close();
    return true;
}
