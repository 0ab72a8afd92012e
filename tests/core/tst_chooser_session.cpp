// One showing of the chooser without its window: the opening, the cached
// rows, folder, drive and filter changes, and how it ends; on real
// temporary folders.
#include "ChooserFixture.h"

#include "chooser/ChooserSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace ChooserFixture;
using Ending = ChooserSession::Ending;
using Outcome = ChooserPath::Outcome;

Q_DECLARE_METATYPE(ChooserMode)
Q_DECLARE_METATYPE(ChooserSession::Ending)

class TstChooserSession : public QObject
{
    Q_OBJECT

private:
    // Recreated for each data row by init and deleted by cleanup, so no test sees another's files.
    std::unique_ptr<QTemporaryDir> m_dir;
    // One set of message lines shared by every session the fixture opens; the expected row texts
    // such as Knife or Sword come from these lines.
    MessageLines m_lines = messageLines();
    // The rows cache kept between openings. Every session is handed this same object, and tests
    // inspect it after a session has run, so a session's listing and rows show up here. Because it
    // outlives each session, a second open() in the same test can reuse it.
    ChooserRows m_cache;

    // Normalises the temporary path with QDir::cleanPath so that it compares equal to the folder
    // paths the session reports; every expected folder in these tests is built from root() or
    // at().
    QString root() const { return QDir::cleanPath(m_dir->path()); }
    // Joins with a forward slash. Tests that need the platform's own form pass the result through
    // native().
    QString at(const QString &relative) const { return root() + u'/' + relative; }

    // Opens a session on the temporary folder as program folder. By default it has no current
    // path, the first filter, Open mode and a single drive, the file-system root; tests override
    // only what they vary.
    std::unique_ptr<ChooserSession> open(const QString &currentPath = QString(), qint16 filterIndex = 0,
                                         ChooserMode mode = ChooserMode::Open,
                                         const DriveList &drives = DriveList({QDir::rootPath()}))
    {
        // The Opening fields go in this order: mode, current path, program folder, filter index.
        return std::make_unique<ChooserSession>(ChooserSession::Opening{mode, currentPath, root(), filterIndex},
                                                m_cache, m_lines, drives);
    }

private slots:
    void init()
    {
        // The XXXXXX suffix makes the folder name unique under the system's temporary folder.
        m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/chooser-XXXXXX"));
        QVERIFY(m_dir->isValid());
        if (root().contains(u'.'))
            QSKIP("the temporary folder's path holds a '.', which the extension rule depends on");
        // Clears the cache so that each test begins with rows that were never built.
        m_cache = ChooserRows();
    }

    // Destroying the QTemporaryDir removes the folder and everything written into it.
    void cleanup() { m_dir.reset(); }

    void firstOpeningListsTheProgramFolder_data()
    {
        QTest::addColumn<qint16>("filter");
        QTest::addColumn<qint16>("shownFilter");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("rows");
        const QStringList items{"A.pro", "b.PRO"};
        const QStringList itemRows{row("A.pro", "Knife"), row("b.PRO", "Sword")};
        const QStringList all{"A.pro", "b.PRO", "c.txt", "README"};
        const QStringList allRows{row("A.pro", "Knife"), row("b.PRO", "Sword"), row("c.txt", "not .pro file type"),
                                  row("README", "not .pro file type")};
        QTest::newRow("item files") << qint16(0) << qint16(0) << "*.pro" << items << itemRows;
        QTest::newRow("all files") << qint16(1) << qint16(1) << "*.*" << all << allRows;
        // An out-of-range filter index such as 7 is shown as index 1 and lists with "*.*", the
        // same as choosing all files.
        QTest::newRow("any other filter is all files") << qint16(7) << qint16(1) << "*.*" << all << allRows;
    }

