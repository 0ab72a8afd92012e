/*
 * Checks how the message file is located, read into MessageLines in a code page, written back, and
 * stamped so that a later change on disk can be told apart. Most tests build the file in a
 * QTemporaryDir and call ReadMessageFile or WriteMessageFile through a FailureLog, whose call
 * returns whether the step succeeded and collects failures in its list. They then compare bytes,
 * line counts, permissions and the folder's entries. Tests that may run out of memory or read a
 * huge file run inside runBounded and compare the text that run returns together with its error
 * output. The stamp test ends by reloading with loadMessageFile.
 */
#include "BoundedRun.h"
#include "CoreTestSupport.h"
#include "messages/ItemTexts.h"
#include "messages/MessageFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Address sanitizer reserves terabytes of address space: a limit on it
// cannot make one allocation fail there.
#if defined(__SANITIZE_ADDRESS__)
#define PW_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through __has_feature and GCC through __SANITIZE_ADDRESS__; either
// way outOfMemoryIsALoadFailure is skipped.
#define PW_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

// Shared code page for most rows; rows that need another page name it themselves.
const CodePage cp1252 = CodePage::named(QStringLiteral("windows-1252"));

// What read() puts under the name pro_item.msg before reading: a regular file, nothing, a folder,
// or a symbolic link to a path that does not exist.
enum class Place { File, Nothing, Folder, DanglingLink };

// Qt's flags for Unix mode bits. The user bits say what this process may do,
// which for root is everything, so they are left out of comparisons.
QFile::Permissions unixPermissions(int mode)
{
    // Owner bits move up six places, group bits one place, and other bits stay put, matching Qt's
    // flag values. For example, 0644 gives 0600 << 6 = ReadOwner | WriteOwner, 0040 << 1 =
    // ReadGroup, and 0004 = ReadOther.
    return QFile::Permissions::fromInt(((mode & 0700) << 6) | ((mode & 0070) << 1) | (mode & 0007));
}

QFile::Permissions permissionsOf(const QString &path)
{
    // Masking the user bits matches unixPermissions, which never sets them, so a QCOMPARE between
    // the two looks only at owner, group and other bits.
    return QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

// Sets a file's modification time, in seconds since 1970.
bool setModified(const QString &path, qint64 seconds)
{
    // Access time and modification time both get the same whole second with zero nanoseconds;
    // utimensat returns 0 on success.
    const timespec times[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// A file of size bytes that takes no room on the disk: it reads as zeros.
bool makeSparse(const QString &path, qint64 size)
{
    QFile file(path);
    // Opening WriteOnly creates or truncates the file, and resize extends it without writing data;
    // sizeLimit skips its row when this returns false.
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

QByteArray numberedLines(int count)
{
    // Each line is "{i}{}{x}" plus CR LF, with i counting from 1, so count is exactly the number
    // of lines a read must find.
    QByteArray bytes;
    for (int i = 1; i <= count; ++i)
        bytes += "{" + QByteArray::number(i) + "}{}{x}\r\n";
    return bytes;
}

} // namespace

// Lets Place serve as a QTest column type and be fetched with QFETCH.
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
    void sizeLimit_data();
    void sizeLimit();
    void outOfMemoryIsALoadFailure();
    void oneHugeLine();
    void stamp_data();
    void stamp();
};

void TstMessageFile::pathIn_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("path");

    // With or without a trailing separator, and even for the root, exactly one separator joins the
    // folder to the file name.
    QTest::newRow("folder") << "/opt/vantrel"
                            << "/opt/vantrel/pro_item.msg";
    QTest::newRow("trailing separator") << "/opt/vantrel/"
                                        << "/opt/vantrel/pro_item.msg";
    QTest::newRow("root") << "/"
                          << "/pro_item.msg";
}

void TstMessageFile::pathIn()
{
    QFETCH(QString, folder);
    QFETCH(QString, path);
    // Expected paths are written with '/', so they are converted to the platform's separators
    // before comparing.
    QCOMPARE(MessageFile::pathIn(folder), QDir::toNativeSeparators(path));
}

void TstMessageFile::read_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("lineCount");

    QTest::newRow("two lines") << Place::File << QByteArray("{500}{}{Knife}\r\n{501}{}{Blade.}\r\n") << 2;
    // A lone CR, a lone LF and CR LF each end a line, and an unended last line still counts, which
    // makes 4.
    QTest::newRow("mixed line ends") << Place::File << QByteArray("a\rb\nc\r\nd") << 4;
    QTest::newRow("empty file") << Place::File << QByteArray() << 0;
    // 32766 lines load and 32767 do not; a lineCount of -1 marks a row whose read must fail.
    QTest::newRow("32766 lines") << Place::File << numberedLines(32766) << 32766;
    QTest::newRow("32767 lines") << Place::File << numberedLines(32767) << -1;
    // Missing file, folder and dangling link must each fail, with the path reported.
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
        // Makes a symbolic link to "gone", which is never created.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), path));
        break;
    }

    // A failed read leaves the lines as they were.
    MessageLines lines = *MessageLines::fromBytes("{1}{}{before}\r\n", cp1252);
    FailureLog failures;
    // ok is what the FailureLog call returns; pathIn of the folder is dir/pro_item.msg, where the
    // switch above set things up.
    const bool ok = failures(ReadMessageFile(MessageFile::pathIn(dir.path()), cp1252, lines));

    if (lineCount >= 0) {
        QVERIFY(ok);
        QVERIFY(failures.list.isEmpty());
        QCOMPARE(lines.count(), lineCount);
    } else {
        // On failure, exactly one entry names the file's path, and lines still holds only the line
        // set before the read.
        QVERIFY(!ok);
        QCOMPARE(failures.list.size(), 1);
        QCOMPARE(failures.list.first().path, MessageFile::pathIn(dir.path()));
        QCOMPARE(lines.count(), 1);
        QCOMPARE(lines.text(0), QStringLiteral("{1}{}{before}"));
    }
}

