/*
 * Serves the program's emblem to QIcon at whatever size and device pixel ratio is asked. Each
 * square side and scale is drawn once through ProgramPicture::emblem and kept in m_drawn. paint
 * and pixmap both end in scaledPixmap. scaledPixmap turns the device-pixel size back into logical
 * pixels before the lookup. For any mode but Normal, it has the application style restyle the
 * normal pixmap. actualSize and availableSizes report square sizes and the fixed list from
 * sizes().
 */
#include "ui/ProgramIconEngine.h"

#include "ui/ProgramPicture.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

const QList<QSize> &ProgramIconEngine::sizes()
{
    static const QList<QSize> all = {QSize(16, 16), QSize(32, 32),   QSize(48, 48),
                                     QSize(64, 64), QSize(128, 128), QSize(256, 256)};
    return all;
}

QPixmap ProgramIconEngine::emblem(const QSize &size, qreal scale)
{
    // The emblem is square; a size that is not is drawn at its shorter side.
    const int side = std::min(size.width(), size.height());
    if (side <= 0)
        return QPixmap();
    // Side and scale together form the key: a 32-pixel emblem at ratio 2 holds 64 device pixels
    // and must not answer a request for 32 pixels at ratio 1.
    const std::pair<int, qreal> key{side, scale};
    auto found = m_drawn.find(key);
    if (found == m_drawn.end())
        found = m_drawn.insert(key, ProgramPicture::emblem(QSize(side, side), scale));
    return *found;
}

void ProgramIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    // On a device of ratio 2, a 16x16 rect becomes a 32x32 request, which scaledPixmap turns back
    // into a 16-pixel emblem drawn at scale 2.
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(rect, scaledPixmap(rect.size() * scale, mode, state, scale));
}

QPixmap ProgramIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return scaledPixmap(size, mode, state, 1.0);
}

QPixmap ProgramIconEngine::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale)
{
    // QIcon asks in device pixels; the emblem is drawn at logical ones.
    const QPixmap normal = emblem(scale > 0 ? (QSizeF(size) / scale).toSize() : size, scale);
    // Under a QGuiApplication alone there is no widget style to make the other modes from, so the
    // normal look is returned for them too.
    if (mode == QIcon::Normal || normal.isNull() || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return normal;
    // Disabled, active and selected looks as the style makes them of any icon.
    QStyleOption option;
    option.palette = QApplication::palette();
    return QApplication::style()->generatedIconPixmap(mode, normal, &option);
}

QSize ProgramIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    // Follows emblem's rule for sides that differ: 48x32 gives 32x32.
    const int side = std::min(size.width(), size.height());
    return QSize(side, side);
}

QList<QSize> ProgramIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    return sizes();
}

QIconEngine *ProgramIconEngine::clone() const
{
    return new ProgramIconEngine(*this);
}

QString ProgramIconEngine::key() const
{
    return QStringLiteral("ProgramIconEngine");
}
