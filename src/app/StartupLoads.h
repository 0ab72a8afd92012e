#pragma once

#include "app/AppState.h"
#include "messages/MessageFileLoad.h"
#include "ui/SplashPictureLoad.h"

#include <optional>

// What start-up has drawn and read on threads of their own while the main
// window is built: the splash picture and pro_item.msg. Made as early as the
// state names the file; it opens the game's files.
struct StartupLoads
{
    // The splash picture needs the application's screen: made before the
    // application, the loads draw it once startSplash() is called.
    enum class Splash { Now, Later };

    explicit StartupLoads(AppState &state, Splash splashWhen = Splash::Now) : messages(startMessages(state))
    {
        if (splashWhen == Splash::Now)
            startSplash();
    }

    void startSplash()
    {
        if (!m_splash)
            m_splash.emplace();
    }
    // Waits for the splash picture, started now if it was not yet. Once.
    QImage takeSplash()
    {
        startSplash();
        return m_splash->take();
    }

    MessageFileLoad messages;

private:
    std::optional<SplashPictureLoad> m_splash;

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
