// What the chooser lists: a folder's files and subfolders, the folder list's
// chain and the drives, on real temporary folders.
#include "ChooserFixture.h"

#include "chooser/DriveList.h"
#include "chooser/FolderChain.h"
#include "chooser/FolderListing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <tuple>

using namespace ChooserFixture;

// Tests of what the chooser lists, run on a fresh temporary folder: FolderListing for files and
// subfolders, FolderChain for the folder list's entries, and DriveList for mount roots.
class TstChooserListing : public QObject
{
    Q_OBJECT

private:
    // Made anew before each test function and each data row, and dropped after it, so no test sees
    // another's files.
    std::unique_ptr<QTemporaryDir> m_dir;

    // cleanPath drops doubled and trailing separators, so that the paths built from root() match
    // those the chooser returns.
    QString root() const { return QDir::cleanPath(m_dir->path()); }
    QString at(const QString &relative) const { return root() + u'/' + relative; }

private slots:
    // QTest calls this before every test function and once per data row, so each row starts from
    // an empty folder.
    void init()
    {
        // QTemporaryDir puts random characters in place of the XXXXXX, so runs side by side get
        // folders of their own.
        m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/chooser-XXXXXX"));
        QVERIFY(m_dir->isValid());
    }

    // Destroying the QTemporaryDir removes the folder and everything written into it.
    void cleanup() { m_dir.reset(); }

