// Paths that name something other than an ordinary file: a FIFO, a socket, a
// device, a folder, links to them, links that lead nowhere; and a file that
// is a mount point, which no rename may replace. No read or save may wait on
// one or write into one; each call runs in a child process that an alarm
// ends, so that a call that blocks fails the test instead of hanging it.
#include "BoundedRun.h"
#include "CoreTestSupport.h"
#include "FolderSnapshot.h"

#include "messages/MessageFile.h"
#include "preview/ItemPreview.h"
#include "record/ProtoFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString ItemName = QStringLiteral("item.pro");
const QByteArray NewItemBytes("\x00\x00\x00\x05\x00\x00\x01\xF4 new", 12);

// Makes what the name in folder is to be; an empty text when that worked,
// else why the test cannot run.
QString makeEntry(const QString &kind, const QString &folder, const QString &name)
{
    const QDir dir(folder);
    const QByteArray path = QFile::encodeName(dir.filePath(name));
    const auto fifo = [](const QByteArray &at) {
        return ::mkfifo(at.constData(), 0644) == 0 ? QString() : QStringLiteral("mkfifo failed");
    };
    const auto device = [](const QByteArray &at) {
        // The null device's numbers: harmless even if something wrote to it.
        if (::geteuid() != 0)
            return QStringLiteral("making a device node needs root");
        if (::mknod(at.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            return QStringLiteral("mknod refused: ") + QString::fromLocal8Bit(std::strerror(errno));
        return QString();
    };
    const auto link = [&](const QString &target) {
        return QFile::link(target, QFile::decodeName(path)) ? QString() : QStringLiteral("symlink failed");
    };
    if (kind == QLatin1String("FIFO"))
        return fifo(path);
    if (kind == QLatin1String("link to a FIFO")) {
        const QString made = fifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))));
        return made.isEmpty() ? link(QStringLiteral("pipe")) : made;
    }
    if (kind == QLatin1String("device node"))
        return device(path);
    if (kind == QLatin1String("link to a device node")) {
        const QString made = device(QFile::encodeName(dir.filePath(QStringLiteral("null.dev"))));
        return made.isEmpty() ? link(QStringLiteral("null.dev")) : made;
    }
    if (kind == QLatin1String("link to /dev/zero"))
        return link(QStringLiteral("/dev/zero"));
    if (kind == QLatin1String("socket")) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        if (fd < 0 || std::size_t(path.size()) >= sizeof address.sun_path)
            return QStringLiteral("no socket of this path can be made");
        std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        ::close(fd);
        return bound ? QString() : QStringLiteral("bind failed");
    }
    if (kind == QLatin1String("dangling link"))
        return link(QStringLiteral("gone.pro"));
    if (kind == QLatin1String("link loop")) {
        if (!QFile::link(name, dir.filePath(QStringLiteral("loop"))))
            return QStringLiteral("symlink failed");
        return link(QStringLiteral("loop"));
    }
    if (kind == QLatin1String("folder"))
        return dir.mkdir(name) ? QString() : QStringLiteral("mkdir failed");
    if (kind == QLatin1String("link to a regular file")) {
        if (!writeFile(dir.filePath(QStringLiteral("real.pro")), "old"))
            return QStringLiteral("write failed");
        return link(QStringLiteral("real.pro"));
    }
    if (kind == QLatin1String("new file"))
        return QString();
    return QStringLiteral("unknown kind ") + kind;
}

// A file mounted on itself: renaming another file over it fails (EBUSY) after
// everything before the rename worked. Unmounted when the test ends, however
// it ends, so the test's folder can go.
class SelfMount
{
public:
    SelfMount() = default;
    ~SelfMount()
    {
        if (!m_at.isEmpty())
            ::umount2(m_at.constData(), MNT_DETACH);
    }
    SelfMount(const SelfMount &) = delete;
    SelfMount &operator=(const SelfMount &) = delete;

