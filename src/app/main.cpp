#include "app/AppState.h"
#include "app/CommandLine.h"
#include "app/EditorCommands.h"
#include "app/FontSystemWarmUp.h"
#include "app/GameFolder.h"
#include "app/Startup.h"
#include "app/StartupLoads.h"
#include "ui/Dialogs.h"
#include "ui/FormMain.h"
#include "ui/InstantAccessKeys.h"
#include "ui/ProgramFont.h"
#include "ui/ProgramInfo.h"
#include "ui/ProgramPicture.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

#include <cstdio>
#include <optional>

#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char *argv[])
{
    // Read before the application exists: --help and --version must work
    // where no display can be opened, and a wrong command line opens no window.
    const CommandLine commandLine = CommandLine::parse(CommandLine::argumentsOf(argc, argv));
    switch (commandLine.action()) {
    case CommandLine::Action::Run:
        break;
    case CommandLine::Action::Help:
    case CommandLine::Action::Version:
        std::fputs(commandLine.text().toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Action::Error:
        std::fputs(commandLine.text().toLocal8Bit().constData(), stderr);
        return CommandLine::usageExitCode;
    }

#ifdef __GLIBC__
    // The start-up's loads run on threads: in one heap, what they free
    // serves the window, instead of staying in heaps of their own.
    mallopt(M_ARENA_MAX, 1);
#endif
    AppState state;
    state.messagePath = commandLine.messagePath();
    state.dataFolder = commandLine.dataFolder();
    if (!commandLine.codePage().isEmpty())
        state.codePage = CodePage::named(commandLine.codePage());

    // The splash picture is drawn and pro_item.msg read while the window is
    // built; start-up takes them when it would have made them. A file that
    // the command line names, itself or in the game's folder, is read from
    // here on, while the application is made too: an archived one must be
    // unpacked first.
    std::optional<StartupLoads> loads;
    if (!state.messagePath.isEmpty() || !state.dataFolder.isEmpty())
        loads.emplace(state, StartupLoads::Splash::Later);

    FontSystemWarmUp fontSystem;
    QApplication app(argc, argv);
    fontSystem.wait();
    app.installEventFilter(new InstantAccessKeys(&app));
    // The desktop entry lets a Wayland shell match the window to its icon.
    QGuiApplication::setDesktopFileName(ProgramInfo::appId());
    QApplication::setWindowIcon(ProgramPicture::icon());
    state.programFolder = QCoreApplication::applicationDirPath();

    QtDialogs dialogs;
    // Started from the menu: the game folder chosen once.
    const bool remembersFolder = GameFolder::isNeeded(state);
    if (remembersFolder && !GameFolder::choose(state, dialogs))
        return 1;
    state.gameFolderRemembered = remembersFolder;
    if (!loads)
        loads.emplace(state);
    loads->startSplash();

    FormMain form(ProgramFont::messageTextStrategy(state.codePage.name()));
    EditorCommands commands(state, form, dialogs);
    if (!runStartup(state, form, commands, dialogs, *loads))
        return 1;
    if (remembersFolder)
        GameFolder::remember(state.dataFolder);

    dialogs.setParent(&form);
    form.setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, form.size(), form.screen()->availableGeometry()));
    form.show();
    if (!commandLine.itemPath().isEmpty())
        commands.openGiven(commandLine.itemPath());
    return app.exec();
}
