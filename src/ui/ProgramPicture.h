#pragma once

#include <QPixmap>
#include <QSize>

class QPainter;
class QRectF;

// The pictures of the splash and About windows, drawn by the program so that
// it ships no image files: a crate of parts under a blueprint grid.
class ProgramPicture
{
public:
    static QPixmap splash(const QSize &size);
    static QPixmap emblem(const QSize &size);

private:
    static void drawBackground(QPainter &painter, const QRectF &area, qreal gridStep);
    static void drawCrate(QPainter &painter, const QRectF &area);
};
