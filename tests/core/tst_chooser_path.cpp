// The rules of the chooser's OK action: the path the name box asks for, and
// the refusals, on a real temporary folder.
#include "ChooserFixture.h"

#include "chooser/ChooserPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace ChooserFixture;
using Outcome = ChooserPath::Outcome;

// Registering the types lets them be QTest data columns and be read with QFETCH.
Q_DECLARE_METATYPE(ChooserMode)
Q_DECLARE_METATYPE(ChooserPath::Outcome)

class TstChooserPath : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    MessageLines m_lines = messageLines();

    QString root() const { return QDir::cleanPath(m_dir->path()); }
    QString at(const QString &relative) const { return root() + u'/' + relative; }
    // Replaces every "%R" with the temporary folder, which is only known at run time, so that rows
    // can write absolute paths under it.
    QString withRoot(QString text) const { return text.replace(QStringLiteral("%R"), root()); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/chooser-XXXXXX"));
        QVERIFY(m_dir->isValid());
        // The extension rule looks at dots anywhere in the path; a temporary folder such as
        // "/tmp/a.b/chooser-…" would stop ".pro" from being added in rows that expect it.
        if (root().contains(u'.'))
            QSKIP("the temporary folder's path holds a '.', which the extension rule depends on");
    }

    void cleanup() { m_dir.reset(); }

    void fileNameOf_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        // The rows use the platform's own separator: '/' on Unix, '\\' on Windows.
        const QString sep = QDir::separator();
        QTest::newRow("plain") << "sword.pro"
                               << "sword.pro";
        QTest::newRow("folders") << QString("a" + sep + "b" + sep + "c.pro") << "c.pro";
        // Text that ends in a separator names a folder, so its file name is empty.
        QTest::newRow("ends in separator") << QString("items" + sep) << "";
        QTest::newRow("empty") << ""
                               << "";
        // Only the separator splits the text, so a drive-style colon is kept as part of the name.
        QTest::newRow("colon is no separator") << "C:sword"
                                               << "C:sword";
    }

    void fileNameOf()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(ChooserPath::FileNameOf(text), name);
    }

    // Paths written with "/" here; the chooser takes and gives native ones.
    void requestedPath_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("path"); // empty: the name box names no file

        // In these rows ".pro" is added only when neither the folder nor the typed text holds a
        // dot anywhere.
        QTest::newRow("name joined to the folder") << "/items"
                                                   << "sword"
                                                   << "/items/sword.pro";
        QTest::newRow("extension kept") << "/items"
                                        << "sword.txt"
                                        << "/items/sword.txt";
        QTest::newRow("a dot in the folder: no extension added") << "/old.data/items"
                                                                 << "sword"
                                                                 << "/old.data/items/sword";
        // The top folder "/" gives "/sword.pro", not "//sword.pro".
        QTest::newRow("top folder: one separator") << "/"
                                                   << "sword"
                                                   << "/sword.pro";
        QTest::newRow("absolute path, whatever the folder") << "/items"
                                                            << "/other/sword"
                                                            << "/other/sword.pro";
        // Typed text with a separator that is not absolute is taken relative to the shown folder.
        QTest::newRow("path with a separator, taken in the folder") << "/items"
                                                                    << "other/sword"
                                                                    << "/items/other/sword.pro";
        QTest::newRow("a dot in the typed folder") << "/items"
                                                   << "v1.2/sword"
                                                   << "/items/v1.2/sword";
        // An empty expected path: whenever the typed text leaves no file name, no path is asked
        // for.
        QTest::newRow("ends in a separator") << "/items"
                                             << "other/"
                                             << "";
        QTest::newRow("a lone separator") << "/items"
                                          << "/"
                                          << "";
        QTest::newRow("empty") << "/items"
                               << ""
                               << "";
        // Only where '/' is the separator is a backslash an ordinary name character.
        if (QDir::separator() == u'/')
            QTest::newRow("a backslash is a name character") << "/items"
                                                             << "a\\sword"
                                                             << "/items/a\\sword.pro";
    }

    void requestedPath()
    {
        QFETCH(QString, folder);
        QFETCH(QString, typed);
        QFETCH(QString, path);
        // The folder is passed as written; the typed text and the expected path are turned into
        // native form.
        QCOMPARE(ChooserPath::requestedPath(folder, native(typed)), native(path));
    }

    void check_data()
    {
        QTest::addColumn<ChooserMode>("mode");
        QTest::addColumn<QString>("shown"); // folder shown, under the temporary folder
        QTest::addColumn<QString>("typed"); // %R stands for the temporary folder
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("path"); // the path of Accept and AskOverwrite

        const ChooserMode open = ChooserMode::Open;
        const ChooserMode save = ChooserMode::Save;
        QTest::newRow("empty name") << open << ""
                                    << "" << Outcome::WrongFileName << "";
        QTest::newRow("ends in separator") << open << ""
                                           << "items/" << Outcome::WrongFileName << "";
        // QStringLiteral keeps the embedded NUL and what follows it; a plain char literal would
        // end at the NUL.
        QTest::newRow("NUL in the name") << open << "" << QStringLiteral("A\0.pro") << Outcome::WrongFileName << "";
        QTest::newRow("item file") << open << ""
                                   << "A.pro" << Outcome::Accept << "%R/A.pro";
        QTest::newRow("extension added") << open << ""
                                         << "A" << Outcome::Accept << "%R/A.pro";
        // The file on disk is "A.pro", so the lookup is by exact letter case.
        QTest::newRow("other letter case") << open << ""
                                           << "a.pro" << Outcome::FileNotFound << "";
        // nameless.pro is written by check() below and is accepted like any other item file.
        QTest::newRow("item without a name") << open << ""
                                             << "nameless.pro" << Outcome::Accept << "%R/nameless.pro";
        QTest::newRow("not an item") << open << ""
                                     << "c.txt" << Outcome::NotItemFile << "";
        // short.pro holds only 4 bytes, written in check(), and fails the item test.
        QTest::newRow("short file") << open << ""
                                    << "short.pro" << Outcome::NotItemFile << "";
        QTest::newRow("missing") << open << ""
                                 << "nothere" << Outcome::FileNotFound << "";
        // A hidden file is not found when opening, yet saving over it still asks to overwrite.
        QTest::newRow("hidden file") << open << ""
                                     << ".hidden.pro" << Outcome::FileNotFound << "";
        QTest::newRow("folder named .pro") << open << ""
                                           << "sub.pro" << Outcome::FileNotFound << "";
        QTest::newRow("relative path") << open << ""
                                       << "items/SPEAR" << Outcome::Accept << "%R/items/SPEAR.pro";
        // An absolute typed path ignores the shown folder.
        QTest::newRow("absolute path") << open << "items"
                                       << "%R/A" << Outcome::Accept << "%R/A.pro";
        // The folder holds a dot, so no ".pro" is added and "sword" alone is missing.
        QTest::newRow("dotted folder, no extension") << open << "old.data/items"
                                                     << "sword" << Outcome::FileNotFound << "";
        QTest::newRow("dotted folder, typed extension")
            << open << "old.data/items"
            << "sword.pro" << Outcome::Accept << "%R/old.data/items/sword.pro";

        QTest::newRow("save new name") << save << ""
                                       << "sword" << Outcome::Accept << "%R/sword.pro";
        QTest::newRow("save keeps extension") << save << ""
                                              << "sword.txt" << Outcome::Accept << "%R/sword.txt";
        QTest::newRow("save in dotted folder") << save << "old.data/items"
                                               << "new" << Outcome::Accept << "%R/old.data/items/new";
        QTest::newRow("save relative") << save << ""
                                       << "items/sword" << Outcome::Accept << "%R/items/sword.pro";
        // Save to an existing file anywhere asks before overwriting and returns that file's path.
        QTest::newRow("save absolute elsewhere")
            << save << "items"
            << "%R/old.data/items/sword.pro" << Outcome::AskOverwrite << "%R/old.data/items/sword.pro";
        // Nothing could be saved there.
        QTest::newRow("save in a missing folder") << save << ""
                                                  << "other/sword" << Outcome::WrongFileName << "";
        // The folder of the path does not exist, so nothing could be saved there.
        QTest::newRow("save absolute in a missing folder")
            << save << "items"
            << "/nonexistent-protowright/sword" << Outcome::WrongFileName << "";
        QTest::newRow("save over an item") << save << ""
                                           << "A.pro" << Outcome::AskOverwrite << "%R/A.pro";
        // Save asks before overwriting any existing file; it does not check whether that file is
        // an item.
        QTest::newRow("save over non-item, no item test") << save << ""
                                                          << "c.txt" << Outcome::AskOverwrite << "%R/c.txt";
        QTest::newRow("save over hidden file asks") << save << ""
                                                    << ".hidden.pro" << Outcome::AskOverwrite << "%R/.hidden.pro";
        QTest::newRow("save empty name") << save << ""
                                         << "" << Outcome::WrongFileName << "";
        QTest::newRow("save ends in separator") << save << ""
                                                << "items/" << Outcome::WrongFileName << "";
    }

    void check()
    {
        QFETCH(ChooserMode, mode);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(Outcome, outcome);
        QFETCH(QString, path);

        // The fixture's folder plus nameless.pro, the 4-byte short.pro, items/SPEAR.pro and
        // old.data/items/sword.pro, which the rows rely on.
        QVERIFY(makeItemFolder(root()));
        QVERIFY(writeFile(at(QStringLiteral("nameless.pro")), itemBytes(7)));
        QVERIFY(writeFile(at(QStringLiteral("short.pro")), QByteArray("\0\0\0\5", 4)));
        QVERIFY(QDir().mkpath(at(QStringLiteral("items"))));
        QVERIFY(writeFile(at(QStringLiteral("items/SPEAR.pro")), itemBytes(8)));
        QVERIFY(QDir().mkpath(at(QStringLiteral("old.data/items"))));
        QVERIFY(writeFile(at(QStringLiteral("old.data/items/sword.pro")), itemBytes(6)));

        // An empty "shown" means the temporary folder itself.
        const QString folder = shown.isEmpty() ? root() : at(shown);
        const ChooserPath::Result result = ChooserPath::check(folder, native(withRoot(typed)), mode, m_lines);
        QCOMPARE(result.outcome, outcome);
        // The data rows give a path only for these two outcomes, so only then is it compared.
        if (outcome == Outcome::Accept || outcome == Outcome::AskOverwrite)
            QCOMPARE(result.path, native(withRoot(path)));
        // The checks never create a file.
        QVERIFY(!QFile::exists(at(QStringLiteral("sword.pro"))));
        QVERIFY(!QFile::exists(at(QStringLiteral("items/sword.pro"))));
        QVERIFY(!QFile::exists(at(QStringLiteral("old.data/items/new"))));
    }

    // Runs against the real top folder; the file must not exist first, or Save would ask to
    // overwrite instead of accepting.
    void topFolderGetsOneSeparator()
    {
        const QString name = QStringLiteral("protowright-chooser-test");
        // A leftover file would turn the expected Accept into AskOverwrite.
        QVERIFY(!QFile::exists(QDir::rootPath() + name + QStringLiteral(".pro")));
        const ChooserPath::Result result = ChooserPath::check(QDir::rootPath(), name, ChooserMode::Save, m_lines);
        QCOMPARE(result.outcome, Outcome::Accept);
        QCOMPARE(result.path, native(QDir::rootPath() + name + QStringLiteral(".pro")));
    }

    void unreadableItemFile()
    {
#ifdef Q_OS_LINUX
        // Reading a process's memory at address 0 fails, also for root.
        if (!QFileInfo(QStringLiteral("/proc/self/mem")).isFile())
            QSKIP("no /proc/self/mem");
        // The link names a regular file, so the lookup finds it and only reading its bytes fails;
        // Open then reports WrongFileName, not NotItemFile.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), at(QStringLiteral("mem.pro"))));
        QCOMPARE(ChooserPath::check(root(), QStringLiteral("mem.pro"), ChooserMode::Open, m_lines).outcome,
                 Outcome::WrongFileName);
#else
        QSKIP("needs /proc");
#endif
    }
};

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TstChooserPath)
#include "tst_chooser_path.moc"
