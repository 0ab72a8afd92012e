#include "ui/ProgramPicture.h"

#include "ui/ProgramFont.h"
#include "ui/ProgramIconEngine.h"
#include "ui/ProgramInfo.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>

namespace {

const QColor night(10, 18, 40);
const QColor deepBlue(22, 48, 96);
const QColor gridBlue(60, 100, 160, 90);
const QColor brass(200, 170, 70);
const QColor brassLight(236, 214, 130);
const QColor brassDark(120, 92, 30);

} // namespace

void ProgramPicture::drawBackground(QPainter &painter, const QRectF &area, qreal gridStep)
{
    QRadialGradient glow(area.center() - QPointF(area.width() * 0.2, area.height() * 0.1),
                         std::max(area.width(), area.height()) * 0.8);
    glow.setColorAt(0.0, deepBlue);
    glow.setColorAt(1.0, night);
    painter.fillRect(area, glow);

    // The grid as one tiled fill: drawn line by line, every line of the
    // picture's height is a separate fill of hundreds of spans.
    const int step = std::max(2, qRound(gridStep));
    QImage tile(step, step, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    const QRgb line = qPremultiply(gridBlue.rgba());
    for (int i = 0; i < step; ++i) {
        tile.setPixel(i, 0, line);
        tile.setPixel(0, i, line);
    }
    painter.save();
    painter.setBrushOrigin(area.topLeft());
    painter.fillRect(area, QBrush(tile));
    painter.restore();
}

// An open crate seen from above at an angle, a cog standing out of it.
void ProgramPicture::drawCrate(QPainter &painter, const QRectF &area)
{
    const qreal w = area.width();
    const qreal h = area.height();
    const auto at = [&](qreal fx, qreal fy) { return QPointF(area.left() + fx * w, area.top() + fy * h); };

    // The cog behind the front of the crate.
    const QPointF hub = at(0.5, 0.38);
    const qreal outer = w * 0.26;
    const qreal inner = w * 0.19;
    QPainterPath cog;
    const int teeth = 10;
    // The corners by turning one direction a twentieth of a turn at a time,
    // and 0.12 radians either way of it: the maths library's sine would
    // touch tables of it that take a quarter of a megabyte of memory at
    // start-up, for forty points.
    const auto turned = [](QPointF d, qreal cosine, qreal sine) {
        return QPointF(d.x() * cosine - d.y() * sine, d.y() * cosine + d.x() * sine);
    };
    constexpr qreal stepCos = 0.9510565162951535; // cos(pi / 10)
    constexpr qreal stepSin = 0.3090169943749474;
    constexpr qreal sideCos = 0.9928086358538663; // cos(0.12)
    constexpr qreal sideSin = 0.11971220728891936;
    QPointF direction(1, 0);
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal r = (i % 2 == 0) ? outer : inner;
        const QPointF a = hub + r * turned(direction, sideCos, -sideSin);
        const QPointF b = hub + r * turned(direction, sideCos, sideSin);
        direction = turned(direction, stepCos, stepSin);
        if (i == 0)
            cog.moveTo(a);
        else
            cog.lineTo(a);
        cog.lineTo(b);
    }
    cog.closeSubpath();
    cog.addEllipse(hub, inner * 0.45, inner * 0.45);
    QLinearGradient metal(at(0.3, 0.1), at(0.7, 0.6));
    metal.setColorAt(0.0, QColor(220, 226, 236));
    metal.setColorAt(1.0, QColor(110, 124, 146));
    painter.setPen(QPen(QColor(40, 48, 64), std::max(1.0, w / 120)));
    painter.setBrush(metal);
    painter.drawPath(cog);

    // Crate: top rim, front face and side face.
    const QPolygonF front{at(0.10, 0.50), at(0.62, 0.58), at(0.62, 0.95), at(0.10, 0.86)};
    const QPolygonF side{at(0.62, 0.58), at(0.90, 0.46), at(0.90, 0.82), at(0.62, 0.95)};
    const QPolygonF rim{at(0.10, 0.50), at(0.38, 0.40), at(0.90, 0.46), at(0.62, 0.58)};
    painter.setPen(QPen(brassDark, std::max(1.0, w / 100)));
    painter.setBrush(QColor(brassDark.red(), brassDark.green(), brassDark.blue(), 160));
    painter.drawPolygon(rim);
    QLinearGradient frontShade(at(0.1, 0.5), at(0.6, 0.95));
    frontShade.setColorAt(0.0, brassLight);
    frontShade.setColorAt(1.0, brass);
    painter.setBrush(frontShade);
    painter.drawPolygon(front);
    painter.setBrush(brass.darker(130));
    painter.drawPolygon(side);

    // Planks on the front face.
    painter.setPen(QPen(brassDark, std::max(1.0, w / 160)));
    for (int i = 1; i < 3; ++i) {
        const qreal f = i / 3.0;
        painter.drawLine(at(0.10, 0.50 + f * 0.36), at(0.62, 0.58 + f * 0.37));
    }
}

QPixmap ProgramPicture::blank(const QSize &size, qreal ratio)
{
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QPixmap ProgramPicture::splash(const QSize &size, qreal ratio)
{
    return QPixmap::fromImage(splashImage(size, ratio));
}

QImage ProgramPicture::splashImage(const QSize &size, qreal ratio)
{
    // Opaque, as a pixmap of the screen is: the picture fills every pixel.
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    drawBackground(painter, area, 24);

    const qreal w = area.width();
    const qreal h = area.height();
    drawCrate(painter, QRectF(w * 0.06, h * 0.37, w * 0.33, h * 0.60));

    QFont titleFont = ProgramFont::timesNewRomanPixels(int(h * 0.18));
    titleFont.setBold(true);
    painter.setFont(titleFont);
    painter.setPen(brassLight);
    painter.drawText(QRectF(w * 0.05, h * 0.07, w * 0.9, h * 0.20), Qt::AlignLeft | Qt::AlignVCenter,
                     ProgramInfo::title());

    QFont subtitleFont = ProgramFont::timesNewRomanPixels(int(h * 0.07));
    subtitleFont.setItalic(true);
    painter.setFont(subtitleFont);
    painter.setPen(QColor(190, 205, 230));
    painter.drawText(QRectF(w * 0.06, h * 0.27, w * 0.7, h * 0.10), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("item prototypes of Vantrel 2"));
    return image;
}

QPixmap ProgramPicture::emblem(const QSize &size, qreal ratio)
{
    QPixmap pixmap = blank(size, ratio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    drawBackground(painter, area, area.width() / 6);
    drawCrate(painter, area.adjusted(area.width() * 0.06, area.height() * 0.02, -area.width() * 0.06, 0));
    return pixmap;
}

QIcon ProgramPicture::icon()
{
    return QIcon(new ProgramIconEngine);
}
