// The game's files as the game reads them: its archives (stored and packed
// entries, names letter case aside, broken archives refused with a reason)
// and the lookup over loose files, patch000.dat and master.dat.
#include "ArchiveWriter.h"
#include "BoundedRun.h"
#include "CapturedErrors.h"
#include "CoreTestSupport.h"

#include "core/FileNameBytes.h"
#include "gamefiles/GameArchive.h"
#include "gamefiles/GameFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Bytes that pack well and are easy to tell apart.
QByteArray text(const char *seed, int repeats = 1)
{
    // Repeats the seed back to back, so text("ab", 3) gives "ababab"; long repeats give content
    // that zlib packs well and that is easy to check byte for byte.
    return QByteArray(seed).repeated(repeats);
}

// Drops the failure of GameArchive::open and keeps only success or nothing; brokenArchives calls
// GameArchive::open itself because it needs the failure's step, path and reason.
std::optional<GameArchive> openArchive(const QString &path)
{
    Result<GameArchive> archive = GameArchive::open(path);
    if (!archive)
        return std::nullopt;
    // The archive is moved out of the Result rather than copied, and the Result is not used again
    // afterwards.
    return std::move(*archive);
}

// Folds the three outcomes into one value that a single QCOMPARE can check: the entry's bytes,
// "(none)" when find() gives a negative index, or "(unreadable)" when the read fails. No test
// content uses either marker.
QByteArray readEntry(const GameArchive &archive, const char *name)
{
    const qsizetype entry = archive.find(name);
    if (entry < 0)
        return "(none)";
    // MaxFileSize is the largest size the read accepts; an entry whose real size is beyond it
    // fails the read instead of being inflated.
    const Result<QByteArray> bytes = archive.read(entry, GameFiles::MaxFileSize);
    return bytes ? *bytes : QByteArray("(unreadable)");
}

// Does for the whole lookup over loose files and archives what readEntry does for one archive:
// Where::Nowhere gives "(none)" and a failed read gives "(unreadable)".
QByteArray readFound(const GameFiles &files, const QString &relative)
{
    const GameFiles::Found found = files.find(relative);
    if (found.where == GameFiles::Found::Where::Nowhere)
        return "(none)";
    const Result<QByteArray> bytes = files.read(found, GameFiles::MaxFileSize);
    return bytes ? *bytes : QByteArray("(unreadable)");
}

// Each listed file as "PATH SOURCE CONTENT".
QStringList listedWithContent(const GameFiles &files)
{
    QStringList listed;
    files.list([&](const GameFiles::Listed &file) {
        // Each file is read with a cap of 100 bytes, which is more than any listed test file
        // holds.
        const Result<QByteArray> bytes = files.read(file.found, 100);
        listed.append(file.path + u' ' + files.sourceName(file.found) + u' '
                      + QString::fromUtf8(bytes ? *bytes : QByteArray("(unreadable)")));
        // Returning true lets list() go on to the next file; listingFollowsLinksAsFindDoes checks
        // that returning false stops it.
        return true;
    });
    return listed;
}

} // namespace

