// The item's pictures: the first frame of the first direction of a picture
// file, the colours of color.pal, their lookup in the game's files, and the
// broken files that give no picture with their reason.
#include "ArchiveWriter.h"
#include "CapturedErrors.h"
#include "CoreTestSupport.h"
#include "PictureWriter.h"

#include "gamefiles/GameFiles.h"
#include "pictures/ItemPictures.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Kind = ItemPictures::Kind;

// A data folder holding the given files ("/" between folders).
struct DataFolder
{
    QTemporaryDir dir;

    explicit DataFolder(const QList<std::pair<QString, QByteArray>> &files)
    {
        for (const auto &[relative, bytes] : files) {
            const QString path = dir.filePath(relative);
            QDir().mkpath(QFileInfo(path).absolutePath());
            writeFile(path, bytes);
        }
    }

    ItemPictures pictures() const
    {
        return ItemPictures(std::make_shared<const GameFiles>(GameFiles::open(dir.path())));
    }
};

// The expected colours of a frame through paletteFile's palette.
std::vector<quint32> colours(const PictureFrame &frame)
{
    std::vector<quint32> argb;
    for (char index : frame.indices)
        argb.push_back(paletteColour(quint8(index)));
    return argb;
}

} // namespace

class TstItemPictures : public QObject
{
    Q_OBJECT

private slots:
    // Several directions of several frames of several sizes: the first
    // frame of the first direction, wherever the frame data holds it.
    void showsFirstFrameOfFirstDirection_data()
    {
        QTest::addColumn<QList<QList<PictureFrame>>>("directions");
        const PictureFrame wide = patternFrame(9, 4, 10);
        const PictureFrame tall = patternFrame(3, 8, 20);
        const PictureFrame square = patternFrame(5, 5, 30);
        QTest::newRow("one frame") << QList<QList<PictureFrame>>{{wide}};
        QTest::newRow("three frames") << QList<QList<PictureFrame>>{{tall, wide, square}};
        QTest::newRow("six directions") << QList<QList<PictureFrame>>{{square, wide}, {wide, tall}, {tall},
                                                                      {wide},         {square},     {tall}};
        // The bound itself is shown, in either direction.
        QTest::newRow("as wide as the bound") << QList<QList<PictureFrame>>{{patternFrame(2048, 3, 40)}};
        QTest::newRow("as tall as the bound") << QList<QList<PictureFrame>>{{patternFrame(3, 2048, 50)}};
    }

    void showsFirstFrameOfFirstDirection()
    {
        QFETCH(QList<QList<PictureFrame>>, directions);
        DataFolder data({{"art/inven/fern.frm", pictureFile({directions, std::nullopt, std::nullopt})},
                         {"color.pal", paletteFile()}});
        ItemPictures pictures = data.pictures();
        const Result<PictureImage> image = pictures.image(Kind::Inventory, QStringLiteral("fern.frm"));
        QVERIFY(image);
        const PictureFrame &first = directions.first().first();
        QCOMPARE(image->width, first.width);
        QCOMPARE(image->height, first.height);
        QCOMPARE(image->argb, colours(first));
        // The border is transparent; inside, alpha is full.
        QCOMPARE(image->argb.front(), 0u);
        QCOMPARE(image->argb[std::size_t(first.width + 1)] >> 24, 0xffu);
    }

    // Levels of 0 to 63 become 0 to 255; above 63 they count as 63.
    void paletteLevels()
    {
        QByteArray bytes = paletteFile();
        const char levels[][3] = {{0, 63, 21}, {64, char(200), char(255)}, {1, 62, 32}};
        for (int row = 0; row < 3; ++row)
            bytes.replace(3 * (row + 1), 3, levels[row], 3);
        const Result<Palette> palette = Palette::read(bytes, QStringLiteral("color.pal"));
        QVERIFY(palette);
        QCOMPARE(palette->argb[0], 0u);
        QCOMPARE(palette->argb[1], 0xff00ff55u);
        QCOMPARE(palette->argb[2], 0xffffffffu);
        QCOMPARE(palette->argb[3], 0xff04fa81u);
        QCOMPARE(palette->argb[255], paletteColour(255));
    }

    // Names match letter case aside; the blanks a list keeps after a name
    // are no part of it; inventory and ground pictures are different folders.
    void lookup()
    {
        const PictureFrame inven = patternFrame(4, 3, 40);
        const PictureFrame ground = patternFrame(6, 2, 50);
        DataFolder data({{"ART/Inven/FERN.FRM", pictureFile({inven})},
                         {"ART/ITEMS/fern.frm", pictureFile({ground})},
                         {"COLOR.PAL", paletteFile()}});
        ItemPictures pictures = data.pictures();
        const Result<PictureImage> shownInven = pictures.image(Kind::Inventory, QStringLiteral("Fern.frm   "));
        QVERIFY(shownInven);
        QCOMPARE(shownInven->argb, colours(inven));
        const Result<PictureImage> shownGround = pictures.image(Kind::Ground, QStringLiteral("fern.frm"));
        QVERIFY(shownGround);
        QCOMPARE(shownGround->argb, colours(ground));
    }

