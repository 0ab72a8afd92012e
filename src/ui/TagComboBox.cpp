#include "ui/TagComboBox.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <cmath>

TagComboBox::TagComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    // The list handler compares the selection with the Tag, so running it
    // twice for one pick (position changed, then activated) does no harm.
    connect(this, &QComboBox::currentIndexChanged, this, &TagComboBox::picked);
    connect(this, &QComboBox::activated, this, &TagComboBox::picked);
}

void TagComboBox::addEntries(const QStringList &texts)
{
    const QSignalBlocker blocker(this);
    addItems(texts);
    setCurrentIndex(-1);
}

void TagComboBox::addEntries(const QStringList &texts, const QList<int> &itemData)
{
    const QSignalBlocker blocker(this);
    for (qsizetype i = 0; i < texts.size(); ++i)
        addItem(texts.at(i), QVariant(itemData.value(i)));
    setCurrentIndex(-1);
}

int TagComboBox::itemDataAt(int position) const
{
    return itemData(position, Qt::UserRole).toInt();
}

QSize TagComboBox::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const QSize icon = iconSize();
    QSize size(minimumContentsLength() * metrics.horizontalAdvance(u'X') + icon.width() + 4,
               std::max(int(std::ceil(QFontMetricsF(metrics).height())), 14) + 2);
    size.setHeight(std::max(size.height(), icon.height() + 2));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, size, this);
}

QSize TagComboBox::minimumSizeHint() const
{
    return sizeHint();
}

void TagComboBox::showPopup()
{
    emit popupAboutToShow();
    QComboBox::showPopup();
}

bool TagComboBox::event(QEvent *event)
{
    const bool handled = QComboBox::event(event);
    // A pick repaints the list alone: left transparent, it would also make
    // the frame around it repaint its caption, which costs more than the
    // list. Styles with rounded lists take this back when they polish one.
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange)
        setAttribute(Qt::WA_OpaquePaintEvent);
    return handled;
}

void TagComboBox::paintEvent(QPaintEvent *event)
{
    // An opaque list paints what shows through its rounded edges: the
    // background of the nearest parent that fills one. The lists lie inside
    // their frames, clear of the frames' lines and captions.
    const QWidget *filled = testAttribute(Qt::WA_OpaquePaintEvent) ? parentWidget() : nullptr;
    while (filled && !filled->isWindow() && !filled->autoFillBackground())
        filled = filled->parentWidget();
    if (filled) {
        QPainter painter(this);
        painter.setBrushOrigin(-mapTo(filled, QPoint()));
        painter.fillRect(rect(), filled->palette().brush(filled->backgroundRole()));
    }
    QComboBox::paintEvent(event);
}
