#include "ui/EtchedFrameStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <qdrawutil.h>

EtchedFrameStyle::EtchedFrameStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
{
    setParent(qApp);
}

EtchedFrameStyle *EtchedFrameStyle::instance()
{
    static EtchedFrameStyle *style = new EtchedFrameStyle;
    return style;
}

void EtchedFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                     const QWidget *widget) const
{
    if (element != PE_FrameGroupBox) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Filled runs give the same pixels as the shade rectangle's stroked lines
    // at a fraction of the cost, where no scaling is involved and the lines
    // do not run backwards (frames smaller than 5 x 5).
    const QRect r = option->rect;
    const bool plain =
        qFuzzyCompare(painter->device()->devicePixelRatio(), qreal(1)) && painter->transform().isIdentity();
    if (!plain || r.width() < 5 || r.height() < 5) {
        qDrawShadeRect(painter, r, option->palette, true, 1, 0);
        return;
    }
    const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
    const QColor dark = option->palette.dark().color();
    const QColor light = option->palette.light().color();
    // The dark rectangle, one pixel in from the right and bottom edges.
    painter->fillRect(x, y, w - 1, 1, dark);
    painter->fillRect(x, y + h - 2, w - 1, 1, dark);
    painter->fillRect(x, y + 1, 1, h - 3, dark);
    painter->fillRect(x + w - 2, y + 1, 1, h - 3, dark);
    // The light lines inside its top and left edges and along the right and
    // bottom edges.
    painter->fillRect(x + 1, y + 1, w - 3, 1, light);
    painter->fillRect(x + 1, y + 2, 1, h - 4, light);
    painter->fillRect(x, y + h - 1, w, 1, light);
    painter->fillRect(x + w - 1, y, 1, h - 1, light);
}
