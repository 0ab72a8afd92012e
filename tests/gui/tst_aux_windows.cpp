/*
 * Checks the program's two auxiliary windows, the loading splash and the About box, through Qt
 * Test. Each slot builds a fresh window, finds its children by object name, and compares geometry,
 * fonts, colours, window flags and drawn pixels against fixed values. Three helpers in the
 * anonymous namespace are used across the slots: a typed child lookup, a test that a pixmap has
 * the expected size and is not one flat colour, and a check that a window's centre lies within two
 * pixels of the primary screen's available centre. Data-driven slots pair an X_data function,
 * which declares columns and rows, with a body that fetches them.
 */
#include "ui/FormAbout.h"
#include "ui/FormLoad.h"
#include "ui/ProgramPicture.h"
#include "ui/SplashPictureLoad.h"

#include <QApplication>
#include <QFontInfo>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextLayout>
#include <QTimer>

namespace {

// Returns null when no child of type T carries that object name; findChild searches all
// descendants, not only direct children.
template <typename T> T *child(QWidget &window, const char *name)
{
    return window.findChild<T *>(QLatin1String(name));
}

// A drawn picture, not an empty or flat one.
bool isPicture(const QPixmap &pixmap, const QSize &size)
{
    // A null pixmap or one of another size fails at once, so the size given must already include
    // any device pixel ratio; that is why picturesFollowPixelRatio passes size * ratio.
    if (pixmap.isNull() || pixmap.size() != size)
        return false;
    const QImage image = pixmap.toImage();
    // The top-left pixel is the reference: any sampled pixel that differs from it proves the
    // pixmap is not a single flat fill.
    const QRgb first = image.pixel(0, 0);
    // Samples every third pixel in each direction to keep the loop cheap, so detail lying only
    // between samples goes unseen. For 592x260 that is 198 columns (0 to 591) by 87 rows (0 to
    // 258).
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            if (image.pixel(x, y) != first)
                return true;
        }
    }
    // Every sample matched the first pixel, so the pixmap counts as empty or flat.
    return false;
}

bool centredOnScreen(const QWidget &window)
{
    // Uses the available geometry of the primary screen, which excludes panels, so a window
    // centred on the full screen area may miss the tolerance.
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    const QPoint offset = window.geometry().center() - screenCentre;
    // A Manhattan distance of at most 2 allows one pixel of integer rounding on each axis: an
    // offset of (1, 1) passes, but (2, 1) does not.
    return offset.manhattanLength() <= 2;
}

} // namespace

// Qt Test runs each private slot as a test in declaration order, and a slot named X_data supplies
// the rows for slot X.
class TstAuxWindows : public QObject
{
    Q_OBJECT

private slots:
    void splashWindow();
    void splashLabel();
    void splashTextFits();
    void splashDrawnBeforehandLooksTheSame_data();
    void splashDrawnBeforehandLooksTheSame();
    void picturesFollowPixelRatio_data();
    void picturesFollowPixelRatio();
    void iconIsTheEmblemAtEverySize_data();
    void iconIsTheEmblemAtEverySize();
    void fullWidthQuestionMarkHasAGlyph();

    void aboutWindow();
    void aboutLabels();
    void aboutShownTwiceIsTheSame();
    void aboutCloses_data();
    void aboutCloses();
};

