#pragma once

#include "app/AppState.h"
#include "messages/MessageFileLoad.h"
#include "ui/SplashPictureLoad.h"

// What start-up has drawn and read on threads of their own while the main
// window is built: the splash picture and pro_item.msg. Made before the main
// window, as early as the state names the file; it opens the game's files.
struct StartupLoads
{
    explicit StartupLoads(AppState &state) : messages(startMessages(state)) { }

    SplashPictureLoad splash;
    MessageFileLoad messages;

private:
    static MessageFileLoad startMessages(AppState &state)
    {
        state.openGame();
        if (!state.gameMessages)
            return MessageFileLoad(state.messageFilePath(), state.codePage);
        state.messageInArchive = state.gameMessages->inArchive();
        return MessageFileLoad(state.gameMessages->readName(),
                               [messages = *state.gameMessages, codePage = state.codePage](MessageFileStamp *stamp) {
                                   return messages.load(codePage, stamp);
                               });
    }
};
