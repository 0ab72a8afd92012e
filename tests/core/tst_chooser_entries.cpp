// What the chooser makes of entries that are not ordinary files (FIFOs,
// sockets, devices, links of every kind), of names that are not valid UTF-8
// or as long as the system allows, and of the mount table. Each listing and
// check runs in a child process under a watchdog, so a block fails the test
// instead of hanging it.
#include "ChooserFixture.h"
#include "Watchdog.h"

#include "chooser/ChooserPath.h"
#include "chooser/ChooserRows.h"
#include "chooser/ChooserSession.h"
#include "chooser/DriveList.h"
#include "core/FileNameBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

#ifndef Q_OS_WIN
#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#endif

using namespace ChooserFixture;
using Outcome = ChooserPath::Outcome;

Q_DECLARE_METATYPE(ChooserPath::Outcome)

namespace {

#ifndef Q_OS_WIN
// Every entry of a folder by its bytes, with its type, size and link target:
// what must stay as it was when the chooser refuses or only asks.
QByteArray snapshot(const QByteArray &folder)
{
    QList<QByteArray> entries;
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return "(no folder)";
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat status
        { };
        ::fstatat(::dirfd(dir), entry->d_name, &status, AT_SYMLINK_NOFOLLOW);
        char target[4096] = {};
        const ssize_t length = ::readlinkat(::dirfd(dir), entry->d_name, target, sizeof target - 1);
        entries.append(name + ' ' + QByteArray::number(status.st_mode) + ' '
                       + QByteArray::number(qint64(status.st_size)) + ' '
                       + QByteArray(target, length > 0 ? length : 0));
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end());
    return entries.join('\n');
}

// Writes a file by the bytes of its path: QFile would lose a name that is
// not valid UTF-8.
bool writeRaw(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), std::size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && written;
}

// Removes every entry of a folder by its bytes, which QTemporaryDir cannot do
// for a name that is not valid UTF-8.
void removeEntries(const QByteArray &folder)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        if (::unlinkat(::dirfd(dir), entry->d_name, 0) != 0)
            ::unlinkat(::dirfd(dir), entry->d_name, AT_REMOVEDIR);
    }
    ::closedir(dir);
}

bool makeSocket(const QByteArray &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd < 0 || std::size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::copy(path.begin(), path.end(), address.sun_path);
    const bool made = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return made;
}
#endif

// A name of 255 bytes, the longest most file systems take.
QByteArray longName()
{
    return QByteArray(251, 'n') + ".pro";
}

} // namespace

