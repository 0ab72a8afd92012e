#include "ui/FormLoad.h"

#include "ui/ProgramFont.h"
#include "ui/ProgramInfo.h"
#include "ui/ProgramPicture.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

FormLoad::FormLoad(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormLoad"));
    setWindowTitle(ProgramInfo::title());
    setFixedSize(455, 237);

    // Larger than the window on every side, so that it fills it.
    picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setGeometry(-8, -16, 592, 260);
    picture->setPixmap(ProgramPicture::splash(picture->size(), devicePixelRatioF()));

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
