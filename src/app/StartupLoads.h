#pragma once

#include "app/AppState.h"
#include "messages/MessageFileLoad.h"
#include "ui/SplashPictureLoad.h"

// What start-up has drawn and read on threads of their own while the main
// window is built: the splash picture and pro_item.msg. Made before the main
// window, as early as the state names the file.
struct StartupLoads
{
    explicit StartupLoads(const AppState &state) : messages(state.messageFilePath(), state.codePage) { }

    SplashPictureLoad splash;
    MessageFileLoad messages;
};
