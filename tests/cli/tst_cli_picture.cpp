// protowright-cli picture: an item's inventory or ground picture from a
// game's data folder, written as a PNG at its own size, and the items that
// have none, which exit 1 with the reason.
#include "CliSamples.h"
#include "PictureWriter.h"
#include "ProgramRun.h"
#include "PseudoTerminal.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The program under test, its path set by the build through PW_CLI.
const QString Cli = QStringLiteral(PW_CLI);

// SWORD.PRO's frames.
constexpr int SwordInven = 65;
// Frame numbers in SWORD.PRO: 65 is looked up in art/inven/inven.lst and 28 in
// art/items/items.lst.
constexpr int SwordGround = 28;

// Creates the parent folders first. It fails if either creating them or writing the bytes fails.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    return QDir().mkpath(QFileInfo(path).absolutePath()) && writeBytes(path, bytes);
}

// A frame list of count lines; line k + 1 names frame k, and the frames the
// sword uses keep blanks after their names as the game's lists do.
QByteArray frameList(int count)
{
    // The result has count lines, and line k + 1 names frame k. So frame 65 needs at least 66
    // lines: 70 is enough and 60 is not.
    QByteArray bytes;
    for (int frame = 0; frame < count; ++frame)
        bytes += "frame" + QByteArray::number(frame) + ".frm" + (frame % 5 == 0 ? "   " : "") + "\r\n";
    return bytes;
}

// A data folder with the lists, the palette, the sword's two pictures in
// letter cases of their own, and SWORD.PRO.
struct PictureGame
{
    QTemporaryDir dir;
    // The frames the written PNG is compared against pixel by pixel.
    PictureFrame inven = patternFrame(11, 7, 40);
    PictureFrame ground = patternFrame(5, 9, 90);

    explicit PictureGame(int invenFrames = 70)
    {
        // invenFrames sets the inventory list's length, so a test can make frame 65 fall past its
        // end.
        writeFile(path("art/inven/inven.lst"), frameList(invenFrames));
        writeFile(path("art/items/items.lst"), frameList(40));
        writeFile(path("proto/items/items.lst"), QByteArray("x.pro\r\n").repeated(20));
        writeFile(path("text/english/game/pro_item.msg"), readBytes(QStringLiteral(PW_SAMPLES_DIR "/pro_item.msg")));
        writeFile(path("color.pal"), paletteFile());
        // FRAME65.FRM holds other frames besides inven, so a PNG made from the wrong frame would
        // not match. The file name is in capitals while the list says frame65.frm.
        writeFile(path("art/inven/FRAME65.FRM"),
                  pictureFile({{{inven, patternFrame(3, 3, 1)}, {patternFrame(4, 4, 2)}}, std::nullopt, std::nullopt}));
        // Mixed case again; the list's frame28.frm must find Frame28.FRM.
        writeFile(path("art/items/Frame28.FRM"), pictureFile({ground}));
        // The item sits in the data folder's root, and picture() names it relative to that folder.
        QFile::copy(QStringLiteral(PW_SAMPLES_DIR "/SWORD.PRO"), path("SWORD.PRO"));
    }

    QString path(const char *relative) const { return dir.filePath(QLatin1String(relative)); }

    // The program runs in the data folder, so a relative -o lands there and game.path finds it.
    ProgramRun picture(const char *kind, const char *output = "out.png") const
    {
        return runProgram(Cli,
                          {QStringLiteral("picture"), QStringLiteral("--data"), dir.path(), QLatin1String(kind),
                           QStringLiteral("SWORD.PRO"), QStringLiteral("-o"), QLatin1String(output)},
                          dir.path());
    }
};

} // namespace

