/*
 * Tests ReadProtoFile and WriteProtoFile against real files in a temporary folder. Each test
 * builds records with sampleRecord, lets a FailureLog wrap every call's result, and then checks
 * three things: the bytes on disk, the buffer's contents, and which failures the log collected. A
 * failed read must leave the buffer as it was. A failed write must leave the target file, its mode
 * and its folder untouched. The log keeps collecting across calls, so the last test can count
 * every failure from a mixed sequence.
 */
#include "CoreTestSupport.h"
#include "record/ProtoFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A record with every byte value and the bytes a text-mode transfer would
// change: CR LF, a lone LF, NUL, Ctrl-Z.
QByteArray sampleRecord(int size)
{
    // Each byte starts as (i * 7 + 13) & 0xff, so a size of 3 gives 0x0d 0x14 0x1b before the tail
    // is overwritten.
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + 13) & 0xff);
    // The explicit length of 6 is needed because the text holds a NUL; without it QByteArray would
    // stop at the NUL and keep only three bytes.
    const QByteArray awkward("\r\n\n\x00\x1a\r", 6);
    // The awkward bytes go in from the end backwards, so the record always ends in CR. For size 3
    // the result is LF LF CR, and for size 1 it is just CR.
    for (int i = 0; i < awkward.size() && i < size; ++i)
        bytes[size - 1 - i] = awkward.at(i);
    return bytes;
}

QStringList entriesOf(const QString &folder)
{
    // Hidden entries are listed too, so a dot-named leftover from a save would make the
    // comparisons fail. Sorting by name gives a fixed order to compare against.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

class TstProtoFile : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void overwritesLongerFile();
    void readOnlyTargetIsRefused_data();
    void readOnlyTargetIsRefused();
    void failedReadKeepsBuffer_data();
    void failedReadKeepsBuffer();
    void writeIntoMissingFolderFails();
    void savedFileKeepsPermissions();
    void worksAgainAfterFailures();
};

void TstProtoFile::roundTrip_data()
{
    QTest::addColumn<int>("size");

    QTest::newRow("one byte") << 1;
    QTest::newRow("common block only") << 0x39;
    // 0x7a + 9 is 131 bytes. The sizes run from a single byte up to 8000.
    QTest::newRow("weapon with trailing bytes") << 0x7a + 9;
    QTest::newRow("largest record") << 8000;
}

void TstProtoFile::roundTrip()
{
    QFETCH(int, size);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("source.pro"));
    const QString target = dir.filePath(QStringLiteral("target.pro"));
    const QByteArray bytes = sampleRecord(size);
    QVERIFY(writeFile(source, bytes));

    FailureLog failures;
    // The buffer starts with eight unrelated bytes, so the size check below proves that a read
    // replaces the contents rather than appending to them.
    ProtoBuffer buffer(QByteArray("previous"));
    // The log's call operator gives back something QVERIFY treats as success, and it records each
    // failure in list, which the last check expects to be empty.
    QVERIFY(failures(ReadProtoFile(source, buffer)));
    QCOMPARE(buffer.size(), size);
    QCOMPARE(buffer.bytes(), bytes);

    QVERIFY(failures(WriteProtoFile(target, buffer)));
    QCOMPARE(readFile(target), bytes);
    QCOMPARE(buffer.bytes(), bytes);
    QVERIFY(failures.list.isEmpty());
    // Only the two record files may be in the folder, so the write must leave no side file behind.
    QCOMPARE(entriesOf(dir.path()), (QStringList{QStringLiteral("source.pro"), QStringLiteral("target.pro")}));
}

void TstProtoFile::overwritesLongerFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("item.pro"));
    QVERIFY(writeFile(path, QByteArray(300, '\x5a')));

    FailureLog failures;
    const ProtoBuffer buffer(sampleRecord(0x84));
    QVERIFY(failures(WriteProtoFile(path, buffer)));
    // 300 bytes are overwritten with 0x84 = 132 bytes. The size check proves the file is cut to
    // the new length, not just overwritten at its start.
    QCOMPARE(QFileInfo(path).size(), 0x84);
    QCOMPARE(readFile(path), buffer.bytes());
    QVERIFY(failures.list.isEmpty());
}

void TstProtoFile::readOnlyTargetIsRefused_data()
{
    QTest::addColumn<int>("mode");

    QTest::newRow("chmod a-w") << 0444;
    QTest::newRow("owner read only") << 0400;
}

