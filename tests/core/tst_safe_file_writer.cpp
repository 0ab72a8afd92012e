/*
 * Tests SafeFileWriter::isReadOnly and SafeFileWriter::replace on real files. The first group
 * covers create, shrink, permissions, refusal, missing folder, folder and symbolic link. The
 * second group saves through runBounded and compares FileState snapshots taken before and after.
 * Those snapshots cover owner, group, full mode, inode and every extended attribute. Cases that
 * change ownership or switch users need root and are skipped otherwise. Cases with attributes look
 * for a file system that accepts them, through folderTakingAttributes, and are skipped when none
 * does.
 */
#include "BoundedRun.h"
#include "CoreTestSupport.h"
#include "core/SafeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <grp.h>
#include <memory>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using Attributes = QList<std::pair<QByteArray, QByteArray>>;

// What a save must carry over from the old file to the new one, and the
// inode, which tells the new file from the old.
struct FileState
{
    // The fields stay zero when stat fails, so a missing file reads as owner 0, mode 0 and no
    // attributes.
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    // The inode is compared only to tell a new file from the old. replace must produce a different
    // one.
    ino_t inode = 0;
    Attributes attributes;
};

Attributes attributesOf(const QByteArray &path)
{
    Attributes attributes;
    // Names come back from listxattr as NUL-separated text in a 64 KiB buffer. A negative result
    // is treated as no names at all.
    QByteArray names(65536, '\0');
    const ssize_t size = ::listxattr(path.constData(), names.data(), std::size_t(names.size()));
    names.truncate(size < 0 ? 0 : size);
    for (const QByteArray &name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        QByteArray value(65536, '\0');
        const ssize_t got = ::getxattr(path.constData(), name.constData(), value.data(), std::size_t(value.size()));
        value.truncate(got < 0 ? 0 : got);
        // An attribute whose value cannot be read is recorded as "unreadable", so losing it still
        // shows up in the before and after comparison.
        attributes.append({name, got < 0 ? QByteArray("unreadable") : value});
    }
    // Sorting makes the comparison independent of the order in which the file system lists the
    // names.
    std::sort(attributes.begin(), attributes.end());
    return attributes;
}

FileState stateOf(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    FileState state;
    struct stat file;
    if (::stat(name.constData(), &file) != 0)
        return state;
    state.owner = file.st_uid;
    state.group = file.st_gid;
    // Masking with 07777 keeps the permission bits plus set-user-ID, set-group-ID and sticky, and
    // drops the file type bits.
    state.mode = file.st_mode & 07777;
    state.inode = file.st_ino;
    state.attributes = attributesOf(name);
    return state;
}

// system.posix_acl_access as the kernel takes it: version 2, then entries of
// tag, permissions and id in the order of their tags. This one gives the
// owning user and group read and write, user namedUser and others read.
QByteArray accessList(quint32 namedUser)
{
    QByteArray value;
    // Numbers are written least significant byte first. put(2, 4) appends 02 00 00 00.
    const auto put = [&](quint32 number, int bytes) {
        for (int i = 0; i < bytes; ++i)
            value.append(char(number >> (8 * i) & 0xff));
    };
    const auto entry = [&](quint32 tag, quint32 permissions, quint32 id) {
        put(tag, 2);
        put(permissions, 2);
        put(id, 4);
    };
    constexpr quint32 noId = 0xffffffff;
    // The 4-byte version header is followed by five 8-byte entries, 44 bytes in all. Permission 6
    // is read and write, 4 is read only.
    put(2, 4);
    entry(0x01, 6, noId);      // the owner
    entry(0x02, 4, namedUser); // a named user
    entry(0x04, 6, noId);      // the owning group
    entry(0x10, 6, noId);      // the mask
    entry(0x20, 4, noId);      // others
    return value;
}

const char *const UserAttribute = "user.protowright.note";
const char *const AccessListAttribute = "system.posix_acl_access";

