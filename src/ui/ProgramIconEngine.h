#pragma once

#include <QIconEngine>
#include <QMap>
#include <QPixmap>

// The program's icon, drawn at a size only when a size is asked for. Drawing
// every size up front cost start-up several milliseconds, though on most
// platforms nothing ever asks for the window icon's pixels.
class ProgramIconEngine : public QIconEngine
{
public:
    // The sizes of the installed icons, which the icon says it has.
    static const QList<QSize> &sizes();

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;
    QString key() const override;

private:
    // The emblem at size and scale, drawn once.
    QPixmap emblem(const QSize &size, qreal scale);

    QMap<std::pair<int, qreal>, QPixmap> m_drawn;
};