    void firstOpeningListsTheProgramFolder()
    {
        QFETCH(qint16, filter);
        QFETCH(qint16, shownFilter);
        QFETCH(QString, pattern);
        QFETCH(QStringList, files);
        QFETCH(QStringList, rows);
        QVERIFY(makeItemFolder(root()));
        // README has no extension, so it only appears under the all-files filter, and its row
        // shows the "not .pro file type" text like c.txt.
        QVERIFY(writeFile(at(QStringLiteral("README")), QByteArray()));

        // With no current path the session opens the program folder, here root().
        const auto session = open(QString(), filter);
        QCOMPARE(session->folder(), root());
        QCOMPARE(session->pattern(), pattern);
        QCOMPARE(session->filterIndex(), shownFilter);
        QCOMPARE(session->fileNames(), files);
        QCOMPARE(session->rows().texts(), rows);
        // The first opening must have filled the shared cache with the same folder, pattern, names
        // and rows it shows.
        QVERIFY(m_cache.isBuilt());
        QCOMPARE(m_cache.folder(), root());
        QCOMPARE(m_cache.pattern(), pattern);
        QCOMPARE(m_cache.fileNames(), files);
        QCOMPARE(m_cache.texts(), rows);
        // Opening alone, with no ok or cancel, leaves the ending at Closed.
        QCOMPARE(session->ending(), Ending::Closed);
    }

    void reopeningReusesRowsWithoutReading()
    {
        QVERIFY(makeItemFolder(root()));
        const QStringList built{row("A.pro", "Knife"), row("b.PRO", "Sword")};
        QString accepted;
        {
            const auto first = open();
            QCOMPARE(first->rows().texts(), built);
            QCOMPARE(first->ok(QStringLiteral("A.pro")).outcome, Outcome::Accept);
            // acceptedPath is in native separators, which is why the comparison below wraps the
            // expected path in native().
            accepted = first->acceptedPath();
        }
        QCOMPARE(accepted, native(at(QStringLiteral("A.pro"))));

        // New bytes would give other names; a reopening must not read them.
        QVERIFY(writeFile(at(QStringLiteral("A.pro")), itemBytes(8)));
        QVERIFY(writeFile(at(QStringLiteral("b.PRO")), QByteArray("xx")));
        // Opening on the accepted file puts the session in the cached folder with the same file
        // names, so the old Knife and Sword rows come back even though the bytes now differ.
        const auto second = open(accepted);
        QCOMPARE(second->folder(), root());
        QCOMPARE(second->rows().texts(), built);
        QCOMPARE(m_cache.texts(), built);
        // A row pick still copies the file's own name.
        QCOMPARE(second->fileOfRow(1), QStringLiteral("b.PRO"));
    }