// A folder of the test's own on a file system that takes user attributes
// and, when asked, access lists: in the temporary folder, else in the build
// folder; nullptr with the reasons when neither does.
std::unique_ptr<QTemporaryDir> folderTakingAttributes(bool withAccessList, QString &why)
{
    // PW_BINARY_DIR is tried after the temporary folder, which may sit on a file system that
    // refuses user attributes.
    for (const QString &base : {QDir::tempPath(), QStringLiteral(PW_BINARY_DIR)}) {
        auto dir = std::make_unique<QTemporaryDir>(QDir(base).filePath(QStringLiteral("pw-attributes-XXXXXX")));
        if (!dir->isValid())
            continue;
        const QString probe = dir->filePath(QStringLiteral("probe"));
        const QByteArray name = QFile::encodeName(probe);
        const QByteArray list = accessList(23456);
        // The probe writes a real user attribute, and an access list when one was asked for,
        // because only a successful setxattr shows that the file system accepts it.
        bool taken = writeFile(probe, "x") && ::setxattr(name.constData(), UserAttribute, "x", 1, 0) == 0;
        if (taken && withAccessList) {
            const std::size_t size = std::size_t(list.size());
            taken = ::setxattr(name.constData(), AccessListAttribute, list.constData(), size, 0) == 0;
        }
        // errno is saved before QFile::remove, which could overwrite it, so the reason reported is
        // the one from the failed step.
        const int error = errno;
        QFile::remove(probe);
        if (taken)
            return dir;
        // The rejected folder is destroyed, and with it removed, at the end of the iteration. The
        // reason is added to why, so the skip message names both places.
        why += base + QStringLiteral(" refuses them: ") + QString::fromLocal8Bit(std::strerror(error)) + u' ';
    }
    return nullptr;
}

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
    void keepsWhatTheFileWas_data();
    void keepsWhatTheFileWas();
    void saysWhatItCannotKeep_data();
    void saysWhatItCannotKeep();
};

void TstSafeFileWriter::isReadOnly_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("expected");

    QTest::newRow("0644") << 0644 << false;
    QTest::newRow("0600") << 0600 << false;
    QTest::newRow("0444") << 0444 << true;
    QTest::newRow("0400") << 0400 << true;
    // Mode 0000 counts as read-only, along with 0444 and 0400. Files the owner can write, 0644 and
    // 0600, do not.
    QTest::newRow("0000") << 0000 << true;
}

void TstSafeFileWriter::isReadOnly()
{
    QFETCH(int, mode);
    QFETCH(bool, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.pro"));
    // A path that does not exist yet is not read-only.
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
    // The explicit length keeps the NUL. The bytes include CR LF, Ctrl-Z and 0xff, any of which a
    // text-mode write would change.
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
    // An empty array is a valid save and leaves a zero-length file.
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
    // A write-only file, 0200, can still be replaced, and it keeps that mode.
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
    // The mode is put back to 0600 before reading, so readFile can open the file even after a 0000
    // row.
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
    // Replacing a folder must fail without removing the folder or the file inside it.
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
    // The link must still be a symbolic link after the save, and the bytes must land in real.pro.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readFile(target), QByteArray("new"));
}

void TstSafeFileWriter::keepsWhatTheFileWas_data()
{
    // The file's owner and group; -1 leaves the test's own. Others need root.
    QTest::addColumn<int>("owner");
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("userAttribute");
    QTest::addColumn<bool>("withAccessList");
    QTest::addColumn<int>("mode");

    QTest::newRow("another owner and group, set-group-ID") << 12345 << 12345 << false << false << 02664;
    // An owner of 0 still counts as owned elsewhere, so this row also needs root. It changes the
    // file's group while the owner is root.
    QTest::newRow("only the group differs") << 0 << 12345 << false << false << 0640;
    QTest::newRow("set-user-ID") << -1 << -1 << false << false << 04755;
    QTest::newRow("set-user-ID and set-group-ID") << -1 << -1 << false << false << 06750;
    QTest::newRow("sticky") << -1 << -1 << false << false << 01644;
    QTest::newRow("user attribute") << -1 << -1 << true << false << 0640;
    QTest::newRow("access control list") << -1 << -1 << false << true << 0664;
    QTest::newRow("all of them") << 12345 << 12345 << true << true << 02664;
}

// The new file is another file (another inode) that is what the old one was:
// its owner, group, full mode and every extended attribute. Nothing is said
// on standard error when everything is kept.
void TstSafeFileWriter::keepsWhatTheFileWas()
{
    QFETCH(int, owner);
    QFETCH(int, group);
    QFETCH(bool, userAttribute);
    QFETCH(bool, withAccessList);
    QFETCH(int, mode);

    // Any owner or group of 0 or more means a chown, which needs root. Rows with -1 for both skip
    // the chown.
    const bool ownedElsewhere = owner >= 0 || group >= 0;
    if (ownedElsewhere && ::geteuid() != 0)
        QSKIP("giving a file another owner or group needs root");
    std::unique_ptr<QTemporaryDir> dir;
    if (userAttribute || withAccessList) {
        QString why;
        dir = folderTakingAttributes(withAccessList, why);
        if (!dir)
            QSKIP(qPrintable(QStringLiteral("no file system here takes the attributes: ") + why));
    } else {
        dir = std::make_unique<QTemporaryDir>();
    }
    QVERIFY(dir->isValid());
    const QString path = dir->filePath(QStringLiteral("kept.pro"));
    const QByteArray name = QFile::encodeName(path);
    QVERIFY(writeFile(path, "old"));
    if (ownedElsewhere)
        QCOMPARE(::chown(name.constData(), uid_t(owner), gid_t(group)), 0);
    if (userAttribute)
        QCOMPARE(::setxattr(name.constData(), UserAttribute, "kept through saves", 18, 0), 0);
    if (withAccessList) {
        const QByteArray list = accessList(23456);
        QCOMPARE(::setxattr(name.constData(), AccessListAttribute, list.constData(), std::size_t(list.size()), 0), 0);
    }
    // chmod comes after chown and setxattr, since both can change the mode bits. The final mode is
    // then exactly the row's mode.
    QCOMPARE(::chmod(name.constData(), mode_t(mode)), 0);
    const FileState before = stateOf(path);
    QCOMPARE(int(before.mode), mode);
    if (owner >= 0)
        QCOMPARE(int(before.owner), owner);
    if (group >= 0)
        QCOMPARE(int(before.group), group);
    // A freshly written file is expected to have no attributes beyond the ones set here, so the
    // count is 0, 1 or 2.
    QCOMPARE(before.attributes.size(), int(userAttribute) + int(withAccessList));

    // runBounded reports whether the save finished, its result text, and the error output, which
    // must stay empty when nothing is lost.
    const BoundedRun run =
        runBounded([&] { return QByteArray(SafeFileWriter::replace(path, "new") ? "saved" : "refused"); });
    QVERIFY2(run.finished, run.describe().constData());
    QCOMPARE(run.result, "saved");
    QCOMPARE(run.errors, QByteArray());

    const FileState after = stateOf(path);
    // A different inode proves that replace wrote a new file and moved it into place, rather than
    // rewriting the old file, yet everything checked below still matches.
    QVERIFY(after.inode != before.inode);
    QCOMPARE(after.owner, before.owner);
    QCOMPARE(after.group, before.group);
    QCOMPARE(int(after.mode), mode);
    QCOMPARE(after.attributes, before.attributes);
    QCOMPARE(readFile(path), QByteArray("new"));
}

void TstSafeFileWriter::saysWhatItCannotKeep_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("lost"); // what each line on standard error names

    QTest::newRow("owner") << 0666 << QStringList{QStringLiteral("owner and group 23456:23456")};
    QTest::newRow("owner and set-group-ID")
        << 02666 << QStringList{QStringLiteral("owner and group 23456:23456"), QStringLiteral("mode 2666")};
}

