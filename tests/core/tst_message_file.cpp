#include "CoreTestSupport.h"
#include "messages/ItemTexts.h"
#include "messages/MessageFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

const CodePage cp1252 = CodePage::named(QStringLiteral("windows-1252"));

enum class Place { File, Nothing, Folder, DanglingLink };

// Qt's flags for Unix mode bits. The user bits say what this process may do,
// which for root is everything, so they are left out of comparisons.
QFile::Permissions unixPermissions(int mode)
{
    return QFile::Permissions::fromInt(((mode & 0700) << 6) | ((mode & 0070) << 1) | (mode & 0007));
}

QFile::Permissions permissionsOf(const QString &path)
{
    return QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

QByteArray numberedLines(int count)
{
    QByteArray bytes;
    for (int i = 1; i <= count; ++i)
        bytes += "{" + QByteArray::number(i) + "}{}{x}\r\n";
    return bytes;
}

} // namespace

Q_DECLARE_METATYPE(Place)

class TstMessageFile : public QObject
{
    Q_OBJECT
private slots:
    void pathIn_data();
    void pathIn();
    void read_data();
    void read();
    void readsInGivenCodePage();
    void writeReproducesFile_data();
    void writeReproducesFile();
    void storeThenWriteChangesOnlyStoredLines();
    void writeCreatesMissingFile();
    void writeFails_data();
    void writeFails();
    void writeFailsInMissingFolder();
    void writeKeepsPermissions_data();
    void writeKeepsPermissions();
    void writeReplacesFileWhole();

private:
    static QString loadMessage(const QString &folder);
    static QString saveMessage(const QString &folder);
};

QString TstMessageFile::loadMessage(const QString &folder)
{
    return QStringLiteral("Can not load ") + QDir::toNativeSeparators(folder + QStringLiteral("/pro_item.msg"))
           + QStringLiteral(" !");
}

QString TstMessageFile::saveMessage(const QString &folder)
{
    return QStringLiteral("Can not save ") + QDir::toNativeSeparators(folder + QStringLiteral("/pro_item.msg"))
           + QStringLiteral(" !");
}

void TstMessageFile::pathIn_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("path");

    QTest::newRow("folder") << "/opt/vantrel" << "/opt/vantrel/pro_item.msg";
    QTest::newRow("trailing separator") << "/opt/vantrel/" << "/opt/vantrel/pro_item.msg";
    QTest::newRow("root") << "/" << "/pro_item.msg";
}

void TstMessageFile::pathIn()
{
    QFETCH(QString, folder);
    QFETCH(QString, path);
    QCOMPARE(MessageFile::pathIn(folder), QDir::toNativeSeparators(path));
}

void TstMessageFile::read_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("lineCount");

    QTest::newRow("two lines") << Place::File << QByteArray("{500}{}{Knife}\r\n{501}{}{Blade.}\r\n") << 2;
    QTest::newRow("mixed line ends") << Place::File << QByteArray("a\rb\nc\r\nd") << 4;
    QTest::newRow("empty file") << Place::File << QByteArray() << 0;
    QTest::newRow("32766 lines") << Place::File << numberedLines(32766) << 32766;
    QTest::newRow("32767 lines") << Place::File << numberedLines(32767) << -1;
    QTest::newRow("missing") << Place::Nothing << QByteArray() << -1;
    QTest::newRow("folder named pro_item.msg") << Place::Folder << QByteArray() << -1;
    QTest::newRow("link to nothing") << Place::DanglingLink << QByteArray() << -1;
}

void TstMessageFile::read()
{
    QFETCH(Place, place);
    QFETCH(QByteArray, bytes);
    QFETCH(int, lineCount);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("pro_item.msg"));
    switch (place) {
    case Place::File:
        QVERIFY(writeFile(path, bytes));
        break;
    case Place::Nothing:
        break;
    case Place::Folder:
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("pro_item.msg")));
        break;
    case Place::DanglingLink:
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), path));
        break;
    }

    // A failed read leaves the lines as they were.
    MessageLines lines = *MessageLines::fromBytes("{1}{}{before}\r\n", cp1252);
    RecordingNotifier notifier;
    const bool ok = ReadMessageFile(MessageFile::pathIn(dir.path()), cp1252, lines, notifier);

    if (lineCount >= 0) {
        QVERIFY(ok);
        QVERIFY(notifier.notices.isEmpty());
        QCOMPARE(lines.count(), lineCount);
    } else {
        QVERIFY(!ok);
        QCOMPARE(notifier.notices.size(), 1);
        QCOMPARE(notifier.notices.first().text, loadMessage(dir.path()));
        QCOMPARE(notifier.notices.first().title, QStringLiteral("Load Error"));
        QCOMPARE(lines.count(), 1);
        QCOMPARE(lines.text(0), QStringLiteral("{1}{}{before}"));
    }
}

