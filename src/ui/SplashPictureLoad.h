#pragma once

#include <QImage>

#include <thread>

// The splash picture drawn on a thread of its own, so that the main window
// can be built meanwhile: drawing it, with the two faces of its lettering,
// took as long as a third of the main window.
class SplashPictureLoad
{
public:
    // Starts drawing at the primary screen's pixel ratio, where the splash
    // window opens.
    SplashPictureLoad();
    ~SplashPictureLoad();
    SplashPictureLoad(const SplashPictureLoad &) = delete;
    SplashPictureLoad &operator=(const SplashPictureLoad &) = delete;

    // Waits for the drawing and hands the picture over. Once.
    QImage take();

private:
    QImage m_picture;
    std::thread m_thread;
};
