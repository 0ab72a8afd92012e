#pragma once

#include <QImage>
#include <QSize>
#include <QWidget>

class QLabel;

// The splash window of start-up. It has no behaviour: start-up shows it
// while the files load and closes it before the main window appears.
class FormLoad : public QWidget
{
    Q_OBJECT

public:
    // picture: the splash picture drawn beforehand (SplashPictureLoad), used
    // when it was drawn for this window's size and pixel ratio.
    explicit FormLoad(QWidget *parent = nullptr, const QImage &picture = QImage());

    // The picture's size: larger than the window on every side, so that it
    // fills it.
    static QSize pictureSize() { return QSize(592, 260); }

private:
    QLabel *picture;
    QLabel *lblLoading;
};