void TstMessageFile::readsInGivenCodePage()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // These bytes are read as windows-1251 below, so the expected text is their windows-1251
    // reading, not their windows-1252 one.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("pro_item.msg")), QByteArray("{500}{}{\xCD\xEE\xE6}\r\n")));

    MessageLines lines;
    FailureLog failures;
    QVERIFY(failures(
        ReadMessageFile(MessageFile::pathIn(dir.path()), CodePage::named(QStringLiteral("windows-1251")), lines)));
    QCOMPARE(lines.count(), 1);
    QCOMPARE(lines.text(0), QString::fromUtf8("{500}{}{\u041D\u043E\u0436}"));
    // The lines keep the name of the page they were read in.
    QCOMPARE(lines.codePage().name(), QStringLiteral("windows-1251"));
}

void TstMessageFile::writeReproducesFile_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("CR LF file") << "windows-1252" << QByteArray("{500}{}{Knife}\r\n{501}{}{Blade.}\r\n")
                                << QByteArray("{500}{}{Knife}\r\n{501}{}{Blade.}\r\n");
    // Read and then written with no edit, the file comes back with every line end made CR LF and a
    // CR LF added to an unended last line; all other bytes stay the same.
    QTest::newRow("last line without end") << "windows-1252" << QByteArray("{500}{}{Knife}\r\n{501}{}{Blade.}")
                                           << QByteArray("{500}{}{Knife}\r\n{501}{}{Blade.}\r\n");
    // Four lines (a, b, c and an empty one), each given CR LF.
    QTest::newRow("LF and CR ends") << "windows-1252" << QByteArray("a\nb\rc\r\n\n")
                                    << QByteArray("a\r\nb\r\nc\r\n\r\n");
    // Bytes that windows-1252 leaves undefined must survive the round trip unchanged.
    QTest::newRow("undefined bytes") << "windows-1252" << QByteArray("{1}{}{\x81\x8D\x8F\x90\x9D}\r\n")
                                     << QByteArray("{1}{}{\x81\x8D\x8F\x90\x9D}\r\n");
    // The same holds for bytes that are undefined in another page.
    QTest::newRow("undefined bytes in 1253")
        << "windows-1253" << QByteArray("{1}{}{\xD2\xFF\xC1}\r\n") << QByteArray("{1}{}{\xD2\xFF\xC1}\r\n");
    QTest::newRow("not UTF-8") << "windows-1252" << QByteArray("{1}{}{\xC3\x28\xE2\x82}\r\n")
                               << QByteArray("{1}{}{\xC3\x28\xE2\x82}\r\n");
    // An empty file writes back as empty, with no CR LF added.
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
    FailureLog failures;
    QVERIFY(failures(ReadMessageFile(MessageFile::pathIn(dir.path()), CodePage::named(page), lines)));
    // Written through the same path it was read from, with nothing changed in between.
    QVERIFY(failures(WriteMessageFile(MessageFile::pathIn(dir.path()), lines)));
    QVERIFY(failures.list.isEmpty());
    QCOMPARE(readFile(path), after);
}