    // An empty text when path is a mount point now, else why the test cannot run.
    QString mount(const QString &path)
    {
        if (::geteuid() != 0)
            return QStringLiteral("mounting a file needs root");
        const QByteArray at = QFile::encodeName(path);
        if (::mount(at.constData(), at.constData(), nullptr, MS_BIND, nullptr) != 0)
            return QStringLiteral("bind mount refused: ") + QString::fromLocal8Bit(std::strerror(errno));
        m_at = at;
        return QString();
    }

private:
    QByteArray m_at;
};

QByteArray failuresOf(const FailureLog &failures)
{
    QByteArray said;
    for (const Failure &failure : failures.list)
        said += QDir::toNativeSeparators(failure.path).toUtf8() + " | " + Failure::stepName(failure.step) + "\n";
    return said;
}

QByteArrayList linesOf(const QByteArray &text)
{
    QByteArrayList lines = text.split('\n');
    lines.removeAll(QByteArray());
    return lines;
}

} // namespace

class TstSpecialFiles : public QObject
{
    Q_OBJECT
private slots:
    void readsRefuse_data();
    void readsRefuse();
    void saves_data();
    void saves();
};

void TstSpecialFiles::readsRefuse_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("step"); // the step the failure is reported at

    QTest::newRow("FIFO") << "FIFO"
                          << "type";
    QTest::newRow("link to a FIFO") << "link to a FIFO"
                                    << "type";
    QTest::newRow("link to /dev/zero") << "link to /dev/zero"
                                       << "type";
    QTest::newRow("socket") << "socket"
                            << "open";
    QTest::newRow("dangling link") << "dangling link"
                                   << "open";
    QTest::newRow("link loop") << "link loop"
                               << "open";
    QTest::newRow("folder") << "folder"
                            << "type";
}

// The item read, the message file read, the preview row (by path and through
// the folder) and the chooser's item test all refuse, without waiting.
void TstSpecialFiles::readsRefuse()
{
    QFETCH(QString, kind);
    QFETCH(QString, step);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString made = makeEntry(kind, dir.path(), ItemName);
    if (!made.isEmpty())
        QSKIP(qPrintable(made));
    const QString path = dir.filePath(ItemName);
    const QStringList before = folderSnapshot(dir.path());

    const BoundedRun run = runBounded([&] {
        QByteArray seen;
        FailureLog failures;
        ProtoBuffer buffer(QByteArray("previous"));
        seen += "item read: " + QByteArray(failures(ReadProtoFile(path, buffer)) ? "yes" : "no");
        seen += ", buffer: " + buffer.bytes() + "\n";
        MessageLines lines = messageLinesOf({"{500}{}{Knife}"});
        const bool read = failures(ReadMessageFile(path, CodePage::windows1252(), lines));
        seen += "message read: " + QByteArray(read ? "yes" : "no");
        seen += ", lines: " + QByteArray::number(lines.count()) + "\n";
        seen += failuresOf(failures);
        seen += ItemPreview::Row(ItemName, path, lines).toUtf8() + "\n";
        seen += ItemPreview::Rows(dir.path(), {ItemName}, lines).join(u'/').toUtf8() + "\n";
        seen += "item test: " + QByteArray(ItemPreview::PreviewItemName(path, lines) ? "read" : "unreadable");
        return seen;
    });
    QVERIFY2(run.finished, run.describe().constData());

    const QByteArray row =
        ItemPreview::Row(ItemName, dir.filePath(QStringLiteral("missing")), messageLinesOf({"{500}{}{Knife}"}))
            .toUtf8();
    QCOMPARE(row, "item.pro            (can not read file)");
    const QByteArray nativePath = QDir::toNativeSeparators(path).toUtf8();
    QCOMPARE(run.result,
             "item read: no, buffer: previous\n"
             "message read: no, lines: 1\n"
                 + nativePath + " | " + step.toUtf8() + "\n" + nativePath + " | " + step.toUtf8() + "\n" + row + "\n"
                 + row + "\n" + "item test: unreadable");

    // One line for each failed load, with the path, the step and a reason.
    const QByteArrayList errors = linesOf(run.errors);
    QCOMPARE(errors.size(), 2);
    for (const QByteArray &line : errors) {
        const QByteArray start = "protowright: can not load " + nativePath + ": " + step.toUtf8() + ": ";
        QVERIFY2(line.startsWith(start) && line.size() > start.size(), line.constData());
    }
    QCOMPARE(folderSnapshot(dir.path()), before);
}

