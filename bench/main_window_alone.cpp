// What the main window costs by itself: built and shown as start-up leaves
// it, without the splash, the message file or the lists' entries.
#include "app/AppState.h"
#include "app/EditorCommands.h"
#include "ui/DescriptionEdit.h"
#include "ui/Dialogs.h"
#include "ui/FormMain.h"
#include "ui/ProgramFont.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    AppState state;
    QtDialogs dialogs;
    FormMain form(ProgramFont::messageTextStrategy(state.codePage.name()));
    EditorCommands commands(state, form, dialogs);
    form.DisableFrame();
    form.ui.BaseDes->setEnabled(false);
    commands.DisableSave();
    form.show();
    return app.exec();
}