class TstGameFiles : public QObject
{
    Q_OBJECT

private slots:
    // An archive is searched with letter case and separators set aside. name() gives the path with
    // slashes, while storedName() keeps the bytes exactly as they are stored, backslashes and case
    // included.
    void readsStoredAndPackedEntries()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("master.dat"));
        // 4000 copies of a 24-byte line make 96000 bytes, so the packed entry is far smaller than
        // its real size and inflating it does real work.
        const QByteArray messages = text("{100}{}{Copper Kettle}\r\n", 4000);
        QVERIFY(writeArchive(path,
                             {{{"ART\\ITEMS\\ITEMS.LST", text("reserved.frm\r\nmoss.frm\r\n")},
                               {"proto\\items\\00000143.pro", QByteArray(0x40, '\x07'), false},
                               {"Text\\English\\Game\\pro_item.msg", messages}}}));
        const std::optional<GameArchive> archive = openArchive(path);
        QVERIFY(archive);
        QCOMPARE(archive->count(), 3);
        QCOMPARE(archive->name(0), QStringLiteral("ART/ITEMS/ITEMS.LST"));
        QCOMPARE(archive->storedName(2), QByteArrayView("Text\\English\\Game\\pro_item.msg"));
        // An entry given without the third field is packed, and one given false is stored as is,
        // as these two checks show.
        QVERIFY(archive->isPacked(0));
        QVERIFY(!archive->isPacked(1));
        QCOMPARE(archive->realSize(2), quint32(messages.size()));

        QCOMPARE(readEntry(*archive, "art/items/items.lst"), text("reserved.frm\r\nmoss.frm\r\n"));
        QCOMPARE(readEntry(*archive, "PROTO\\ITEMS\\00000143.PRO"), QByteArray(0x40, '\x07'));
        QCOMPARE(readEntry(*archive, "text/english/game/pro_item.msg"), messages);
        // A folder part of a name, or a name with extra bytes after it, is not an entry; only a
        // whole name matches.
        QCOMPARE(readEntry(*archive, "text/english/game"), QByteArray("(none)"));
        QCOMPARE(readEntry(*archive, "art/items/items.lst2"), QByteArray("(none)"));
        // The file is never written.
        QCOMPARE(readFile(path),
                 archiveBytes({{{"ART\\ITEMS\\ITEMS.LST", text("reserved.frm\r\nmoss.frm\r\n")},
                                {"proto\\items\\00000143.pro", QByteArray(0x40, '\x07'), false},
                                {"Text\\English\\Game\\pro_item.msg", messages}}}));
    }

    // An exact spelling wins over other spellings. Two equal names give the first of the two. With
    // no exact match, the spelling first in byte order wins, and of the two "ART\\A.LST" copies
    // that is still the earlier one, "upper".
    void namesDifferingInCaseOnly_data()
    {
        QTest::addColumn<QByteArray>("wanted");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("exact, lower case") << QByteArray("art/a.lst") << QByteArray("lower");
        QTest::newRow("exact, mixed case") << QByteArray("Art\\A.lst") << QByteArray("mixed");
        QTest::newRow("exact, first of two equal names") << QByteArray("ART/A.LST") << QByteArray("upper");
        // Upper case comes first in byte order.
        QTest::newRow("none exact") << QByteArray("aRT/a.LsT") << QByteArray("upper");
    }

    void namesDifferingInCaseOnly()
    {
        QFETCH(QByteArray, wanted);
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("master.dat"));
        // Three spellings of one name plus a second "ART\\A.LST", so each row can tell an exact
        // match from a fallback and the first duplicate from the second.
        QVERIFY(writeArchive(path,
                             {{{"art\\a.lst", "lower"},
                               {"Art\\A.lst", "mixed"},
                               {"ART\\A.LST", "upper"},
                               {"ART\\A.LST", "upper again"}}}));
        const std::optional<GameArchive> archive = openArchive(path);
        QVERIFY(archive);
        QCOMPARE(readEntry(*archive, wanted.constData()), content);
    }

    // Each row is an archive damaged in one way. When directoryBroken is true, open() itself must
    // fail; otherwise open() succeeds and only reading the first entry fails. The reason column is
    // matched as a substring of the failure's reason.
    void brokenArchives_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("directoryBroken"); // else the first entry alone is
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("reason");

        const QByteArray content = text("wooden spoon\r\n", 40);
        const ArchiveEntry good{"good.txt", "fine", false};
        // The damaged entry always comes first and a good stored entry second, so brokenArchives
        // can check that reading the good one still works.
        const auto withFirst = [&good](ArchiveEntry first) { return archiveBytes({{first, good}}); };
        const ArchiveEntry packed{"art\\items\\items.lst", content};

        ArchiveLayout layout{{packed, good}};
        // A directory of 1000000 bytes is larger than the whole file, so it is refused before any
        // entry is parsed.
        layout.directorySize = 1000000;
        QTest::newRow("directory size past the file") << archiveBytes(layout) << true << "directory"
                                                      << "a directory of 1000000 bytes does not fit";
        // Within the file, but reaching into the eight bytes of its tail.
        const qsizetype fileSize = archiveBytes(layout).size();
        // A directory of the file's size less 7 or less 1 fits within the file but reaches into
        // its last eight bytes; both sizes must be refused, with the size and the file's length
        // given in the reason.
        for (const int less : {7, 1}) {
            layout.directorySize = quint32(fileSize - less);
            QTest::addRow("directory size of the file less %d", less)
                << archiveBytes(layout) << true << "directory"
                << QStringLiteral("a directory of %1 bytes does not fit in the file of %2")
                       .arg(fileSize - less)
                       .arg(fileSize);
        }
        ArchiveEntry past = packed;
        // Offset 100000 lies past the directory, so the entry is refused at the size step when it
        // is read, not when the archive is opened.
        past.offset = 100000;
        QTest::newRow("entry past the directory") << withFirst(past) << false << "size"
                                                  << "at offset 100000 do not lie before the directory";
        ArchiveEntry overlapping = packed;
        // The offset is set so that the entry's bytes run into the directory; this is refused with
        // the same reason as an offset lying wholly past it.
        overlapping.offset = quint32(zlibPacked(content).size()) + 2;
        QTest::newRow("entry into the directory") << withFirst(overlapping) << false << "size"
                                                  << "do not lie before the directory";
        ArchiveEntry shortStream = packed;
        // The entry claims 10 bytes more than the stream inflates to, and the reason gives both
        // counts: the content's size and that size plus 10.
        shortStream.realSize = quint32(content.size() + 10);
        QTest::newRow("stream inflates short") << withFirst(shortStream) << false << "inflate"
                                               << QStringLiteral("the stream holds %1 bytes, not its size of %2")
                                                      .arg(content.size())
                                                      .arg(content.size() + 10);
        ArchiveEntry longStream = packed;
        // The entry claims 10 bytes fewer than the stream holds. Inflating stops at the limit and
        // reports that the stream holds more than the claimed size.
        longStream.realSize = quint32(content.size() - 10);
        QTest::newRow("stream inflates long")
            << withFirst(longStream) << false << "inflate"
            << QStringLiteral("the stream holds more than its size of %1 bytes").arg(content.size() - 10);
        ArchiveEntry cut = packed;
        // Taking 6 bytes off the end of a valid stream leaves a stream that ends early; this is
        // reported as cut short, not as damaged.
        cut.stored = zlibPacked(content).chopped(6);
        QTest::newRow("stream cut short") << withFirst(cut) << false << "inflate"
                                          << "the zlib stream is cut short";
        ArchiveEntry damaged = packed;
        // Bytes that are no zlib stream at all fail with a reason of their own, distinct from a
        // valid stream that was cut short.
        damaged.stored = QByteArray("not a zlib stream at all");
        QTest::newRow("damaged stream") << withFirst(damaged) << false << "inflate"
                                        << "damaged zlib stream";
        ArchiveEntry huge = packed;
        // One byte over MaxFileSize, which the expected reason gives as 16777216, is refused at
        // the size step before any inflating.
        huge.realSize = quint32(GameFiles::MaxFileSize + 1);
        QTest::newRow("real size past the limit") << withFirst(huge) << false << "size"
                                                  << "16777217 bytes, larger than the limit of 16777216 bytes";
        ArchiveEntry storedMismatch{"plain.txt", "twelve bytes", false};
        // A stored entry must have a packed size equal to its real size. Here "twelve bytes" is 12
        // bytes long but is recorded as 4.
        storedMismatch.packedSize = 4;
        QTest::newRow("stored entry of two sizes") << withFirst(storedMismatch) << false << "size"
                                                   << "stored as 4 bytes, but its size is 12";
        ArchiveEntry longName = packed;
        // A name length 60 bytes longer than the real name makes the name run past the end of the
        // directory, so the whole archive is refused. Entries are numbered from 1 in the reason.
        longName.nameLength = quint32(packed.name.size() + 60);
        QTest::newRow("name length past the directory") << withFirst(longName) << true << "directory"
                                                        << "the name of entry 1 runs past the directory";
        ArchiveEntry hugeName = packed;
        // A length of 0x7fffffff, that is 2147483647, is refused by its value alone, before
        // anything is read.
        hugeName.nameLength = 0x7fffffff;
        QTest::newRow("name length past every limit") << withFirst(hugeName) << true << "directory"
                                                      << "entry 1 has a name of 2147483647 bytes";
        ArchiveEntry noName = packed;
        // An empty name is refused at open, just as an oversized name is.
        noName.name = "";
        QTest::newRow("empty name") << withFirst(noName) << true << "directory"
                                    << "entry 1 has a name of 0 bytes";
        const QByteArray whole = archiveBytes({{packed, good}});
        // Cutting 9 bytes off the end makes the recorded size disagree with the real one; the
        // reason gives the real size, the whole size less 9.
        QTest::newRow("truncated file") << whole.chopped(9) << true << "directory"
                                        << QStringLiteral("but the file has %1").arg(whole.size() - 9);
        // Eleven bytes are fewer than the archive's fixed tail needs, so open() fails before it
        // looks for any directory.
        QTest::newRow("eleven bytes") << whole.first(11) << true << "directory"
                                      << "11 bytes are too few";
        layout = ArchiveLayout({});
        // An archive whose directory lists no entries is refused, not opened as an empty archive.
        QTest::newRow("zero entries") << archiveBytes(layout) << true << "directory"
                                      << "it holds no entries";
        layout = ArchiveLayout({packed, good});
        // A count of 1000 entries cannot fit in a directory that is sized for two.
        layout.count = 1000;
        QTest::newRow("more entries than fit") << archiveBytes(layout) << true << "directory"
                                               << "1000 entries do not fit in a directory of";
        layout = ArchiveLayout({packed, good});
        // The file records its own length; a recorded 12 bytes against the real length is refused
        // at the directory step.
        layout.fileSize = 12;
        QTest::newRow("wrong file size") << archiveBytes(layout) << true << "directory"
                                         << "says it is 12 bytes long";
    }

    // Each failure, whether from open() or from read(), carries the step, the archive's path and a
    // readable reason, and all three are checked.
    void brokenArchives()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, directoryBroken);
        QFETCH(QString, step);
        QFETCH(QString, reason);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("master.dat"));
        // writeTestFile writes the bytes exactly as given, since these archives are meant to be
        // broken.
        QVERIFY(writeTestFile(path, bytes));
        const Result<GameArchive> archive = GameArchive::open(path);
        Failure failure;
        if (directoryBroken) {
            QVERIFY(!archive);
            failure = archive.failure();
        } else {
            QVERIFY(archive);
            QCOMPARE(archive->count(), 2);
            const Result<QByteArray> content = archive->read(0, GameFiles::MaxFileSize);
            QVERIFY(!content);
            failure = content.failure();
            // The other entry is still read.
            QCOMPARE(readEntry(*archive, "good.txt"), QByteArray("fine"));
        }
        // The step is compared by its name, such as "directory", "size" or "inflate".
        QCOMPARE(QLatin1StringView(Failure::stepName(failure.step)), step);
        QCOMPARE(failure.path, path);
        QVERIFY2(failure.reason.contains(reason), qPrintable(failure.reason));
    }

    // The game goes on without a broken archive, and says why in one line.
    void brokenArchiveIsSkipped()
    {
        // master.dat is spelled MASTER.DAT and its directory size 0xffffff00, that is 4294967040,
        // is far past the file. The folder still counts as a game folder, and only patch000.dat is
        // opened.
        QTemporaryDir game;
        ArchiveLayout broken{{{"art\\items\\items.lst", "from master"}}};
        broken.directorySize = 0xffffff00;
        const QByteArray brokenBytes = archiveBytes(broken);
        QVERIFY(writeTestFile(game.filePath(QStringLiteral("MASTER.DAT")), brokenBytes));
        QVERIFY(writeArchive(game.filePath(QStringLiteral("patch000.dat")), {{{"art\\items\\items.lst", "patched"}}}));
        QVERIFY(writeTestFile(game.filePath(QStringLiteral("data/proto/items/items.lst")), "loose"));

        CapturedErrors errors;
        const GameFiles files = GameFiles::open(game.path());
        // The skip is reported once, as a single line with the native path, the step and the
        // reason, before the lookup is used.
        const QByteArray said = errors.text();
        QVERIFY(files.isGameFolder());
        QCOMPARE(files.archives().size(), std::size_t(1));
        QCOMPARE(said,
                 "protowright: skipped archive "
                     + QDir::toNativeSeparators(game.filePath(QStringLiteral("MASTER.DAT"))).toLocal8Bit()
                     + ": directory: a directory of 4294967040 bytes does not fit in the file of "
                     + QByteArray::number(brokenBytes.size()) + '\n');
        // With master.dat skipped, the entry comes from patch000.dat, and loose files under data
        // still take part in the lookup.
        QCOMPARE(readFound(files, QStringLiteral("art/items/items.lst")), QByteArray("patched"));
        QCOMPARE(readFound(files, QStringLiteral("proto/items/items.lst")), QByteArray("loose"));
    }

    // A broken entry fails the step that needed it, as a broken loose file
    // does, naming the archive, the entry and the reason.
    void brokenEntryIsNamed()
    {
        QTemporaryDir game;
        // The content "reserved.frm\r\n" is 14 bytes but its real size is recorded as 5, so the
        // archive opens and find() succeeds; only the read fails.
        ArchiveEntry broken{"ART\\ITEMS\\ITEMS.LST", "reserved.frm\r\n"};
        broken.realSize = 5;
        QVERIFY(writeArchive(game.filePath(QStringLiteral("master.dat")), {{broken}}));
        const GameFiles files = GameFiles::open(game.path());
        const GameFiles::Found found = files.find(QStringLiteral("art/items/items.lst"));
        QCOMPARE(found.where, GameFiles::Found::Where::Archive);
        // The display name is the entry's name as stored, backslashes and upper case included,
        // then " in " and the archive's native path.
        const QString name = QStringLiteral("ART\\ITEMS\\ITEMS.LST in ")
            + QDir::toNativeSeparators(game.filePath(QStringLiteral("master.dat")));
        QCOMPARE(files.displayName(found), name);

        CapturedErrors errors;
        // A failed read returns nothing and writes one line naming the file, the step and the
        // reason.
        QVERIFY(!files.read(found, GameFiles::MaxFileSize));
        QCOMPARE(errors.text(),
                 "protowright: can not load " + name.toLocal8Bit()
                     + ": inflate: the stream holds more than its size of 5 bytes\n");
    }

    // Loose files win over patch000.dat, which wins over master.dat. The source name keeps the
    // archive's own spelling on disk. A lookup that finds nothing still names "loose" as its
    // source.
    void lookupOrder_data()
    {
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("source");
        QTest::newRow("only in master.dat") << "art/inven/inven.lst" << QByteArray("master inven") << "Master.Dat";
        QTest::newRow("patch000.dat over master.dat")
            << "art/items/items.lst" << QByteArray("patch items") << "PATCH000.DAT";
        QTest::newRow("loose over both, upper-case folders")
            << "proto/items/items.lst" << QByteArray("loose items") << "loose";
        QTest::newRow("only loose") << "proto/items/00000600.pro" << QByteArray("loose item") << "loose";
        QTest::newRow("asked in upper case") << "ART/INVEN/INVEN.LST" << QByteArray("master inven") << "Master.Dat";
        QTest::newRow("nowhere") << "art/misc/misc.lst" << QByteArray("(none)") << "loose";
        // The archive first, whatever the letter case: master.dat's spelling
        // comes first in byte order and is exact for the last.
        QTest::newRow("patch000.dat's lower case over master.dat's upper, asked as patch000.dat's")
            << "proto/x.pro" << QByteArray("patch x") << "PATCH000.DAT";
        QTest::newRow("patch000.dat's lower case over master.dat's upper, asked in mixed case")
            << "Proto/X.pro" << QByteArray("patch x") << "PATCH000.DAT";
        QTest::newRow("patch000.dat's lower case over master.dat's upper, asked as master.dat's")
            << "PROTO/X.PRO" << QByteArray("patch x") << "PATCH000.DAT";
    }

    void lookupOrder()
    {
        QFETCH(QString, wanted);
        QFETCH(QByteArray, content);
        QFETCH(QString, source);

        QTemporaryDir game;
        // The archive file is named in mixed case, and "proto\\items\\items.lst" is stored
        // unpacked, so both entry kinds are looked up here.
        QVERIFY(writeArchive(game.filePath(QStringLiteral("Master.Dat")),
                             {{{"art\\inven\\INVEN.LST", "master inven"},
                               {"art\\items\\items.lst", "master items"},
                               {"proto\\items\\items.lst", "master proto", false},
                               {"PROTO\\X.PRO", "master x"}}}));
        QVERIFY(writeArchive(game.filePath(QStringLiteral("PATCH000.DAT")),
                             {{{"Art\\Items\\Items.lst", "patch items"},
                               {"PROTO\\ITEMS\\ITEMS.LST", "patch proto"},
                               {"proto\\x.pro", "patch x"}}}));
        // The loose folders are in upper case; they are still found for lower-case names and win
        // over both archives.
        QVERIFY(writeTestFile(game.filePath(QStringLiteral("DATA/PROTO/ITEMS/ITEMS.LST")), "loose items"));
        QVERIFY(writeTestFile(game.filePath(QStringLiteral("DATA/PROTO/ITEMS/00000600.pro")), "loose item"));

        const GameFiles files = GameFiles::open(game.path());
        QVERIFY(files.isGameFolder());
        // The loose root is the data folder that exists on disk, here DATA, in its own spelling
        // and native separators.
        QCOMPARE(files.looseRoot(), QDir::toNativeSeparators(game.filePath(QStringLiteral("DATA"))));
        QCOMPARE(files.archives().size(), std::size_t(2));
        QCOMPARE(readFound(files, wanted), content);
        QCOMPARE(files.sourceName(files.find(wanted)), source);
    }

    // Without master.dat the folder is not a game folder: archives are not opened, patch000.dat
    // included, and the folder itself is the loose root.
    void dataFolderHasNoArchives()
    {
        // patch000.dat alone makes no game folder.
        QTemporaryDir folder;
        QVERIFY(writeArchive(folder.filePath(QStringLiteral("patch000.dat")), {{{"art\\items\\items.lst", "x"}}}));
        QVERIFY(writeTestFile(folder.filePath(QStringLiteral("Art/Inven/inven.lst")), "loose inven"));
        const GameFiles files = GameFiles::open(folder.path());
        QVERIFY(!files.isGameFolder());
        QVERIFY(files.archives().empty());
        QCOMPARE(files.looseRoot(), QDir::toNativeSeparators(folder.path()));
        QCOMPARE(readFound(files, QStringLiteral("art/items/items.lst")), QByteArray("(none)"));
        QCOMPARE(readFound(files, QStringLiteral("art/inven/inven.lst")), QByteArray("loose inven"));
    }

    // Loose names follow the same rules as archive names: an exact spelling wins, and otherwise
    // the spelling first in byte order wins.
    void looseNamesDifferingInCaseOnly_data()
    {
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("exact lower") << "art/x.lst" << QByteArray("lower");
        QTest::newRow("exact upper") << "ART/X.LST" << QByteArray("upper");
        QTest::newRow("none exact: first in byte order") << "aRt/X.lst" << QByteArray("upper");
        // A folder of the name does not stand for a file.
        QTest::newRow("file over folder") << "art/y.lst" << QByteArray("file y");
    }

    void looseNamesDifferingInCaseOnly()
    {
        QFETCH(QString, wanted);
        QFETCH(QByteArray, content);
        QTemporaryDir folder;
        // Three spellings of one path under three spellings of the folder, plus a folder named
        // art/Y.LST next to a file named art/y.lst.
        QVERIFY(writeTestFile(folder.filePath(QStringLiteral("art/x.lst")), "lower"));
        QVERIFY(writeTestFile(folder.filePath(QStringLiteral("ART/X.LST")), "upper"));
        QVERIFY(writeTestFile(folder.filePath(QStringLiteral("Art/x.lst")), "mixed"));
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("art/Y.LST")));
        QVERIFY(writeTestFile(folder.filePath(QStringLiteral("art/y.lst")), "file y"));
        const GameFiles files = GameFiles::open(folder.path());
        QCOMPARE(readFound(files, wanted), content);
    }

    // A path for a new loose copy reuses the folders that already exist in their own spelling
    // (Data/TEXT) and appends the rest as asked. looseFolder() gives an empty string for a folder
    // that does not exist yet.
    void looseCopyPath()
    {
        QTemporaryDir game;
        QVERIFY(writeArchive(game.filePath(QStringLiteral("master.dat")), {{{"a", "b"}}}));
        QVERIFY(QDir(game.path()).mkpath(QStringLiteral("Data/TEXT")));
        const GameFiles files = GameFiles::open(game.path());
        QCOMPARE(files.loosePathFor(QStringLiteral("text/english/game/pro_item.msg")),
                 QDir::toNativeSeparators(game.filePath(QStringLiteral("Data/TEXT/english/game/pro_item.msg"))));
        QCOMPARE(files.looseFolder(QStringLiteral("text")),
                 QDir::toNativeSeparators(game.filePath(QStringLiteral("Data/TEXT"))));
        QCOMPARE(files.looseFolder(QStringLiteral("text/english")), QString());
        // A game folder without its data folder yet.
        QTemporaryDir bare;
        QVERIFY(writeArchive(bare.filePath(QStringLiteral("master.dat")), {{{"a", "b"}}}));
        // With no data folder on disk, the loose path is built under "data" in lower case.
        QCOMPARE(GameFiles::open(bare.path()).loosePathFor(QStringLiteral("proto/items/x.pro")),
                 QDir::toNativeSeparators(bare.filePath(QStringLiteral("data/proto/items/x.pro"))));
    }

    // Every path is listed once, from the source that find() would use, in the spelling of that
    // source. The list runs in path order with letter case set aside. Master.dat's 00000001.PRO is
    // hidden by the loose copy.
    void listsWhatTheGameSees()
    {
        QTemporaryDir game;
        QVERIFY(writeArchive(game.filePath(QStringLiteral("master.dat")),
                             {{{"PROTO\\ITEMS\\00000001.PRO", "m1"},
                               {"proto\\items\\00000002.pro", "m2"},
                               {"art\\items\\items.lst", "m3"},
                               {"PROTO\\X.PRO", "mx"}}}));
        // One of patch000.dat's spellings comes before master.dat's in byte
        // order, the other after: the archives' order decides, not the bytes.
        QVERIFY(writeArchive(game.filePath(QStringLiteral("patch000.dat")),
                             {{{"Proto\\Items\\00000002.pro", "p2"}, {"proto\\x.pro", "px"}}}));
        // Loose 00000001.pro hides master.dat's copy, and 00000009.pro exists only loose.
        QVERIFY(writeTestFile(game.filePath(QStringLiteral("data/proto/items/00000001.pro")), "l1"));
        QVERIFY(writeTestFile(game.filePath(QStringLiteral("data/proto/items/00000009.pro")), "l9"));

        const GameFiles files = GameFiles::open(game.path());
        QCOMPARE(listedWithContent(files),
                 (QStringList{"art/items/items.lst master.dat m3", "proto/items/00000001.pro loose l1",
                              "Proto/Items/00000002.pro patch000.dat p2", "proto/items/00000009.pro loose l9",
                              "proto/x.pro patch000.dat px"}));
    }

    // One folder's files are those of the whole listing directly in it,
    // each from the same source: ties of letter case in an archive and
    // among loose files, a loose folder in upper case, a subfolder and a
    // folder whose name only begins like it.
    void listsOneFolderAsTheWholeListing()
    {
        // master.dat has a case tie (a.pro and A.PRO), a packed entry that patch000.dat overrides
        // as C.pro, a deeper subfolder, a sibling folder itemsx whose name begins the same way,
        // and a file named items.lst.
        QTemporaryDir game;
        QVERIFY(writeArchive(game.filePath(QStringLiteral("master.dat")),
                             {{{"proto\\items\\a.pro", "m-a"},
                               {"PROTO\\ITEMS\\A.PRO", "m-A"},
                               {"proto\\items\\b.pro", "m-b"},
                               {"proto\\items\\c.pro", "m-c", false},
                               {"proto\\items\\deeper\\d.pro", "m-d"},
                               {"proto\\itemsx\\e.pro", "m-e"},
                               {"proto\\items.lst", "m-l"}}}));
        // patch000.dat's first name uses forward slashes; it still matches master.dat's
        // backslashed c.pro.
        QVERIFY(writeArchive(game.filePath(QStringLiteral("patch000.dat")),
                             {{{"proto/items/C.pro", "p-C"}, {"Proto\\Items\\f.pro", "p-f"}}}));
        // A case tie among loose files; the listing keeps B.PRO, the spelling first in byte order.
        QVERIFY(writeTestFile(game.filePath(QStringLiteral("DATA/PROTO/ITEMS/b.pro")), "l-b"));
        QVERIFY(writeTestFile(game.filePath(QStringLiteral("DATA/PROTO/ITEMS/B.PRO")), "l-B"));
        QVERIFY(writeTestFile(game.filePath(QStringLiteral("DATA/PROTO/ITEMS/sub/g.pro")), "l-g"));
        const GameFiles files = GameFiles::open(game.path());

        // Reduces a listed file to "NAME SOURCE CONTENT", so the whole listing and the one
        // folder's listing can be compared line for line.
        const auto line = [&files](const GameFiles::Listed &file) {
            const Result<QByteArray> bytes = files.read(file.found, 100);
            return file.path.section(u'/', -1) + u' ' + files.sourceName(file.found) + u' '
                + QString::fromUtf8(bytes ? *bytes : QByteArray("(unreadable)"));
        };
        QStringList whole;
        files.list([&](const GameFiles::Listed &file) {
            // Takes from the whole listing only the files directly in proto/items, with letter
            // case set aside; deeper and itemsx files have another parent and are left out.
            if (file.path.section(u'/', 0, -2).compare(QStringLiteral("proto/items"), Qt::CaseInsensitive) == 0)
                whole.append(line(file));
            return true;
        });
        QStringList folder;
        for (const GameFiles::Listed &file : files.listFolder(QStringLiteral("proto/items"))) {
            folder.append(line(file));
            // Where its loose copy is, or would be: in the loose folder that exists.
            QCOMPARE(QDir::fromNativeSeparators(file.found.loosePath),
                     game.filePath(QStringLiteral("DATA/PROTO/ITEMS/")) + file.path.section(u'/', -1));
        }
        // The folder's lines are sorted before they are compared with the whole listing's lines.
        folder.sort();
        QCOMPARE(folder, whole);
        QCOMPARE(folder,
                 (QStringList{"A.PRO master.dat m-A", "B.PRO loose l-B", "C.pro patch000.dat p-C",
                              "f.pro patch000.dat p-f"}));
    }

    // A preview's few first bytes, without the rest of the entry.
    void readsTheStartOfAnEntry_data()
    {
        // A preview reads at most the buffer's size from the start of an entry. A replacement for
        // the stored bytes and a forced offset make the damaged cases, and -1 marks a failed read.
        QTest::addColumn<bool>("packed");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<std::optional<QByteArray>>("stored"); // in place of the true bytes
        QTest::addColumn<std::optional<quint32>>("offset");
        QTest::addColumn<qsizetype>("expected"); // bytes read, -1 for none
        // 408 bytes in all, so an 8-byte buffer takes only the first 8 bytes from both stored and
        // packed entries.
        const QByteArray record = QByteArray("\x00\x00\x00\x05\x00\x00\x01\xf4") + QByteArray(400, 'r');
        QTest::newRow("stored") << false << record << std::optional<QByteArray>() << std::optional<quint32>()
                                << qsizetype(8);
        QTest::newRow("packed") << true << record << std::optional<QByteArray>() << std::optional<quint32>()
                                << qsizetype(8);
        QTest::newRow("stored, shorter") << false << QByteArray("abc") << std::optional<QByteArray>()
                                         << std::optional<quint32>() << qsizetype(3);
        QTest::newRow("packed, shorter") << true << QByteArray("abc") << std::optional<QByteArray>()
                                         << std::optional<quint32>() << qsizetype(3);
        // Empty content reads 0 bytes, which is not a failure.
        QTest::newRow("empty") << true << QByteArray() << std::optional<QByteArray>() << std::optional<quint32>()
                               << qsizetype(0);
        QTest::newRow("damaged stream") << true << record << std::optional<QByteArray>(QByteArray(60, '\xff'))
                                        << std::optional<quint32>() << qsizetype(-1);
        QTest::newRow("past the directory")
            << false << record << std::optional<QByteArray>() << std::optional<quint32>(500000) << qsizetype(-1);
    }

    void readsTheStartOfAnEntry()
    {
        QFETCH(bool, packed);
        QFETCH(QByteArray, content);
        QFETCH(std::optional<QByteArray>, stored);
        QFETCH(std::optional<quint32>, offset);
        QFETCH(qsizetype, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("master.dat"));
        ArchiveEntry entry("proto\\items\\x.pro", content, packed);
        entry.stored = stored;
        entry.offset = offset;
        QVERIFY(writeArchive(path, {{entry}}));
        const std::optional<GameArchive> archive = openArchive(path);
        QVERIFY(archive);
        char bytes[8] = {};
        // readStart returns the number of bytes copied into the buffer, which is at most 8 here,
        // or -1 on failure.
        const qsizetype got = archive->readStart(0, bytes, sizeof bytes);
        QCOMPARE(got, expected);
        // Bytes are compared only when some were read, since a failed or empty read leaves the
        // buffer untouched.
        if (got > 0)
            QCOMPARE(QByteArray(bytes, got), content.first(got));
    }

    // The listing and find() see the same files: through a link to a
    // folder elsewhere, and past a link back up, which is not entered again.
    void listingFollowsLinksAsFindDoes()
    {
        // data/Proto is a link to a folder outside the game folder, and that folder's items/up is
        // a link back to data. The walk must not enter the link back up again.
        QTemporaryDir game;
        QTemporaryDir elsewhere;
        QVERIFY(writeArchive(game.filePath(QStringLiteral("master.dat")),
                             {{{"proto\\items\\00000001.pro", "m1"}, {"proto\\items\\00000002.pro", "m2"}}}));
        QVERIFY(writeTestFile(elsewhere.filePath(QStringLiteral("items/00000001.pro")), "linked l1"));
        QVERIFY(QDir(game.path()).mkpath(QStringLiteral("data")));
        QVERIFY(QFile::link(elsewhere.path(), game.filePath(QStringLiteral("data/Proto"))));
        QVERIFY(QFile::link(game.filePath(QStringLiteral("data")), elsewhere.filePath(QStringLiteral("items/up"))));

        const GameFiles files = GameFiles::open(game.path());
        // The loose file is listed under the link's spelling, Proto, and wins over master.dat's
        // copy; the second entry comes from master.dat under its own spelling.
        QCOMPARE(listedWithContent(files),
                 (QStringList{"Proto/items/00000001.pro loose linked l1", "proto/items/00000002.pro master.dat m2"}));
        QCOMPARE(readFound(files, QStringLiteral("proto/items/00000001.pro")), QByteArray("linked l1"));
        bool stopped = false;
        int calls = 0;
        files.list([&](const GameFiles::Listed &) {
            // The flag stays true only if the callback ran once, so it checks that returning false
            // stops the listing at the first file.
            stopped = ++calls == 1;
            return false;
        });
        QVERIFY(stopped);
    }

    // A data folder with links back up lists each file once, by its path
    // outside the links; none is followed round and round. Run apart, so
    // that a walk that never ends fails the test.
    void listingPastLinksBack_data()
    {
        // Each link is written as "LINK TARGET", both relative to the parent folder. Every row
        // expects the data folder's own files once; a link to the parent adds the parent's
        // notes.txt under up/, but data is not listed again through it.
        QTest::addColumn<QStringList>("links"); // "LINK TARGET", under the parent: "." is the parent
        QTest::addColumn<QStringList>("listed");
        const QStringList own = {"proto/a.pro loose a", "proto/items/b.pro loose b"};
        QTest::newRow("to itself") << QStringList{"data/self data"} << own;
        QTest::newRow("from a folder to the data folder") << QStringList{"data/proto/items/up data"} << own;
        QTest::newRow("from a folder to its own parent") << QStringList{"data/proto/items/up data/proto"} << own;
        QTest::newRow("to its parent") << QStringList{"data/up ."} << (own + QStringList{"up/notes.txt loose n"});
        QTest::newRow("several, each a loop")
            << QStringList{"data/self data", "data/proto/up data", "data/proto/items/back data/proto", "data/up ."}
            << (own + QStringList{"up/notes.txt loose n"});
    }

    void listingPastLinksBack()
    {
        QFETCH(QStringList, links);
        QFETCH(QStringList, listed);
        QTemporaryDir parent;
        QVERIFY(writeTestFile(parent.filePath(QStringLiteral("notes.txt")), "n"));
        QVERIFY(writeTestFile(parent.filePath(QStringLiteral("data/proto/a.pro")), "a"));
        QVERIFY(writeTestFile(parent.filePath(QStringLiteral("data/proto/items/b.pro")), "b"));
        for (const QString &link : links) {
            // The second part, resolved against the parent, is the target, and cleanPath turns a
            // target of "." into the parent folder itself.
            const QString target = QDir(parent.path()).filePath(link.section(u' ', 1));
            QVERIFY(QFile::link(QDir::cleanPath(target), parent.filePath(link.section(u' ', 0, 0))));
        }
        const QString data = parent.filePath(QStringLiteral("data"));
        // The listing runs within runBounded, so a walk that loops through the links ends as an
        // unfinished run instead of hanging the test.
        const BoundedRun run =
            runBounded([&data] { return listedWithContent(GameFiles::open(data)).join(u'\n').toUtf8(); });
        QVERIFY2(run.finished, run.describe().constData());
        QCOMPARE(run.result, listed.join(u'\n').toUtf8());
    }

    // Letter case aside means A to Z, in the loose files as in the
    // archives: the listing names both spellings that find() tells apart.
    void looseCaseIsAsciiOnly()
    {
        // É and é are different files because only A to Z are folded. The lookup matches t against
        // T but never É against é.
        QTemporaryDir folder;
        QVERIFY(writeTestFile(folder.filePath(QStringLiteral("\u00c9t\u00e9.lst")), "upper"));
        QVERIFY(writeTestFile(folder.filePath(QStringLiteral("\u00e9T\u00e9.lst")), "lower"));
        const GameFiles files = GameFiles::open(folder.path());
        QCOMPARE(readFound(files, QStringLiteral("\u00e9t\u00e9.lst")), QByteArray("lower"));
        QCOMPARE(readFound(files, QStringLiteral("\u00c9T\u00e9.LST")), QByteArray("upper"));
        // Both spellings are listed, since the lookup tells them apart as well.
        QCOMPARE(listedWithContent(files).size(), 2);
    }

    // An archive's names keep their bytes: a name that is not UTF-8 is
    // listed as those bytes and found by them.
    void archiveNamesKeepTheirBytes()
    {
        // One name holds a single byte that is not valid UTF-8, and the other holds é in UTF-8, so
        // the two are different names.
        QTemporaryDir game;
        QVERIFY(writeArchive(game.filePath(QStringLiteral("master.dat")),
                             {{{"text\\caf\xe9.msg", "latin"}, {"text\\caf\xc3\xa9.msg", "utf-8"}}}));
        const GameFiles files = GameFiles::open(game.path());
        // decodePath turns the raw bytes into a QString that the lookup maps back to the same
        // bytes, so the entry is found by that string.
        const QString latin = FileNameBytes::decodePath("text/caf\xe9.msg");
        QCOMPARE(readFound(files, latin), QByteArray("latin"));
        QCOMPARE(readFound(files, QStringLiteral("text/caf\u00e9.msg")), QByteArray("utf-8"));
        // The display name keeps the stored bytes, backslash included, decoded the same way.
        QCOMPARE(files.displayName(files.find(latin)),
                 FileNameBytes::decodePath("text\\caf\xe9.msg") + QStringLiteral(" in ")
                     + QDir::toNativeSeparators(game.filePath(QStringLiteral("master.dat"))));
        QCOMPARE(listedWithContent(files),
                 (QStringList{"text/caf\u00e9.msg master.dat utf-8", latin + QStringLiteral(" master.dat latin")}));
    }

    // A master.dat that is a folder makes no game folder, and is said.
    void masterFolderIsSaid()
    {
        // A folder named Master.dat does not make a game folder. The skip is reported at the
        // "type" step, and the folder is then read as a plain data folder.
        QTemporaryDir game;
        QVERIFY(QDir(game.path()).mkpath(QStringLiteral("Master.dat/art")));
        CapturedErrors errors;
        const GameFiles files = GameFiles::open(game.path());
        QVERIFY(!files.isGameFolder());
        const QByteArray folder = QDir::toNativeSeparators(game.path()).toUtf8();
        QCOMPARE(errors.text(),
                 "protowright: skipped archive " + folder
                     + "/Master.dat: type: a folder, not an "
                       "archive: "
                     + folder + " is read as a data folder\n");
    }

    // An empty expected path means the given path is refused. Backslashes become slashes, and "."
    // and empty parts are dropped. Absolute paths, drive letters, network paths, paths that climb
    // above the root, a trailing slash, "." alone and empty input are all refused.
    void relativePath_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("path"); // empty: refused
        QTest::newRow("plain") << "proto/items/00000143.pro"
                               << "proto/items/00000143.pro";
        QTest::newRow("backslashes") << "PROTO\\ITEMS\\X.PRO"
                                     << "PROTO/ITEMS/X.PRO";
        QTest::newRow("absolute") << "/etc/passwd" << QString();
        QTest::newRow("up") << "../x.pro" << QString();
        QTest::newRow("up inside") << "proto/../../x.pro" << QString();
        QTest::newRow("up by backslash") << "proto\\..\\..\\x.pro" << QString();
        QTest::newRow("dot") << "./x.pro"
                             << "x.pro";
        QTest::newRow("dot inside") << "proto/./items/x.pro"
                                    << "proto/items/x.pro";
        QTest::newRow("empty part") << "proto//x.pro"
                                    << "proto/x.pro";
        QTest::newRow("dots and backslashes") << ".\\proto\\\\x.pro"
                                              << "proto/x.pro";
        QTest::newRow("trailing slash") << "proto/" << QString();
        QTest::newRow("dot alone") << "." << QString();
        QTest::newRow("empty") << "" << QString();
        QTest::newRow("drive") << "C:/x.pro" << QString();
        QTest::newRow("drive, relative") << "c:x.pro" << QString();
        QTest::newRow("network path") << "\\\\host\\share\\x.pro" << QString();
    }

    void relativePath()
    {
        QFETCH(QString, given);
        QFETCH(QString, path);
        QString reason;
        // relativePath returns the cleaned path, or nothing with a reason given in the out
        // parameter.
        const std::optional<QString> taken = GameFiles::relativePath(given, reason);
        QCOMPARE(taken.value_or(QString()), path);
        // The reason is filled exactly when the path is refused and left empty when one is taken.
        QCOMPARE(reason.isEmpty(), !path.isEmpty());
    }
};

// The tests run under a core application without a GUI.
QTEST_GUILESS_MAIN(TstGameFiles)
#include "tst_game_files.moc"
