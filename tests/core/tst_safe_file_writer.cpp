#include "CoreTestSupport.h"
#include "core/SafeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

} // namespace

class TstSafeFileWriter : public QObject
{
    Q_OBJECT
private slots:
    void isReadOnly_data();
    void isReadOnly();
    void createsNewFile();
    void replacesLongerFile();
    void keepsPermissions_data();
    void keepsPermissions();
    void refusesReadOnlyFile_data();
    void refusesReadOnlyFile();
    void failsWithoutFolder();
    void failsOnFolder();
    void writesThroughLink();
};

void TstSafeFileWriter::isReadOnly_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("expected");

    QTest::newRow("0644") << 0644 << false;
    QTest::newRow("0600") << 0600 << false;
    QTest::newRow("0444") << 0444 << true;
    QTest::newRow("0400") << 0400 << true;
    QTest::newRow("0000") << 0000 << true;
}

void TstSafeFileWriter::isReadOnly()
{
    QFETCH(int, mode);
    QFETCH(bool, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.pro"));
    QVERIFY(!SafeFileWriter::isReadOnly(path));
    QVERIFY(writeFile(path, "x"));
    QVERIFY(setMode(path, mode));
    QCOMPARE(modeOf(path), mode);
    QCOMPARE(SafeFileWriter::isReadOnly(path), expected);
}

void TstSafeFileWriter::createsNewFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("new.pro"));
    const QByteArray bytes("\x00\x01\r\n\x1a\xff", 6);
    QVERIFY(SafeFileWriter::replace(path, bytes));
    QCOMPARE(readFile(path), bytes);
    // Nothing is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("new.pro")});
}

void TstSafeFileWriter::replacesLongerFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("long.pro"));
    QVERIFY(writeFile(path, QByteArray(200, 'x')));
    QVERIFY(SafeFileWriter::replace(path, QByteArray("abc")));
    QCOMPARE(readFile(path), QByteArray("abc"));
    QVERIFY(SafeFileWriter::replace(path, QByteArray()));
    QCOMPARE(QFileInfo(path).size(), 0);
}

void TstSafeFileWriter::keepsPermissions_data()
{
    QTest::addColumn<int>("mode");

    QTest::newRow("0600") << 0600;
    QTest::newRow("0640") << 0640;
    QTest::newRow("0666") << 0666;
    QTest::newRow("0755") << 0755;
    QTest::newRow("0200") << 0200;
}

void TstSafeFileWriter::keepsPermissions()
{
    QFETCH(int, mode);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("p.pro"));
    QVERIFY(writeFile(path, "old"));
    QVERIFY(setMode(path, mode));
    QCOMPARE(modeOf(path), mode);

    QVERIFY(SafeFileWriter::replace(path, "new"));
    QCOMPARE(modeOf(path), mode);
    QCOMPARE(readFile(path), QByteArray("new"));
}

void TstSafeFileWriter::refusesReadOnlyFile_data()
{
    QTest::addColumn<int>("mode");

    QTest::newRow("0444") << 0444;
    QTest::newRow("0400") << 0400;
    QTest::newRow("0000") << 0000;
}

void TstSafeFileWriter::refusesReadOnlyFile()
{
    QFETCH(int, mode);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("ro.pro"));
    const QByteArray old("\x01\x02\x03", 3);
    QVERIFY(writeFile(path, old));
    QVERIFY(setMode(path, mode));

    QVERIFY(!SafeFileWriter::replace(path, "new content"));
    QVERIFY(setMode(path, 0600));
    QCOMPARE(readFile(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("ro.pro")});
}

void TstSafeFileWriter::failsWithoutFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("missing/x.pro"));
    QVERIFY(!SafeFileWriter::replace(path, "abc"));
    QVERIFY(!QFileInfo::exists(path));
}

void TstSafeFileWriter::failsOnFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("sub"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QVERIFY(writeFile(path + QStringLiteral("/inside"), "keep"));
    QVERIFY(!SafeFileWriter::replace(path, "abc"));
    QVERIFY(QFileInfo(path).isDir());
    QCOMPARE(readFile(path + QStringLiteral("/inside")), QByteArray("keep"));
}

void TstSafeFileWriter::writesThroughLink()
{
    // A linked item file stays linked; the file it points to gets the bytes.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("real.pro"));
    const QString link = dir.filePath(QStringLiteral("link.pro"));
    QVERIFY(writeFile(target, "old"));
    QVERIFY(QFile::link(target, link));

    QVERIFY(SafeFileWriter::replace(link, "new"));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readFile(target), QByteArray("new"));
}

QTEST_APPLESS_MAIN(TstSafeFileWriter)
#include "tst_safe_file_writer.moc"