void TstAuxWindows::splashWindow()
{
    // The window is never shown, so its size, flags and centring must already be set when the
    // constructor returns.
    FormLoad splash;
    QCOMPARE(splash.windowTitle(), QStringLiteral("Protowright"));
    QCOMPARE(splash.size(), QSize(455, 237));
    QCOMPARE(splash.minimumSize(), splash.maximumSize());
    QVERIFY(splash.isWindow());
    // Not in the task bar, and no close box.
    QCOMPARE(splash.windowType(), Qt::Tool);
    QVERIFY(!(splash.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(splash.windowFlags() & Qt::WindowMinMaxButtonsHint));
    QVERIFY(centredOnScreen(splash));

    auto *picture = child<QLabel>(splash, "picture");
    QVERIFY(picture);
    // The picture starts at (-8, -16) and reaches (584, 244), beyond the 455x237 window, so it is
    // clipped on all four sides.
    QCOMPARE(picture->geometry(), QRect(-8, -16, 592, 260));
    QVERIFY(isPicture(picture->pixmap(), QSize(592, 260)));
}

void TstAuxWindows::splashLabel()
{
    FormLoad splash;
    auto *label = child<QLabel>(splash, "lblLoading");
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Loading files ... "));
    QCOMPARE(label->pos(), QPoint(264, 112));
    // Equality with sizeHint shows that the label is sized to its text rather than given a fixed
    // width.
    QCOMPARE(label->size(), label->sizeHint());
    QCOMPARE(label->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(label->font().pointSize(), 18);
    QVERIFY(label->font().bold());
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(192, 192, 0));
    QCOMPARE(label->palette().color(QPalette::Window), QColor(Qt::black));
    // Without autoFillBackground the black Window colour would not be painted, and the text would
    // sit directly on the picture.
    QVERIFY(label->autoFillBackground());

    // It stands over the picture.
    auto *picture = child<QLabel>(splash, "picture");
    // Direct children come back in stacking order, later siblings being drawn above earlier ones,
    // so a higher index means the label is painted over the picture.
    const QList<QLabel *> order = splash.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(order.indexOf(label) > order.indexOf(picture));
}

void TstAuxWindows::splashTextFits()
{
    FormLoad splash;
    auto *label = child<QLabel>(splash, "lblLoading");
    QVERIFY(label);
    // MS Sans Serif is drawn in its stand-in of Arial's widths; a wider
    // fallback cut the dots off at the window's edge.
    QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("Liberation Sans"));
    // The label's whole rectangle must lie inside the window; on failure the message gives its
    // width and x so the overflow can be measured.
    QVERIFY2(splash.rect().contains(label->geometry()),
             qPrintable(QStringLiteral("label %1 wide at x %2").arg(label->width()).arg(label->x())));
    // Measures the text advance against the contents rect, which excludes frame and margins, so
    // none of the trailing characters is cut.
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());
}

void TstAuxWindows::splashDrawnBeforehandLooksTheSame_data()
{
    // Each row's value picks the image handed to the second constructor in the switch below.
    QTest::addColumn<int>("picture");
    QTest::newRow("drawn on its thread") << 0;
    QTest::newRow("none given") << 1;
    QTest::newRow("drawn for another size") << 2;
    QTest::newRow("drawn for another pixel ratio") << 3;
}

// Start-up draws the splash picture on a thread while the main window is
// built: the window must look as when it draws the picture itself, and one
// drawn for another size or ratio must not be used.
void TstAuxWindows::splashDrawnBeforehandLooksTheSame()
{
    // Value 1 matches no case and leaves given as a null QImage; this is the "none given" row.
    QFETCH(int, picture);
    QImage given;
    switch (picture) {
    case 0:
        // Runs the background loader and takes its image; the null check keeps this row from
        // turning into the same case as row 1.
        given = SplashPictureLoad().take();
        QVERIFY(!given.isNull());
        break;
    case 2:
        given = ProgramPicture::splashImage(QSize(300, 200));
        break;
    case 3:
        // Right size but drawn for ratio 2.0; the window must not use it and must draw its own
        // picture instead.
        given = ProgramPicture::splashImage(FormLoad::pictureSize(), 2.0);
        break;
    }
    FormLoad own;
    FormLoad drawn(nullptr, given);
    // Whole grabbed windows are compared pixel by pixel, so whatever the constructor does with the
    // given image must look identical to a window that drew its own picture.
    QCOMPARE(drawn.grab().toImage(), own.grab().toImage());
}

void TstAuxWindows::picturesFollowPixelRatio_data()
{
    QTest::addColumn<bool>("isSplash");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("splash 1x") << true << 1.0;
    QTest::newRow("splash 2x") << true << 2.0;
    QTest::newRow("emblem 1.5x") << false << 1.5;
    QTest::newRow("emblem 2x") << false << 2.0;
}

void TstAuxWindows::picturesFollowPixelRatio()
{
    QFETCH(bool, isSplash);
    QFETCH(qreal, ratio);
    // size * ratio gives the physical pixels: 120x80 becomes 180x120 at 1.5 and 240x160 at 2.
    const QSize size(120, 80);
    const QPixmap pixmap = isSplash ? ProgramPicture::splash(size, ratio) : ProgramPicture::emblem(size, ratio);
    QCOMPARE(pixmap.devicePixelRatio(), ratio);
    QCOMPARE(pixmap.deviceIndependentSize().toSize(), size);
    QVERIFY(isPicture(pixmap, size * ratio));
    // Drawn at the device's pixels, not scaled up: the picture fills them
    // the way the 1x picture of that many pixels does.
    const QImage sharp = pixmap.toImage();
    // direct is drawn natively at the physical size with the default ratio, while scaled is the 1x
    // picture enlarged to the same size.
    const QImage direct =
        (isSplash ? ProgramPicture::splash(size * ratio) : ProgramPicture::emblem(size * ratio)).toImage();
    const QImage scaled =
        (isSplash ? ProgramPicture::splash(size) : ProgramPicture::emblem(size)).toImage().scaled(size * ratio);
    // Sums grey-level differences over every second pixel in each direction; b must be at least as
    // large as a, which holds because all three images are size * ratio.
    const auto difference = [](const QImage &a, const QImage &b) {
        qint64 sum = 0;
        for (int y = 0; y < a.height(); y += 2) {
            for (int x = 0; x < a.width(); x += 2)
                sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
        }
        return sum;
    };
    // At ratio 1.0 all three images match, so the comparison runs only above 1. The sharp picture
    // must be closer to the native drawing than to the enlarged one.
    if (ratio > 1.0)
        QVERIFY(difference(sharp, direct) < difference(sharp, scaled));
}