class TstChooserEntries : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    MessageLines m_lines = messageLines();

    QByteArray root() const { return QFile::encodeName(QDir::cleanPath(m_dir->path())); }
    QByteArray folder() const { return root() + "/shown"; }
    QByteArray elsewhere() const { return root() + "/elsewhere"; }

    // The folder shown holds A.pro (Knife) and the entry; the targets of its
    // links lie in a folder beside it. False with a reason when the machine
    // cannot make the entry.
    bool makeEntry(const QByteArray &kind, const QByteArray &name, QByteArray &reason)
    {
#ifdef Q_OS_WIN
        Q_UNUSED(kind);
        Q_UNUSED(name);
        reason = "no FIFOs, sockets or raw names on Windows";
        return false;
#else
        const QByteArray path = folder() + '/' + name;
        if (kind == "device") {
            // A device node of the test's own, never a system path: the null device's numbers.
            if (::mknod(path.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
                reason = "mknod is refused here (not root)";
                return false;
            }
            return true;
        }
        if (kind == "fifo")
            return ::mkfifo(path.constData(), 0600) == 0;
        if (kind == "socket")
            return makeSocket(path);
        if (kind == "item")
            return writeRaw(path, itemBytes(6));
        QByteArray target;
        if (kind == "link to fifo") {
            target = elsewhere() + "/pipe";
            if (::mkfifo(target.constData(), 0600) != 0)
                return false;
        } else if (kind == "link to device") {
            target = "/dev/zero";
        } else if (kind == "link to item") {
            target = elsewhere() + "/item.pro";
            if (!writeFile(QFile::decodeName(target), itemBytes(8)))
                return false;
        } else if (kind == "dangling link") {
            target = elsewhere() + "/none.pro";
        } else if (kind == "link loop") {
            target = name;
        } else if (kind == "link to folder") {
            target = elsewhere();
        } else {
            reason = "unknown kind " + kind;
            return false;
        }
        return ::symlink(target.constData(), path.constData()) == 0;
#endif
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/chooser-XXXXXX"));
        QVERIFY(m_dir->isValid());
        if (root().contains('.'))
            QSKIP("the temporary folder's path holds a '.', which the extension rule depends on");
        QVERIFY(QDir().mkpath(QFile::decodeName(folder())));
        QVERIFY(QDir().mkpath(QFile::decodeName(elsewhere())));
        QVERIFY(writeFile(QFile::decodeName(folder() + "/A.pro"), itemBytes(5)));
    }
    void cleanup()
    {
#ifndef Q_OS_WIN
        if (m_dir && m_dir->isValid())
            removeEntries(folder());
#endif
        m_dir.reset();
    }

    void entries_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QByteArray>("name"); // the entry's bytes in the folder shown
        QTest::addColumn<QString>("row");     // its row; empty when it is not listed
        QTest::addColumn<Outcome>("open");    // OK on its name in Open mode
        QTest::addColumn<Outcome>("save");    // and in Save mode

        const QString knife = QStringLiteral("Knife");
        QTest::newRow("FIFO") << QByteArray("fifo") << QByteArray("pipe.pro") << QString() << Outcome::FileNotFound
                              << Outcome::AskOverwrite;
        QTest::newRow("link to a FIFO") << QByteArray("link to fifo") << QByteArray("piped.pro") << QString()
                                        << Outcome::FileNotFound << Outcome::AskOverwrite;
        QTest::newRow("link to /dev/zero") << QByteArray("link to device") << QByteArray("zero.pro") << QString()
                                           << Outcome::FileNotFound << Outcome::AskOverwrite;
        QTest::newRow("device node") << QByteArray("device") << QByteArray("node.pro") << QString()
                                     << Outcome::FileNotFound << Outcome::AskOverwrite;
        QTest::newRow("socket") << QByteArray("socket") << QByteArray("sock.pro") << QString() << Outcome::FileNotFound
                                << Outcome::AskOverwrite;
        QTest::newRow("dangling link") << QByteArray("dangling link") << QByteArray("gone.pro") << QString()
                                       << Outcome::FileNotFound << Outcome::AskOverwrite;
        // The system refuses the path: an error of the OK action.
        QTest::newRow("link loop") << QByteArray("link loop") << QByteArray("loop.pro") << QString()
                                   << Outcome::WrongFileName << Outcome::AskOverwrite;
        QTest::newRow("link to an item file")
            << QByteArray("link to item") << QByteArray("linked.pro") << row(QStringLiteral("linked.pro"), "Spear")
            << Outcome::Accept << Outcome::AskOverwrite;
        // A folder is no file: listed among the subfolders, and a save under
        // its name is left to fail in the save.
        QTest::newRow("link to a folder") << QByteArray("link to folder") << QByteArray("dir.pro") << QString()
                                          << Outcome::FileNotFound << Outcome::Accept;
        QTest::newRow("name not valid UTF-8")
            << QByteArray("item") << QByteArray("b\xE9\xFF.pro") << row(QStringLiteral("b\uFFFD\uFFFD.pro"), "Sword")
            << Outcome::Accept << Outcome::AskOverwrite;
        QTest::newRow("name of 255 bytes")
            << QByteArray("item") << longName() << row(QString::fromLatin1(longName()), "Sword") << Outcome::Accept
            << Outcome::AskOverwrite;
    }

    void entries()
    {
#ifdef Q_OS_WIN
        QSKIP("names are UTF-16 on Windows; no FIFOs or sockets");
#else
        QFETCH(QByteArray, kind);
        QFETCH(QByteArray, name);
        QFETCH(QString, row);
        QFETCH(Outcome, open);
        QFETCH(Outcome, save);

        QByteArray reason;
        if (!makeEntry(kind, name, reason)) {
            QVERIFY2(!reason.isEmpty(), "the entry could not be made");
            QSKIP(reason.constData());
        }
        const QByteArray before = snapshot(folder());

        // The listing and the rows of the folder, then OK on the entry's name
        // as a row pick gives it (or as it would be typed) in both modes.
        const std::optional<QByteArray> result = Watchdog::runBounded([&]() -> QByteArray {
            ChooserRows cache;
            ChooserSession::Opening opening;
            opening.programFolder = FileNameBytes::decodePath(folder());
            opening.filterIndex = 1;
            ChooserSession session(opening, cache, m_lines, DriveList(QStringList{QDir::rootPath()}));
            const QString typed = FileNameBytes::decodePath(name);
            QStringList out = session.rows().texts();
            QString pathText;
            for (const ChooserMode mode : {ChooserMode::Open, ChooserMode::Save}) {
                const ChooserPath::Result checked = ChooserPath::check(session.folder(), typed, mode, m_lines);
                out.append(QString::number(int(checked.outcome)));
                pathText = checked.path;
            }
            // The path handed on names the very file, by its bytes.
            out.append(FileNameBytes::encodePath(pathText) == folder() + '/' + name ? QStringLiteral("same file")
                                                                                    : QStringLiteral("other file"));
            return out.join(u'\n').toUtf8();
        });
        QVERIFY2(result, "listing or checking the folder blocked or crashed");

        QStringList expected{ChooserFixture::row(QStringLiteral("A.pro"), QStringLiteral("Knife"))};
        if (!row.isEmpty())
            expected.append(row);
        expected << QString::number(int(open)) << QString::number(int(save)) << QStringLiteral("same file");
        QCOMPARE(QString::fromUtf8(*result).split(u'\n'), expected);
        QCOMPARE(snapshot(folder()), before);
#endif
    }

    void missingFolderRefusesSave()
    {
        const QString shown = QFile::decodeName(folder());
        for (const QString &typed : {QStringLiteral("nothere/sword"), QStringLiteral("A.pro/sword")}) {
            const ChooserPath::Result result = ChooserPath::check(shown, typed, ChooserMode::Save, m_lines);
            QCOMPARE(result.outcome, Outcome::WrongFileName);
        }
        // One byte over the name limit: the system refuses the path.
        const QString tooLong = QString(256, u'n');
        QCOMPARE(ChooserPath::check(shown, tooLong, ChooserMode::Save, m_lines).outcome, Outcome::WrongFileName);
        QCOMPARE(ChooserPath::check(shown, tooLong, ChooserMode::Open, m_lines).outcome, Outcome::WrongFileName);
    }

    void agreedOverwriteHandsOnTheBytes()
    {
#ifdef Q_OS_WIN
        QSKIP("names are UTF-16 on Windows; no FIFOs or sockets");
#else
        const QByteArray name("caf\xE9.pro");
        QVERIFY(writeRaw(folder() + '/' + name, QByteArray()));
        ChooserRows cache;
        ChooserSession::Opening opening;
        opening.mode = ChooserMode::Save;
        opening.programFolder = QFile::decodeName(folder());
        ChooserSession session(opening, cache, m_lines, DriveList(QStringList{QDir::rootPath()}));
        QCOMPARE(session.fileNames().size(), 2);
        const QString picked = session.fileOfRow(1);
        const ChooserPath::Result asked = session.ok(picked);
        QCOMPARE(asked.outcome, Outcome::AskOverwrite);
        session.agreeToOverwrite(asked);
        QCOMPARE(session.ending(), ChooserSession::Ending::Accepted);
        QCOMPARE(FileNameBytes::encodePath(session.acceptedPath()), folder() + '/' + name);
#endif
    }

    void folderNotValidUtf8()
    {
#ifdef Q_OS_WIN
        QSKIP("names are UTF-16 on Windows; no FIFOs or sockets");
#else
        const QByteArray sub = folder() + "/d\xE9p\xF4t";
        QVERIFY(::mkdir(sub.constData(), 0755) == 0);
        QVERIFY(writeRaw(sub + "/\xE9p\xE9\x65.pro", itemBytes(8)));
        ChooserRows cache;
        ChooserSession::Opening opening;
        opening.programFolder = QFile::decodeName(folder());
        ChooserSession session(opening, cache, m_lines, DriveList(QStringList{QDir::rootPath()}));
        const QList<FolderChain::Entry> &entries = session.folderChain().entries();
        const auto shown = std::find_if(entries.begin(), entries.end(), [](const FolderChain::Entry &entry) {
            return entry.text == QStringLiteral("d\uFFFDp\uFFFDt");
        });
        QVERIFY(shown != entries.end());
        session.openFolder(shown->path);
        QCOMPARE(FileNameBytes::encodePath(session.folder()), sub);
        QCOMPARE(session.rows().texts(),
                 QStringList{row(QStringLiteral("\uFFFDp\uFFFDe.pro"), QStringLiteral("Spear"))});
        const ChooserPath::Result result = session.ok(session.fileOfRow(0));
        QCOMPARE(result.outcome, Outcome::Accept);
        QCOMPARE(FileNameBytes::encodePath(session.acceptedPath()), sub + "/\xE9p\xE9\x65.pro");
        removeEntries(sub);
        ::rmdir(sub.constData());
#endif
    }

    void nameBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");

        QTest::newRow("ASCII") << QByteArray("sword.pro") << QStringLiteral("sword.pro");
        QTest::newRow("valid UTF-8") << QByteArray("\xC3\xA9p\xC3\xA9\x65") << QStringLiteral("\u00E9p\u00E9e");
        QTest::newRow("four-byte character") << QByteArray("\xF0\x9F\x97\xA1") << QStringLiteral("\U0001F5E1");
        QTest::newRow("Latin-1 byte") << QByteArray("\xE9p\xE9\x65") << QStringLiteral("\uFFFDp\uFFFDe");
        QTest::newRow("cut sequence at the end") << QByteArray("a\xE2\x82") << QStringLiteral("a\uFFFD\uFFFD");
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << QStringLiteral("\uFFFD\uFFFD");
        QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << QStringLiteral("\uFFFD\uFFFD\uFFFD");
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QString(4, QChar::ReplacementCharacter);
        // A valid character among the escapes is carried as its bytes, so it
        // cannot be read back as one escaped byte.
        QTest::newRow("character in the escape range")
            << QByteArray("\xEF\x9E\xA9") << QString(3, QChar::ReplacementCharacter);
        QTest::newRow("character beside the escape range")
            << QByteArray("\xEF\x9E\x80\xEF\xA0\x80") << QStringLiteral("\uFFFD\uFFFD\uFFFD\uF800");
    }

    void nameBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        const QString carried = FileNameBytes::decodePath(bytes);
        QCOMPARE(FileNameBytes::encodePath(carried), bytes);
        QCOMPARE(FileNameBytes::displayText(carried), shown);
    }

    void mountTable_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QStringList>("roots");

        const QByteArray system = "21 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
                                  "22 21 0:5 / /dev rw,nosuid shared:2 - devtmpfs udev rw\n"
                                  "23 22 0:21 / /dev/pts rw shared:3 - devpts devpts rw\n"
                                  "24 21 0:22 / /proc rw - proc proc rw\n"
                                  "25 21 0:23 / /sys rw shared:7 - sysfs sysfs rw\n"
                                  "26 25 0:24 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
                                  "27 21 0:25 / /run rw shared:5 - tmpfs tmpfs rw\n"
                                  "28 27 0:26 / /run/user/1000 rw - tmpfs tmpfs rw\n"
                                  "29 21 0:27 / /tmp rw shared:9 - tmpfs tmpfs rw\n"
                                  "30 21 8:3 / /home rw shared:10 - ext4 /dev/sda3 rw\n";
        QTest::newRow("desktop") << system << QStringList{"/", "/home", "/tmp"};
        QTest::newRow("escaped blanks and tabs")
            << QByteArray(system
                          + "40 30 8:17 / /media/USB\\040Stick rw - vfat /dev/sdb1 rw\n"
                            "41 30 8:18 / /mnt/a\\011b\\134c rw - ext4 /dev/sdc1 rw\n")
            << QStringList{"/", "/home", "/media/USB Stick", "/mnt/a\tb\\c", "/tmp"};
        QTest::newRow("shares and FUSE") << QByteArray("1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                                       "2 1 0:50 / /mnt/share rw - cifs //server/share rw\n"
                                                       "3 1 0:51 / /mnt/remote rw - fuse.sshfs user@host:/data rw\n"
                                                       "4 1 0:52 / /mnt/auto rw - autofs systemd-1 rw\n"
                                                       "5 1 0:53 / /mnt/nfs rw - nfs4 host:/export rw\n")
                                         << QStringList{"/", "/mnt/share"};
        QTest::newRow("optional fields and a container root")
            << QByteArray("500 400 0:60 / / rw,relatime master:1 shared:2 - overlay overlay rw\n"
                          "501 500 0:61 / /work rw,relatime master:9 - ext4 /dev/vdb rw\n"
                          "502 500 0:62 /x /work rw - ext4 /dev/vdb rw\n")
            << QStringList{"/", "/work"};
        QTest::newRow("mount point not valid UTF-8")
            << QByteArray("1 0 8:1 / / rw - ext4 /dev/sda1 rw\n2 1 8:4 / /mnt/d\xE9p\xF4t rw - ext4 /dev/sda4 rw\n")
            << QStringList{"/", FileNameBytes::decodePath("/mnt/d\xE9p\xF4t")};
        QTest::newRow("damaged lines") << QByteArray("garbage\n\n1 0 8:1 / /data rw ext4 /dev/sda1\n")
                                       << QStringList{"/"};
        QTest::newRow("empty table") << QByteArray() << QStringList{"/"};
    }

    void mountTable()
    {
        QFETCH(QByteArray, table);
        QFETCH(QStringList, roots);
        QCOMPARE(DriveList::rootsOfMountTable(table), roots);
    }

    // The drive list asks no volume anything: here no volume is made to hang,
    // so this shows only that it comes back, bounded, with "/" first.
    void mountedDrivesAreBounded()
    {
        const std::optional<QByteArray> result =
            Watchdog::runBounded([] { return DriveList::mounted().roots().join(u'\n').toUtf8(); }, 5000);
        QVERIFY(result);
        QCOMPARE(QString::fromUtf8(*result).split(u'\n').first(), QDir::rootPath());
    }

    void volumeThatDoesNotAnswer()
    {
        // A hanging volume needs a FUSE server that stops answering, in a
        // private mount namespace; this machine has /dev/fuse and unshare but
        // no FUSE library or server to build one from.
        QSKIP("no FUSE server available to make a volume that does not answer");
    }
};

QTEST_GUILESS_MAIN(TstChooserEntries)
#include "tst_chooser_entries.moc"
