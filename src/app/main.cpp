#include "app/AppState.h"
#include "app/EditorCommands.h"
#include "app/Startup.h"
#include "ui/Dialogs.h"
#include "ui/FormMain.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    AppState state;
    state.programFolder = QCoreApplication::applicationDirPath();

    QtDialogs dialogs;
    FormMain form(state, dialogs);
    EditorCommands commands(state, form, dialogs);
    if (!RunStartup(state, form, dialogs))
        return 1;

    dialogs.setParent(&form);
    form.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, form.size(),
                                         form.screen()->availableGeometry()));
    form.show();
    return app.exec();
}
