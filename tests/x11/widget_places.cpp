// Prints where the controls of the main window and of the file chooser lie,
// so that a test driving the real program with mouse events can find them.
// The frames place their controls with layouts, so the places depend on the
// fonts; run on the offscreen platform, this resolves the fonts through the
// same fontconfig as the program does under Xvfb.
//
// Usage: widget_places <program folder>
// The folder must hold pro_item.msg; the chooser lists its *.pro files.
// Output, one line each, client coordinates of the window:
//   window <name> <width> <height>
//   <objectName> <x> <y> <width> <height>    every shown, named control
//   FileList.viewport <x> <y> <width> <height>
//   FileList.row0 <x> <y> <width> <height>   the first row, when there is one
//   FileList.rowHeight <height>

#include "RecordingDialogs.h"

#include "app/AppState.h"
#include "app/EditorCommands.h"
#include "app/Startup.h"
#include "app/StartupLoads.h"
#include "chooser/ChooserSession.h"
#include "ui/FormDlg.h"
#include "ui/FormMain.h"
#include "ui/PreviewList.h"
#include "ui/ProgramFont.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTextStream>

namespace {

void printRect(QTextStream &out, const QString &name, const QRect &rect)
{
    out << name << ' ' << rect.x() << ' ' << rect.y() << ' ' << rect.width() << ' ' << rect.height() << '\n';
}

void printPlaces(QTextStream &out, QWidget *window)
{
    out << "window " << window->objectName() << ' ' << window->width() << ' ' << window->height() << '\n';
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    for (QWidget *child : children) {
        const QString name = child->objectName();
        // Qt's own inner widgets, popups and hidden panels cannot be clicked.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || child->window() != window
            || !child->isVisibleTo(window))
            continue;
        printRect(out, name, QRect(child->mapTo(window, QPoint(0, 0)), child->size()));
    }
}

void printRows(QTextStream &out, QWidget *window, PreviewList *list)
{
    QWidget *viewport = list->viewport();
    printRect(out, QStringLiteral("FileList.viewport"), QRect(viewport->mapTo(window, QPoint(0, 0)), viewport->size()));
    if (list->count() == 0)
        return;
    const QRect row = list->rowRect(0);
    printRect(out, QStringLiteral("FileList.row0"), QRect(viewport->mapTo(window, row.topLeft()), row.size()));
    out << "FileList.rowHeight " << row.height() << '\n';
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        err << "usage: widget_places <program folder>\n";
        return 2;
    }

    AppState state;
    state.programFolder = QDir(arguments.at(1)).absolutePath();

    RecordingDialogs dialogs;
    FormMain form(ProgramFont::messageTextStrategy(state.codePage.name()));
    EditorCommands commands(state, form, dialogs);
    StartupLoads loads(state);
    if (!runStartup(state, form, commands, dialogs, loads)) {
        err << "start-up failed: " << dialogs.texts().join(QLatin1String(" / ")) << '\n';
        return 1;
    }
    form.show();

    // Built as the Open command builds it; shown without its modal loop.
    state.edit.chooserMode = ChooserMode::Open;
    ChooserSession session({ChooserMode::Open, state.edit.currentPath, state.programFolder, state.edit.fileFilterIndex},
                           state.chooserRows, state.messageLines);
    FormDlg chooser(session, state.codePage.name(), dialogs, &form);
    chooser.show();
    QCoreApplication::processEvents();

    QTextStream out(stdout);
    printPlaces(out, &form);
    printPlaces(out, &chooser);
    printRows(out, &chooser, chooser.ui().FileList);

    if (!dialogs.messages.isEmpty()) {
        err << "unexpected messages: " << dialogs.texts().join(QLatin1String(" / ")) << '\n';
        return 1;
    }
    return 0;
}
