/*
 * Builds the borderless loading window: a splash picture with a yellow-on-black caption over it,
 * centred on the parent's screen or the primary screen.
 */
#include "ui/FormLoad.h"

#include "ui/ProgramFont.h"
#include "ui/ProgramInfo.h"
#include "ui/ProgramPicture.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

FormLoad::FormLoad(QWidget *parent, const QImage &drawn) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormLoad"));
    setWindowTitle(ProgramInfo::title());
    setFixedSize(455, 237);

    picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picture"));
    // The picture is offset 8 pixels left and 16 up, so its top and left edges fall outside the
    // window.
    picture->setGeometry(QRect(QPoint(-8, -16), pictureSize()));
    const qreal ratio = devicePixelRatioF();
    // A picture drawn earlier is used only when its device pixel ratio matches this window's and
    // its size is pictureSize() times that ratio. For example, at ratio 2 it must be twice
    // pictureSize() in pixels. Any other picture, or none, means the splash is drawn afresh.
    const bool fits = !drawn.isNull() && drawn.devicePixelRatio() == ratio && drawn.size() == pictureSize() * ratio;
    picture->setPixmap(fits ? QPixmap::fromImage(drawn) : ProgramPicture::splash(pictureSize(), ratio));

    lblLoading = new QLabel(QStringLiteral("Loading files ... "), this);
    lblLoading->setObjectName(QStringLiteral("lblLoading"));
    QFont font = ProgramFont::msSansSerif(18);
    font.setBold(true);
    lblLoading->setFont(font);
    QPalette palette = lblLoading->palette();
    palette.setColor(QPalette::WindowText, QColor(192, 192, 0));
    palette.setColor(QPalette::Window, Qt::black);
    lblLoading->setPalette(palette);
    lblLoading->setAutoFillBackground(true);
    lblLoading->move(264, 112);
    lblLoading->adjustSize();

    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}