void TstAuxWindows::iconIsTheEmblemAtEverySize_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<qreal>("ratio");
    // Six square sizes at ratio 1, plus a 2x row for 32; the count of six is checked against
    // availableSizes in the test.
    for (const int side : {16, 32, 48, 64, 128, 256})
        QTest::addRow("%d", side) << side << 1.0;
    QTest::newRow("32 at 2x") << 32 << 2.0;
}

// The icon draws each size when asked for it: what it gives must be what
// the installed icons of that size show, and it must say it has them all.
void TstAuxWindows::iconIsTheEmblemAtEverySize()
{
    QFETCH(int, side);
    QFETCH(qreal, ratio);
    const QIcon icon = ProgramPicture::icon();
    const QList<QSize> sizes = icon.availableSizes();
    QVERIFY(sizes.contains(QSize(side, side)));
    // Exactly six sizes, matching the data rows, so the icon advertises no size that is not
    // tested.
    QCOMPARE(sizes.size(), 6);
    const QSize size(side, side);
    // In the 2x row the pixmap holds 64x64 device pixels but reports a 32x32 device-independent
    // size.
    const QPixmap pixmap = icon.pixmap(size, ratio);
    QCOMPARE(pixmap.deviceIndependentSize().toSize(), size);
    // Both images are converted to one premultiplied format, so a difference in format alone
    // cannot fail the comparison.
    QCOMPARE(pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             ProgramPicture::emblem(size, ratio).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // Other modes are the style's look of the same picture.
    const QImage disabled = icon.pixmap(size, ratio, QIcon::Disabled).toImage();
    QCOMPARE(disabled.size(), pixmap.toImage().size());
    QVERIFY(disabled != pixmap.toImage());
}

void TstAuxWindows::fullWidthQuestionMarkHasAGlyph()
{
    // The save question ends in U+FF1F; message boxes draw it in the
    // application's font or a fallback of it.
    QProcess fcList;
    // fc-list prints one family line per installed font covering the code point. waitForFinished
    // also returns false when fc-list cannot be started, so fontconfig's tool must be on the path.
    fcList.start(QStringLiteral("fc-list"), {QStringLiteral(":charset=ff1f"), QStringLiteral("family")});
    QVERIFY(fcList.waitForFinished());
    QVERIFY2(!fcList.readAllStandardOutput().trimmed().isEmpty(), "no installed font covers U+FF1F");

    // Laying out the single character with the application font makes Qt pick fallback fonts the
    // same way a widget would.
    QTextLayout layout(QString(QChar(0xFF1F)), QApplication::font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    QVERIFY(!runs.isEmpty());
    for (const QGlyphRun &run : runs) {
        // Glyph index 0 is the missing-glyph box, so any zero means the character would be drawn
        // as a placeholder.
        for (const quint32 glyph : run.glyphIndexes())
            QVERIFY2(glyph != 0, qPrintable(run.rawFont().familyName() + QStringLiteral(" has no glyph")));
    }
}

void TstAuxWindows::aboutWindow()
{
    FormAbout about;
    QCOMPARE(about.windowTitle(), QStringLiteral("About Protowright"));
    QCOMPARE(about.size(), QSize(377, 186));
    // Minimum equal to maximum makes the fixed size unchangeable by the user.
    QCOMPARE(about.minimumSize(), about.maximumSize());
    QCOMPARE(about.windowType(), Qt::Tool);
    // Unlike the splash, the About box keeps its close button.
    QVERIFY(about.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(about.windowFlags() & Qt::WindowMinMaxButtonsHint));
    QCOMPARE(about.font().family(), QStringLiteral("Times New Roman"));
    QCOMPARE(about.font().pointSize(), 9);
    QVERIFY(centredOnScreen(about));

    auto *picture = child<QLabel>(about, "picture");
    QVERIFY(picture);
    QCOMPARE(picture->geometry(), QRect(40, 8, 109, 96));
    QCOMPARE(picture->frameShape(), QFrame::Box);
    QCOMPARE(picture->frameShadow(), QFrame::Plain);
    QCOMPARE(picture->lineWidth(), 1);
    // With scaled contents the pixmap is stretched to the 109x96 label, so isPicture gets the
    // pixmap's own size, not the label's.
    QVERIFY(picture->hasScaledContents());
    QVERIFY(isPicture(picture->pixmap(), picture->pixmap().size()));

    auto *ok = child<QPushButton>(about, "cmdOK");
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("&OK"));
    QCOMPARE(ok->geometry(), QRect(256, 136, 76, 23));
    // As the default button, OK is what Enter triggers; the aboutCloses rows rely on this.
    QVERIFY(ok->isDefault());
}

void TstAuxWindows::aboutLabels()
{
    FormAbout about;
    auto *title = child<QLabel>(about, "lblTitle");
    auto *version = child<QLabel>(about, "lblVersion");
    auto *description = child<QLabel>(about, "lblDescription");
    QVERIFY(title && version && description);

    QCOMPARE(title->text(), QStringLiteral("Protowright"));
    QCOMPARE(title->pos(), QPoint(184, 16));
    // Matching sizeHint shows the title is sized to its text; the same check is applied to the
    // version below.
    QCOMPARE(title->size(), title->sizeHint());
    QCOMPARE(title->font().family(), QStringLiteral("Times New Roman"));
    QCOMPARE(title->font().pointSize(), 12);
    QCOMPARE(title->palette().color(QPalette::WindowText), QColor(Qt::black));

    QCOMPARE(version->text(), QStringLiteral("Vision 1.1"));
    QCOMPARE(version->pos(), QPoint(200, 64));
    QCOMPARE(version->size(), version->sizeHint());

    QCOMPARE(description->geometry(), QRect(32, 120, 169, 43));
    QCOMPARE(description->font().pointSize(), 12);
    QVERIFY(description->font().italic());
    QVERIFY(!description->text().isEmpty());
    // Word-wrapped bounding rect inside the contents rect gives the height the wrapped text needs;
    // it must not exceed the label's 43 pixels.
    const QRect needed =
        description->fontMetrics().boundingRect(description->contentsRect(), Qt::TextWordWrap, description->text());
    QVERIFY2(needed.height() <= description->height(), "the description does not fit");
}

void TstAuxWindows::aboutShownTwiceIsTheSame()
{
    // Two dialogs in sequence: the second must show the same texts, so building one must not
    // depend on anything a previous run changed.
    for (int time = 0; time < 2; ++time) {
        FormAbout about;
        // The zero timer fires once exec's event loop is running and accepts the dialog, so exec
        // returns without input.
        QTimer::singleShot(0, &about, &QDialog::accept);
        about.exec();
        QCOMPARE(about.windowTitle(), QStringLiteral("About Protowright"));
        QCOMPARE(child<QLabel>(about, "lblTitle")->text(), QStringLiteral("Protowright"));
        QCOMPARE(child<QLabel>(about, "lblVersion")->text(), QStringLiteral("Vision 1.1"));
    }
}

void TstAuxWindows::aboutCloses_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("clickOk");
    // Return and Enter are distinct key codes, and both must reach the default button; in the
    // button row the key column is ignored.
    QTest::newRow("Enter") << int(Qt::Key_Return) << false;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << false;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    QTest::newRow("OK button") << 0 << true;
}