    void files_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("files");
        // Hidden files and folders are never listed as files, whatever they match.
        QTest::newRow("item files, any letter case") << "*.pro" << QStringList{"A.pro", "b.PRO"};
        // README has no dot and still matches "*.*"; ".hidden" matches it too, yet neither row
        // lists it.
        QTest::newRow("all files, also without a dot") << "*.*" << QStringList{"A.pro", "b.PRO", "c.txt", "README"};
    }

    void files()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, files);
        // The fixture's folder, plus a file without a dot and a hidden file, both written here.
        QVERIFY(makeItemFolder(root()));
        QVERIFY(writeFile(at(QStringLiteral("README")), QByteArray()));
        QVERIFY(writeFile(at(QStringLiteral(".hidden")), QByteArray()));

        const FolderListing listing = FolderListing::read(root(), pattern);
        QCOMPARE(listing.files(), files);
    }

    // Letter case is ignored first: "10" < "_x" < "alpha" < "beta" < "gamma", since '1' (0x31) <
    // '_' (0x5F) < 'a' (0x61); ties fall back to the exact code order, so "ALPHA.pro" <
    // "alpha.PRO" < "alpha.pro".
    void orderIgnoresLetterCaseButIsFixed()
    {
        for (const char *name : {"beta.pro", "ALPHA.pro", "Gamma.PRO", "alpha.PRO", "alpha.pro", "_x.pro", "10.pro"})
            QVERIFY(writeFile(at(QLatin1String(name)), itemBytes(5)));
        // Names that differ only in letter case keep one order: the code
        // order of their own letters.
        const QStringList expected{"10.pro", "_x.pro", "ALPHA.pro", "alpha.PRO", "alpha.pro", "beta.pro", "Gamma.PRO"};
        QCOMPARE(FolderListing::read(root(), FolderListing::itemPattern()).files(), expected);
    }

    // Subfolders are listed whatever the pattern, hidden ones included, and in case-insensitive
    // order, so ".hid" comes first ('.' is 0x2E) and "Zeta" last.
    void subfolders()
    {
        QVERIFY(makeItemFolder(root()));
        for (const char *name : {"Zeta", ".hid", "alpha"})
            QVERIFY(QDir().mkpath(at(QLatin1String(name))));

        const FolderListing listing = FolderListing::read(root(), FolderListing::allPattern());
        QCOMPARE(listing.subfolders(), (QStringList{".hid", "alpha", "sub.pro", "Zeta"}));
        // A folder whose name matches the item pattern is listed only as a subfolder, never as a
        // file.
        QVERIFY(!listing.files().contains(QStringLiteral("sub.pro")));
    }

    void folderThatCannotBeReadListsNothing_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("missing") << "gone";
        QTest::newRow("a file") << "A.pro";
        QTest::newRow("empty path") << "";
    }

    // A folder that cannot be read gives two empty lists and nothing else; no error value is
    // checked.
    void folderThatCannotBeReadListsNothing()
    {
        QFETCH(QString, folder);
        QVERIFY(makeItemFolder(root()));
        // The empty row passes an empty QString, because at("") would name the temporary folder
        // itself with a trailing separator.
        const FolderListing listing =
            FolderListing::read(folder.isEmpty() ? QString() : at(folder), FolderListing::allPattern());
        QVERIFY(listing.files().isEmpty());
        QVERIFY(listing.subfolders().isEmpty());
    }

    // The chain runs from the given root down to the shown folder, one level per folder; the shown
    // folder's subfolders follow it one level deeper and are marked as not in the chain.
    void chainFromTheDriveRoot()
    {
        const QString shown = at(QStringLiteral("one/two"));
        const FolderChain chain(shown, root(), {QStringLiteral(".hid"), QStringLiteral("alpha")});

        const QList<FolderChain::Entry> &entries = chain.entries();
        // Three folders in the chain (root, one, two) plus the two subfolders passed in.
        QCOMPARE(entries.size(), 5);
        const QList<std::tuple<QString, int, QString, bool>> expected{
            {native(root()), 0, root(), true},
            {QStringLiteral("one"), 1, at(QStringLiteral("one")), true},
            {QStringLiteral("two"), 2, shown, true},
            {QStringLiteral(".hid"), 3, shown + QStringLiteral("/.hid"), false},
            {QStringLiteral("alpha"), 3, shown + QStringLiteral("/alpha"), false},
        };
        for (int i = 0; i < entries.size(); ++i) {
            const FolderChain::Entry &entry = entries.at(i);
            QCOMPARE(std::tuple(entry.text, entry.level, entry.path, entry.inChain), expected.at(i));
        }
        // The current entry is the shown folder, not its last subfolder.
        QCOMPARE(chain.currentIndex(), 2);
    }

    // QDir::rootPath() already ends in a separator, so a subfolder's path is the root followed
    // directly by its name.
    void chainOfTheRootItself()
    {
        // The root's subfolders get one separator, not two.
        const FolderChain chain(QDir::rootPath(), QDir::rootPath(), {QStringLiteral("usr")});
        QCOMPARE(chain.entries().size(), 2);
        QCOMPARE(chain.entries().at(0).text, native(QDir::rootPath()));
        QCOMPARE(chain.entries().at(1).path, QDir::rootPath() + QStringLiteral("usr"));
        QCOMPARE(chain.entries().at(1).level, 1);
        QCOMPARE(chain.currentIndex(), 0);
    }

    // When the shown folder does not lie under the given root, the chain starts at the file
    // system's top instead.
    void chainOfAFolderOutsideTheRootGoesToTheTop()
    {
        const QString shown = at(QStringLiteral("one"));
        const FolderChain chain(shown, at(QStringLiteral("elsewhere")), {});
        QCOMPARE(chain.entries().first().path, QDir::rootPath());
        QCOMPARE(chain.entries().last().path, shown);
        // No subfolders were given, so the shown folder is the last entry and the current one.
        QCOMPARE(chain.currentIndex(), int(chain.entries().size()) - 1);
    }

    // The watch speaks of the folder's entries, not of what its files hold,
    // and of the folder that the path leads to now.
    void watchOfAFolder_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("unchanged");
        QTest::newRow("nothing") << "" << true;
        QTest::newRow("a file's bytes rewritten in place") << "write" << true;
        QTest::newRow("a file added") << "add" << false;
        QTest::newRow("the link on the path leads elsewhere") << "relink" << false;
    }

    void watchOfAFolder()
    {
        QFETCH(QString, change);
        QFETCH(bool, unchanged);
        // "one" holds the fixture's files, "two" is empty, and the listing is read through the
        // link "shown", which first leads to "one".
        QVERIFY(makeItemFolder(at(QStringLiteral("one"))));
        QVERIFY(QDir().mkpath(at(QStringLiteral("two"))));
        const QString link = at(QStringLiteral("shown"));
        QVERIFY(QFile::link(at(QStringLiteral("one")), link));
        const FolderListing listing = FolderListing::read(link, FolderListing::itemPattern());
        // A null watch means the listing cannot tell whether it still holds, so the rest of the
        // test has nothing to check.
        if (!listing.watch())
            QSKIP("this file system is not watched");
        QVERIFY(listing.watch()->unchanged());

        if (change == QLatin1String("write")) {
            QFile file(at(QStringLiteral("one/A.pro")));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QCOMPARE(file.write(itemBytes(8)), qint64(8));
        } else if (change == QLatin1String("add")) {
            QVERIFY(writeFile(at(QStringLiteral("one/d.pro")), itemBytes(5)));
        } else if (change == QLatin1String("relink")) {
            QVERIFY(QFile::remove(link));
            QVERIFY(QFile::link(at(QStringLiteral("two")), link));
        }
        QCOMPARE(listing.watch()->unchanged(), unchanged);
        // Once changed, it stays so.
        QCOMPARE(listing.watch()->unchanged(), unchanged);
    }

    // What a link in the folder leads to may change without a word from the
    // folder: such a listing has no watch.
    void noWatchOverLinks()
    {
        QVERIFY(makeItemFolder(root()));
        if (!FolderListing::read(root(), FolderListing::itemPattern()).watch())
            QSKIP("this file system is not watched");
        QVERIFY(QFile::link(at(QStringLiteral("A.pro")), at(QStringLiteral("z.pro"))));
        QVERIFY(!FolderListing::read(root(), FolderListing::itemPattern()).watch());
    }

    // Each row gives the mount roots, a folder, the index of the drive holding it (-1 for none)
    // and the root expected from rootOf.
    void driveOfAFolder_data()
    {
        QTest::addColumn<QStringList>("roots");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("drive");
        QTest::addColumn<QString>("root");
        const QStringList mounts{"/", "/mnt/data", "/mnt/data2"};
        QTest::newRow("the system's root") << mounts << "/" << 0 << "/";
        QTest::newRow("below the root") << mounts << "/home/user" << 0 << "/";
        QTest::newRow("a volume's root") << mounts << "/mnt/data" << 1 << "/mnt/data";
        QTest::newRow("below a volume") << mounts << "/mnt/data/items" << 1 << "/mnt/data";
        // "/mnt/data2/x" lies under both "/" and "/mnt/data2"; the longer root, index 2, is
        // chosen.
        QTest::newRow("the longest root wins") << mounts << "/mnt/data2/x" << 2 << "/mnt/data2";
        // "/mnt/data" is a leading string of "/mnt/datax", but not up to a separator, so only "/"
        // holds it.
        QTest::newRow("a prefix only at a separator") << mounts << "/mnt/datax" << 0 << "/";
        QTest::newRow("no drive holds it") << QStringList{"/mnt/data"} << "/home" << -1 << "/";
    }

    void driveOfAFolder()
    {
        QFETCH(QStringList, roots);
        QFETCH(QString, folder);
        QFETCH(int, drive);
        QFETCH(QString, root);
        const DriveList drives(roots);
        QCOMPARE(drives.driveOf(folder), drive);
        QCOMPARE(drives.rootOf(folder), root);
    }

    // Reads the real mounts, so the checks cover only their shape: the system root comes first,
    // exactly once, and the rest are sorted without repeats.
    void mountedDrives()
    {
        const DriveList drives = DriveList::mounted();
        const QStringList &roots = drives.roots();
        QVERIFY(!roots.isEmpty());
        QCOMPARE(roots.first(), QDir::rootPath());
        QCOMPARE(roots.count(QDir::rootPath()), 1);
        QStringList rest = roots.mid(1);
        rest.removeDuplicates();
        // If removeDuplicates dropped anything, the list held a repeat and the sizes differ.
        QCOMPARE(rest.size(), roots.size() - 1);
        std::sort(rest.begin(), rest.end());
        // Sorting a copy and comparing it with the original shows the original was already in
        // order.
        QCOMPARE(rest, roots.mid(1));
        QVERIFY(drives.driveOf(root()) >= 0);
    }
};

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TstChooserListing)
#include "tst_chooser_listing.moc"