// A user who may write another user's file saves it: the new file is the
// saver's, the save succeeds, and one line for each thing lost says so.
void TstSafeFileWriter::saysWhatItCannotKeep()
{
    QFETCH(int, mode);
    QFETCH(QStringList, lost);

    if (::geteuid() != 0)
        QSKIP("needs root, to make a file of one user and save it as another");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder is opened to everyone so that user 12345, who is not the file's owner, can create
    // the new file beside it.
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString path = dir.filePath(QStringLiteral("shared.pro"));
    const QByteArray name = QFile::encodeName(path);
    QVERIFY(writeFile(path, "old"));
    QCOMPARE(::chown(name.constData(), 23456, 23456), 0);
    QCOMPARE(::chmod(name.constData(), mode_t(mode)), 0);

    const BoundedRun run = runBounded([&] {
        // The groups and the group ID are dropped before setuid. Once root is given up, the
        // process can no longer change them.
        if (::setgroups(0, nullptr) != 0 || ::setgid(12345) != 0 || ::setuid(12345) != 0)
            return QByteArray("could not become user 12345");
        return QByteArray(SafeFileWriter::replace(path, "new") ? "saved" : "refused");
    });
    QVERIFY2(run.finished, run.describe().constData());
    QCOMPARE(run.result, "saved");
    QCOMPARE(readFile(path), QByteArray("new"));
    const FileState after = stateOf(path);
    QCOMPARE(after.owner, uid_t(12345));
    // The new file belongs to the saver. Set-group-ID is lost, so 02666 ends as 0666, while 0666
    // stays as it is.
    QCOMPARE(int(after.mode), mode & 0777);

    QByteArrayList lines = run.errors.split('\n');
    // The output ends with a newline, and the empty piece this leaves after split is removed
    // before counting.
    lines.removeAll(QByteArray());
    QCOMPARE(lines.size(), lost.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Each line must be "protowright: saved <path> without its <what>: " followed by a
        // non-empty reason, and the lines come in the order the row lists them.
        const QByteArray start = "protowright: saved " + QDir::toNativeSeparators(path).toUtf8() + " without its "
            + lost.at(i).toUtf8() + ": ";
        QVERIFY2(lines.at(i).startsWith(start) && lines.at(i).size() > start.size(), lines.at(i).constData());
    }
}

QTEST_APPLESS_MAIN(TstSafeFileWriter)
#include "tst_safe_file_writer.moc"