    // A reopening must show the folder as it is now, whatever changed in it
    // since the cached rows were built: the files, the subfolders, and fresh
    // rows whenever the files differ. A.pro is given new bytes after the
    // first opening, so that fresh rows tell themselves from cached ones.
    void reopeningShowsTheFolderAsItIsNow_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("subfolders");
        QTest::addColumn<bool>("cachedRows");
        const QStringList files{"A.pro", "b.PRO"};
        const QStringList subfolders{"sub.pro"};
        // Only changes that alter the listed file names make cachedRows false. A hidden file or a
        // subfolder change keeps the cached rows because the .pro file names stay the same.
        QTest::newRow("nothing") << "" << files << subfolders << true;
        QTest::newRow("file added") << "add" << QStringList{"A.pro", "b.PRO", "d.pro"} << subfolders << false;
        QTest::newRow("file removed") << "remove" << QStringList{"A.pro"} << subfolders << false;
        QTest::newRow("file renamed") << "rename" << QStringList{"A.pro", "e.pro"} << subfolders << false;
        QTest::newRow("file moved in") << "move in" << QStringList{"A.pro", "b.PRO", "m.pro"} << subfolders << false;
        QTest::newRow("file moved out") << "move out" << QStringList{"A.pro"} << subfolders << false;
        QTest::newRow("hidden file added") << "hidden" << files << subfolders << true;
        QTest::newRow("subfolder added") << "mkdir" << files << QStringList{"new", "sub.pro"} << true;
        QTest::newRow("subfolder removed") << "rmdir" << files << QStringList() << true;
        QTest::newRow("folder put in its place") << "replace" << QStringList{"A.pro"} << QStringList() << false;
        // z.pro is a link listed at the first opening; once its target is gone it is no longer
        // listed, so the names differ and rows are rebuilt.
        QTest::newRow("target of a listed link removed") << "unlink target" << files << subfolders << false;
    }

    void reopeningShowsTheFolderAsItIsNow()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, files);
        QFETCH(QStringList, subfolders);
        QFETCH(bool, cachedRows);
        QVERIFY(makeItemFolder(root()));
        QTemporaryDir elsewhere(QDir::tempPath() + QStringLiteral("/chooser-elsewhere-XXXXXX"));
        QVERIFY(elsewhere.isValid());
        const QString target = elsewhere.path() + QStringLiteral("/target.pro");
        if (change == QLatin1String("unlink target")) {
            QVERIFY(writeFile(target, itemBytes(6)));
            QVERIFY(QFile::link(target, at(QStringLiteral("z.pro"))));
        }
        const QString current = native(at(QStringLiteral("A.pro")));
        // Opens and at once destroys a session only to build the cache with A.pro showing Knife.
        open(current).reset();
        QVERIFY(m_cache.isBuilt());
        // With these bytes a fresh row for A.pro reads Spear, while a reused one still reads
        // Knife.
        QVERIFY(writeFile(at(QStringLiteral("A.pro")), itemBytes(8)));

        QDir folder(root());
        if (change == QLatin1String("add")) {
            QVERIFY(writeFile(at(QStringLiteral("d.pro")), itemBytes(5)));
        } else if (change == QLatin1String("remove")) {
            QVERIFY(folder.remove(QStringLiteral("b.PRO")));
        } else if (change == QLatin1String("rename")) {
            QVERIFY(folder.rename(QStringLiteral("b.PRO"), QStringLiteral("e.pro")));
        } else if (change == QLatin1String("move in")) {
            QVERIFY(writeFile(elsewhere.path() + QStringLiteral("/m.pro"), itemBytes(5)));
            QVERIFY(QFile::rename(elsewhere.path() + QStringLiteral("/m.pro"), at(QStringLiteral("m.pro"))));
        } else if (change == QLatin1String("move out")) {
            QVERIFY(QFile::rename(at(QStringLiteral("b.PRO")), elsewhere.path() + QStringLiteral("/b.PRO")));
        } else if (change == QLatin1String("hidden")) {
            QVERIFY(writeFile(at(QStringLiteral(".more.pro")), itemBytes(5)));
        } else if (change == QLatin1String("mkdir")) {
            QVERIFY(folder.mkdir(QStringLiteral("new")));
        } else if (change == QLatin1String("rmdir")) {
            QVERIFY(folder.rmdir(QStringLiteral("sub.pro")));
        } else if (change == QLatin1String("replace")) {
            const QString moved = elsewhere.path() + QStringLiteral("/moved");
            // Moves the whole folder away and makes a new empty one at the same path holding only
            // A.pro, so the path matches the cache but the names do not.
            QVERIFY(QDir().rename(root(), moved));
            QVERIFY(QDir().mkpath(root()));
            QVERIFY(writeFile(at(QStringLiteral("A.pro")), itemBytes(8)));
        } else if (change == QLatin1String("unlink target")) {
            QVERIFY(QFile::remove(target));
        }

        const auto session = open(current);
        QCOMPARE(session->folder(), root());
        QCOMPARE(session->fileNames(), files);
        QStringList shownSubfolders;
        // Entries outside the chain are the subfolders offered below the current folder; entries
        // in the chain are the folder and its ancestors.
        for (const FolderChain::Entry &entry : session->folderChain().entries())
            if (!entry.inChain)
                shownSubfolders.append(entry.text);
        QCOMPARE(shownSubfolders, subfolders);
        QCOMPARE(session->rows().size(), files.size());
        const QString firstRow =
            row(QStringLiteral("A.pro"), cachedRows ? QStringLiteral("Knife") : QStringLiteral("Spear"));
        // Only the first row is checked for Knife or Spear, since it is the row whose bytes were
        // changed.
        QCOMPARE(session->rows().text(0), firstRow);
        QCOMPARE(m_cache.fileNames(), files);

        // And once more with nothing changed in between: the same again.
        const auto again = open(current);
        QCOMPARE(again->fileNames(), files);
        QCOMPARE(again->rows().texts(), session->rows().texts());
    }

    void cachedRowsUsedOnlyWhenTheyFit_data()
    {
        QTest::addColumn<QStringList>("cacheNames");
        QTest::addColumn<bool>("built");
        QTest::addColumn<bool>("reused");
        const QStringList names{"A.pro", "b.PRO"};
        QTest::newRow("fits") << names << true << true;
        // B.PRO differs from the listed b.PRO only in case, which is still enough to refuse the
        // cached rows.
        QTest::newRow("file renamed since") << QStringList{"A.pro", "B.PRO"} << true << false;
        QTest::newRow("never built") << names << false << false;
    }

    void cachedRowsUsedOnlyWhenTheyFit()
    {
        QFETCH(QStringList, cacheNames);
        QFETCH(bool, built);
        QFETCH(bool, reused);
        QVERIFY(makeItemFolder(root()));
        // Rows of other message lines, to tell them from fresh ones.
        const MessageLines other = *MessageLines::fromBytes(QByteArray("{500}{}{Dagger}\r\n{600}{}{Saber}\r\n"),
                                                            CodePage::named(QStringLiteral("windows-1252")));
        // When built is false m_cache stays default-constructed and is never built, so it must not
        // be reused even though it is empty.
        if (built)
            m_cache = ChooserRows::build(root(), QStringLiteral("*.pro"), ListedNames::of(cacheNames), other);
        const QStringList cached = m_cache.texts();

        const auto session = open(native(at(QStringLiteral("A.pro"))));
        const QStringList fresh{row("A.pro", "Knife"), row("b.PRO", "Sword")};
        QCOMPARE(session->rows().texts(), reused ? cached : fresh);
        QCOMPARE(m_cache.texts(), reused ? cached : fresh);
        // Whether reused or rebuilt, the cache ends up holding the names the session lists.
        QCOMPARE(m_cache.fileNames(), session->fileNames());
    }

    void folderChangeRebuilds()
    {
        QVERIFY(makeItemFolder(root()));
        const QString other = at(QStringLiteral("other"));
        QVERIFY(QDir().mkpath(other));
        const QString current = native(at(QStringLiteral("A.pro")));
        // The first opening builds the rows, because init left the cache empty.
        QCOMPARE(open(current)->rows().texts().first(), row("A.pro", "Knife")); // built: the cache was empty

        QVERIFY(writeFile(at(QStringLiteral("A.pro")), itemBytes(8)));
        const auto session = open(current);
        // Reopening on the same file reuses the cached Knife row despite the new bytes.
        QCOMPARE(session->rows().texts().first(), row("A.pro", "Knife"));
        // Moving to another folder reports both a folder and a rows change. "other" holds no
        // files, so the rows and the cache are empty and the cache now belongs to "other".
        QCOMPARE(session->openFolder(other), ChooserSession::FolderChanged | ChooserSession::RowsChanged);
        QCOMPARE(session->folder(), other);
        QVERIFY(session->rows().texts().isEmpty());
        QVERIFY(m_cache.texts().isEmpty());
        QCOMPARE(m_cache.folder(), other);
        // A trailing slash names the same folder, so nothing is reported as changed.
        QCOMPARE(session->openFolder(other + QStringLiteral("/")), ChooserSession::Changes());
        session->openFolder(root());
        // Coming back to root() rebuilds from the current bytes, so Spear replaces the cached
        // Knife.
        QCOMPARE(session->rows().texts().first(), row("A.pro", "Spear"));
    }

    void filterChoiceRebuildsAndOpensNextTime()
    {
        QVERIFY(makeItemFolder(root()));
        const QString current = native(at(QStringLiteral("A.pro")));
        open(current).reset();
        QVERIFY(writeFile(at(QStringLiteral("A.pro")), itemBytes(8)));

        const auto session = open(current);
        QCOMPARE(session->rows().texts().first(), row("A.pro", "Knife"));
        // A filter choice keeps the folder, so only RowsChanged is reported; the listing switches
        // to "*.*" and the rows are read afresh.
        QCOMPARE(session->chooseFilter(1), ChooserSession::Changes(ChooserSession::RowsChanged));
        QCOMPARE(session->filterIndex(), qint16(1));
        QCOMPARE(session->pattern(), QStringLiteral("*.*"));
        QCOMPARE(session->fileNames(), (QStringList{"A.pro", "b.PRO", "c.txt"}));
        QCOMPARE(session->rows().texts().first(), row("A.pro", "Spear"));
        QCOMPARE(m_cache.pattern(), QStringLiteral("*.*"));

        // The same choice again lists and rebuilds again.
        QVERIFY(writeFile(at(QStringLiteral("A.pro")), itemBytes(6)));
        // Choosing the filter that is already chosen is not skipped: the new bytes show up as
        // Sword.
        QCOMPARE(session->chooseFilter(1), ChooserSession::Changes(ChooserSession::RowsChanged));
        QCOMPARE(session->rows().texts().first(), row("A.pro", "Sword"));
        session->cancel();

        // Passing the session's last filter index to the next opening keeps "*.*"; the cache built
        // under that pattern has three rows.
        const auto again = open(current, session->filterIndex());
        QCOMPARE(again->pattern(), QStringLiteral("*.*"));
        QCOMPARE(again->rows().texts().size(), 3);
    }

    void missingFolderOfCurrentPath_data()
    {
        QTest::addColumn<QString>("currentPath");   // %R stands for the temporary folder
        QTest::addColumn<QString>("programFolder"); // empty: the temporary folder
        QTest::addColumn<QString>("folder");
        // The session climbs from the missing folder to the nearest ancestor that exists, here
        // items.
        QTest::newRow("folder removed") << "%R/items/gone/deeper/x.pro"
                                        << ""
                                        << "%R/items";
        // A relative current path is not resolved against items; the session falls back to the
        // program folder.
        QTest::newRow("relative") << "x.pro"
                                  << ""
                                  << "%R";
        QTest::newRow("relative with folder") << "rel/x.pro"
                                              << ""
                                              << "%R";
        // A missing program folder is handled the same way, falling back to its nearest existing
        // ancestor.
        QTest::newRow("program folder removed") << ""
                                                << "%R/items/gone"
                                                << "%R/items";
    }

    void missingFolderOfCurrentPath()
    {
        QFETCH(QString, currentPath);
        QFETCH(QString, programFolder);
        QFETCH(QString, folder);
        QVERIFY(QDir().mkpath(at(QStringLiteral("items"))));
        QVERIFY(writeFile(at(QStringLiteral("items/A.pro")), itemBytes(5)));
        // QString::replace changes programFolder itself, and the same happens to currentPath and
        // folder below, which is why the fetched values are not const.
        const QString program = programFolder.isEmpty() ? root() : programFolder.replace(QStringLiteral("%R"), root());
        // Built directly rather than through open() so that the program folder can differ from
        // root().
        const ChooserSession session(
            {ChooserMode::Open, native(currentPath.replace(QStringLiteral("%R"), root())), program, 0}, m_cache,
            m_lines, DriveList({QDir::rootPath()}));
        QCOMPARE(session.folder(), folder.replace(QStringLiteral("%R"), root()));
        // Each row matches one listed name, whatever folder the session settled on.
        QCOMPARE(session.rows().size(), session.fileNames().size());
    }

    void emptyFolder()
    {
        const auto session = open();
        QVERIFY(session->fileNames().isEmpty());
        QVERIFY(session->rows().texts().isEmpty());
        // Even an empty listing counts as built, with no rows.
        QVERIFY(m_cache.isBuilt());
        QVERIFY(m_cache.texts().isEmpty());
        // An empty name is refused with WrongFileName and does not end the session.
        QCOMPARE(session->ok(QString()).outcome, Outcome::WrongFileName);
        QCOMPARE(session->ending(), Ending::Closed);
    }

    void unreadableFolderLeavesTheSessionUsable()
    {
        QVERIFY(writeFile(at(QStringLiteral("A.pro")), itemBytes(5)));
        const auto session = open();
        const QString gone = at(QStringLiteral("gone"));
        // A folder that does not exist is still entered: the session shows it with no files, and
        // the chain points at it.
        session->openFolder(gone);
        QCOMPARE(session->folder(), gone);
        QVERIFY(session->fileNames().isEmpty());
        QVERIFY(session->rows().texts().isEmpty());
        const FolderChain &chain = session->folderChain();
        QCOMPARE(chain.entries().at(chain.currentIndex()).path, gone);

        // Returning to a readable folder lists and accepts files as usual.
        session->openFolder(root());
        QCOMPARE(session->fileNames(), QStringList{"A.pro"});
        QCOMPARE(session->ok(QStringLiteral("A.pro")).outcome, Outcome::Accept);
        QCOMPARE(session->acceptedPath(), native(at(QStringLiteral("A.pro"))));
    }

    void driveChoiceShowsItsRoot()
    {
        const auto session = open(QString(), 0, ChooserMode::Open, DriveList({QDir::rootPath(), root()}));
        // The program folder root() is itself listed as drive 1, and that entry is chosen over the
        // file-system root, which also contains it.
        QCOMPARE(session->driveIndex(), 1);
        // Indices outside the two drives, -1 and 2, change nothing and leave the folder where it
        // was.
        QCOMPARE(session->chooseDrive(-1), ChooserSession::Changes()); // no drive, no change
        QCOMPARE(session->chooseDrive(2), ChooserSession::Changes());
        QCOMPARE(session->folder(), root());

        // Only FolderChanged is required here; whether rows changed as well is not checked.
        QVERIFY(session->chooseDrive(0) & ChooserSession::FolderChanged);
        QCOMPARE(session->folder(), QDir::rootPath());
        QCOMPARE(session->driveIndex(), 0);
        QCOMPARE(session->folderChain().entries().first().path, QDir::rootPath());

        // The chain starts at the root of the folder's own drive.
        session->openFolder(at(QStringLiteral("one")));
        // Entering a folder under root() switches the drive back to 1, so the chain's first entry
        // is root() in native form.
        QCOMPARE(session->driveIndex(), 1);
        QCOMPARE(session->folderChain().entries().first().path, root());
        QCOMPARE(session->folderChain().entries().first().text, native(root()));
    }

    void rowsOfAFileThatCannotBeRead()
    {
#ifdef Q_OS_LINUX
        // Reading a process's memory at address 0 fails, also for root.
        if (!QFileInfo(QStringLiteral("/proc/self/mem")).isFile())
            QSKIP("no /proc/self/mem");
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), at(QStringLiteral("mem.pro"))));
        QVERIFY(writeFile(at(QStringLiteral("A.pro")), itemBytes(5)));

        const auto session = open();
        // The link is listed, so a file that cannot be read still appears in the names and rows.
        QCOMPARE(session->fileNames(), (QStringList{"A.pro", "mem.pro"}));
        const QStringList rows = session->rows().texts();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0), row("A.pro", "Knife"));
        // The unreadable file's row starts with its name and has no item text, and it does not
        // show the wrong-type text either.
        QVERIFY(rows.at(1).startsWith(row("mem.pro", QString())));
        QVERIFY(!rows.at(1).endsWith(QStringLiteral("not .pro file type")));

        QCOMPARE(session->fileOfRow(1), QStringLiteral("mem.pro"));
        // The unreadable file is refused with WrongFileName, and the session stays open, so a
        // readable row can still be accepted afterwards.
        QCOMPARE(session->ok(QStringLiteral("mem.pro")).outcome, Outcome::WrongFileName);
        QCOMPARE(session->ending(), Ending::Closed);
        QCOMPARE(session->ok(session->fileOfRow(0)).outcome, Outcome::Accept);
        QCOMPARE(session->acceptedPath(), native(at(QStringLiteral("A.pro"))));
