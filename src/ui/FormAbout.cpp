/*
 * Builds the fixed-size About window from absolutely placed labels and an OK button that accepts
 * it, then centres it on a screen. showGameFolder may be called after construction, any number of
 * times. It adds one wrapped label below the design's controls, grows the window's height to hold
 * it and centres the window again.
 */
#include "ui/FormAbout.h"

#include "ui/ProgramFont.h"
#include "ui/ProgramInfo.h"
#include "ui/ProgramPicture.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

FormAbout::FormAbout(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(QStringLiteral("About ") + ProgramInfo::title());
    setFixedSize(377, 186);
    setFont(ProgramFont::timesNewRoman(9));

    picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setFrameStyle(QFrame::Box | QFrame::Plain);
    picture->setLineWidth(1);
    picture->setScaledContents(true);
    picture->setGeometry(40, 8, 109, 96);
    // contentsRect leaves out the one-pixel box frame, so the emblem is asked for at 107 x 94
    // logical pixels times the device pixel ratio, and the scaled label does not blur it.
    picture->setPixmap(ProgramPicture::emblem(picture->contentsRect().size(), devicePixelRatioF()));

    lblTitle = new QLabel(ProgramInfo::title(), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setFont(ProgramFont::timesNewRoman(12));
    // Only the title's text colour is forced to black; the other labels keep the style's colours.
    QPalette black = lblTitle->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    lblTitle->setPalette(black);
    lblTitle->move(184, 16);
    lblTitle->adjustSize();

    lblVersion =
        new QLabel(QStringLiteral("Vision %1.%2").arg(ProgramInfo::versionMajor).arg(ProgramInfo::versionMinor), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->move(200, 64);
    lblVersion->adjustSize();

    lblDescription = new QLabel(QStringLiteral("An editor for the item prototypes of Vantrel 2"), this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    QFont italic = ProgramFont::timesNewRoman(12);
    italic.setItalic(true);
    lblDescription->setFont(italic);
    lblDescription->setWordWrap(true);
    lblDescription->setGeometry(32, 120, 169, 43);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(256, 136, 76, 23);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    centre();
}

void FormAbout::showGameFolder(const QString &folder, const QString &howToChange)
{
    // The label is created on the first call only; later calls replace its text and height.
    if (!lblGameFolder) {
        lblGameFolder = new QLabel(this);
        lblGameFolder->setObjectName(QStringLiteral("lblGameFolder"));
        lblGameFolder->setWordWrap(true);
        lblGameFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    lblGameFolder->setText(QStringLiteral("Game folder: ") + folder + u'\n' + howToChange);
    // The height is what the wrapped text needs at 345 pixels wide, and the window ends 12 pixels
    // below the label. For example, a label 40 high has bottom() 215 (top 176 plus 40, less one),
    // so the window becomes 377 x 227.
    lblGameFolder->setGeometry(16, 176, 345, lblGameFolder->heightForWidth(345));
    setFixedSize(377, lblGameFolder->geometry().bottom() + 12);
    centre();
}

void FormAbout::centre()
{
    // Centred on the screen rather than over the main window.
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}