void TstMessageFile::readsInGivenCodePage()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(dir.filePath(QStringLiteral("pro_item.msg")), QByteArray("{500}{}{\xCD\xEE\xE6}\r\n")));

    MessageLines lines;
    RecordingNotifier notifier;
    QVERIFY(ReadMessageFile(MessageFile::pathIn(dir.path()), CodePage::named(QStringLiteral("windows-1251")), lines, notifier));
    QCOMPARE(lines.count(), 1);
    QCOMPARE(lines.text(0), QString::fromUtf8("{500}{}{\u041D\u043E\u0436}"));
    QCOMPARE(lines.codePage().name(), QStringLiteral("windows-1251"));
}

void TstMessageFile::writeReproducesFile_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("CR LF file") << "windows-1252" << QByteArray("{500}{}{Knife}\r\n{501}{}{Blade.}\r\n")
                                << QByteArray("{500}{}{Knife}\r\n{501}{}{Blade.}\r\n");
    QTest::newRow("last line without end") << "windows-1252" << QByteArray("{500}{}{Knife}\r\n{501}{}{Blade.}")
                                           << QByteArray("{500}{}{Knife}\r\n{501}{}{Blade.}\r\n");
    QTest::newRow("LF and CR ends") << "windows-1252" << QByteArray("a\nb\rc\r\n\n") << QByteArray("a\r\nb\r\nc\r\n\r\n");
    QTest::newRow("undefined bytes") << "windows-1252" << QByteArray("{1}{}{\x81\x8D\x8F\x90\x9D}\r\n")
                                     << QByteArray("{1}{}{\x81\x8D\x8F\x90\x9D}\r\n");
    QTest::newRow("undefined bytes in 1253") << "windows-1253" << QByteArray("{1}{}{\xD2\xFF\xC1}\r\n")
                                             << QByteArray("{1}{}{\xD2\xFF\xC1}\r\n");
    QTest::newRow("not UTF-8") << "windows-1252" << QByteArray("{1}{}{\xC3\x28\xE2\x82}\r\n")
                               << QByteArray("{1}{}{\xC3\x28\xE2\x82}\r\n");
    QTest::newRow("empty file") << "windows-1252" << QByteArray() << QByteArray();
}

void TstMessageFile::writeReproducesFile()
{
    QFETCH(QString, page);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("pro_item.msg"));
    QVERIFY(writeFile(path, before));

    MessageLines lines;
    RecordingNotifier notifier;
    QVERIFY(ReadMessageFile(MessageFile::pathIn(dir.path()), CodePage::named(page), lines, notifier));
    QVERIFY(WriteMessageFile(MessageFile::pathIn(dir.path()), lines, notifier));
    QVERIFY(notifier.notices.isEmpty());
    QCOMPARE(readFile(path), after);
}

void TstMessageFile::storeThenWriteChangesOnlyStoredLines()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("pro_item.msg"));
    QVERIFY(writeFile(path, QByteArray("{100}{}{Caf\xE9\x81}\n"
                                       "{1200}{}{Knife}\r"
                                       "{1201}{}{A sharp blade.} old\r\n"
                                       "{1300}{}{\xC3\x28}")));

    MessageLines lines;
    RecordingNotifier notifier;
    QVERIFY(ReadMessageFile(MessageFile::pathIn(dir.path()), cp1252, lines, notifier));
    StoreNameAndDescription(lines, 12, QStringLiteral("Big Knife"), true, QString::fromUtf8("Blunt \u20AC\u4E2D"));
    QVERIFY(WriteMessageFile(MessageFile::pathIn(dir.path()), lines, notifier));
    QVERIFY(notifier.notices.isEmpty());
    QCOMPARE(readFile(path), QByteArray("{100}{}{Caf\xE9\x81}\r\n"
                                        "{1200}{}{Big Knife}\r\n"
                                        "{1201}{}{Blunt \x80?}\r\n"
                                        "{1300}{}{\xC3\x28}\r\n"));

    // What was written reads back as what is shown.
    MessageLines again;
    QVERIFY(ReadMessageFile(MessageFile::pathIn(dir.path()), cp1252, again, notifier));
    QCOMPARE(LookupItemTexts(again, 12)->name, QStringLiteral("Big Knife"));
    QCOMPARE(LookupItemTexts(again, 12)->description, LookupItemTexts(lines, 12)->description);
}

