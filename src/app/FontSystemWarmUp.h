#pragma once

#include <thread>

// The font system's own set-up, started on a thread before the application
// exists. The first font the program makes has fontconfig read the system's
// configuration, dozens of XML files and the font caches; begun here, that
// reading runs while the application connects to the display and loads its
// plug-ins instead of after them. Where Qt's fonts do not come from
// fontconfig this does nothing.
class FontSystemWarmUp
{
public:
    FontSystemWarmUp();
    ~FontSystemWarmUp();
    FontSystemWarmUp(const FontSystemWarmUp &) = delete;
    FontSystemWarmUp &operator=(const FontSystemWarmUp &) = delete;

    // Waits until the set-up is done. Called before anything makes a font:
    // a second caller of fontconfig's set-up does not wait for the first but
    // reads everything again.
    void wait();

private:
    std::thread m_thread;
    void *m_library = nullptr;
};
