#include "app/AppState.h"
#include "app/EditorCommands.h"
#include "app/Startup.h"
#include "ui/Dialogs.h"
#include "ui/FormMain.h"
#include "ui/InstantAccessKeys.h"
#include "ui/ProgramFont.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.installEventFilter(new InstantAccessKeys(&app));

    AppState state;
    state.programFolder = QCoreApplication::applicationDirPath();

    QtDialogs dialogs;
    FormMain form(ProgramFont::messageTextStrategy(state.codePage.name()));
    EditorCommands commands(state, form, dialogs);
    if (!RunStartup(state, form, commands, dialogs))
        return 1;

    dialogs.setParent(&form);
    form.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, form.size(),
                                         form.screen()->availableGeometry()));
    form.show();
    return app.exec();
}