void TstMessageFile::storeThenWriteChangesOnlyStoredLines()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("pro_item.msg"));
    // Four lines with three kinds of line end, an unended last line, a byte undefined in
    // windows-1252, and bytes that are not valid UTF-8.
    QVERIFY(writeFile(path,
                      QByteArray("{100}{}{Caf\xE9\x81}\n"
                                 "{1200}{}{Knife}\r"
                                 "{1201}{}{A sharp blade.} old\r\n"
                                 "{1300}{}{\xC3\x28}")));

    MessageLines lines;
    FailureLog failures;
    QVERIFY(failures(ReadMessageFile(MessageFile::pathIn(dir.path()), cp1252, lines)));
    // Item 12's name goes to the line with key {1200} and its description to {1201}, the keys that
    // itemName and itemDescription make for 12. windows-1252 holds the euro sign but not the last
    // character.
    StoreNameAndDescription(lines, 12, QStringLiteral("Big Knife"), true, QString::fromUtf8("Blunt \u20AC\u4E2D"));
    QVERIFY(failures(WriteMessageFile(MessageFile::pathIn(dir.path()), lines)));
    QVERIFY(failures.list.isEmpty());
    QCOMPARE(readFile(path),
             QByteArray("{100}{}{Caf\xE9\x81}\r\n"
                        "{1200}{}{Big Knife}\r\n"
                        "{1201}{}{Blunt \x80?}\r\n"
                        "{1300}{}{\xC3\x28}\r\n"));

    // What was written reads back as what is shown.
    MessageLines again;
    QVERIFY(failures(ReadMessageFile(MessageFile::pathIn(dir.path()), cp1252, again)));
    QCOMPARE(lookupItemTexts(again, 12)->name, QStringLiteral("Big Knife"));
    // The stored description now holds '?', so it is compared with what lines reads for item 12,
    // not with the string that was passed in.
    QCOMPARE(lookupItemTexts(again, 12)->description, lookupItemTexts(lines, 12)->description);
}

void TstMessageFile::writeCreatesMissingFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The source line has no line end; the written file gains CR LF.
    const MessageLines lines = *MessageLines::fromBytes("{500}{}{Knife}", cp1252);
    FailureLog failures;
    // No pro_item.msg exists in the folder, so the write must create it.
    QVERIFY(failures(WriteMessageFile(MessageFile::pathIn(dir.path()), lines)));
    QVERIFY(failures.list.isEmpty());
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
    // 0555 adds execute bits, which grant no write.
    QTest::newRow("read-only 0555") << Place::File << 0555;
    // A folder with the usual folder mode sits where the file should be.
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
    // In the folder row, the mode is set on that folder, so the checks below run on both kinds of
    // entry.
    QVERIFY(QFile::setPermissions(path, flags));

    const MessageLines lines = *MessageLines::fromBytes("{500}{}{Big Knife}\r\n{501}{}{Blade.}\r\n", cp1252);
    FailureLog failures;
    // The write must fail, with exactly one failure naming the file's path.
    QVERIFY(!failures(WriteMessageFile(MessageFile::pathIn(dir.path()), lines)));
    QCOMPARE(failures.list.size(), 1);
    QCOMPARE(failures.list.first().path, MessageFile::pathIn(dir.path()));

    // The failed write must leave the mode as it was.
    QCOMPARE(permissionsOf(path), flags);
    // Hidden entries are listed too, so any temporary file left beside the target by the failed
    // write, even one whose name starts with a dot, makes this check fail.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("pro_item.msg")});
    if (place == Place::File) {
        // Rows such as 0000 give the owner no read access, so it is granted before the old bytes
        // are compared.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(readFile(path), before);
    }
}

