// Replacing a file on a disk that is full, or that fills up part way through
// the write, must fail and leave the old file whole, with nothing beside it.
#include "CoreTestSupport.h"
#include "SmallDisk.h"

#include "core/SafeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

constexpr int PageSize = 4096;

} // namespace

class TstFullDisk : public QObject
{
    Q_OBJECT

private slots:
    void replaceOnFullDisk_data();
    void replaceOnFullDisk();
};

void TstFullDisk::replaceOnFullDisk_data()
{
    QTest::addColumn<int>("freePages");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<int>("size");

    // Small writes are buffered and fail only when flushed; large ones fail
    // in the write itself.
    QTest::newRow("full, new file") << 0 << false << 100;
    QTest::newRow("full, small file") << 0 << true << 100;
    QTest::newRow("full, large file") << 0 << true << 40000;
    QTest::newRow("fills up part way, 8000 bytes") << 1 << true << 8000;
    QTest::newRow("fills up part way, large file") << 1 << true << 40000;
}

void TstFullDisk::replaceOnFullDisk()
{
    QFETCH(int, freePages);
    QFETCH(bool, existing);
    QFETCH(int, size);

    const SmallDisk smallDisk;
    if (!smallDisk.mounted())
        QSKIP(qPrintable(smallDisk.skipReason()));
    const QString disk = smallDisk.path();

    const QString path = QDir(disk).filePath(QStringLiteral("pro_item.msg"));
    const QByteArray old(300, 'o');
    if (existing)
        QVERIFY(writeFile(path, old));

    QVERIFY(smallDisk.fill(qint64(freePages) * PageSize));
    const QStringList entries = entriesOf(disk);

    QByteArray content(size, '\0');
    for (int i = 0; i < size; ++i)
        content[i] = char('a' + i % 26);
    QVERIFY(!SafeFileWriter::replace(path, content));
    if (existing)
        QCOMPARE(readFile(path), old);
    else
        QVERIFY(!QFile::exists(path));
    QCOMPARE(entriesOf(disk), entries);

    // With room again the same content is written whole.
    QVERIFY(QFile::remove(smallDisk.fillerPath()));
    QVERIFY(SafeFileWriter::replace(path, content));
    QCOMPARE(readFile(path), content);
    QCOMPARE(entriesOf(disk), QStringList{QStringLiteral("pro_item.msg")});
}

QTEST_GUILESS_MAIN(TstFullDisk)
#include "tst_full_disk.moc"
