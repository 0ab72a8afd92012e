// The item's pictures in the main window, with a game's files (--data): the
// shown record's inventory and ground pictures, following the lists' picks,
// Reset and opening a record; "no picture" with its reason; the scaling
// rules at pixel ratios 1 and 2. Without a game's files there are none.
#include "CapturedErrors.h"
#include "EditorHarness.h"
#include "PictureWriter.h"

#include "binding/PictureBinder.h"
#include "ui/FormMainLayout.h"
#include "ui/ItemPictureView.h"
#include "ui/TagComboBox.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Inventory frames: 1 upscaled twice, 2 shown at its size, 3 broken, 4
// scaled down, 5 missing.
const PictureFrame InvenTwice = patternFrame(11, 7, 40);
const PictureFrame InvenOnce = patternFrame(60, 25, 80);
const PictureFrame InvenLarge = patternFrame(200, 90, 120);
// Ground frames 1 and 2.
const PictureFrame GroundOne = patternFrame(5, 9, 160);
const PictureFrame GroundTwo = patternFrame(14, 4, 200);

struct PictureGame
{
    QTemporaryDir dir;

    // Inventory frames from 6 on are small pictures of their own.
    explicit PictureGame(bool withPalette = true, int invenFrames = 6)
    {
        QByteArray invenList = "reserved.frm\r\nFern1.FRM  \r\nfern2.frm\r\nfern3.frm\r\nfern4.frm\r\nfern5.frm\r\n";
        for (int frame = 6; frame < invenFrames; ++frame) {
            const QByteArray name = "fern" + QByteArray::number(frame) + ".frm";
            invenList += name + "\r\n";
            writeFile(path("art/inven/" + name), pictureFile({patternFrame(8, 6, quint8(frame))}));
        }
        writeFile(path("art/inven/inven.lst"), invenList);
        writeFile(path("art/items/items.lst"), "reserved.frm\r\nmoss1.frm\r\nmoss2.frm\r\n");
        writeFile(path("proto/items/items.lst"), QByteArray("x.pro\r\n").repeated(20));
        writeFile(path("text/english/game/pro_item.msg"), EditorHarness::defaultMessages());
        if (withPalette)
            writeFile(path("color.pal"), paletteFile());
        writeFile(path("art/inven/FERN1.frm"), pictureFile({{{InvenTwice}, {GroundTwo}}, std::nullopt, std::nullopt}));
        writeFile(path("art/inven/fern2.frm"), pictureFile({InvenOnce}));
        writeFile(path("art/inven/fern3.frm"), pictureFile({PictureFrame{4, 4, QByteArray(16, '\1'), 15u}}));
        writeFile(path("art/inven/fern4.frm"), pictureFile({InvenLarge}));
        writeFile(path("art/items/moss1.frm"), pictureFile({GroundOne}));
        writeFile(path("art/items/moss2.frm"), pictureFile({GroundTwo}));
    }

    QString path(const char *relative) const { return dir.filePath(QLatin1String(relative)); }
    QString path(const QByteArray &relative) const { return dir.filePath(QString::fromLatin1(relative)); }
};

struct PictureEditor
{
    PictureGame game;
    EditorHarness editor{QByteArray()};

    explicit PictureEditor(bool withPalette = true, int invenFrames = 6) : game(withPalette, invenFrames)
    {
        editor.state.dataFolder = game.dir.path();
    }

    ItemPictureView *inven() const { return editor.form->ui.InvenPicture; }
    ItemPictureView *ground() const { return editor.form->ui.GroundPicture; }
};

// A misc item with these frames.
QByteArray itemWithFrames(int inven, int ground)
{
    QByteArray record = knifeRecord();
    putField(record, 0x37, 2, quint32(inven));
    putField(record, 0x0b, 2, quint32(ground));
    return record;
}

QImage expectedImage(const PictureFrame &frame)
{
    QImage image(frame.width, frame.height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x)
            image.setPixel(x, y, paletteColour(quint8(frame.indices.at(qsizetype(y) * frame.width + x))));
    }
    return image;
}