void TstMessageFile::writeFailsInMissingFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // "gone" is never created, so the file's folder is missing.
    const QString folder = dir.filePath(QStringLiteral("gone"));
    const MessageLines lines = *MessageLines::fromBytes("{500}{}{Knife}\r\n", cp1252);
    FailureLog failures;
    QVERIFY(!failures(WriteMessageFile(MessageFile::pathIn(folder), lines)));
    QCOMPARE(failures.list.size(), 1);
    QCOMPARE(failures.list.first().path, MessageFile::pathIn(folder));
    // Nothing may be created: neither the missing folder nor a temporary file.
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TstMessageFile::writeKeepsPermissions_data()
{
    QTest::addColumn<int>("permissions");
    QTest::newRow("0644") << 0644;
    QTest::newRow("0600") << 0600;
    QTest::newRow("0664") << 0664;
    // 0246 and 0200 give the owner write access but not read; the write must still succeed and
    // keep such modes.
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
    FailureLog failures;
    QVERIFY(failures(WriteMessageFile(MessageFile::pathIn(dir.path()), lines)));
    QVERIFY(failures.list.isEmpty());
    QCOMPARE(permissionsOf(path), flags);
    // The owner may lack read access in some rows, so it is added only for the byte check.
    QVERIFY(QFile::setPermissions(path, flags | QFile::ReadOwner));
    QCOMPARE(readFile(path), QByteArray("{500}{}{Big Knife}\r\n"));
    // Only the target remains; nothing written beside it is left behind.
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
    // Makes old.msg a second hard link to the same file; 0 means the link was made.
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);

    const MessageLines lines = *MessageLines::fromBytes("{500}{}{Big Knife}\r\n", cp1252);
    FailureLog failures;
    QVERIFY(failures(WriteMessageFile(MessageFile::pathIn(dir.path()), lines)));
    QCOMPARE(readFile(path), QByteArray("{500}{}{Big Knife}\r\n"));
    // old.msg still holds the old bytes, so the write put a new file under pro_item.msg rather
    // than changing the shared one.
    QCOMPARE(readFile(other), QByteArray("{500}{}{Knife}\r\n"));
#endif
}

void TstMessageFile::sizeLimit_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("loads");

    // MaxFileSize itself must load, one byte more is refused, and so is a size far beyond it,
    // which a sparse file provides without using the disk space.
    QTest::newRow("at the limit") << MessageFile::MaxFileSize << true;
    QTest::newRow("one byte over the limit") << MessageFile::MaxFileSize + 1 << false;
    QTest::newRow("100 GB") << qint64(100) * 1000 * 1000 * 1000 << false;
}

// A file above the limit is refused before it is read, whatever its size;
// one at the limit is read. Run apart, so that a file read whole after all
// ends only the child.
void TstMessageFile::sizeLimit()
{
    QFETCH(qint64, size);
    QFETCH(bool, loads);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // makeSparse creates the file itself, at the path the read will use.
    const QString path = MessageFile::pathIn(dir.path());
    if (!makeSparse(path, size))
        QSKIP("the file system here takes no sparse file of this size");

    const BoundedRun run = runBounded(
        [&] {
            // As in read(), a line set beforehand shows that a refused read leaves lines alone.
            MessageLines lines = *MessageLines::fromBytes("{1}{}{before}\r\n", cp1252);
            FailureLog failures;
            const bool read = failures(ReadMessageFile(path, cp1252, lines));
            // The result is built as text: read or refused, the line count, then each failure's
            // path and step name, so one comparison checks them all.
            QByteArray seen = (read ? "read " : "refused ") + QByteArray::number(lines.count()) + " lines";
            for (const Failure &failure : failures.list)
                seen += "; " + failure.path.toUtf8() + " | " + Failure::stepName(failure.step);
            return seen;
        },
        60);
    // Fails with run.describe() when the bounded run did not finish.
    QVERIFY2(run.finished, run.describe().constData());
    if (loads) {
        // Zeros and no line end: one line.
        QCOMPARE(run.result, "read 1 lines");
        // A load at the limit must leave run.errors empty.
        QCOMPARE(run.errors, QByteArray());
    } else {
        // A refusal keeps the one line set beforehand and reports the step named size.
        QCOMPARE(run.result, "refused 1 lines; " + path.toUtf8() + " | size");
        // The message must name the file and the size step; the text after "size: " is not
        // compared.
        QVERIFY2(run.errors.startsWith("protowright: can not load " + path.toUtf8() + ": size: "),
                 run.errors.constData());
    }
}

