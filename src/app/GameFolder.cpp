/*
 * Keeps the game folder in the user's settings under one key and checks that a folder holds
 * pro_item.msg and the three lists before it is used. choose takes the remembered folder when it
 * still works and only otherwise asks the user. remember writes the folder back and syncs at once.
 */
#include "app/GameFolder.h"

#include "app/AppState.h"
#include "app/FailureNotice.h"
#include "catalogues/GameData.h"
#include "core/PathBytes.h"
#include "gamefiles/GameFiles.h"
#include "gamefiles/GameMessages.h"
#include "messages/MessageFile.h"
#include "ui/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

// A plain array, not a QString: no constructor runs for it at every start.
const char Key[] = "gameFolder";

// Each call makes a new QSettings on the same two names, so every read and write goes to one
// store.
QSettings settings()
{
    return QSettings(QStringLiteral("Protowright"), QStringLiteral("Protowright"));
}

} // namespace

bool GameFolder::isNeeded(const AppState &state)
{
    // Only a start given neither --msg nor --data, with no pro_item.msg beside the program, needs
    // the folder.
    return state.dataFolder.isEmpty() && state.messagePath.isEmpty()
        && !QFileInfo::exists(MessageFile::pathIn(state.programFolder));
}

bool GameFolder::works(const QString &folder)
{
    // A path that is not a folder fails before the game's files are opened.
    if (PathBytes::kindOf(folder) != PathBytes::Kind::Folder)
        return false;
    const GameFiles files = GameFiles::open(folder);
    // Any one of the four files found nowhere, neither loose nor in an archive, rejects the
    // folder.
    for (const QString &file :
         {GameMessages::relativePath(), GameData::groundList(), GameData::invenList(), GameData::itemList()}) {
        if (files.find(file).where == GameFiles::Found::Where::Nowhere)
            return false;
    }
    return true;
}

bool GameFolder::choose(AppState &state, Dialogs &dialogs)
{
    const QString known = remembered();
    if (works(known)) {
        state.dataFolder = known;
        return true;
    }
    // The dialog opens in the remembered folder's parent, or in the home folder when nothing is
    // remembered.
    const QString start = known.isEmpty() ? QDir::homePath() : QFileInfo(known).absolutePath();
    const QString chosen = dialogs.chooseFolder(QStringLiteral("Choose the game's folder or its data folder"), start);
    if (chosen.isEmpty()) {
        // As a start without pro_item.msg beside the program has always ended.
        showFailure(dialogs,
                    Failure::ofFile(MessageFile::pathIn(state.programFolder), Failure::Step::Open,
                                    QStringLiteral("no game folder was chosen")),
                    FileAction::Load);
        return false;
    }
    // The folder is stored absolute and with the system's separators; this is the form that main
    // later remembers.
    state.dataFolder = QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath());
    return true;
}

QString GameFolder::remembered()
{
    return settings().value(Key).toString();
}

void GameFolder::remember(const QString &folder)
{
    QSettings store = settings();
    store.setValue(Key, folder);
    store.sync();
}

QString GameFolder::settingsPath()
{
    return QDir::toNativeSeparators(settings().fileName());
}