void TstSpecialFiles::saves_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("messageFile"); // WriteMessageFile, else WriteProtoFile
    QTest::addColumn<QString>("step");     // the step of a refusal; empty: written

    const QString longName = QString(251, u'n') + QStringLiteral(".pro");
    for (const bool messageFile : {false, true}) {
        const char *writer = messageFile ? "message file" : "item file";
        const auto row = [&](const char *kind, const QString &name, const char *step) {
            QTest::addRow("%s, %s", writer, kind) << QString::fromLatin1(kind) << name << messageFile << step;
        };
        row("FIFO", ItemName, "type");
        row("link to a FIFO", ItemName, "type");
        row("device node", ItemName, "type");
        row("link to a device node", ItemName, "type");
        row("socket", ItemName, "type");
        row("folder", ItemName, "type");
        row("dangling link", ItemName, "resolve");
        row("link loop", ItemName, "resolve");
        row("mount point", ItemName, "rename");
        row("link to a regular file", ItemName, "");
        row("new file", longName, "");
    }
    QTest::newRow("item file, existing file of a 255-byte name") << "existing" << longName << false << "";
}

// A save refuses every target that is no regular file after following links
// and leaves the folder exactly as it was, as does a save whose last rename
// fails; a link to a regular file is written through, and a name as long as
// the system allows is saved.
void TstSpecialFiles::saves()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(bool, messageFile);
    QFETCH(QString, step);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SelfMount mount; // goes before dir
    const QString path = dir.filePath(name);
    if (kind == QLatin1String("existing")) {
        QVERIFY(writeFile(path, "old"));
    } else if (kind == QLatin1String("mount point")) {
        QVERIFY(writeFile(path, "old"));
        const QString made = mount.mount(path);
        if (!made.isEmpty())
            QSKIP(qPrintable(made));
    } else {
        const QString made = makeEntry(kind, dir.path(), name);
        if (!made.isEmpty())
            QSKIP(qPrintable(made));
    }
    const QStringList before = folderSnapshot(dir.path());

    const QByteArray content = messageFile ? QByteArray("{500}{}{Knife}\r\n") : NewItemBytes;
    const BoundedRun run = runBounded([&] {
        FailureLog failures;
        const bool saved = messageFile ? failures(WriteMessageFile(path, messageLinesOf({"{500}{}{Knife}"})))
                                       : failures(WriteProtoFile(path, ProtoBuffer(NewItemBytes)));
        return QByteArray(saved ? "saved\n" : "refused\n") + failuresOf(failures);
    });
    QVERIFY2(run.finished, run.describe().constData());
    const QByteArray nativePath = QDir::toNativeSeparators(path).toUtf8();

    if (!step.isEmpty()) {
        QCOMPARE(run.result, "refused\n" + nativePath + " | " + step.toUtf8() + "\n");
        const QByteArrayList errors = linesOf(run.errors);
        QCOMPARE(errors.size(), 1);
        const QByteArray start = "protowright: can not save " + nativePath + ": " + step.toUtf8() + ": ";
        QVERIFY2(errors.at(0).startsWith(start) && errors.at(0).size() > start.size(), errors.at(0).constData());
        QCOMPARE(folderSnapshot(dir.path()), before);
        return;
    }

    QCOMPARE(run.result, "saved\n");
    QCOMPARE(run.errors, QByteArray());
    if (kind == QLatin1String("link to a regular file")) {
        QCOMPARE(QFile::symLinkTarget(path), dir.filePath(QStringLiteral("real.pro")));
        QCOMPARE(readFile(dir.filePath(QStringLiteral("real.pro"))), content);
        QCOMPARE(QDir(dir.path())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
                 (QStringList{ItemName, QStringLiteral("real.pro")}));
    } else {
        QCOMPARE(readFile(path), content);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{name});
    }
}

QTEST_APPLESS_MAIN(TstSpecialFiles)
#include "tst_special_files.moc"
