// The rows of the chooser's last listing: what a rebuild keeps, how a row
// reads, and when the rows may stand for a listing again.
#include "ChooserFixture.h"

#include "chooser/ChooserRows.h"
#include "chooser/ChooserSession.h"
#include "chooser/FolderListing.h"
#include "core/FileNameBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <utility>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace ChooserFixture;

namespace {

#ifndef Q_OS_WIN
// Writes a file named by its bytes, which need not be valid UTF-8.
bool writeNamed(const QString &folder, const QByteArray &name, const QByteArray &bytes)
{
    const QByteArray path = QFile::encodeName(folder) + '/' + name;
    FILE *out = std::fopen(path.constData(), "wb");
    if (!out)
        return false;
    const bool written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), out) == std::size_t(bytes.size());
    return std::fclose(out) == 0 && written;
}
#endif

} // namespace

class TstChooserRows : public QObject
{
    Q_OBJECT

private slots:
    void builtFromTheNamesGiven()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(makeItemFolder(dir.path()));
        const QStringList names{"b.PRO", "A.pro", "c.txt", "gone.pro"};
        const ChooserRows built =
            ChooserRows::build(dir.path(), QStringLiteral("*.*"), ListedNames::of(names), messageLines());
        QVERIFY(built.isBuilt());
        QCOMPARE(built.folder(), dir.path());
        QCOMPARE(built.pattern(), QStringLiteral("*.*"));
        // Sorted by name without regard to case.
        QCOMPARE(built.fileNames(), (QStringList{"A.pro", "b.PRO", "c.txt", "gone.pro"}));
        QCOMPARE(built.texts(),
                 (QStringList{row("A.pro", "Knife"), row("b.PRO", "Sword"), row("c.txt", "not .pro file type"),
                              row("gone.pro", "(can not read file)")}));
        QCOMPARE(built.accessibleText(0), QStringLiteral("a.pro Knife"));
        QCOMPARE(built.accessibleText(2), QStringLiteral("c.txt not .pro file type"));
    }

    void emptyListingIsBuiltToo()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const ChooserRows built = ChooserRows::build(dir.path(), QStringLiteral("*.pro"), {}, messageLines());
        QVERIFY(built.isBuilt());
        QVERIFY(built.isEmpty());
        QVERIFY(built.fits(dir.path(), QStringLiteral("*.pro"), {}));
        QVERIFY(!ChooserRows().fits(dir.path(), QStringLiteral("*.pro"), {}));
    }

    // Item names are kept as the message lines gave them at the rebuild: a
    // later change of the lines, or their end, does not change the rows.
    void itemNamesOutliveTheLines()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(writeFile(dir.filePath(QStringLiteral("a.pro")), itemBytes(5)));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("b.pro")), itemBytes(7)));
        ChooserRows built;
        {
            // windows-1250: 0x9A is š; an item without a name line has none.
            MessageLines lines = *MessageLines::fromBytes(QByteArray("{500}{}{N\x9A\x9A}\r\n"),
                                                          CodePage::named(QStringLiteral("windows-1250")));
            built = ChooserRows::build(dir.path(), QStringLiteral("*.pro"), ListedNames::of({"a.pro", "b.pro"}), lines);
            lines.replace(0, QStringLiteral("{500}{}{Other}"));
        }
        QCOMPARE(built.texts(), (QStringList{row("a.pro", QStringLiteral("N\u0161\u0161")), row("b.pro", QString())}));
        QCOMPARE(built.accessibleText(1), QStringLiteral("b.pro"));
    }

    // Names that are not ASCII: shown as text (a byte that is not UTF-8 as
    // U+FFFD), read by their bytes, ordered without regard to case, and a
    // pick of a row names its file by those bytes.
    void namesBeyondAscii()
    {
#ifdef Q_OS_WIN
        QSKIP("names are UTF-16 on Windows");
#else
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray latin1("\xC9p\xE9\x65.pro"); // not UTF-8
        const QByteArray accented("\xC3\xA9tui.PRO"); // "étui.PRO"
        QVERIFY(writeNamed(dir.path(), latin1, itemBytes(8)));
        QVERIFY(writeNamed(dir.path(), accented, itemBytes(6)));
        QVERIFY(writeNamed(dir.path(), "Zed.pro", itemBytes(5)));
        QVERIFY(writeNamed(dir.path(), "\xC3\x89pee.pro", QByteArray("xx"))); // "Épee.pro"

        const FolderListing listing = FolderListing::read(dir.path(), FolderListing::itemPattern());
        const ChooserRows built =
            ChooserRows::build(dir.path(), FolderListing::itemPattern(), listing.names(), messageLines());
        // Lower-cased text, then the text: "zed", "épee", "étui", "\uFFFDp\uFFFDe".
        QCOMPARE(built.texts(),
                 (QStringList{row("Zed.pro", "Knife"), row(QStringLiteral("\u00C9pee.pro"), "not .pro file type"),
                              row(QStringLiteral("\u00E9tui.PRO"), "Sword"),
                              row(QStringLiteral("\uFFFDp\uFFFDe.pro"), "Spear")}));
        QCOMPARE(built.accessibleText(3), QStringLiteral("\uFFFDp\uFFFDe.pro Spear"));
        QCOMPARE(FileNameBytes::encodePath(built.names().name(3)), latin1);
        QCOMPARE(FileNameBytes::encodePath(built.names().name(2)), accented);

        ChooserRows cache;
        const MessageLines lines = messageLines();
        ChooserSession session({ChooserMode::Open, QString(), dir.path(), 0}, cache, lines,
                               DriveList({QDir::rootPath()}));
        QCOMPARE(session.rows().texts(), built.texts());
        // The path of a row pick is that very file: "Épee.pro" fails the
        // item test by its bytes, the others are accepted by theirs.
        QCOMPARE(session.ok(session.fileOfRow(1)).outcome, ChooserPath::Outcome::NotItemFile);
        for (int k : {0, 2, 3}) {
            const ChooserPath::Result result = session.ok(session.fileOfRow(k));
            QCOMPARE(result.outcome, ChooserPath::Outcome::Accept);
            QCOMPARE(FileNameBytes::encodePath(result.path),
                     QFile::encodeName(dir.path()) + '/' + built.names().bytes(k).toByteArray());
        }
        // QTemporaryDir cannot remove a name that is not UTF-8.
        QCOMPARE(std::remove((QFile::encodeName(dir.path()) + '/' + latin1).constData()), 0);
#endif
    }

    // The listing tells the entry's type: a regular file is read without
    // asking it again, a link is followed to what it names and read only
    // when that is a regular file; links to anything else are not listed.
    void linksAreFollowed()
    {
#ifdef Q_OS_WIN
        QSKIP("links are not made here on Windows");
#else
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.path();
        QVERIFY(writeNamed(folder, "plain.pro", itemBytes(5)));
        QVERIFY(writeNamed(folder, "target.dat", itemBytes(6)));
        QVERIFY(writeNamed(folder, "text.pro", QByteArray("text")));
        QVERIFY(writeNamed(folder, "near.pr\xC3\xB6", itemBytes(5))); // "near.prö" does not match
        QVERIFY(QDir(folder).mkdir(QStringLiteral("sub")));
        QVERIFY(::mkfifo(QFile::encodeName(folder + QStringLiteral("/fifo.pro")).constData(), 0644) == 0);
        const auto link = [&](const char *target, const char *name) {
            return ::symlink(target, (QFile::encodeName(folder) + '/' + name).constData()) == 0;
        };
        QVERIFY(link("target.dat", "linked.pro"));
        QVERIFY(link("text.pro", "linked-text.PRO"));
        QVERIFY(link("sub", "folder.pro"));
        QVERIFY(link("gone", "dangling.pro"));
        QVERIFY(link("fifo.pro", "pipe.pro"));

        const FolderListing listing = FolderListing::read(folder, FolderListing::itemPattern());
        QStringList subfolders = listing.subfolders();
        QVERIFY(subfolders.contains(QStringLiteral("folder.pro")));
        const ChooserRows built =
            ChooserRows::build(folder, FolderListing::itemPattern(), listing.names(), messageLines());
        QCOMPARE(built.texts(),
                 (QStringList{row("linked-text.PRO", "not .pro file type"), row("linked.pro", "Sword"),
                              row("plain.pro", "Knife"), row("text.pro", "not .pro file type")}));
        const ListedNames &names = built.names();
        QCOMPARE((QList<bool>{names.isListedRegular(0), names.isListedRegular(1), names.isListedRegular(2),
                              names.isListedRegular(3)}),
                 (QList<bool>{false, false, true, true}));
#endif
    }

    // Names that differ only in letter case keep a fixed order, and a row
    // pick copies the name of its own row.
    void namesThatDifferInCase()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const char *name : {"b.pro", "B.pro", "a.PRO", "A.pro"})
            QVERIFY(writeFile(dir.filePath(QLatin1String(name)), itemBytes(5)));
        ChooserRows cache;
        const MessageLines lines = messageLines();
        ChooserSession session({ChooserMode::Open, QString(), dir.path(), 0}, cache, lines,
                               DriveList({QDir::rootPath()}));
        QCOMPARE(session.fileNames(), (QStringList{"A.pro", "a.PRO", "B.pro", "b.pro"}));
        for (int k = 0; k < 4; ++k)
            QCOMPARE(session.fileOfRow(k), session.fileNames().at(k));
    }

    // The order of names against the order of their texts (lower-cased,
    // then as they are): names alike in their first 16 bytes, names that
    // begin other names, and letter case.
    void orderOfAsciiNames()
    {
        QStringList names{"a_rather_long_name_b.pro",
                          "A_RATHER_LONG_NAME_a.pro",
                          "a_rather_long_name.pro",
                          "a_rather_long_na.pro",
                          "a_rather_long_nam",
                          "a_rather_long_name_B.pro",
                          "b",
                          "B",
                          "_x.pro",
                          "item00010.pro",
                          "ITEM00009.PRO",
                          "item0001.pro"};
        ListedNames listed = ListedNames::of(names);
        listed.sortByName();
        std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
            return std::pair(a.toLower(), a) < std::pair(b.toLower(), b);
        });
        QCOMPARE(listed.toStringList(), names);
    }

    void fits_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("built");
        QTest::addColumn<bool>("fits");
        const QStringList names{"A.pro", "b.PRO"};
        QTest::newRow("fits") << "/items"
                              << "*.pro" << names << true << true;
        QTest::newRow("fits, listed in another order") << "/items"
                                                       << "*.pro" << QStringList{"b.PRO", "A.pro"} << true << true;
        QTest::newRow("other folder") << "/other"
                                      << "*.pro" << names << true << false;
        QTest::newRow("other pattern") << "/items"
                                       << "*.*" << names << true << false;
        QTest::newRow("file added since") << "/items"
                                          << "*.pro" << QStringList{"A.pro"} << true << false;
        QTest::newRow("file renamed since") << "/items"
                                            << "*.pro" << QStringList{"A.pro", "B.PRO"} << true << false;
        QTest::newRow("file renamed, as many names") << "/items"
                                                     << "*.pro" << QStringList{"A.pro", "c.PRO"} << true << false;
        QTest::newRow("never built") << "/items"
                                     << "*.pro" << names << false << false;
    }

    // The listing now: "/items", "*.pro", A.pro and b.PRO as the folder gives them.
    void fits()
    {
        QFETCH(QString, folder);
        QFETCH(QString, pattern);
        QFETCH(QStringList, names);
        QFETCH(bool, built);
        QFETCH(bool, fits);
        ChooserRows cache;
        if (built)
            cache = ChooserRows::build(folder, pattern, ListedNames::of(names), messageLines());
        QCOMPARE(cache.fits(QStringLiteral("/items"), QStringLiteral("*.pro"), ListedNames::of({"A.pro", "b.PRO"})),
                 fits);
    }

    // A reopening in a folder whose files changed since the rows were built
    // (same number of files, other names) builds them again: rows of another
    // listing would make a row pick name the wrong file.
    void reopeningDoesNotReuseRowsOfAnotherListing()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(writeFile(dir.filePath(QStringLiteral("a.pro")), itemBytes(5)));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("c.pro")), itemBytes(6)));
        const MessageLines lines = messageLines();
        ChooserRows cache;
        const DriveList drives({QDir::rootPath()});
        QString current;
        {
            ChooserSession first({ChooserMode::Open, QString(), dir.path(), 0}, cache, lines, drives);
            QCOMPARE(first.ok(QStringLiteral("c.pro")).outcome, ChooserPath::Outcome::Accept);
            current = first.acceptedPath();
        }
        QVERIFY(QFile::rename(dir.filePath(QStringLiteral("a.pro")), dir.filePath(QStringLiteral("d.pro"))));

        ChooserSession second({ChooserMode::Open, current, dir.path(), 0}, cache, lines, drives);
        QCOMPARE(second.fileNames(), (QStringList{"c.pro", "d.pro"}));
        QCOMPARE(second.rows().texts(), (QStringList{row("c.pro", "Sword"), row("d.pro", "Knife")}));
        QCOMPARE(second.fileOfRow(0), QStringLiteral("c.pro"));
        QCOMPARE(cache.fileNames(), second.fileNames());
    }
};

QTEST_APPLESS_MAIN(TstChooserRows)
#include "tst_chooser_rows.moc"