    // One name in both folders, asked for in either order and again once
    // kept: each kind shows its own folder's file.
    void sameNameInBothFolders_data()
    {
        QTest::addColumn<QList<int>>("asked"); // kinds in the order asked
        const int inven = int(Kind::Inventory);
        const int ground = int(Kind::Ground);
        QTest::newRow("inventory first") << QList<int>{inven, ground, inven, ground};
        QTest::newRow("ground first") << QList<int>{ground, inven, ground, inven};
    }

    void sameNameInBothFolders()
    {
        QFETCH(QList<int>, asked);
        const PictureFrame inven = patternFrame(4, 3, 40);
        const PictureFrame ground = patternFrame(6, 2, 50);
        DataFolder data({{"art/inven/fern.frm", pictureFile({inven})},
                         {"art/items/fern.frm", pictureFile({ground})},
                         {"color.pal", paletteFile()}});
        ItemPictures pictures = data.pictures();
        for (int kind : asked) {
            const Result<PictureImage> image = pictures.image(Kind(kind), QStringLiteral("fern.frm"));
            QVERIFY(image);
            const PictureFrame &own = Kind(kind) == Kind::Inventory ? inven : ground;
            QCOMPARE(image->width, own.width);
            QCOMPARE(image->argb, colours(own));
        }
    }

    // A list's entry is a name inside the game: one that climbs out of it
    // or names an absolute path is refused without being read, though a
    // picture lies there.
    void entriesOutsideTheGame_data()
    {
        QTest::addColumn<QString>("entry"); // "DATA" stands for the data folder
        QTest::newRow("parent steps") << QStringLiteral("../../outside/fern.frm");
        QTest::newRow("backslashes") << QStringLiteral("..\\..\\outside\\fern.frm");
        QTest::newRow("parent step with blanks") << QStringLiteral("../.. /outside/fern.frm");
        QTest::newRow("absolute") << QStringLiteral("DATA/../outside/fern.frm");
    }

