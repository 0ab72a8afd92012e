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
    qDrawShadeRect(painter, option->rect, option->palette, true, 1, 0);
}