void TstMessageFile::writeCreatesMissingFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const MessageLines lines = *MessageLines::fromBytes("{500}{}{Knife}", cp1252);
    RecordingNotifier notifier;
    QVERIFY(WriteMessageFile(MessageFile::pathIn(dir.path()), lines, notifier));
    QVERIFY(notifier.notices.isEmpty());
    QCOMPARE(readFile(dir.filePath(QStringLiteral("pro_item.msg"))), QByteArray("{500}{}{Knife}\r\n"));
}

void TstMessageFile::writeFails_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<int>("permissions");

    // chmod a-w: read-only also for root.
    QTest::newRow("read-only 0444") << Place::File << 0444;
    QTest::newRow("read-only 0400") << Place::File << 0400;
    QTest::newRow("read-only 0000") << Place::File << 0000;
    QTest::newRow("read-only 0555") << Place::File << 0555;
    QTest::newRow("folder named pro_item.msg") << Place::Folder << 0755;
}

void TstMessageFile::writeFails()
{
    QFETCH(Place, place);
    QFETCH(int, permissions);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("pro_item.msg"));
    const QByteArray before("{500}{}{Knife}\r\n{501}{}{Blade.}");
    if (place == Place::Folder)
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("pro_item.msg")));
    else
        QVERIFY(writeFile(path, before));
    const QFile::Permissions flags = unixPermissions(permissions);
    QVERIFY(QFile::setPermissions(path, flags));

    const MessageLines lines = *MessageLines::fromBytes("{500}{}{Big Knife}\r\n{501}{}{Blade.}\r\n", cp1252);
    RecordingNotifier notifier;
    QVERIFY(!WriteMessageFile(MessageFile::pathIn(dir.path()), lines, notifier));
    QCOMPARE(notifier.notices.size(), 1);
    QCOMPARE(notifier.notices.first().text, saveMessage(dir.path()));
    QCOMPARE(notifier.notices.first().title, QStringLiteral("Save Error"));

    QCOMPARE(permissionsOf(path), flags);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("pro_item.msg")});
    if (place == Place::File) {
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(readFile(path), before);
    }
}

void TstMessageFile::writeFailsInMissingFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("gone"));
    const MessageLines lines = *MessageLines::fromBytes("{500}{}{Knife}\r\n", cp1252);
    RecordingNotifier notifier;
    QVERIFY(!WriteMessageFile(MessageFile::pathIn(folder), lines, notifier));
    QCOMPARE(notifier.notices.size(), 1);
    QCOMPARE(notifier.notices.first().text, saveMessage(folder));
    QCOMPARE(notifier.notices.first().title, QStringLiteral("Save Error"));
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TstMessageFile::writeKeepsPermissions_data()
{
    QTest::addColumn<int>("permissions");
    QTest::newRow("0644") << 0644;
    QTest::newRow("0600") << 0600;
    QTest::newRow("0664") << 0664;
    QTest::newRow("0246") << 0246;
    QTest::newRow("0200") << 0200;
}

void TstMessageFile::writeKeepsPermissions()
{
    QFETCH(int, permissions);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("pro_item.msg"));
    QVERIFY(writeFile(path, "{500}{}{Knife}\r\n"));
    const QFile::Permissions flags = unixPermissions(permissions);
    QVERIFY(QFile::setPermissions(path, flags));

    const MessageLines lines = *MessageLines::fromBytes("{500}{}{Big Knife}\r\n", cp1252);
    RecordingNotifier notifier;
    QVERIFY(WriteMessageFile(MessageFile::pathIn(dir.path()), lines, notifier));
    QVERIFY(notifier.notices.isEmpty());
    QCOMPARE(permissionsOf(path), flags);
    QVERIFY(QFile::setPermissions(path, flags | QFile::ReadOwner));
    QCOMPARE(readFile(path), QByteArray("{500}{}{Big Knife}\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("pro_item.msg")});
}

void TstMessageFile::writeReplacesFileWhole()
{
#ifndef Q_OS_UNIX
    QSKIP("needs a second hard link to the file");
#else
    // A file written in place would change under every name it has; a file
    // written beside and moved over leaves the old one whole.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("pro_item.msg"));
    const QString other = dir.filePath(QStringLiteral("old.msg"));
    QVERIFY(writeFile(path, "{500}{}{Knife}\r\n"));
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);

    const MessageLines lines = *MessageLines::fromBytes("{500}{}{Big Knife}\r\n", cp1252);
    RecordingNotifier notifier;
    QVERIFY(WriteMessageFile(MessageFile::pathIn(dir.path()), lines, notifier));
    QCOMPARE(readFile(path), QByteArray("{500}{}{Big Knife}\r\n"));
    QCOMPARE(readFile(other), QByteArray("{500}{}{Knife}\r\n"));
#endif
}

QTEST_APPLESS_MAIN(TstMessageFile)
#include "tst_message_file.moc"
