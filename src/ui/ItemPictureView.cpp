#include "ui/ItemPictureView.h"

#include "pictures/ItemPictures.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

ItemPictureView::ItemPictureView(const QString &what, QWidget *parent) : QWidget(parent), m_what(what)
{
    setAccessibleName(m_what);
}

QImage ItemPictureView::imageOf(const PictureImage &picture)
{
    // 0xAARRGGBB with alpha 0 or 255 is the same premultiplied or not.
    QImage image(picture.width, picture.height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(image.scanLine(y), picture.argb.data() + std::size_t(y) * std::size_t(picture.width),
                    std::size_t(picture.width) * sizeof(quint32));
    return image;
}

void ItemPictureView::showPicture(const QImage &image, const QString &name)
{
    m_state = State::Picture;
    m_image = image;
    setToolTip(QString());
    setAccessibleName(m_what + QStringLiteral(": ") + name);
    setAccessibleDescription(QString());
    update();
}

void ItemPictureView::showNoPicture(const QString &reason)
{
    m_state = State::NoPicture;
    m_image = QImage();
    setToolTip(reason);
    setAccessibleName(m_what + QStringLiteral(": no picture"));
    setAccessibleDescription(reason);
    update();
}

void ItemPictureView::clear()
{
    m_state = State::Empty;
    m_image = QImage();
    setToolTip(QString());
    setAccessibleName(m_what);
    setAccessibleDescription(QString());
    update();
}

ItemPictureView::Placement ItemPictureView::placement(QSize picture, QSize box, qreal pixelRatio)
{
    Placement placed;
    if (picture.isEmpty() || box.isEmpty())
        return placed;
    qreal scale =
        std::min({qreal(box.width()) / picture.width(), qreal(box.height()) / picture.height(), MaxEnlargement});
    placed.smooth = scale < 1;
    // Enlarged by whole factors only, so that every pixel of the picture
    // stays a square of equal pixels.
    if (!placed.smooth)
        scale = std::floor(scale);
    const QSize boxPixels(qRound(box.width() * pixelRatio), qRound(box.height() * pixelRatio));
    QSize size(qRound(picture.width() * scale * pixelRatio), qRound(picture.height() * scale * pixelRatio));
    size = size.boundedTo(boxPixels).expandedTo(QSize(1, 1));
    placed.devicePixels =
        QRect(QPoint((boxPixels.width() - size.width()) / 2, (boxPixels.height() - size.height()) / 2), size);
    return placed;
}

void ItemPictureView::paintEvent(QPaintEvent *)
{
    if (m_state == State::Empty)
        return;
    QPainter painter(this);
    if (m_state == State::NoPicture) {
        painter.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("no picture"));
        return;
    }
    // The device's pixels per pixel of the window: the screen's pixel ratio,
    // or that of the image the window is rendered into.
    const QTransform toDevice = painter.deviceTransform();
    const qreal ratio = toDevice.type() <= QTransform::TxScale && toDevice.m11() > 0 && toDevice.m11() == toDevice.m22()
        ? toDevice.m11()
        : painter.device()->devicePixelRatioF();
    const Placement placed = placement(m_image.size(), size(), ratio);
    if (placed.devicePixels.isEmpty())
        return;
    // Straight from the picture to the device's pixels: smoothed when scaled
    // down, each pixel a square of equal pixels when not.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, placed.smooth);
    const QRectF target(QPointF(placed.devicePixels.topLeft()) / ratio, QSizeF(placed.devicePixels.size()) / ratio);
    painter.drawImage(target, m_image);
}