// The view as drawn into an image of the given pixel ratio over a known
// background.
const QColor Background(12, 34, 56);
QImage rendered(ItemPictureView *view, qreal pixelRatio)
{
    QImage image(QSize(qRound(view->width() * pixelRatio), qRound(view->height() * pixelRatio)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Background);
    view->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

} // namespace

class TstPictureWindow : public QObject
{
    Q_OBJECT

private slots:
    // Without a game's files the window has no pictures: it stays the
    // design's, which the layout tests check pixel for pixel.
    void noPicturesWithoutGameFiles()
    {
        EditorHarness editor;
        QVERIFY(editor.start());
        QVERIFY(editor.show(knifeRecord()));
        QVERIFY(editor.form->findChildren<ItemPictureView *>().isEmpty());
        QVERIFY(!editor.commands->pictures());
    }

    // The pictures sit in the right column under the note, inside the
    // window, over no control of the design.
    void placedUnderTheNote()
    {
        PictureEditor picture;
        QVERIFY(picture.editor.start());
        const QRect note = picture.editor.form->ui.Note->geometry();
        const QRect window = picture.editor.form->rect();
        for (ItemPictureView *view : {picture.inven(), picture.ground()}) {
            QVERIFY(view);
            QVERIFY(view->geometry().top() > note.bottom());
            QVERIFY(window.contains(view->geometry()));
            for (QWidget *other : picture.editor.form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                if (other != picture.inven() && other != picture.ground() && other->isVisible())
                    QVERIFY2(!other->geometry().intersects(view->geometry()), qPrintable(other->objectName()));
            }
        }
        QVERIFY(!picture.inven()->geometry().intersects(picture.ground()->geometry()));
    }

    // Nothing is read before a record is shown; then the record's two
    // pictures show, named for assistive technology.
    void showsTheRecordsPictures()
    {
        PictureEditor picture(false);
        CapturedErrors errors;
        QVERIFY(picture.editor.start());
        QCOMPARE(picture.inven()->state(), ItemPictureView::State::Empty);
        QCOMPARE(picture.inven()->accessibleName(), QStringLiteral("Inventory picture"));
        QCOMPARE(errors.text(), QByteArray());

        PictureEditor withPalette;
        QVERIFY(withPalette.editor.start());
        QVERIFY(withPalette.editor.show(itemWithFrames(1, 2)));
        QCOMPARE(withPalette.inven()->state(), ItemPictureView::State::Picture);
        QCOMPARE(withPalette.inven()->image(), expectedImage(InvenTwice));
        QCOMPARE(withPalette.inven()->accessibleName(), QStringLiteral("Inventory picture: Fern1.FRM"));
        QCOMPARE(withPalette.ground()->image(), expectedImage(GroundTwo));
        QCOMPARE(withPalette.ground()->accessibleName(), QStringLiteral("Ground picture: moss2.frm"));
        QVERIFY(withPalette.editor.dialogs.messages.isEmpty());
    }

    // A pick shows its picture at once; Reset and opening a record show the
    // record's; the "[n]" entry and a broken picture show "no picture" with
    // the reason, a broken file one line on standard error however often it
    // is picked, and never a message box.
    void followsPicks()
    {
        PictureEditor picture;
        QVERIFY(picture.editor.start());
        QVERIFY(picture.editor.show(itemWithFrames(1, 1)));
        auto *inven = picture.editor.control<TagComboBox>("BaseInven");
        auto *ground = picture.editor.control<TagComboBox>("BaseGround");

        inven->setCurrentIndex(2);
        QCOMPARE(picture.inven()->image(), expectedImage(InvenOnce));
        ground->setCurrentIndex(2);
        QCOMPARE(picture.ground()->image(), expectedImage(GroundTwo));

        picture.editor.form->ui.CommandReset->click();
        QCOMPARE(inven->currentIndex(), 1);
        QCOMPARE(picture.inven()->image(), expectedImage(InvenTwice));
        QCOMPARE(picture.ground()->image(), expectedImage(GroundOne));

        QTemporaryDir items;
        const QString path = items.filePath(QStringLiteral("item.pro"));
        QVERIFY(writeFile(path, itemWithFrames(4, 2)));
        QVERIFY(picture.editor.commands->openGiven(path));
        QCOMPARE(picture.inven()->image(), expectedImage(InvenLarge));
        QCOMPARE(picture.ground()->image(), expectedImage(GroundTwo));

        CapturedErrors errors;
        for (int time = 0; time < 2; ++time) {
            inven->setCurrentIndex(3);
            QCOMPARE(picture.inven()->state(), ItemPictureView::State::NoPicture);
            inven->setCurrentIndex(5);
            QCOMPARE(picture.inven()->state(), ItemPictureView::State::NoPicture);
        }
        const QString broken = picture.game.path("art/inven/fern3.frm");
        const QString missing = picture.game.path("art/inven/fern5.frm");
        QCOMPARE(QString::fromLocal8Bit(errors.text()),
                 QStringLiteral("protowright: can not load %1: picture: the first frame's pixel count 15 is not 4 x 4\n"
                                "protowright: can not load %2: open: No such file or directory\n")
                     .arg(broken, missing));
        QCOMPARE(picture.inven()->toolTip(), missing + QStringLiteral(": open: No such file or directory"));
        inven->setCurrentIndex(3);
        QCOMPARE(picture.inven()->toolTip(),
                 broken + QStringLiteral(": picture: the first frame's pixel count 15 is not 4 x 4"));
        QCOMPARE(picture.inven()->accessibleName(), QStringLiteral("Inventory picture: no picture"));
        QCOMPARE(picture.inven()->accessibleDescription(), picture.inven()->toolTip());

        // A frame no list of the game holds.
        QVERIFY(picture.editor.show(itemWithFrames(50, 1)));
        QCOMPARE(inven->currentText(), QStringLiteral("[50]"));
        QCOMPARE(picture.inven()->state(), ItemPictureView::State::NoPicture);
        QCOMPARE(picture.inven()->toolTip(), QStringLiteral("[50] has no entry in art/inven/inven.lst"));
        QCOMPARE(picture.ground()->image(), expectedImage(GroundOne));
        QVERIFY(picture.editor.dialogs.messages.isEmpty());
    }

    // The drop-down of 400 entries draws the small pictures of the rows that
    // come into view, and only those.
    void dropDownDrawsRowsInView()
    {
        PictureEditor picture(true, 400);
        QVERIFY(picture.editor.start());
        QVERIFY(picture.editor.show(itemWithFrames(1, 1)));
        picture.editor.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(picture.editor.form.get()));
        PictureBinder *binder = picture.editor.commands->pictures();
        const qsizetype beforeOpening = binder->thumbnailCount();
        QCOMPARE(beforeOpening, 0);

        auto *inven = picture.editor.control<TagComboBox>("BaseInven");
        inven->setCurrentIndex(300);
        inven->showPopup();
        QAbstractItemView *view = inven->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        QTRY_VERIFY(binder->thumbnailCount() > 0);
        const qsizetype opened = binder->thumbnailCount();
        QVERIFY2(opened < 60, qPrintable(QString::number(opened)));
        // Row 300's picture is among those drawn: its pattern's colours show.
        const QImage rows = view->viewport()->grab().toImage();
        const QRgb colour = paletteColour(300 % 256 + (1 + 2 * 1) % 7);
        bool seen = false;
        for (int y = 0; y < rows.height() && !seen; ++y) {
            for (int x = 0; x < rows.width() && !seen; ++x)
                seen = rows.pixel(x, y) == colour;
        }
        QVERIFY(seen);

        view->scrollToBottom();
        QTRY_VERIFY(binder->thumbnailCount() > opened);
        QVERIFY(binder->thumbnailCount() < 120);
        inven->hidePopup();
    }

    // Drawn at the device's pixel ratio: enlarged twice or shown at its size
    // with every pixel a square of equal device pixels, centred; a large
    // picture scaled down to the box, with more device pixels at ratio 2.
    void pixels_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<qreal>("pixelRatio");
        QTest::addColumn<int>("factor"); // 0: scaled down
        for (const qreal ratio : {1.0, 2.0}) {
            QTest::addRow("twice, ratio %g", ratio) << 1 << ratio << 2;
            QTest::addRow("its size, ratio %g", ratio) << 2 << ratio << 1;
            QTest::addRow("scaled down, ratio %g", ratio) << 4 << ratio << 0;
        }
    }

    void pixels()
    {
        QFETCH(int, frame);
        QFETCH(qreal, pixelRatio);
        QFETCH(int, factor);
        PictureEditor picture;
        QVERIFY(picture.editor.start());
        QVERIFY(picture.editor.show(itemWithFrames(frame, 1)));
        ItemPictureView *view = picture.inven();
        const QImage image = rendered(view, pixelRatio);
        const QImage shown = picture.inven()->image();
        const QSize box = view->size() * pixelRatio;

        // Where anything but the background was drawn.
        QRect drawn;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) != Background)
                    drawn |= QRect(x, y, 1, 1);
            }
        }
        if (factor > 0) {
            const int side = int(factor * pixelRatio);
            const QRect expected(
                QPoint((box.width() - shown.width() * side) / 2, (box.height() - shown.height() * side) / 2),
                shown.size() * side);
            // The pattern's border is transparent.
            QCOMPARE(drawn, expected.adjusted(side, side, -side, -side));
            for (int y = 0; y < expected.height(); ++y) {
                for (int x = 0; x < expected.width(); ++x) {
                    const QRgb colour = shown.pixel(x / side, y / side);
                    const QRgb seen = image.pixel(expected.left() + x, expected.top() + y);
                    if (qAlpha(colour) == 0)
                        QCOMPARE(QColor(seen), Background);
                    else
                        QCOMPARE(seen, colour);
                }
            }
        } else {
            // 200 x 90 into 82 x 30: a third, the height filling the box,
            // with all the device pixels the ratio gives.
            const QSize size(qRound(InvenLarge.width * pixelRatio / 3), qRound(InvenLarge.height * pixelRatio / 3));
            const QRect expected(QPoint((box.width() - size.width()) / 2, (box.height() - size.height()) / 2), size);
            QVERIFY(expected.contains(drawn));
            QVERIFY(drawn.width() >= expected.width() - 2 && drawn.height() >= expected.height() - 2);
            // At ratio 2 the device pixels carry detail of their own: a
            // picture drawn at ratio 1 and doubled would have none.
            int detailed = 0;
            for (int y = drawn.top() & ~1; y + 1 <= drawn.bottom(); y += 2) {
                for (int x = drawn.left() & ~1; x + 1 <= drawn.right(); x += 2) {
                    const QRgb corner = image.pixel(x, y);
                    if (image.pixel(x + 1, y) != corner || image.pixel(x, y + 1) != corner)
                        ++detailed;
                }
            }
            if (pixelRatio > 1)
                QVERIFY(detailed > 0);
        }
    }
};

QTEST_MAIN(TstPictureWindow)
#include "tst_picture_window.moc"