void TstAuxWindows::aboutCloses()
{
    QFETCH(int, key);
    QFETCH(bool, clickOk);

    // A shown owner gives the dialog a parent window to be modal over.
    QWidget owner;
    owner.show();
    FormAbout about(&owner);
    bool wasModal = false;
    // Runs inside exec's loop: it records whether the About box is the active modal widget at that
    // moment, then sends the row's closing input.
    QTimer::singleShot(0, &about, [&] {
        wasModal = QApplication::activeModalWidget() == &about;
        if (clickOk)
            QTest::mouseClick(child<QPushButton>(about, "cmdOK"), Qt::LeftButton);
        else
            QTest::keyClick(&about, Qt::Key(key));
    });
    // Should a key be lost, close the window anyway so the test ends and fails.
    bool timedOut = false;
    // After two seconds done(Rejected) ends exec if the input was ignored, and timedOut makes the
    // test fail instead of hanging.
    QTimer::singleShot(2000, &about, [&] {
        timedOut = true;
        about.done(QDialog::Rejected);
    });
    about.exec();
    QVERIFY(wasModal);
    QVERIFY(!timedOut);
    // The window must be hidden once exec returns, whichever input closed it.
    QVERIFY(!about.isVisible());
}

// QTEST_MAIN creates the QApplication the widgets need; the moc include is required because the
// Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TstAuxWindows)
#include "tst_aux_windows.moc"
