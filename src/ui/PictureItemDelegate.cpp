/*
 * Puts a picture beside each list row and creates it only when needed. initStyleOption asks the
 * Picture callback for a row's image the first time that row is painted at a given pixel ratio,
 * and caches the resulting icon. sizeHint only reserves PictureSize for the decoration and never
 * calls the callback, so measuring rows reads no pictures.
 */
#include "ui/PictureItemDelegate.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QStyle>
#include <QWidget>

PictureItemDelegate::PictureItemDelegate(Picture picture, QObject *parent)
    : QStyledItemDelegate(parent), m_picture(std::move(picture))
{
}

QSize PictureItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem sized = option;
    QStyledItemDelegate::initStyleOption(&sized, index);
    sized.features |= QStyleOptionViewItem::HasDecoration;
    sized.decorationSize = PictureSize;
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    return style->sizeFromContents(QStyle::CT_ItemViewItem, &sized, QSize(), widget);
}

void PictureItemDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->decorationSize = PictureSize;
    // The ratio is part of the cache key, so a view on a screen with another density gets images
    // made for that density. For example, PictureSize 32×16 at ratio 2.0 asks for an image fitting
    // 64×32 device pixels.
    const qreal ratio = option->widget ? option->widget->devicePixelRatioF() : qApp->devicePixelRatio();
    const std::pair<int, qreal> key(index.row(), ratio);
    auto icon = m_icons.constFind(key);
    if (icon == m_icons.constEnd()) {
        QImage picture = m_picture(index.row(), PictureSize, ratio);
        QIcon made;
        if (!picture.isNull()) {
            picture.setDevicePixelRatio(ratio);
            made = QIcon(QPixmap::fromImage(picture));
        }
        // A null image still stores an empty icon, so a row without a picture is not asked for
        // again at that ratio.
        icon = m_icons.insert(key, made);
    }
    option->icon = *icon;
}
