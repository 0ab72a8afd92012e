// What the main window costs by itself: built and shown as start-up leaves
// it, without the splash, the message file or the lists' entries.
#include "app/AppState.h"
#include "app/EditorCommands.h"
#include "app/FontSystemWarmUp.h"
#include "ui/DescriptionEdit.h"
#include "ui/Dialogs.h"
#include "ui/FormMain.h"
#include "ui/ProgramFont.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // As the program starts: the font system is set up while the
    // application connects to the display.
    FontSystemWarmUp fontSystem;
    QApplication app(argc, argv);
    fontSystem.wait();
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
