// A save that is killed part way must leave each file whole: its old content
// or its new one, never a mix, a truncated file or no file at all.
#include "CoreTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <signal.h>

namespace {

constexpr int Kills = 1000;
constexpr int MaxDelayMicroseconds = 20000;

// The next line that save_loop prints, without its line end; empty when none
// comes.
QByteArray nextLine(QProcess &process)
{
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(10000))
            return QByteArray();
    }
    return process.readLine().chopped(1);
}

QByteArray randomBytes(QRandomGenerator &random, int length)
{
    QByteArray bytes(length, '\0');
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

// count message lines {n}{}{text} with CR LF ends, each one unlike the others.
QByteArray messageText(int count, const char *word)
{
    QByteArray text;
    for (int n = 1; n <= count; ++n)
        text += "{" + QByteArray::number(n * 100) + "}{}{" + word + " " + QByteArray::number(n) + "}\r\n";
    return text;
}

} // namespace

class TstKilledSaves : public QObject
{
    Q_OBJECT

private slots:
    void killedSaveLeavesOldOrNew();
};

void TstKilledSaves::killedSaveLeavesOldOrNew()
{
    // The seed makes a failing run repeatable: PW_KILL_SEED=<seed>.
    bool seeded = false;
    quint32 seed = qEnvironmentVariable("PW_KILL_SEED").toUInt(&seeded);
    if (!seeded)
        seed = 20240613u;
    QRandomGenerator random(seed);
    qInfo("kill seed %u", seed);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir folder(dir.path());
    // Two lengths far apart, so that a file cut short or one with the tail of
    // the other left behind cannot pass for either.
    const QByteArray items[2] = {randomBytes(random, 0x78), randomBytes(random, 8000)};
    const QByteArray messages[2] = {messageText(40, "Knife"), messageText(1000, "A sharp blade")};
    QVERIFY(writeFile(folder.filePath(QStringLiteral("item.a")), items[0]));
    QVERIFY(writeFile(folder.filePath(QStringLiteral("item.b")), items[1]));
    QVERIFY(writeFile(folder.filePath(QStringLiteral("msg.a")), messages[0]));
    QVERIFY(writeFile(folder.filePath(QStringLiteral("msg.b")), messages[1]));
    const QString itemPath = folder.filePath(QStringLiteral("item.pro"));
    const QString messagePath = folder.filePath(QStringLiteral("pro_item.msg"));
    QVERIFY(writeFile(itemPath, items[0]));
    QVERIFY(writeFile(messagePath, messages[0]));
    const QStringList ownFiles = {QStringLiteral("item.a"), QStringLiteral("item.b"), QStringLiteral("item.pro"),
                                  QStringLiteral("msg.a"),  QStringLiteral("msg.b"),  QStringLiteral("pro_item.msg")};

    int seen[2][2] = {{0, 0}, {0, 0}}; // [item, message][content]
    int leftovers = 0;
    QElapsedTimer timer;
    timer.start();
    QProcess saveLoop;
    saveLoop.start(QStringLiteral(PW_SAVE_LOOP), {dir.path()});
    QVERIFY2(saveLoop.waitForStarted(), qPrintable(saveLoop.errorString()));
    for (int kill = 1; kill <= Kills; ++kill) {
        saveLoop.write("start\n");
        bool started = false;
        const int saver = nextLine(saveLoop).toInt(&started);
        QVERIFY2(started && saver > 0, qPrintable(saveLoop.readAllStandardError()));
        QThread::usleep(random.bounded(MaxDelayMicroseconds + 1));
        QCOMPARE(::kill(saver, SIGKILL), 0);
        // Had it ended by itself, a save failed or it crashed.
        const QByteArray ending = nextLine(saveLoop);
        QVERIFY2(ending == "killed",
                 qPrintable(QStringLiteral("kill %1: the saver %2: %3")
                                .arg(kill)
                                .arg(QString::fromLatin1(ending))
                                .arg(QString::fromLocal8Bit(saveLoop.readAllStandardError()))));

        const QByteArray item = readFile(itemPath);
        const QByteArray message = readFile(messagePath);
        const int itemContent = items[0] == item ? 0 : items[1] == item ? 1 : -1;
        const int messageContent = messages[0] == message ? 0 : messages[1] == message ? 1 : -1;
        QVERIFY2(itemContent >= 0,
                 qPrintable(
                     QStringLiteral("kill %1: item.pro holds %2 bytes of neither content").arg(kill).arg(item.size())));
        QVERIFY2(messageContent >= 0,
                 qPrintable(QStringLiteral("kill %1: pro_item.msg holds %2 bytes of neither content")
                                .arg(kill)
                                .arg(message.size())));
        ++seen[0][itemContent];
        ++seen[1][messageContent];

        // A kill between naming the new content's file beside the old one
        // and moving it over leaves that copy behind, under a short hidden
        // name (".pw" and six letters). It never stands in for the file and
        // holds nothing but a content being saved (all of it where the file
        // system writes the copy unnamed first, as ext4 and tmpfs do).
        // Leftovers are not cleaned up: any file beside the user's might be
        // the user's own. Remove it here, so that the next kill is judged on
        // its own.
        const QStringList entries = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QString &entry : entries) {
            if (ownFiles.contains(entry))
                continue;
            QFile strayFile(folder.filePath(entry));
            // An unreadable leftover would pass the test below as empty.
            QVERIFY2(strayFile.open(QIODevice::ReadOnly),
                     qPrintable(QStringLiteral("kill %1: %2 cannot be read").arg(kill).arg(entry)));
            const QByteArray stray = strayFile.readAll();
            QVERIFY2(entry.size() == 9 && entry.startsWith(QStringLiteral(".pw")),
                     qPrintable(QStringLiteral("kill %1: unexpected file %2").arg(kill).arg(entry)));
            const bool startOfContent = items[0].startsWith(stray) || items[1].startsWith(stray)
                || messages[0].startsWith(stray) || messages[1].startsWith(stray);
            QVERIFY2(startOfContent,
                     qPrintable(QStringLiteral("kill %1: %2 holds %3 bytes of neither content")
                                    .arg(kill)
                                    .arg(entry)
                                    .arg(stray.size())));
            QVERIFY(QFile::remove(folder.filePath(entry)));
            ++leftovers;
        }
    }
    saveLoop.closeWriteChannel();
    QVERIFY(saveLoop.waitForFinished());
    QCOMPARE(saveLoop.exitCode(), 0);
    qInfo("%d kills in %lld ms; item.pro a/b %d/%d, pro_item.msg a/b %d/%d; %d copies left beside them", Kills,
          timer.elapsed(), seen[0][0], seen[0][1], seen[1][0], seen[1][1], leftovers);

    // The kills must have caught the saver at work, not before its first save.
    QVERIFY(seen[0][0] > 0 && seen[0][1] > 0);
    QVERIFY(seen[1][0] > 0 && seen[1][1] > 0);
}

QTEST_GUILESS_MAIN(TstKilledSaves)
#include "tst_killed_saves.moc"
