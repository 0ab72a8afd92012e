#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>

class QPainter;
class QRectF;

// The pictures of the splash and About windows, drawn by the program so that
// it ships no image files: a crate of parts under a blueprint grid.
class ProgramPicture
{
public:
    // size is in logical pixels; the pixmap holds size x ratio device pixels,
    // so that it is sharp on a screen of that device pixel ratio.
    static QPixmap splash(const QSize &size, qreal ratio = 1.0);
    // The same picture as an image, which any thread may draw.
    static QImage splashImage(const QSize &size, qreal ratio = 1.0);
    static QPixmap emblem(const QSize &size, qreal ratio = 1.0);
    // The windows' icon: the emblem at the sizes of the installed icons,
    // each drawn when first asked for.
    static QIcon icon();

private:
    static QPixmap blank(const QSize &size, qreal ratio);
    static void drawBackground(QPainter &painter, const QRectF &area, qreal gridStep);
    static void drawCrate(QPainter &painter, const QRectF &area);
};