class TstCliPicture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(QFileInfo(Cli).isExecutable(), qPrintable(Cli)); }

    // Every pixel of the written file: the first frame of the first
    // direction, through the palette, transparent where the index is 0.
    void writesThePicture_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::newRow("inventory") << QByteArray("--inven");
        QTest::newRow("ground") << QByteArray("--ground");
    }

    void writesThePicture()
    {
        QFETCH(QByteArray, kind);
        const PictureGame game;
        const ProgramRun run = game.picture(kind.constData());
        QCOMPARE(run.err + run.reasons, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray());

        // The expected frame depends on the kind: inven for --inven, ground for --ground.
        const PictureFrame &frame = kind == "--inven" ? game.inven : game.ground;
        QImage image(game.path("out.png"), "PNG");
        QVERIFY(!image.isNull());
        QVERIFY(image.hasAlphaChannel());
        QCOMPARE(image.size(), QSize(frame.width, frame.height));
        // Converting to ARGB32 gives every pixel a QRgb with its alpha, whatever format the PNG
        // loaded in.
        image = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                // Indices are row by row, so pixel (x, y) is at y * width + x.
                const quint8 index = quint8(frame.indices.at(qsizetype(y) * frame.width + x));
                const QRgb shown = image.pixel(x, y);
                // Index 0 is only checked for zero alpha; its colour isn't compared.
                if (index == 0)
                    QCOMPARE(qAlpha(shown), 0);
                else
                    QCOMPARE(shown, paletteColour(index));
            }
        }
    }

    // An item given as the game names it, letter case aside and with "\",
    // from another folder: the same picture as the file gives; the item
    // itself is no output.
    void itemByTheGamesName()
    {
        const PictureGame game;
        QCOMPARE(game.picture("--inven").exitCode, 0);
        // The PNG made from the loose SWORD.PRO, kept for comparison after the item is moved.
        const QByteArray png = readBytes(game.path("out.png"));
        QVERIFY(!png.isEmpty());
        // Moves the item into proto/items as Sword.PRO, so only the game's own file can be found.
        QVERIFY(writeFile(game.path("proto/items/Sword.PRO"), readBytes(game.path("SWORD.PRO"))));
        QVERIFY(QFile::remove(game.path("SWORD.PRO")));
        QTemporaryDir elsewhere;
        const auto picture = [&](const QString &output) {
            // The item is named in capitals with "\", and the program runs from another folder, so
            // a relative -o lands there.
            return runProgram(Cli,
                              {QStringLiteral("picture"), QStringLiteral("--data"), game.dir.path(),
                               QStringLiteral("--inven"), QStringLiteral("PROTO\\Items\\SWORD.PRO"),
                               QStringLiteral("-o"), output},
                              elsewhere.path());
        };
        const ProgramRun run = picture(QStringLiteral("game.png"));
        QCOMPARE(run.err + run.reasons, QByteArray());
        QCOMPARE(run.exitCode, 0);
        // The same PNG bytes show that the game's name led to the same item and the same picture.
        QCOMPARE(readBytes(elsewhere.filePath(QStringLiteral("game.png"))), png);

        const QString item = game.path("proto/items/Sword.PRO");
        const QByteArray before = readBytes(item);
        // An -o naming the item's own full path is refused with exit 2, and the item's bytes stay
        // the same.
        const ProgramRun refused = picture(item);
        QCOMPARE(refused.exitCode, 2);
        QVERIFY2(refused.err.startsWith("protowright-cli: -o " + item.toUtf8() + " is the input "),
                 refused.err.constData());
        QCOMPARE(readBytes(item), before);
    }

    // No picture: exit 1, the reason after the item's name, and no file.
    void noPicture_data()
    {
        QTest::addColumn<QByteArray>("broken");   // the file given these bytes
        QTest::addColumn<QByteArray>("contents"); // null: removed
        QTest::addColumn<int>("invenFrames");
        QTest::addColumn<QByteArray>("reason");

        QTest::newRow("frame no list holds")
            << QByteArray() << QByteArray() << 60
            << QByteArray("SWORD.PRO: no picture: BaseInven = 65 has no entry in art/inven/inven.lst\n");
        // Once the picture is removed, the path in the message is the list's lowercase name joined
        // to the folder.
        QTest::newRow("picture missing") << QByteArray("art/inven/FRAME65.FRM") << QByteArray() << 70
                                         << QByteArray("SWORD.PRO: no picture: DIR/art/inven/frame65.frm: open: No "
                                                       "such file or directory\n");
        // The frame is 4 x 4, which is 16 pixels, but it declares 15.
        QTest::newRow("pixel count not matching")
            << QByteArray("art/inven/FRAME65.FRM") << pictureFile({PictureFrame{4, 4, QByteArray(16, '\1'), 15u}}) << 70
            << QByteArray("SWORD.PRO: no picture: DIR/art/inven/FRAME65.FRM: picture: the first frame's pixel count "
                          "15 is not 4 x 4\n");
        // A list position of -1 is a list with nothing picked.
        QByteArray noFrame = readBytes(QStringLiteral(PW_SAMPLES_DIR "/SWORD.PRO"));
        // Overwrites the four bytes at 0x34, which the expected message reads as BaseInven, with
        // 0xff each, which is -1.
        noFrame.replace(0x34, 4, QByteArray(4, '\xff'));
        QTest::newRow("inventory frame -1")
            << QByteArray("SWORD.PRO") << noFrame << 70
            << QByteArray("SWORD.PRO: no picture: BaseInven = -1 has no entry in art/inven/inven.lst\n");
        // The list is the game's data: an entry that leads out of the game
        // is not read, though a file lies there (the palette, as a picture
        // that would fail otherwise).
        QTest::newRow("entry with parent steps")
            << QByteArray("art/inven/inven.lst") << frameList(65) + "../../color.pal\r\n"
            << 70
            << QByteArray("SWORD.PRO: no picture: art/inven/../../color.pal: open: the list's entry is not a path "
                          "inside the game\n");
        QTest::newRow("absolute entry")
            << QByteArray("art/inven/inven.lst") << frameList(65) + "DIR/color.pal\r\n"
            << 70
            << QByteArray("SWORD.PRO: no picture: art/inven/DIR/color.pal: open: the list's entry is not a path "
                          "inside the game\n");
        // The palette is cut to 700 of its 768 bytes.
        QTest::newRow("palette short")
            << QByteArray("color.pal") << paletteFile().first(700) << 70
            << QByteArray("SWORD.PRO: no picture: DIR/color.pal: picture: the palette is 700 bytes, shorter than "
                          "its 768\n");
    }

    void noPicture()
    {
        QFETCH(QByteArray, broken);
        QFETCH(QByteArray, contents);
        QFETCH(int, invenFrames);
        QFETCH(QByteArray, reason);
        const PictureGame game(invenFrames);
        // An empty broken leaves the game as built; only invenFrames differs.
        if (!broken.isEmpty()) {
            const QString path = game.dir.filePath(QString::fromLatin1(broken));
            // Only a list's contents carry DIR to fill in; other contents are bytes written as
            // they are.
            if (broken.endsWith(".lst"))
                contents.replace("DIR", game.dir.path().toUtf8());
            // Null contents remove the file, while an empty QByteArray would write an empty file.
            QVERIFY(contents.isNull() ? QFile::remove(path) : writeBytes(path, contents));
        }
        const ProgramRun run = game.picture("--inven");
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, QByteArray(reason).replace("DIR", game.dir.path().toUtf8()));
        QCOMPARE(run.out, QByteArray());
        // A failed picture leaves no partial out.png behind.
        QVERIFY(!QFileInfo::exists(game.path("out.png")));
    }

    // -o naming one of the command's own inputs is refused before anything
    // is written, whichever name reaches it.
    void outputIsAnInput_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("linkTo"); // made as a symbolic link to this file first
        QTest::newRow("the item") << QStringLiteral("SWORD.PRO") << QString();
        QTest::newRow("the item by another path") << QStringLiteral("./art/../SWORD.PRO") << QString();
        QTest::newRow("a link to the item") << QStringLiteral("link.png") << QStringLiteral("SWORD.PRO");
        QTest::newRow("the list") << QStringLiteral("art/inven/inven.lst") << QString();
        QTest::newRow("the picture") << QStringLiteral("art/inven/FRAME65.FRM") << QString();
        QTest::newRow("the palette") << QStringLiteral("color.pal") << QString();
        QTest::newRow("the message file") << QStringLiteral("text/english/game/pro_item.msg") << QString();
    }

    void outputIsAnInput()
    {
        QFETCH(QString, output);
        QFETCH(QString, linkTo);
        const PictureGame game;
        if (!linkTo.isEmpty())
            QVERIFY(QFile::link(linkTo, game.dir.filePath(output)));
        // Read before the run, the bytes must be the same afterwards; a refused -o leaves its
        // target untouched.
        const QByteArray before = readBytes(game.dir.filePath(output));
        const ProgramRun run = game.picture("--inven", output.toUtf8().constData());
        QCOMPARE(run.exitCode, 2);
        // The message quotes -o exactly as given, whatever path reached the input.
        QVERIFY2(run.err.startsWith("protowright-cli: -o " + output.toUtf8() + " is the input "), run.err.constData());
        QVERIFY2(run.err.endsWith(": nothing written\n"), run.err.constData());
        QCOMPARE(readBytes(game.dir.filePath(output)), before);
    }

    // -o - writes the PNG to standard output.
    void toStandardOutput()
    {
        const PictureGame game;
        const ProgramRun run = game.picture("--ground", "-");
        QCOMPARE(run.err + run.reasons, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QImage image;
        // The PNG bytes arrive on standard output, and nothing else is written there.
        QVERIFY(image.loadFromData(run.out, "PNG"));
        QCOMPARE(image.size(), QSize(game.ground.width, game.ground.height));
        // "-" means standard output, never a file named "-".
        QVERIFY(!QFileInfo::exists(game.path("-")));
    }

    // ... but never to a terminal, which would take the PNG's bytes as
    // controls.
    void notToATerminal()
    {
        const PictureGame game;
        const PseudoTerminal terminal;
        QVERIFY(terminal.isOpen());
        QProcess process;
        process.setProgram(Cli);
        process.setArguments({QStringLiteral("picture"), QStringLiteral("--data"), game.dir.path(),
                              QStringLiteral("--ground"), QStringLiteral("SWORD.PRO"), QStringLiteral("-o"),
                              QStringLiteral("-")});
        process.setWorkingDirectory(game.dir.path());
        // The pseudo-terminal stands in for standard output, so the program finds a terminal
        // there.
        process.setStandardOutputFile(terminal.path());
        process.start();
        // Waits up to two minutes for the process to finish.
        QVERIFY(process.waitForFinished(120000));
        QCOMPARE(process.exitCode(), 2);
        QVERIFY2(process.readAllStandardError().startsWith(
                     "protowright-cli: -o -: standard output is a terminal; give a file, or send it to a pipe\n"),
                 "no refusal");
        // Nothing reached the terminal, so the refusal came before any PNG byte was written.
        QCOMPARE(terminal.shown(), QByteArray());
    }

    // A wrong command line: exit 2 with the reason, nothing written.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("reason");
        QTest::newRow("no --data") << QStringList{"--inven", "SWORD.PRO", "-o", "out.png"}
                                   << QByteArray("picture needs --data DIR");
        QTest::newRow("no kind") << QStringList{"--data", "DIR", "SWORD.PRO", "-o", "out.png"}
                                 << QByteArray("picture needs --inven or --ground");
        QTest::newRow("both kinds") << QStringList{"--data", "DIR", "--inven", "--ground", "SWORD.PRO", "-o", "x.png"}
                                    << QByteArray("picture takes one of --inven and --ground");
        QTest::newRow("no output") << QStringList{"--data", "DIR", "--ground", "SWORD.PRO"}
                                   << QByteArray("picture needs -o FILE.png");
        QTest::newRow("two items") << QStringList{"--data", "DIR", "--ground", "SWORD.PRO", "SWORD.PRO", "-o", "x.png"}
                                   << QByteArray("picture takes one item file");
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, reason);
        const PictureGame game;
        // DIR becomes the data folder's path. The "no --data" row has no DIR and is left as it is.
        arguments.replaceInStrings(QStringLiteral("DIR"), game.dir.path());
        arguments.prepend(QStringLiteral("picture"));
        const ProgramRun run = runProgram(Cli, arguments, game.dir.path());
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.startsWith("protowright-cli: " + reason + "\n"), run.err.constData());
        // Both output names the rows use are checked, since none of them may be created.
        QVERIFY(!QFileInfo::exists(game.path("out.png")));
        QVERIFY(!QFileInfo::exists(game.path("x.png")));
    }
};

QTEST_MAIN(TstCliPicture)
#include "tst_cli_picture.moc"
