#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

struct PictureImage;

// One of an item's pictures in a box of its own: the picture, scaled down to
// fit the box but never up past twice its size, enlarged only by whole
// factors and without smoothing, and drawn at the screen's pixel ratio; or a
// plain "no picture" that says why in its tooltip; or nothing, when no
// record is shown.
class ItemPictureView : public QWidget
{
    Q_OBJECT

public:
    // what names the picture for assistive technology ("Inventory picture").
    ItemPictureView(const QString &what, QWidget *parent = nullptr);

    static constexpr qreal MaxEnlargement = 2;
    static QImage imageOf(const PictureImage &picture);

    void showPicture(const QImage &image, const QString &name);
    void showNoPicture(const QString &reason);
    void clear();

    enum class State { Empty, Picture, NoPicture };
    State state() const { return m_state; }
    const QImage &image() const { return m_image; }

    // Where the picture is drawn, in device pixels of a box of this size at
    // this pixel ratio, and how it is scaled there.
    struct Placement
    {
        QRect devicePixels;
        bool smooth = false; // scaled down; else enlarged by a whole factor
    };
    static Placement placement(QSize picture, QSize box, qreal pixelRatio);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_what;
    State m_state = State::Empty;
    QImage m_image;
};