void TstProtoFile::readOnlyTargetIsRefused()
{
    QFETCH(int, mode);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("locked.pro"));
    const QByteArray old = sampleRecord(0x60);
    QVERIFY(writeFile(path, old));
    QVERIFY(setMode(path, mode));

    FailureLog failures;
    const ProtoBuffer buffer(sampleRecord(0x39));
    // The write must report failure, and the single entry in the log must name the file and the
    // permission step.
    QVERIFY(!failures(WriteProtoFile(path, buffer)));

    QCOMPARE(failures.list.size(), 1);
    QCOMPARE(failures.list.at(0).path, path);
    QCOMPARE(failures.list.at(0).step, Failure::Step::Permissions);
    QCOMPARE(readFile(path), old);
    // Besides keeping its old bytes, the locked file must keep exactly the mode the row set.
    QCOMPARE(modeOf(path), mode);
    QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("locked.pro")});
}

void TstProtoFile::failedReadKeepsBuffer_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("missing file") << "nothing.pro";
    QTest::newRow("missing folder") << "nowhere/item.pro";
    QTest::newRow("folder") << "folder.pro";
}

void TstProtoFile::failedReadKeepsBuffer()
{
    QFETCH(QString, name);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder is made in every row, so only the "folder" row points at it. The other rows name
    // a file or folder that does not exist.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.pro")));
    const QString path = dir.filePath(name);

    FailureLog failures;
    const QByteArray previous = sampleRecord(0x7d);
    ProtoBuffer buffer(previous);
    QVERIFY(!failures(ReadProtoFile(path, buffer)));

    // Whatever the cause, the previous 0x7d bytes must still be in the buffer after the failed
    // read.
    QCOMPARE(buffer.bytes(), previous);
    QCOMPARE(failures.list.size(), 1);
    QCOMPARE(failures.list.at(0).path, path);
}

void TstProtoFile::writeIntoMissingFolderFails()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("nowhere/item.pro"));

    FailureLog failures;
    QVERIFY(!failures(WriteProtoFile(path, ProtoBuffer(sampleRecord(0x39)))));
    QCOMPARE(failures.list.size(), 1);
    QCOMPARE(failures.list.at(0).path, path);
    QCOMPARE(failures.list.at(0).step, Failure::Step::Create);
    // The failed create must leave the folder empty, without the missing subfolder or any partial
    // file.
    QVERIFY(entriesOf(dir.path()).isEmpty());
}

void TstProtoFile::savedFileKeepsPermissions()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("shared.pro"));
    QVERIFY(writeFile(path, sampleRecord(0x39)));
    QVERIFY(setMode(path, 0664));

    FailureLog failures;
    QVERIFY(failures(WriteProtoFile(path, ProtoBuffer(sampleRecord(0x3a)))));
    // Mode 0664 must survive the write, which also grows the file from 0x39 to 0x3a bytes.
    QCOMPARE(modeOf(path), 0664);
    QCOMPARE(readFile(path), sampleRecord(0x3a));
}

void TstProtoFile::worksAgainAfterFailures()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString good = dir.filePath(QStringLiteral("good.pro"));
    const QString locked = dir.filePath(QStringLiteral("locked.pro"));
    const QString saved = dir.filePath(QStringLiteral("saved.pro"));
    QVERIFY(writeFile(good, sampleRecord(0x84)));
    QVERIFY(writeFile(locked, sampleRecord(0x39)));
    QVERIFY(setMode(locked, 0444));

    FailureLog failures;
    ProtoBuffer buffer;
    QVERIFY(!failures(ReadProtoFile(dir.filePath(QStringLiteral("missing.pro")), buffer)));
    // A default buffer stays empty when the read fails.
    QVERIFY(buffer.isEmpty());
    QVERIFY(failures(ReadProtoFile(good, buffer)));
    QCOMPARE(buffer.bytes(), sampleRecord(0x84));

    // The locked write fails while the other calls succeed. Together with the missing read, this
    // gives the two failures counted at the end.
    QVERIFY(!failures(WriteProtoFile(locked, buffer)));
    QVERIFY(failures(WriteProtoFile(saved, buffer)));
    QCOMPARE(readFile(saved), sampleRecord(0x84));

    // The read-only file can be saved once its owner allows it again.
    QVERIFY(setMode(locked, 0644));
    QVERIFY(failures(WriteProtoFile(locked, buffer)));
    QCOMPARE(readFile(locked), sampleRecord(0x84));

    // Only the missing read and the first locked write failed. The later successful calls add
    // nothing to the log.
    QCOMPARE(failures.list.size(), 2);
}

// No QApplication is created, since these tests only touch files. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_APPLESS_MAIN(TstProtoFile)
#include "tst_proto_file.moc"