    void entriesOutsideTheGame()
    {
        QFETCH(QString, entry);
        QTemporaryDir root;
        const QString data = root.filePath(QStringLiteral("game/data"));
        QVERIFY(QDir().mkpath(data + QStringLiteral("/art/inven")));
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("outside"))));
        QVERIFY(writeFile(root.filePath(QStringLiteral("outside/fern.frm")), pictureFile({patternFrame(4, 3, 40)})));
        QVERIFY(writeFile(data + QStringLiteral("/color.pal"), paletteFile()));
        entry.replace(QStringLiteral("DATA"), data);
        // The same file reached from inside the game is shown: the refusal
        // is the entry's, not the file's.
        QVERIFY(writeFile(data + QStringLiteral("/art/inven/fern.frm"), pictureFile({patternFrame(4, 3, 40)})));

        ItemPictures pictures(std::make_shared<const GameFiles>(GameFiles::open(data)));
        QVERIFY(pictures.image(Kind::Inventory, QStringLiteral("fern.frm")));
        CapturedErrors errors;
        const Result<PictureImage> image = pictures.image(Kind::Inventory, entry);
        QVERIFY(!image);
        QCOMPARE(image.failure().reason, QStringLiteral("the list's entry is not a path inside the game"));
        const QByteArray said = errors.text();
        QVERIFY2(said.contains("not a path inside the game"), said.constData());
    }

    // Found in an archive as the game finds it, and the loose file first.
    void lookupInArchives()
    {
        QTemporaryDir dir;
        const PictureFrame packed = patternFrame(7, 3, 60);
        const PictureFrame loose = patternFrame(3, 3, 70);
        QVERIFY(writeArchive(dir.filePath(QStringLiteral("master.dat")),
                             {{{"ART\\INVEN\\REED.FRM", pictureFile({packed})},
                               {"ART\\INVEN\\MOSS.FRM", pictureFile({packed})},
                               {"COLOR.PAL", paletteFile()}}}));
        QDir().mkpath(dir.filePath(QStringLiteral("data/art/inven")));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("data/art/inven/moss.frm")), pictureFile({loose})));
        ItemPictures pictures(std::make_shared<const GameFiles>(GameFiles::open(dir.path())));
        const Result<PictureImage> reed = pictures.image(Kind::Inventory, QStringLiteral("reed.frm"));
        QVERIFY(reed);
        QCOMPARE(reed->argb, colours(packed));
        const Result<PictureImage> moss = pictures.image(Kind::Inventory, QStringLiteral("moss.frm"));
        QVERIFY(moss);
        QCOMPARE(moss->argb, colours(loose));
    }

    // Each broken picture or palette gives no picture, its reason, and one
    // line on standard error however often it is asked for.
    void brokenFiles_data()
    {
        QTest::addColumn<QByteArray>("picture");
        QTest::addColumn<QByteArray>("palette");
        QTest::addColumn<QString>("failedFile"); // relative to the data folder
        QTest::addColumn<QString>("reason");

        const PictureFrame frame = patternFrame(6, 4, 10);
        const QByteArray good = pictureFile({frame});
        const QByteArray pal = paletteFile();
        const QString picturePath = QStringLiteral("art/inven/fern.frm");
        const QString palettePath = QStringLiteral("color.pal");

        QTest::newRow("header short") << good.first(61) << pal << picturePath
                                      << "picture: the file is 61 bytes, shorter than the header's 62";
        QTest::newRow("empty file") << QByteArray("") << pal << picturePath
                                    << "picture: the file is 0 bytes, shorter than the header's 62";
        QTest::newRow("data size past the file")
            << pictureFile({{{frame}}, std::nullopt, quint32(good.size())}) << pal << picturePath
            << "picture: the frame data's size 98 runs past the file's 36 bytes after the header";
        QTest::newRow("file cut in the pixels")
            << good.first(good.size() - 1) << pal << picturePath
            << "picture: the frame data's size 36 runs past the file's 35 bytes after the header";
        QTest::newRow("frame past the data")
            << pictureFile({{{frame}}, quint32(30), std::nullopt}) << pal << picturePath
            << "picture: the first frame at 30 runs past the frame data of 36 bytes";
        QTest::newRow("offset far past the data")
            << pictureFile({{{frame}}, quint32(0xffffffff), std::nullopt}) << pal << picturePath
            << "picture: the first frame at 4294967295 runs past the frame data of 36 bytes";
        QTest::newRow("width x height overflowing")
            << pictureFile({PictureFrame{65535, 65535, QByteArray(16, '\1'), 0xfffe0001u}}) << pal << picturePath
            << "picture: the first frame is 65535 x 65535, larger than 2048 x 2048";
        QTest::newRow("wider than the bound")
            << pictureFile({PictureFrame{2049, 1, QByteArray(2049, '\1'), std::nullopt}}) << pal << picturePath
            << "picture: the first frame is 2049 x 1, larger than 2048 x 2048";
        QTest::newRow("taller than the bound")
            << pictureFile({PictureFrame{1, 2049, QByteArray(2049, '\1'), std::nullopt}}) << pal << picturePath
            << "picture: the first frame is 1 x 2049, larger than 2048 x 2048";
        QTest::newRow("no pixels") << pictureFile({PictureFrame{0, 5, QByteArray(), std::nullopt}}) << pal
                                   << picturePath << "picture: the first frame is 0 x 5: it has no pixels";
        QTest::newRow("pixel count not matching")
            << pictureFile({PictureFrame{6, 4, frame.indices, 25u}}) << pal << picturePath
            << "picture: the first frame's pixel count 25 is not 6 x 4";
        QTest::newRow("pixels past the data")
            << pictureFile({PictureFrame{6, 5, frame.indices, std::nullopt}}) << pal << picturePath
            << "picture: the first frame's 30 pixels run past the frame data of 36 bytes";
        QTest::newRow("picture missing") << QByteArray() << pal << picturePath << "open: No such file or directory";
        QTest::newRow("palette short") << good << pal.first(767) << palettePath
                                       << "picture: the palette is 767 bytes, shorter than its 768";
        QTest::newRow("palette missing") << good << QByteArray() << palettePath << "open: No such file or directory";
    }

    void brokenFiles()
    {
        QFETCH(QByteArray, picture);
        QFETCH(QByteArray, palette);
        QFETCH(QString, failedFile);
        QFETCH(QString, reason);

        // A null file is left out.
        QList<std::pair<QString, QByteArray>> files;
        if (!picture.isNull())
            files.append({QStringLiteral("art/inven/fern.frm"), picture});
        if (!palette.isNull())
            files.append({QStringLiteral("color.pal"), palette});
        DataFolder data(files);
        const QString expectedPath = data.dir.filePath(failedFile);

        ItemPictures pictures = data.pictures();
        CapturedErrors errors;
        // A list may hold the name with blanks after it: the same file.
        for (const QString &name :
             {QStringLiteral("fern.frm"), QStringLiteral("fern.frm   "), QStringLiteral("fern.frm")}) {
            const Result<PictureImage> image = pictures.image(Kind::Inventory, name);
            QVERIFY(!image);
            QCOMPARE(image.failure().path, expectedPath);
            QCOMPARE(QString::fromLatin1(Failure::stepName(image.failure().step)) + QStringLiteral(": ")
                         + image.failure().reason,
                     reason);
        }
        const QByteArray lines = errors.text();
        QCOMPARE(lines, ("protowright: can not load " + expectedPath + ": " + reason + "\n").toLocal8Bit());
    }
};

QTEST_GUILESS_MAIN(TstItemPictures)
#include "tst_item_pictures.moc"
