// What the main window costs by itself: built and shown as start-up leaves
// it, without the splash, the message file or the lists' entries.
#include "app/AppState.h"
#include "ui/DescriptionEdit.h"
#include "ui/Dialogs.h"
#include "ui/FormMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    AppState state;
    QtDialogs dialogs;
    FormMain form(state, dialogs);
    form.DisableFrame();
    form.ui.BaseDes->setEnabled(false);
    form.DisableSave();
    form.show();
    return app.exec();
}
