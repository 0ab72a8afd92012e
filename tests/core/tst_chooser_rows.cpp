// The rows of the chooser's last listing: what a rebuild keeps, and when
// they may stand for a listing again.
#include "ChooserFixture.h"

#include "chooser/ChooserRows.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace ChooserFixture;

class TstChooserRows : public QObject
{
    Q_OBJECT

private slots:
    void builtFromTheNamesGiven()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(makeItemFolder(dir.path()));
        const QStringList names{"b.PRO", "A.pro", "c.txt"};
        const ChooserRows built = ChooserRows::build(dir.path(), QStringLiteral("*.*"), names, messageLines());
        QVERIFY(built.built);
        QCOMPARE(built.folder, dir.path());
        QCOMPARE(built.pattern, QStringLiteral("*.*"));
        QCOMPARE(built.fileNames, names);
        QCOMPARE(built.rows,
                 (QStringList{row("b.PRO", "Sword"), row("A.pro", "Knife"), row("c.txt", "not .pro file type")}));
    }

    void emptyListingIsBuiltToo()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const ChooserRows built = ChooserRows::build(dir.path(), QStringLiteral("*.pro"), {}, messageLines());
        QVERIFY(built.built);
        QVERIFY(built.rows.isEmpty());
        QVERIFY(built.fits(dir.path(), QStringLiteral("*.pro"), {}));
        QVERIFY(!ChooserRows().fits(dir.path(), QStringLiteral("*.pro"), {}));
    }

    void fits_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("built");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<bool>("fits");
        const QStringList names{"A.pro", "b.PRO"};
        QTest::newRow("fits") << "/items"
                              << "*.pro" << names << true << 2 << true;
        QTest::newRow("other folder") << "/other"
                                      << "*.pro" << names << true << 2 << false;
        QTest::newRow("other pattern") << "/items"
                                       << "*.*" << names << true << 2 << false;
        QTest::newRow("file added since") << "/items"
                                          << "*.pro" << QStringList{"A.pro"} << true << 1 << false;
        QTest::newRow("file renamed since") << "/items"
                                            << "*.pro" << QStringList{"A.pro", "B.PRO"} << true << 2 << false;
        QTest::newRow("never built") << "/items"
                                     << "*.pro" << names << false << 2 << false;
        QTest::newRow("a row missing") << "/items"
                                       << "*.pro" << names << true << 1 << false;
    }

    // The listing now: "/items", "*.pro", A.pro and b.PRO.
    void fits()
    {
        QFETCH(QString, folder);
        QFETCH(QString, pattern);
        QFETCH(QStringList, names);
        QFETCH(bool, built);
        QFETCH(int, rowCount);
        QFETCH(bool, fits);
        ChooserRows cache;
        cache.folder = folder;
        cache.pattern = pattern;
        cache.fileNames = names;
        cache.built = built;
        for (int i = 0; i < rowCount; ++i)
            cache.rows.append(QStringLiteral("cached row"));
        QCOMPARE(cache.fits(QStringLiteral("/items"), QStringLiteral("*.pro"), {"A.pro", "b.PRO"}), fits);
    }
};

QTEST_APPLESS_MAIN(TstChooserRows)
#include "tst_chooser_rows.moc"
