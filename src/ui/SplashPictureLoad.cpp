#include "ui/SplashPictureLoad.h"

#include "ui/FormLoad.h"
#include "ui/ProgramPicture.h"

#include <QGuiApplication>
#include <QScreen>

SplashPictureLoad::SplashPictureLoad()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    // An image, not a pixmap: only images may be drawn outside the GUI thread.
    m_thread = std::thread([this, ratio] { m_picture = ProgramPicture::splashImage(FormLoad::pictureSize(), ratio); });
}

SplashPictureLoad::~SplashPictureLoad()
{
    if (m_thread.joinable())
        m_thread.join();
}

QImage SplashPictureLoad::take()
{
    if (m_thread.joinable())
        m_thread.join();
    return std::exchange(m_picture, QImage());
}