// When memory runs out while the file is read, the load fails with its
// message: the program is not aborted.
void TstMessageFile::outOfMemoryIsALoadFailure()
{
#ifdef PW_ADDRESS_SANITIZER
    QSKIP("a limit on the address space cannot make one allocation fail under the address sanitizer");
#else
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = MessageFile::pathIn(dir.path());
    constexpr qint64 fileSize = qint64(48) * 1024 * 1024;
    // 48 MiB is within the size limit, so the size check passes and only memory can stop the read.
    QVERIFY(fileSize <= MessageFile::MaxFileSize);
    QVERIFY(makeSparse(path, fileSize));

    const BoundedRun run = runBounded([&] {
        // Little more room than the process takes now, and all of it taken
        // (memory that is reserved already, such as another thread's arena,
        // included) but for a few MiB for the small allocations of a load.
        std::FILE *statm = std::fopen("/proc/self/statm", "r");
        unsigned long pages = 0;
        if (!statm || std::fscanf(statm, "%lu", &pages) != 1)
            return QByteArray("no /proc/self/statm");
        std::fclose(statm);
        // The first field of /proc/self/statm is the program's size in pages; that times the page
        // size, plus 8 MiB, becomes the address-space limit. For example, 50000 pages of 4096
        // bytes give 204800000 + 8388608 = 213188608 bytes.
        const rlim_t room = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + rlim_t(8) * 1024 * 1024;
        // Soft and hard limits are both set to the same room.
        const rlimit limit = {room, room};
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            return QByteArray("setrlimit failed");
        // Up to 16384 blocks of 256 KiB (4 GiB in all) are taken until malloc fails; they stay
        // taken for the rest of the run.
        static void *taken[16384];
        int count = 0;
        while (count < 16384 && (taken[count] = std::malloc(256 * 1024)) != nullptr)
            ++count;
        // Sixteen blocks, 4 MiB in all, are handed back for the small allocations a load makes;
        // the 48 MiB read must still find too little room.
        for (int i = 0; i < 16 && count > 0; ++i)
            std::free(taken[--count]);
        MessageLines lines;
        FailureLog failures;
        const bool read = failures(ReadMessageFile(path, cp1252, lines));
        // Counts failures; exactly one refusal is expected.
        return QByteArray(read ? "read" : "refused") + " " + QByteArray::number(failures.list.size()) + " failures";
    });
    QVERIFY2(run.finished, (run.describe() + " " + run.errors).constData());
    QCOMPARE(run.result, "refused 1 failures");
    // The message must name the read step and running out of memory.
    QVERIFY2(run.errors.startsWith("protowright: can not load " + path.toUtf8() + ": read: not enough memory"),
             run.errors.constData());
#endif
}

// A file of one line of 16 MiB, ended by no line end, is one line whose key
// is found.
void TstMessageFile::oneHugeLine()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = MessageFile::pathIn(dir.path());
    // 16 MiB of 'k' between the key part and a closing brace, written with no line end.
    const QByteArray line = "{500}{}{" + QByteArray(16 * 1024 * 1024, 'k') + "}";
    QVERIFY(writeFile(path, line));

    MessageLines lines;
    FailureLog failures;
    QVERIFY(failures(ReadMessageFile(path, cp1252, lines)));
    QCOMPARE(lines.count(), 1);
    // bytes(0) is the whole line, nothing cut.
    QCOMPARE(lines.bytes(0).size(), line.size());
    QCOMPARE(lines.firstLineWithKey(MessageKey::itemName(5)), 0);
    QCOMPARE(lines.lastLineWithKey(MessageKey::ofNumber(500)), 0);
}

void TstMessageFile::stamp_data()
{
    QTest::addColumn<bool>("stampedByWrite"); // else by the read
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("unchanged");

    // Each change is tried on a stamp made by a read and on one made by a write; row names start
    // with "read" or "written".
    for (const bool byWrite : {false, true}) {
        const char *by = byWrite ? "written" : "read";
        const auto row = [&](const char *name, const char *change, bool unchanged) {
            QTest::addRow("%s, %s", by, name) << byWrite << QString::fromLatin1(change) << unchanged;
        };
        row("unchanged", "none", true);
        // Only the modification time moves.
        row("touched", "touch", true);
        // The same bytes in a new file renamed over the old one.
        row("replaced by a copy", "copy", true);
        row("grown", "grow", false);
        row("shrunk", "shrink", false);
        // Same size, and below the old time is restored, so only the content hash can tell.
        row("other bytes, same size, time set back", "rewrite", false);
        row("removed", "remove", false);
    }
}

