#include "CoreTestSupport.h"
#include "core/FileIdentity.h"
#include "record/ProtoFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

const QByteArray Record("\x00\x00\x00\x05\x00\x00\x01\xF4", 8);

// Sets a file's modification time, in seconds since 1970.
bool setModified(const QString &path, qint64 seconds)
{
    const timespec times[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

} // namespace

class TstFileIdentity : public QObject
{
    Q_OBJECT
private slots:
    void changes_data();
    void changes();
    void savedFile();
};

void TstFileIdentity::changes_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("same");

    QTest::newRow("unchanged") << "none" << true;
    QTest::newRow("rewritten in place, same length") << "rewrite" << false;
    QTest::newRow("touched") << "touch" << false;
    QTest::newRow("replaced by a copy of the same bytes and time") << "replace" << false;
    QTest::newRow("replaced by a link to the same file") << "link" << false;
    QTest::newRow("removed") << "remove" << false;
}

// The identity of the file read is what the path names until the file is
// changed, replaced by another file, or by a link to the very same file.
void TstFileIdentity::changes()
{
    QFETCH(QString, change);
    QFETCH(bool, same);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("item.pro"));
    const QString other = dir.filePath(QStringLiteral("other.pro"));
    QVERIFY(writeFile(path, Record));
    // An hour back: any write from now on gives the file another time.
    constexpr qint64 hourAgo = 1700000000;
    QVERIFY(setModified(path, hourAgo));

    FailureLog failures;
    ProtoBuffer buffer;
    FileIdentity read;
    QVERIFY(failures(ReadProtoFile(path, buffer, &read)));
    QVERIFY(read.isValid());
    QCOMPARE(read, FileIdentity::of(path));
    QCOMPARE(read.size(), Record.size());
    QCOMPARE(read.modifiedNs(), hourAgo * 1000000000);
    QVERIFY(!read.isSymLink());

    if (change == QLatin1String("rewrite")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QCOMPARE(file.write("\x01", 1), 1);
    } else if (change == QLatin1String("touch")) {
        QVERIFY(setModified(path, hourAgo + 1));
    } else if (change == QLatin1String("replace")) {
        QVERIFY(writeFile(other, Record));
        QVERIFY(setModified(other, hourAgo));
        QCOMPARE(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
    } else if (change == QLatin1String("link")) {
        QVERIFY(QFile::rename(path, other));
        QVERIFY(QFile::link(QStringLiteral("other.pro"), path));
    } else if (change == QLatin1String("remove")) {
        QVERIFY(QFile::remove(path));
    }

    const FileIdentity now = FileIdentity::of(path);
    QCOMPARE(now == read, same);
    if (change == QLatin1String("link")) {
        // Only the link tells them apart.
        QVERIFY(now.isSymLink());
        QCOMPARE(now.inode(), read.inode());
        QCOMPARE(now.modifiedNs(), read.modifiedNs());
    }
    if (change == QLatin1String("remove"))
        QVERIFY(!now.isValid());

    // A failed read leaves the identity as it was.
    FileIdentity kept = read;
    QVERIFY(!failures(ReadProtoFile(dir.filePath(QStringLiteral("missing.pro")), buffer, &kept)));
    QCOMPARE(kept, read);
}

// A save gives the identity of the new file, which the path names until the
// next change, and which is not the identity of the file it replaced.
void TstFileIdentity::savedFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("item.pro"));
    QVERIFY(writeFile(path, Record));
    const FileIdentity before = FileIdentity::of(path);

    FailureLog failures;
    FileIdentity written;
    QVERIFY(failures(WriteProtoFile(path, ProtoBuffer(Record), &written)));
    QVERIFY(written.isValid());
    QCOMPARE(written, FileIdentity::of(path));
    QVERIFY(written != before);
    QCOMPARE(written.size(), Record.size());

    // Through a link: the link's target is written, and the path is a link.
    const QString link = dir.filePath(QStringLiteral("link.pro"));
    QVERIFY(QFile::link(QStringLiteral("item.pro"), link));
    FileIdentity throughLink;
    QVERIFY(failures(WriteProtoFile(link, ProtoBuffer(Record), &throughLink)));
    QCOMPARE(throughLink, FileIdentity::of(link));
    QVERIFY(throughLink.isSymLink());
    QCOMPARE(throughLink.inode(), FileIdentity::of(path).inode());

    // A failed save leaves the identity as it was.
    FileIdentity kept = written;
    QVERIFY(!failures(WriteProtoFile(dir.filePath(QStringLiteral("missing/item.pro")), ProtoBuffer(Record), &kept)));
    QCOMPARE(kept, written);
}

QTEST_APPLESS_MAIN(TstFileIdentity)
#include "tst_file_identity.moc"