#else
        QSKIP("needs /proc");
#endif
    }

    void rowPickCopiesTheFilesOwnName_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        // Rows follow the listed order, with SWORD.PRO before zz.pro, and a pick returns the name
        // exactly as it is on disk.
        QTest::newRow("first") << 0 << "SWORD.PRO";
        QTest::newRow("last") << 1 << "zz.pro";
        // Indices below zero or past the last row give an empty name.
        QTest::newRow("no row") << -1 << "";
        QTest::newRow("past the last") << 2 << "";
    }

    void rowPickCopiesTheFilesOwnName()
    {
        QFETCH(int, row);
        QFETCH(QString, name);
        QVERIFY(writeFile(at(QStringLiteral("SWORD.PRO")), itemBytes(6)));
        QVERIFY(writeFile(at(QStringLiteral("zz.pro")), itemBytes(5)));
        QCOMPARE(open()->fileOfRow(row), name);
    }

    void endings_data()
    {
        QTest::addColumn<ChooserMode>("mode");
        QTest::addColumn<QString>("typed");
        // Agreeing matters only in Save mode, when ok on an existing file asks whether to
        // overwrite it.
        QTest::addColumn<bool>("agree"); // to the overwrite question, when asked
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<QString>("accepted");
        const ChooserMode open = ChooserMode::Open;
        const ChooserMode save = ChooserMode::Save;
        QTest::newRow("accepted") << open << "A.pro" << false << false << Ending::Accepted << "A.pro";
        QTest::newRow("refused") << open << "nothere" << false << false << Ending::Closed << "";
        QTest::newRow("refused, then cancelled") << open << "nothere" << false << true << Ending::Cancelled << "";
        // In Save mode a name without an extension gets ".pro" added, so typing "new" accepts
        // new.pro.
        QTest::newRow("save new") << save << "new" << false << false << Ending::Accepted << "new.pro";
        QTest::newRow("overwrite agreed") << save << "A.pro" << true << false << Ending::Accepted << "A.pro";
        // When the overwrite question goes unanswered, the session stays Closed and accepts
        // nothing.
        QTest::newRow("overwrite refused") << save << "A.pro" << false << false << Ending::Closed << "";
    }

    void endings()
    {
        QFETCH(ChooserMode, mode);
        QFETCH(QString, typed);
        QFETCH(bool, agree);
        QFETCH(bool, cancel);
        QFETCH(Ending, ending);
        QFETCH(QString, accepted);
        QVERIFY(makeItemFolder(root()));

        const auto session = open(QString(), 0, mode);
        QCOMPARE(session->mode(), mode);
        const ChooserPath::Result result = session->ok(typed);
        if (agree)
            session->agreeToOverwrite(result);
        if (cancel)
            session->cancel();
        QCOMPARE(session->ending(), ending);
        // acceptedPath stays empty unless the ending is Accepted.
        QCOMPARE(session->acceptedPath(), accepted.isEmpty() ? QString() : native(at(accepted)));
    }

    void agreeingToNoQuestionAcceptsNothing()
    {
        QVERIFY(makeItemFolder(root()));
        const auto session = open(QString(), 0, ChooserMode::Save);
        const ChooserPath::Result refused = session->ok(QString());
        QCOMPARE(refused.outcome, Outcome::WrongFileName);
        // Agreeing to a result that asked nothing accepts nothing. The same holds for the
        // FileNotFound result below, even though it names an existing file.
        session->agreeToOverwrite(refused);
        session->agreeToOverwrite({Outcome::FileNotFound, native(at(QStringLiteral("A.pro")))});
        QCOMPARE(session->ending(), Ending::Closed);
        QVERIFY(session->acceptedPath().isEmpty());
    }

    void choosingTheCurrentFileAcceptsItAgain()
    {
        QVERIFY(writeFile(at(QStringLiteral("A.pro")), itemBytes(5)));
        const QString current = native(at(QStringLiteral("A.pro")));
        const auto session = open(current);
        // Accepting the file the session was opened on ends it as Accepted with that same path.
        QCOMPARE(session->ok(session->fileOfRow(0)).outcome, Outcome::Accept);
        QCOMPARE(session->ending(), Ending::Accepted);
        QCOMPARE(session->acceptedPath(), current);
    }
};

// Runs without a QApplication, since the session needs no window.
QTEST_APPLESS_MAIN(TstChooserSession)
#include "tst_chooser_session.moc"