// The stamp of a file read or written tells whether the file on disk is
// still that one: a new time alone, or a copy of the same bytes, is no
// change; other bytes are, even of the same size and with the old time set
// back. A file that changed is read again as start-up reads it.
void TstMessageFile::stamp()
{
    QFETCH(bool, stampedByWrite);
    QFETCH(QString, change);
    QFETCH(bool, unchanged);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = MessageFile::pathIn(dir.path());
    const QByteArray bytes("{500}{}{Knife}\r\n{501}{}{A sharp blade.}\r\n");
    MessageLines lines = *MessageLines::fromBytes(bytes, cp1252);
    MessageFileStamp stamp;
    FailureLog failures;
    // A written stamp comes from writing lines built from bytes, and a read stamp from reading a
    // file that holds the same bytes, so both stamp identical content.
    if (stampedByWrite) {
        QVERIFY(failures(WriteMessageFile(path, lines, &stamp)));
    } else {
        QVERIFY(writeFile(path, bytes));
        QVERIFY(failures(ReadMessageFile(path, cp1252, lines, &stamp)));
    }
    QVERIFY(stamp.isValid());
    // The stamp holds the size and the hash of the bytes as they are on disk.
    QCOMPARE(stamp.size(), bytes.size());
    QCOMPARE(stamp.contentHash(), MessageFileStamp::hashOf(bytes));
    QVERIFY(isMessageFileUnchanged(path, stamp));
    // Whole seconds of the stamp's time, which modifiedNs gives in nanoseconds; used by touch and
    // for setting the time back.
    const qint64 stampedSeconds = stamp.modifiedNs() / 1000000000;

    const QString copy = dir.filePath(QStringLiteral("copy"));
    QByteArray now = bytes;
    if (change == QLatin1String("touch")) {
        // 60 seconds later than the stamp.
        QVERIFY(setModified(path, stampedSeconds + 60));
    } else if (change == QLatin1String("copy")) {
        QVERIFY(writeFile(copy, bytes));
        // rename replaces pro_item.msg with the copy: a different file with the same bytes.
        QCOMPARE(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()), 0);
    } else if (change == QLatin1String("grow")) {
        now += "{600}{}{Rock}\r\n";
    } else if (change == QLatin1String("shrink")) {
        // Cut after the first CR LF: indexOf gives 14 and 2 more keep the CR LF, leaving 16 of the
        // 41 bytes.
        now.truncate(now.indexOf("\r\n") + 2);
    } else if (change == QLatin1String("rewrite")) {
        // Knife and Spoon have five letters each, so the size stays 41.
        now.replace("Knife", "Spoon");
    } else if (change == QLatin1String("remove")) {
        QVERIFY(QFile::remove(path));
    }
    if (now != bytes) {
        // Written in place, and the time set back to the stamp's.
        QFile file(path);
        // Truncated and rewritten in the same file, so only size or content differ from the stamp.
        QVERIFY(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
        QCOMPARE(file.write(now), now.size());
        file.close();
        // The stamp's nanoseconds are restored as well, so the modification time matches the stamp
        // exactly.
        const timespec times[2] = {{time_t(stampedSeconds), long(stamp.modifiedNs() % 1000000000)},
                                   {time_t(stampedSeconds), long(stamp.modifiedNs() % 1000000000)}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    }

    QCOMPARE(isMessageFileUnchanged(path, stamp), unchanged);
    // In every row, a default-constructed stamp does not count as unchanged.
    QVERIFY(!isMessageFileUnchanged(path, MessageFileStamp()));

    // The fresh file, read as start-up reads it, with a stamp of its own.
    MessageFileStamp fresh;
    // loadMessageFile returns the lines as a Result and fills fresh.
    const Result<MessageLines> again = loadMessageFile(path, cp1252, &fresh);
    if (change == QLatin1String("remove")) {
        QVERIFY(!again);
        // With the file gone, the load fails and fresh stays invalid.
        QVERIFY(!fresh.isValid());
        return;
    }
    QVERIFY(again);
    // The reloaded lines write out as exactly the bytes now on disk.
    QCOMPARE(again->toBytes(), now);
    QVERIFY(isMessageFileUnchanged(path, fresh));
    // The new hash equals the old one in exactly the rows that count as unchanged.
    QCOMPARE(fresh.contentHash() == stamp.contentHash(), unchanged);
    // failures was used only by the read or write at the top, and it must still be empty.
    QVERIFY(failures.list.isEmpty());
}

// Runs the slots without creating a Qt application object.
QTEST_APPLESS_MAIN(TstMessageFile)
#include "tst_message_file.moc"
