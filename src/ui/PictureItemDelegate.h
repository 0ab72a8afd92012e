#pragma once

#include <QHash>
#include <QIcon>
#include <QImage>
#include <QSize>
#include <QStyledItemDelegate>

#include <functional>
#include <utility>

// Draws a small picture beside each entry of a drop-down list. A row's
// picture is asked for only when the row is painted, so that opening a list
// of hundreds of entries reads only those that come into view; a row's size
// never needs it.
class PictureItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The picture of a row, in device pixels, to fit size at pixelRatio
    // (device pixels per pixel); a null image for none. Asked once per row
    // and ratio.
    using Picture = std::function<QImage(int row, QSize size, qreal pixelRatio)>;

    static constexpr QSize PictureSize{32, 16};

    PictureItemDelegate(Picture picture, QObject *parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    Picture m_picture;
    // By row and pixel ratio.
    mutable QHash<std::pair<int, qreal>, QIcon> m_icons;
};
