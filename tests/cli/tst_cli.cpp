// protowright-cli run as a program on copies of the samples: what it shows,
// compares and stores, its messages and exit statuses, and git's textconv.
//
// The expected outputs of show are the files in golden/, one per sample and
// format. To write them anew from the program's output (and then read every
// one before committing it):
//     PW_UPDATE_GOLDEN=1 ctest -R cli.tst_cli
#include "ArchiveWriter.h"
#include "CliSamples.h"
#include "ProgramRun.h"
#include "SmallDisk.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// PW_CLI, PW_SAMPLES_DIR and PW_CLI_GOLDEN_DIR are macros given by the build. Every test that
// saves, extracts or rewrites a message file works in a QTemporaryDir. Some of these copy the
// samples into it with copySamples, and others build a game there with makeGame or
// makeArchivedGame.
const QString Cli = QStringLiteral(PW_CLI);
const QString SamplesDir = QStringLiteral(PW_SAMPLES_DIR);
const QString GoldenDir = QStringLiteral(PW_CLI_GOLDEN_DIR);
const QString Messages = QStringLiteral("pro_item.msg");
// The one sample that fails the item test. showSeveralFiles passes every sample and expects the
// blocks of shownSamples' files alone, with this one named on standard error. setSeveralFiles
// expects it to be left unwritten.
const QString NotItem = QStringLiteral("bad_text_id.pro");

using Run = ProgramRun;

// Every run gets a pinned locale, C.UTF-8 unless a test asks for another. The locale picks the
// code page that message names are decoded in, as messageFileCodePage shows. Pinning it keeps the
// outputs the same on any machine.
Run cli(const QStringList &arguments, const QString &folder, const QString &locale = QStringLiteral("C.UTF-8"))
{
    return runProgram(Cli, arguments, folder, environmentWithLocale(locale));
}

QStringList sampleItems()
{
    // Sorted by name without regard to letter case, so SWORD.PRO and Stimulant.PRO fall among the
    // lower-case names. showSeveralFiles passes this list and expects its blocks in shownSamples'
    // order, so the two orders must agree.
    return QDir(SamplesDir).entryList({QStringLiteral("*.pro")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

// The golden file of a sample's output: .txt and .json for the formats,
// .stderr for its messages.
QString goldenPath(const QString &sample, const QString &kind)
{
    // The kind "text" maps to the .txt extension, and any other kind is the extension itself.
    // SWORD.PRO with "json" gives golden/SWORD.PRO.json, and with "stderr" gives
    // golden/SWORD.PRO.stderr.
    return QDir(GoldenDir).filePath(sample + u'.' + (kind == u"text" ? QStringLiteral("txt") : kind));
}

bool updatingGolden()
{
    // Set to any value, even an empty one, this switches show and showWithGameData from comparing
    // to writing their golden files. Each such case then ends in a skip, not a pass.
    return qEnvironmentVariableIsSet("PW_UPDATE_GOLDEN");
}

QByteArray golden(const QString &sample, const QString &kind)
{
    return readBytes(goldenPath(sample, kind));
}

// "Field: old -> new" gives the line that show prints afterwards.
QByteArray shownLineAfter(const QString &change)
{
    // For "BasePrice: 300 -> 350" the field is the text before the first colon and the value is
    // everything after " -> ", giving "BasePrice = 350\n". A value with an entry keeps it:
    // "WMode1: 6 "Shoot" -> 8 "Flame"" gives "WMode1 = 8 "Flame"\n".
    const QString field = change.section(u':', 0, 0);
    const QString value = change.mid(change.indexOf(QStringLiteral(" -> ")) + 4);
    return (field + QStringLiteral(" = ") + value + u'\n').toUtf8();
}

// Every shown field of a JSON object as set's FIELD=VALUE list.
QString assignmentsOf(const QByteArray &jsonLine)
{
    // Takes the one JSON line that show --format json prints, and keeps only each field's integer
    // value; entries, name and description are dropped. The item number and type live outside
    // "fields" as "id" and "type", so the list never names them. For
    // {"BasePrice":{"value":300},"BaseWeight":{"value":4}} the result is
    // "BasePrice=300,BaseWeight=4". A line without a "fields" object gives an empty string.
    const QJsonObject fields = QJsonDocument::fromJson(jsonLine).object().value(QStringLiteral("fields")).toObject();
    QStringList assignments;
    for (auto it = fields.begin(); it != fields.end(); ++it)
        assignments.append(it.key() + u'='
                           + QString::number(it.value().toObject().value(QStringLiteral("value")).toInt()));
    return assignments.join(u',');
}

// A modded game's data folder in dir: a ground frame list longer than the
// built-in one, an inventory list shorter, 600 item files and pro_item.msg
// (the samples' with a name for item 600); and in it modded.pro, a copy of
// a sample weapon as item 600 with values past the lists.
bool makeGame(const QTemporaryDir &dir)
{
    // Makes the parent folders before each write, since the lists and the message file sit two to
    // three folders down.
    const auto write = [&dir](const char *relative, const QByteArray &bytes) {
        const QString path = dir.filePath(QLatin1String(relative));
        return QDir().mkpath(QFileInfo(path).absolutePath()) && writeBytes(path, bytes);
    };
    const auto frames = [](const char *stem, int count) {
        QByteArray bytes = "reserved.frm\r\n";
        for (int frame = 1; frame < count; ++frame)
            bytes += stem + QByteArray::number(frame) + (frame % 10 == 0 ? ".FRM  \r\n" : ".FRM\r\n");
        return bytes;
    };
    QByteArray items;
    // Item 600 is the last line, so the weapon's number falls inside this game's list though past
    // the built-in one. showWithGameData's second run shows that difference.
    for (int item = 1; item <= 600; ++item)
        items += "item" + QByteArray::number(item) + ".pro\r\n";
    QByteArray weapon = readBytes(QDir(SamplesDir).filePath(QStringLiteral("rattler_smg.pro")));
    // A weapon record reaches offset 0x79, where set's "fire sound 255" row writes WFireSound. A
    // file shorter than 0x7a is therefore not a whole weapon, and the game is not built.
    if (weapon.size() < 0x7a)
        return false;
    // Each change is grounded in the rows below. 02:0258 makes the item number 600. 06:EA60 points
    // the name at message 60000, the line appended to pro_item.msg. 0A:00FA sets ground frame 250,
    // past the built-in 0 to 191 but inside this game's 300. 3C:0D sets hold animation 13 and
    // 48:07 sets damage type 7, values that setWithGameData treats as held but unlisted.
    weapon = withChanges(weapon, QStringLiteral("02:0258 06:EA60 0A:00FA 3C:0D 48:07"));
    return write("art/items/items.lst", frames("Moss", 300)) && write("art/inven/inven.lst", frames("Fern", 120))
        && write("proto/items/items.lst", items)
        && write("text/english/game/pro_item.msg",
                 readBytes(QDir(SamplesDir).filePath(Messages)) + "{60000}{}{Bramble Hook}\r\n")
        && write("modded.pro", weapon);
}
// The same game as makeGame, as installed: its files in master.dat, the
// weapon as item 00000600.pro in patch000.dat over an older one in
// master.dat, no loose file, and an entry whose name climbs out.
bool makeArchivedGame(const QTemporaryDir &dir, QByteArray &weapon)
{
    // The loose game is built in a scratch folder only to borrow its bytes. That folder goes when
    // this function returns, so dir ends up with the two archives alone.
    QTemporaryDir loose;
    if (!makeGame(loose))
        return false;
    const auto from = [&loose](const char *relative) { return readBytes(loose.filePath(QLatin1String(relative))); };
    weapon = from("modded.pro");
    // master.dat spells names in mixed letter case with backslashes, as listWhatTheGameSees shows
    // them listed. It holds a zero-filled 00000600.pro that PATCH000.DAT's copy must take the
    // place of, and an entry named ..\escape.pro that extractRefuses must not write out.
    return writeArchive(dir.filePath(QStringLiteral("master.dat")),
                        {{{"ART\\ITEMS\\ITEMS.LST", from("art/items/items.lst")},
                          {"art\\inven\\inven.lst", from("art/inven/inven.lst"), false},
                          {"proto\\items\\items.lst", from("proto/items/items.lst")},
                          {"Text\\English\\Game\\PRO_ITEM.MSG", from("text/english/game/pro_item.msg")},
                          {"proto\\items\\00000600.pro", QByteArray(weapon.size(), '\0')},
                          {"..\\escape.pro", weapon}}})
        && writeArchive(dir.filePath(QStringLiteral("PATCH000.DAT")), {{{"PROTO\\ITEMS\\00000600.PRO", weapon}}});
}

// Where a run's standard output goes when it is not read.
enum class Output { Full, Closed, ClosedPipe };

// Runs the program with standard output on a full device, closed, or on a
// pipe whose reader is gone; only standard error is read.
Run cliWithOutput(const QStringList &arguments, const QString &folder, Output output)
{
    // For ClosedPipe the read end is closed before the child starts, so the child writes into a
    // pipe with no reader. outputFails expects exit 2 and nothing on standard error for that case.
    // If pipe() fails, an empty Run is returned, and the caller's comparisons then reject it.
    int pipeEnds[2] = {-1, -1};
    if (output == Output::ClosedPipe) {
        if (::pipe(pipeEnds) != 0)
            return {};
        ::close(pipeEnds[0]);
    }
    QProcess process;
    process.setProgram(Cli);
    process.setArguments(arguments);
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(environmentWithLocale(QStringLiteral("C.UTF-8")));
    const int writeEnd = pipeEnds[1];
    // Runs in the child between fork and exec, so only the program's descriptor 1 is rewired and
    // the test process keeps its own. /dev/full accepts the open but fails every write with
    // ENOSPC, which gives the "No space left on device" message.
    process.setChildProcessModifier([output, writeEnd] {
        if (output == Output::Full) {
            const int full = ::open("/dev/full", O_WRONLY);
            ::dup2(full, 1);
            ::close(full);
        } else if (output == Output::Closed) {
            ::close(1);
        } else {
            ::dup2(writeEnd, 1);
            ::close(writeEnd);
        }
    });
    process.start();
    // The parent's copy of the write end is closed once the child has started, so that no
    // descriptor of the pipe stays open in the test process.
    if (writeEnd >= 0)
        ::close(writeEnd);
    // Closing standard input makes a command that reads it meet end of file at once, instead of
    // waiting.
    process.closeWriteChannel();
    Run run;
    // A crash, or a run past two minutes, returns the Run with nothing read, which the caller's
    // comparisons then reject.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    // Standard error is split in two. Lines with the "protowright: " prefix, the reasons the
    // program logs, go to reasons, and all other lines go to err. Each keeps its newline and blank
    // lines are dropped. Standard output is never read here.
    for (const QByteArray &line : process.readAllStandardError().split('\n')) {
        if (!line.isEmpty())
            (line.startsWith("protowright: ") ? run.reasons : run.err) += line + '\n';
    }
    return run;
}

// A git repository in a temporary folder whose item files git diff shows
// through the README's textconv recipe.
class GitRepository
{
public:
    bool init()
    {
        // An empty result means git is not on PATH. init then returns false, and the test's
        // QVERIFY fails after the warning.
        m_git = QStandardPaths::findExecutable(QStringLiteral("git"));
        if (m_git.isEmpty()) {
            qWarning("git is not installed");
            return false;
        }
        m_environment = environmentWithLocale(QStringLiteral("C.UTF-8"));
        // HOME points at the repository folder and GIT_CONFIG_NOSYSTEM is set, so neither the
        // user's nor the system's git configuration reaches the test. Author and committer are
        // fixed, so commit needs no configured identity.
        m_environment.insert(QStringLiteral("HOME"), m_dir.path());
        m_environment.insert(QStringLiteral("GIT_CONFIG_NOSYSTEM"), QStringLiteral("1"));
        m_environment.insert(QStringLiteral("GIT_AUTHOR_NAME"), QStringLiteral("Tester"));
        m_environment.insert(QStringLiteral("GIT_AUTHOR_EMAIL"), QStringLiteral("tester@example.invalid"));
        m_environment.insert(QStringLiteral("GIT_COMMITTER_NAME"), QStringLiteral("Tester"));
        m_environment.insert(QStringLiteral("GIT_COMMITTER_EMAIL"), QStringLiteral("tester@example.invalid"));
        // Patterns in .gitattributes match letter case: upper-case names need their own line.
        return git({QStringLiteral("init"), QStringLiteral("-q")}).exitCode == 0
            && git({QStringLiteral("config"), QStringLiteral("diff.pro.textconv"),
                    u'\'' + Cli + QStringLiteral("' show --textconv")})
                   .exitCode
            == 0
            && writeBytes(m_dir.filePath(QStringLiteral(".gitattributes")), "*.pro diff=pro\n*.PRO diff=pro\n");
    }

    Run git(const QStringList &arguments) const
    {
        // Every call runs in the repository folder with the fixed environment. A nonzero exit is
        // logged with git's standard error but still returned, so the caller's QCOMPARE decides.
        const Run result = runProgram(m_git, arguments, m_dir.path(), m_environment);
        if (result.exitCode != 0)
            qWarning("git %s: %s", qPrintable(arguments.join(u' ')), result.err.constData());
        return result;
    }

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    // Made with the object and removed with it, so each test gets a fresh repository. m_git and
    // m_environment are filled only by init, which must run before git.
    QTemporaryDir m_dir;
    QString m_git;
    QProcessEnvironment m_environment;
};

// The lines of a diff that it removes or adds.
QList<QByteArray> changedLines(const QByteArray &diff)
{
    QList<QByteArray> changed;
    for (const QByteArray &line : diff.split('\n')) {
        // Drops the "---" and "+++" file headers. A hunk with "-BasePrice = 300" and "+BasePrice =
        // 350" under "--- a/SWORD.PRO" and "+++ b/SWORD.PRO" gives back only the two field lines.
        if ((line.startsWith('-') || line.startsWith('+')) && !line.startsWith("---") && !line.startsWith("+++"))
            changed.append(line);
    }
    return changed;
}

// Runs the program through the shell with arguments given as bytes, which
// QProcess would pass as UTF-8.
Run cliWithBytes(const QList<QByteArray> &arguments, const QString &folder, const QString &locale)
{
    // exec replaces the shell, so the exit status and the output are the program's own.
    QString script = QStringLiteral("exec '") + Cli + u'\'';
    for (const QByteArray &argument : arguments) {
        // Each byte is written as a three-digit octal escape inside printf's format, so 0xE9
        // becomes \351. The double-quoted command substitution hands the exact bytes over as one
        // argument.
        script += QStringLiteral(" \"$(printf '");
        for (const char c : argument)
            script += QStringLiteral("\\%1").arg(uint(quint8(c)), 3, 8, QLatin1Char('0'));
        script += QStringLiteral("')\"");
    }
    return runProgram(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, folder, environmentWithLocale(locale));
}

// Writes a file whose name is bytes, in folder.
bool writeNamedBytes(const QString &folder, const QByteArray &name, const QByteArray &bytes)
{
    // The name is appended as raw bytes to the encoded folder, never passing through QString. A
    // name such as caf\xe9.pro, which is not UTF-8, is created exactly as given, and O_TRUNC makes
    // a second write replace it.
    const QByteArray path = QFile::encodeName(folder) + '/' + name;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    // A short write counts as a failure, and the result of close is checked too. The file is
    // closed even when the write failed.
    const bool written = ::write(fd, bytes.constData(), std::size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && written;
}

QByteArray readNamedBytes(const QString &folder, const QByteArray &name)
{
    const QByteArray path = QFile::encodeName(folder) + '/' + name;
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0)
        return QByteArray();
    // Reads at most 16384 bytes in a single read call, so a longer file comes back cut. The files
    // read this way here are item records and a few bytes of text.
    QByteArray bytes(16384, '\0');
    const ssize_t got = ::read(fd, bytes.data(), std::size_t(bytes.size()));
    ::close(fd);
    return got < 0 ? QByteArray() : bytes.left(got);
}

// Every file under folder, with its bytes.
QMap<QString, QByteArray> filesUnder(const QString &folder)
{
    QMap<QString, QByteArray> files;
    // Covers hidden files and every subfolder, keyed by full path, so two snapshots are equal only
    // if no file was added, removed or changed. Folders are not listed, so a new empty folder goes
    // unseen. That is why applyToAnInstalledGame also checks that data does not exist.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, readBytes(path));
    }
    return files;
}

} // namespace

class TstCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The program must be built before the tests run. shownSamples must hold at least seven
        // names, so a samples folder that has lost files fails here rather than passing with fewer
        // cases.
        QVERIFY2(QFileInfo(Cli).isExecutable(), qPrintable(Cli));
        QVERIFY(shownSamples().size() >= 7);
    }

    // One golden output per sample and format, with the message file's
    // names; the sample that fails the item test has its message instead.
    void show_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("format");
        // Rows run text for every sample, then json for every sample, each named like "SWORD.PRO
        // json".
        for (const QString &format : {QStringLiteral("text"), QStringLiteral("json")}) {
            for (const QString &sample : sampleItems())
                QTest::addRow("%s %s", qPrintable(sample), qPrintable(format)) << sample << format;
        }
    }

    void show()
    {
        QFETCH(QString, sample);
        QFETCH(QString, format);
        // Every run names the message file, so the golden outputs carry names and descriptions.
        // The folder is SamplesDir itself, which show only reads.
        const Run run =
            cli({QStringLiteral("show"), QStringLiteral("--msg"), Messages, QStringLiteral("--format"), format, sample},
                SamplesDir);
        const bool fails = sample == NotItem;
        // When updating, a run with empty standard output writes no output golden, and a run with
        // standard error writes the .stderr golden. Golden files that a sample no longer produces
        // are left in place.
        if (updatingGolden()) {
            if (!run.out.isEmpty())
                QVERIFY(writeBytes(goldenPath(sample, format), run.out));
            if (!run.err.isEmpty())
                QVERIFY(writeBytes(goldenPath(sample, QStringLiteral("stderr")), run.err));
            QSKIP("golden file written");
        }
        // The failing sample must give exit 1 and exactly the message in its .stderr golden. Every
        // other sample must give exit 0 and empty standard error, and no .stderr golden is read
        // for them.
        QCOMPARE(run.exitCode, fails ? 1 : 0);
        QCOMPARE(run.out, golden(sample, format));
        QCOMPARE(run.err, fails ? golden(sample, QStringLiteral("stderr")) : QByteArray());
        // No sample may both fail and print, and no good sample may print nothing, so an empty
        // golden output for a good sample fails here.
        QCOMPARE(run.out.isEmpty(), fails);
    }

    // The JSON object holds what the text shows: every field with its value
    // and entry, the item number, type, name and description.
    void jsonHoldsTheText_data()
    {
        QTest::addColumn<QString>("sample");
        for (const QString &sample : shownSamples())
            QTest::newRow(qPrintable(sample)) << sample;
    }

    void jsonHoldsTheText()
    {
        QFETCH(QString, sample);
        const QByteArray text = golden(sample, QStringLiteral("text"));
        const QByteArray json = golden(sample, QStringLiteral("json"));
        // The object must be a single line ending in a newline: a pretty-printed object, or two
        // objects, fails the count.
        QVERIFY(json.endsWith('\n'));
        QCOMPARE(json.count('\n'), 1);
        QJsonParseError error;
        const QJsonObject object = QJsonDocument::fromJson(json, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);

        // Rebuilds show's text lines from the JSON. BaseID comes from "id", and BaseType from
        // "type" and "typeName". The name and description are quoted, then each field becomes "Key
        // = value", with its entry quoted when the entry is a string. A field with value 31 and
        // entry ".45 Soft Point" gives WDefaultAmmo = 31 ".45 Soft Point".
        QList<QByteArray> expected = {
            "BaseID = " + QByteArray::number(object.value(QStringLiteral("id")).toInt()),
            "BaseType = " + QByteArray::number(object.value(QStringLiteral("type")).toInt()) + " \""
                + object.value(QStringLiteral("typeName")).toString().toUtf8() + '"',
            "BaseName = \"" + object.value(QStringLiteral("name")).toString().toUtf8() + '"',
            "BaseDes = \"" + object.value(QStringLiteral("description")).toString().toUtf8() + '"',
        };
        const QJsonObject fields = object.value(QStringLiteral("fields")).toObject();
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const QJsonObject field = it.value().toObject();
            QByteArray line =
                it.key().toUtf8() + " = " + QByteArray::number(field.value(QStringLiteral("value")).toInt());
            if (field.value(QStringLiteral("entry")).isString())
                line += " \"" + field.value(QStringLiteral("entry")).toString().toUtf8() + '"';
            expected.append(line);
        }
        QList<QByteArray> lines = text.split('\n');
        // The text's final newline leaves an empty last piece, which is removed and checked.
        QCOMPARE(lines.takeLast(), QByteArray());
        std::sort(lines.begin(), lines.end());
        std::sort(expected.begin(), expected.end());
        // Both lists are sorted, so order is ignored but every line counts. A line the text shows
        // but the JSON lacks fails here, and so does the other way round.
        QCOMPARE(lines, expected);
    }

    // All samples in one call: a block per file, each under its name; the
    // file that fails is said on standard error and the others are shown.
    void showSeveralFiles_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("text") << QStringLiteral("text");
        QTest::newRow("json") << QStringLiteral("json");
    }

    void showSeveralFiles()
    {
        QFETCH(QString, format);
        // Passes every sample, the failing one included, in sampleItems' order.
        const Run run = cli(
            QStringList{QStringLiteral("show"), QStringLiteral("--msg"), Messages, QStringLiteral("--format"), format}
                + sampleItems(),
            SamplesDir);
        QByteArray expected;
        // Text blocks get a "==> name <==" header and a blank line between blocks. JSON output is
        // each file's one-line object back to back, with no header. The refused file leaves no
        // block and no separator.
        for (const QString &sample : shownSamples()) {
            if (format == u"json") {
                expected += golden(sample, format);
                continue;
            }
            if (!expected.isEmpty())
                expected += '\n';
            expected += "==> " + sample.toUtf8() + " <==\n" + golden(sample, format);
        }
        // One refused file makes the whole run exit 1, while the other files are still printed.
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, expected);
        QCOMPARE(run.err, NotItem.toUtf8() + ": This is not a VT2 item file!\n");
    }

    // Without a message file: no name or description, and WDefaultAmmo holds
    // "None" alone, so an item number shows without an entry.
    void showWithoutMessages()
    {
        const Run run = cli({QStringLiteral("show"), QStringLiteral("rattler_smg.pro")}, SamplesDir);
        QCOMPARE(run.exitCode, 0);
        QByteArray expected = golden(QStringLiteral("rattler_smg.pro"), QStringLiteral("text"));
        // Takes the name, the description and WDefaultAmmo's entry out of the golden text, and
        // everything else must match byte for byte. So every other entry shows even without the
        // message file.
        expected.replace("BaseName = \"Rattler SMG\"\n", "");
        expected.replace("BaseDes = \"A cheap submachine gun that chews through .45 rounds.\"\n", "");
        expected.replace("WDefaultAmmo = 31 \".45 Soft Point\"\n", "WDefaultAmmo = 31\n");
        QCOMPARE(run.out, expected);
        QVERIFY(run.out.contains("WDefaultAmmo = 31\n"));
    }

    // Records the window refuses, each beside a good one that is still
    // shown; the boundaries of the size limit and of a short record.
    void showFailures_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QByteArray>("message");
        const QByteArray sword = readBytes(QDir(SamplesDir).filePath(QStringLiteral("SWORD.PRO")));
        const QByteArray tonic = readBytes(QDir(SamplesDir).filePath(QStringLiteral("battle_tonic.pro")));
        // Guarantees that the offsets written below lie inside the samples.
        QVERIFY(sword.size() > 0x79 && tonic.size() > 0x7c);

        // A row with an empty message is a boundary case that must still be shown. Every other row
        // must be refused with exactly the message given.
        QTest::newRow("unknown type") << withChanges(sword, QStringLiteral("23:07"))
                                      << QByteArray("Error, unknown file type!");
        // Pads with zeros to exactly 8001 and 8000 bytes, and only the 8001-byte sword is too big.
        // An 8001-byte file of zeros is refused as not an item instead, so the item test runs
        // before the size test.
        QTest::newRow("8001 bytes") << sword + QByteArray(8001 - sword.size(), '\0')
                                    << QByteArray("This file is too Big to open!");
        QTest::newRow("8000 bytes") << sword + QByteArray(8000 - sword.size(), '\0') << QByteArray();
        QTest::newRow("8001 bytes, no item") << QByteArray(8001, '\0') << QByteArray("This is not a VT2 item file!");
        // Seven bytes, and no bytes at all, are both too short to pass the item test.
        QTest::newRow("7 bytes") << sword.left(7) << QByteArray("This is not a VT2 item file!");
        QTest::newRow("empty") << QByteArray() << QByteArray("This is not a VT2 item file!");
        // Ground frame 0xC0 is 192, just past the built-in list, whose last frame, 0xBF, is 191.
        QTest::newRow("ground frame 192") << withChanges(sword, QStringLiteral("0A:00C0")) << QByteArray("Open error!");
        QTest::newRow("ground frame 191") << withChanges(sword, QStringLiteral("0A:00BF")) << QByteArray();
        // The four price bytes 00 01 00 00 read as 65536, above 32767, the largest price set's
        // rows accept.
        QTest::newRow("price 00 01 00 00")
            << withChanges(sword, QStringLiteral("30:00010000")) << QByteArray("Open error!");
        // One byte holds both attack modes. In set's row, WMode1=8 and WMode2=7 write 0x78, so
        // 0x2A puts 2 in WMode2's half and 0xA, which is 10, in WMode1's.
        QTest::newRow("attack mode half A") << withChanges(sword, QStringLiteral("1B:2A")) << QByteArray("Open error!");
        // 0x26 is stat 38 in DID1. set's rows accept 37 as the last stat there and refuse 38.
        QTest::newRow("stat 38 in DID1") << withChanges(tonic, QStringLiteral("39:00000026"))
                                         << QByteArray("Open error!");
        // A drug record cut at 0x60 is still shown; showShortRecord checks which of its fields say
        // past the end.
        QTest::newRow("drug cut short") << tonic.left(0x60) << QByteArray();
    }

    void showFailures()
    {
        QFETCH(QByteArray, record);
        QFETCH(QByteArray, message);
        QTemporaryDir dir;
        QVERIFY(copySamples(dir));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("case.pro")), record));

        const Run run =
            cli({QStringLiteral("show"), QStringLiteral("case.pro"), QStringLiteral("SWORD.PRO")}, dir.path());
        // The expected SWORD.PRO block comes from a run of its own. So this checks that case.pro
        // does not disturb the block that follows, and the price line checks that the block is not
        // empty.
        const QByteArray swordBlock =
            "==> SWORD.PRO <==\n" + cli({QStringLiteral("show"), QStringLiteral("SWORD.PRO")}, dir.path()).out;
        QVERIFY(swordBlock.contains("BasePrice = 300\n"));
        if (message.isEmpty()) {
            QCOMPARE(run.exitCode, 0);
            QVERIFY(run.out.startsWith("==> case.pro <==\nBaseID = "));
            // A good case.pro comes first, then a blank line, then SWORD.PRO's block whole.
            QVERIFY(run.out.endsWith("\n\n" + swordBlock));
            QCOMPARE(run.err, QByteArray());
        } else {
            QCOMPARE(run.exitCode, 1);
            QCOMPARE(run.out, swordBlock);
            QCOMPARE(run.err, "case.pro: " + message + '\n');
        }
    }

    // A record shorter than its type's block: the fields whose bytes end
    // past its end say so instead of showing the 0 they read as.
    void showShortRecord_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArrayList>("lines");
        QTest::addColumn<int>("pastEnd"); // how many fields say so
        const QByteArray past = " = past the end of the file\n";
        // A cut at 0x60 lands among the tonic's stat fields. DID2Mid still reads -2 from bytes
        // before the cut. DID3Mid, DID3Long and DAddBegin, and four more fields, say past the end,
        // seven in all.
        QTest::newRow("cut after the second stat's middle time")
            << 0x60
            << QByteArrayList{"DID3 = 8 \"Maximum Action Points\"\n", "DID2Mid = -2\n", "DID3Mid" + past,
                              "DID3Long" + past, "DAddBegin" + past}
            << 7;
        // 0x7c is one byte short of the whole 0x7d record. Only DAddBegin, the last field, loses a
        // byte, and it says past the end though only its last byte is missing. DID3Long, which
        // ends before the cut, still shows 0.
        QTest::newRow("the last byte missing") << 0x7c << QByteArrayList{"DID3Long = 0\n", "DAddBegin" + past} << 1;
        QTest::newRow("whole") << 0x7d << QByteArrayList{"DAddBegin = 2880\n"} << 0;
    }

    void showShortRecord()
    {
        QFETCH(int, size);
        QFETCH(QByteArrayList, lines);
        QFETCH(int, pastEnd);
        QTemporaryDir dir;
        const QByteArray tonic = readBytes(QDir(SamplesDir).filePath(QStringLiteral("battle_tonic.pro")));
        // The cuts above assume the tonic's full size of 0x7d, which is 125 bytes.
        QCOMPARE(tonic.size(), 0x7d);
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("short.pro")), tonic.left(size)));
        const Run run = cli({QStringLiteral("show"), QStringLiteral("short.pro")}, dir.path());
        QCOMPARE(run.exitCode, 0);
        for (const QByteArray &line : lines)
            QVERIFY2(run.out.contains(line), run.out.constData());
        // Counts every occurrence in the output, so a field said twice, or one missed, changes the
        // count.
        QCOMPARE(int(run.out.count("past the end of the file")), pastEnd);
    }

    void showMissingFile()
    {
        const Run run = cli({QStringLiteral("show"), QStringLiteral("missing.pro")}, SamplesDir);
        // A missing file gives exit 1, a per-file failure, with nothing on standard output, and
        // its name is repeated inside the window's message.
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.err, QByteArray("missing.pro: Can not load missing.pro !\n"));
    }

    // The message file is read with the window's rules: a line the lists
    // cannot take ends the run, a name line too short to take apart fails
    // the record, a name without description line shows none.
    void messageFile_data()
    {
        QTest::addColumn<QByteArray>("messages");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("error");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("name, no description") << QByteArray("{600}{}{Blade}\r\n") << 0 << QByteArray()
                                              << QByteArray("BaseName = \"Blade\"\nBaseDes = none\n");
        // A description whose text is none is quoted as "none", while a missing one is the bare
        // word none, so the two stay apart.
        QTest::newRow("description reads none") << QByteArray("{600}{}{Blade}\r\n{601}{}{none}\r\n") << 0
                                                << QByteArray() << QByteArray("BaseDes = \"none\"\n");
        QTest::newRow("no name line") << QByteArray("{10}{}{Other}\r\n") << 0 << QByteArray()
                                      << QByteArray("BaseName = \"\"\nBaseDes = none\n");
        QTest::newRow("name line too short")
            << QByteArray("{600}{}{\r\n") << 1 << QByteArray("SWORD.PRO: Open error!\n") << QByteArray();
        QTest::newRow("empty line") << QByteArray("{600}{}{Blade}\r\n\r\n") << 2
                                    << QByteArray("pro_item.msg: Load error\n") << QByteArray();
        QTest::newRow("quote in the name") << QByteArray("{600}{}{The \"Blade\"}\r\n") << 0 << QByteArray()
                                           << QByteArray("BaseName = \"The \\\"Blade\\\"\"\n");
    }

    void messageFile()
    {
        QFETCH(QByteArray, messages);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, error);
        QFETCH(QByteArray, line);
        QTemporaryDir dir;
        QVERIFY(copySamples(dir));
        QVERIFY(writeBytes(dir.filePath(Messages), messages));
        const Run run =
            cli({QStringLiteral("show"), QStringLiteral("--msg"), Messages, QStringLiteral("SWORD.PRO")}, dir.path());
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.err, error);
        QVERIFY2(run.out.contains(line), run.out.constData());
        // A run that fails at either level prints nothing on standard output.
        QCOMPARE(run.out.isEmpty(), exitCode != 0);

        // The JSON form of the same texts, quotes escaped.
        if (exitCode == 0) {
            const Run json = cli({QStringLiteral("show"), QStringLiteral("--format=json"), QStringLiteral("--msg"),
                                  Messages, QStringLiteral("SWORD.PRO")},
                                 dir.path());
            const QJsonObject object = QJsonDocument::fromJson(json.out).object();
            QVERIFY(object.contains(QStringLiteral("name")));
            // The text's quoted name is the JSON string.
            const QByteArray array =
                QJsonDocument(QJsonArray{object.value(QStringLiteral("name"))}).toJson(QJsonDocument::Compact);
            QVERIFY(line.contains(array.mid(1, array.size() - 2) + '\n') || !line.contains("BaseName"));
            // A description shown as the bare word none is null in JSON, while a quoted "none" is
            // a string.
            QCOMPARE(object.value(QStringLiteral("description")).isNull(), run.out.contains("BaseDes = none\n"));
        }
    }

    // What a message file or a file name holds never reaches the terminal
    // as a control: the text output escapes as JSON does.
    void textEscapes_data()
    {
        QTest::addColumn<QByteArray>("messages");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("line");
        const QByteArray blade = "{600}{}{Blade}\r\n";
        const QByteArray sword = "SWORD.PRO";
        QTest::newRow("quote and backslash")
            << QByteArray("{600}{}{\"C:\\Blade\"}\r\n") << sword << QByteArray("BaseName = \"\\\"C:\\\\Blade\\\"\"\n");
        QTest::newRow("escape sequence") << QByteArray("{600}{}{\x1b[2J\x1b]0;owned\x07}\r\n") << sword
                                         << QByteArray("BaseName = \"\\u001b[2J\\u001b]0;owned\\u0007\"\n");
        // A carriage return ends a message line, as in the window.
        QTest::newRow("tab") << QByteArray("{600}{}{Blade}\r\n{601}{}{one\ttwo}\r\n") << sword
                             << QByteArray("BaseDes = \"one\\ttwo\"\n");
        // windows-1252 leaves 0x9D undefined: it decodes to the C1 control.
        QTest::newRow("C1 control") << QByteArray("{600}{}{a\x9d"
                                                  "b}\r\n")
                                    << sword << QByteArray("BaseName = \"a\\u009db\"\n");
        QTest::newRow("file name") << blade << QByteArray("a\x1b[31mred\x7f.pro")
                                   << QByteArray("==> a\\u001b[31mred\\u007f.pro <==\n");
    }

    void textEscapes()
    {
        QFETCH(QByteArray, messages);
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, line);
        QTemporaryDir dir;
        QVERIFY(copySamples(dir));
        QVERIFY(writeBytes(dir.filePath(Messages), messages));
        QVERIFY(
            writeBytes(dir.filePath(QString::fromUtf8(file)), readBytes(dir.filePath(QStringLiteral("SWORD.PRO")))));
        // cafe_key.pro is shown second, so every run prints two blocks and the row's file name
        // appears in a block header.
        const Run run = cli({QStringLiteral("show"), QStringLiteral("--msg"), Messages, QString::fromUtf8(file),
                             QStringLiteral("cafe_key.pro")},
                            dir.path());
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(line), run.out.constData());
        // Every output byte must be a newline or at least 0x20. Tabs and other controls must
        // arrive as escapes, while UTF-8 bytes of 0x80 and up pass.
        for (const char c : run.out)
            QVERIFY2(quint8(c) >= 0x20 || c == '\n', run.out.constData());
        // C2 9D is the UTF-8 form of U+009D, so the C1 control must come out escaped, not encoded.
        QVERIFY(!run.out.contains("\xc2\x9d"));
    }

    // Names that are not UTF-8 reach their files, in any locale, and are
    // said with their own bytes.
    void namesAsBytes_data()
    {
        QTest::addColumn<QList<QByteArray>>("arguments");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out"); // contained in the output
        QTest::addColumn<QByteArray>("err");
        // A lone byte above 0x7F is not valid UTF-8, so this name cannot travel through QProcess
        // as a QString.
        const QByteArray cafe = "caf\xe9.pro";
        // Each case runs under C.UTF-8 and under plain C, and neither locale can decode the name.
        for (const QString &locale : {QStringLiteral("C.UTF-8"), QStringLiteral("C")}) {
            const QByteArray in = " in " + locale.toUtf8();
            QTest::addRow("show%s", in.constData())
                << QList<QByteArray>{"show", cafe} << locale << 0 << QByteArray("BasePrice = 300\n") << QByteArray();
            QTest::addRow("show two%s", in.constData())
                << QList<QByteArray>{"show", cafe, "SWORD.PRO"} << locale << 0 << "==> " + cafe + " <==\n"
                << QByteArray();
            // set must write back through the byte name; namesAsBytes then reads price 9 from that
            // file.
            QTest::addRow("set%s", in.constData())
                << QList<QByteArray>{"set", "BasePrice=9", cafe} << locale << 0 << cafe + ": saved\n"
                << QByteArray();
            // The renamed copy of SWORD.PRO against SWORD.PRO itself: equal, exit 0, and nothing
            // printed.
            QTest::addRow("diff%s", in.constData())
                << QList<QByteArray>{"diff", cafe, "SWORD.PRO"} << locale << 0 << QByteArray() << QByteArray();
            // The message file sits in a folder whose name is not UTF-8 either, and it still names
            // the sword Short Sword.
            QTest::addRow("msg%s", in.constData())
                << QList<QByteArray>{"show", "--msg", "m\xfcll/pro_item.msg", cafe} << locale << 0
                << QByteArray("BaseName = \"Short Sword\"\n") << QByteArray();
            // The error repeats the missing name with its own byte 0xE8.
            QTest::addRow("missing%s", in.constData())
                << QList<QByteArray>{"show", "caf\xe8.pro"} << locale << 1 << QByteArray()
                << QByteArray("caf\xe8.pro: Can not load caf\xe8.pro !\n");
        }
    }

    void namesAsBytes()
    {
        QFETCH(QList<QByteArray>, arguments);
        QFETCH(QString, locale);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        QTemporaryDir dir;
        QVERIFY(copySamples(dir));
        const QByteArray sword = readBytes(dir.filePath(QStringLiteral("SWORD.PRO")));
        QVERIFY(writeNamedBytes(dir.path(), "caf\xe9.pro", sword));
        // ::mkdir takes the folder name as the bytes given.
        QVERIFY(::mkdir((QFile::encodeName(dir.path()) + "/m\xfcll").constData(), 0755) == 0);
        QVERIFY(writeNamedBytes(dir.path(), "m\xfcll/pro_item.msg", readBytes(dir.filePath(Messages))));

        const Run run = cliWithBytes(arguments, dir.path(), locale);
        QCOMPARE(run.err, err);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.out.contains(out), run.out.constData());
        const bool sets = arguments.first() == "set";
        // Only set changes the file, writing 00000009 at 0x30, which is price 9.
        QCOMPARE(readNamedBytes(dir.path(), "caf\xe9.pro"),
                 sets ? withChanges(sword, QStringLiteral("30:00000009")) : sword);
    }

    // A game folder whose path is not UTF-8: its archives and loose files
    // are read, an item is extracted into it and shown, in any locale.
    void gameFolderNotUtf8()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("g")));
        QByteArray weapon;
        {
            // The archived game is built in a scratch folder, which is removed when the block
            // ends, after its archives are copied into g.
            QTemporaryDir game;
            QVERIFY(makeArchivedGame(game, weapon));
            for (const QString &name : QDir(game.path()).entryList(QDir::Files))
                QVERIFY(QFile::copy(QDir(game.path()).filePath(name), dir.filePath(QStringLiteral("g/") + name)));
        }
        const QByteArray root = QFile::encodeName(dir.path());
        // Renamed with the C call to a name holding the byte 0xE9, so the game folder's path is
        // not UTF-8.
        QVERIFY(::rename((root + "/g").constData(), (root + "/sp\xe9l").constData()) == 0);

        for (const QString &locale : {QStringLiteral("C.UTF-8"), QStringLiteral("C")}) {
            // extract writes under the game folder's data folder. The bytes are PATCH000.DAT's
            // weapon, not master.dat's zeros.
            Run run = cliWithBytes({"extract", "--data", "sp\xe9l", "proto/items/00000600.pro"}, dir.path(), locale);
            QCOMPARE(run.err, QByteArray());
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(readNamedBytes(dir.path(), "sp\xe9l/data/proto/items/00000600.pro"), weapon);

            run = cliWithBytes({"ls", "--data", "sp\xe9l", "proto/items/*.pro"}, dir.path(), locale);
            QCOMPARE(run.exitCode, 0);
            // Once extracted, the loose copy is the only 00000600.pro ls reports: it takes the
            // place of the archived ones.
            QCOMPARE(run.out, QByteArray("proto/items/00000600.pro\tloose\n"));

            run = cliWithBytes({"show", "--data", "sp\xe9l", "sp\xe9l/data/proto/items/00000600.pro"}, dir.path(),
                               locale);
            QCOMPARE(run.err, QByteArray());
            QCOMPARE(run.exitCode, 0);
            // With the game's lists and messages read from the archives, the output matches the
            // golden output of the loose game.
            QCOMPARE(run.out, golden(QStringLiteral("modded_weapon.pro"), QStringLiteral("text")));
            // Removed so that the second locale's extract does not meet a loose file already
            // there, which extract refuses.
            QVERIFY(::unlink((root + "/sp\xe9l/data/proto/items/00000600.pro").constData()) == 0);
        }
    }

    // --codepage reads the message file in the code page it names, whatever
    // the locale; without it the locale's rule stays.
    void codePageOption_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("option");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("expected"); // in the output, or the error
        QTest::newRow("Russian in English") << QStringLiteral("en_US.UTF-8")
                                            << QStringList{QStringLiteral("--codepage"), QStringLiteral("windows-1251")}
                                            << 0 << QByteArray("BaseName = \"\xd0\x81\xd0\xb6\"\n");
        QTest::newRow("with =, any case")
            << QStringLiteral("C.UTF-8") << QStringList{QStringLiteral("--codepage=Windows-1251")} << 0
            << QByteArray("BaseName = \"\xd0\x81\xd0\xb6\"\n");
        // cp1251, CP1251 and a bare 1251 all name the same code page.
        for (const char *spelling : {"cp1251", "CP1251", "1251"})
            QTest::newRow(spelling) << QStringLiteral("C.UTF-8")
                                    << QStringList{QStringLiteral("--codepage"), QLatin1String(spelling)} << 0
                                    << QByteArray("BaseName = \"\xd0\x81\xd0\xb6\"\n");
        // Under a Russian locale, --codepage windows-1252 still decides.
        QTest::newRow("Western in Russian") << QStringLiteral("ru_RU.UTF-8")
                                            << QStringList{QStringLiteral("--codepage"), QStringLiteral("windows-1252")}
                                            << 0 << QByteArray("BaseName = \"\xc2\xa8\xc3\xa6\"\n");
        QTest::newRow("Greek") << QStringLiteral("C.UTF-8")
                               << QStringList{QStringLiteral("--codepage"), QStringLiteral("windows-1253")} << 0
                               << QByteArray("BaseName = \"\xc2\xa8\xce\xb6\"\n");
        // Without --codepage a Russian locale reads the file as 1251, giving the same name as the
        // first row.
        QTest::newRow("the locale's without it")
            << QStringLiteral("ru_RU.UTF-8") << QStringList() << 0 << QByteArray("BaseName = \"\xd0\x81\xd0\xb6\"\n");
        // koi8-r, and an empty value, are command-line errors with exit 2, answered with the list
        // of the ten code pages accepted.
        QTest::newRow("unknown") << QStringLiteral("C.UTF-8")
                                 << QStringList{QStringLiteral("--codepage"), QStringLiteral("koi8-r")} << 2
                                 << QByteArray("protowright-cli: --codepage takes windows-874, windows-1250, "
                                               "windows-1251, windows-1252, windows-1253, windows-1254, "
                                               "windows-1255, windows-1256, windows-1257, windows-1258 "
                                               "(or cp1251, 1251, ...)\n"
                                               "Try 'protowright-cli --help'.\n");
        QTest::newRow("empty") << QStringLiteral("C.UTF-8") << QStringList{QStringLiteral("--codepage=")} << 2
                               << QByteArray("protowright-cli: --codepage takes windows-874, windows-1250, "
                                             "windows-1251, windows-1252, windows-1253, windows-1254, "
                                             "windows-1255, windows-1256, windows-1257, windows-1258 "
                                             "(or cp1251, 1251, ...)\n"
                                             "Try 'protowright-cli --help'.\n");
    }

    void codePageOption()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, option);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        QVERIFY(copySamples(dir));
        QVERIFY(writeBytes(dir.filePath(Messages), QByteArray("{600}{}{\xa8\xe6}\r\n")));
        const Run run = cli(QStringList{QStringLiteral("show"), QStringLiteral("--msg"), Messages} + option
                                + QStringList{QStringLiteral("SWORD.PRO")},
                            dir.path(), locale);
        QCOMPARE(run.exitCode, exitCode);
        // A good row looks in standard output and a failing one in standard error.
        QVERIFY2((exitCode == 0 ? run.out : run.err).contains(expected), (run.out + run.err).constData());
        // diff and set read the same names.
        if (exitCode == 0) {
            const Run diff = cli(QStringList{QStringLiteral("diff"), QStringLiteral("--msg"), Messages} + option
                                     + QStringList{QStringLiteral("SWORD.PRO"), QStringLiteral("cafe_key.pro")},
                                 dir.path(), locale);
            // mid(11, size - 12) drops "BaseName = ", which is 11 bytes, and the final newline,
            // leaving the quoted name. diff must print that as the left value against
            // cafe_key.pro.
            QVERIFY2(diff.out.contains("BaseName: " + expected.mid(11, expected.size() - 12) + " -> "),
                     diff.out.constData());
        }
    }

    void messageFileMissing()
    {
        QTemporaryDir dir;
        // Runs from an empty scratch folder, with a relative --msg path and SWORD.PRO named by its
        // absolute path.
        const Run run = cli({QStringLiteral("show"), QStringLiteral("--msg"), QStringLiteral("nothere/pro_item.msg"),
                             QDir(SamplesDir).filePath(QStringLiteral("SWORD.PRO"))},
                            dir.path());
        // A message file that cannot be read ends the run with exit 2 before any item. The error
        // names the path first as given, then as resolved against the working folder.
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.err,
                 "nothere/pro_item.msg: Can not load "
                     + QDir::toNativeSeparators(dir.filePath(QStringLiteral("nothere/pro_item.msg"))).toUtf8()
                     + " !\n");
    }

    // Names are decoded in the code page of the locale, as the window does.
    void messageFileCodePage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("name");
        // One byte, 0xA5, becomes a different name under each locale: each row gives the character
        // that locale's code page makes of it.
        QTest::newRow("C") << QStringLiteral("C.UTF-8") << QStringLiteral("\u00A5en");
        QTest::newRow("Polish") << QStringLiteral("pl_PL.UTF-8") << QStringLiteral("\u0104en");
        QTest::newRow("Russian") << QStringLiteral("ru_RU.UTF-8") << QStringLiteral("\u0490en");
    }

    void messageFileCodePage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(copySamples(dir));
        QVERIFY(writeBytes(dir.filePath(Messages),
                           QByteArray("{600}{}{\xA5"
                                      "en}\r\n")));
        const Run run = cli({QStringLiteral("show"), QStringLiteral("--msg"), Messages, QStringLiteral("SWORD.PRO")},
                            dir.path(), locale);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains("BaseName = \"" + name.toUtf8() + "\"\n"), run.out.constData());
    }

    // Every sample against itself: equal.
    void diffItself_data()
    {
        QTest::addColumn<QString>("sample");
        for (const QString &sample : shownSamples())
            QTest::newRow(qPrintable(sample)) << sample;
    }

    void diffItself()
    {
        QFETCH(QString, sample);
        // A file against itself: exit 0 means equal, and nothing is printed on either stream.
        const Run run = cli({QStringLiteral("diff"), sample, sample}, SamplesDir);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.err, QByteArray());
    }

    void diff_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        const QStringList none;
        const QStringList msg = {QStringLiteral("--msg"), Messages};
        // Exit 1 means the files differ, as with diff(1). Each line reads Field: old -> new, in
        // the order show prints fields, with entries quoted and trailing blanks of frame names
        // kept.
        QTest::newRow("container and misc")
            << QStringLiteral("footlocker.pro") << QStringLiteral("oil_lantern.pro") << none << 1
            << QByteArray("BaseID: 8 -> 42\n"
                          "BaseType: 1 \"containter\" -> 5 \"misc\"\n"
                          "BaseWeight: 40 -> 3\n"
                          "BasePrice: 50 -> 40\n"
                          "BaseGround: 54 \"footlkr1.frm\" -> 46 \"flare.frm   \"\n"
                          "BaseInven: 0 \"reserved.frm\" -> 281 \"oilcan.frm\"\n")
            << QByteArray();
        // With --msg, the name and description lines come in after BaseType.
        QTest::newRow("names and descriptions")
            << QStringLiteral("footlocker.pro") << QStringLiteral("oil_lantern.pro") << msg << 1
            << QByteArray("BaseID: 8 -> 42\n"
                          "BaseType: 1 \"containter\" -> 5 \"misc\"\n"
                          "BaseName: \"Footlocker\" -> \"Oil Lantern\"\n"
                          "BaseDes: \"A quartermaster\xE2\x80\x99s footlocker with a dented lid.\" -> \"Burns lamp "
                          "fuel. Lights a few steps around you.\"\n"
                          "BaseWeight: 40 -> 3\n"
                          "BasePrice: 50 -> 40\n"
                          "BaseGround: 54 \"footlkr1.frm\" -> 46 \"flare.frm   \"\n"
                          "BaseInven: 0 \"reserved.frm\" -> 281 \"oilcan.frm\"\n")
            << QByteArray();
        QTest::newRow("two weapons") << QStringLiteral("rattler_smg.pro") << QStringLiteral("tube_launcher.pro") << msg
                                     << 1
                                     << QByteArray("BaseID: 9 -> 13\n"
                                                   "BaseName: \"Rattler SMG\" -> \"Tube Launcher\"\n"
                                                   "BaseDes: \"A cheap submachine gun that chews through .45 rounds.\" "
                                                   "-> \"Fires one rocket, then needs a long reload.\"\n"
                                                   "BaseWeight: 6 -> 15\n"
                                                   "BasePrice: 1000 -> 2300\n"
                                                   "BaseGround: 44 \"uzi.frm\" -> 37 \"rlaunch.frm\"\n"
                                                   "BaseInven: 2 \"uzi.frm\" -> 7 \"rlaunch.frm \"\n"
                                                   "WMinDmg: 5 -> 35\n"
                                                   "WMaxDmg: 12 -> 100\n"
                                                   "WMode1Range: 30 -> 40\n"
                                                   "WMode1Ap: 4 -> 6\n"
                                                   "WMode2Range: 25 -> 0\n"
                                                   "WMode2Ap: 5 -> 0\n"
                                                   "WStrength: 4 -> 6\n"
                                                   "WRound: 10 -> 0\n"
                                                   "WCapacity: 30 -> 1\n"
                                                   "WFireSound: 87 -> 82\n"
                                                   "WMode2: 7 \"Burst\" -> 0 \"None\"\n"
                                                   "WDmgType: 0 \"Normal\" -> 6 \"Explosion\"\n"
                                                   "WHoldFrame: 6 \"Sub-machinegun\" -> 10 \"Rocket Launcher\"\n"
                                                   "WAmmoType: 14 \".45 cal\" -> 1 \"Rocket\"\n"
                                                   "WDefaultAmmo: 31 \".45 Soft Point\" -> 34 \"Blast Rocket\"\n"
                                                   "WFireEffect: -1 \"None\" -> 1 \"Rocket\"\n")
                                     << QByteArray();
        // A field that only the first record's type has shows as "old -> (absent)"; the next row
        // shows the reverse.
        QTest::newRow("armor and misc: fields only one has")
            << QStringLiteral("riveted_vest_mk2.pro") << QStringLiteral("oil_lantern.pro") << none << 1
            << QByteArray("BaseID: 17 -> 42\n"
                          "BaseType: 0 \"armor\" -> 5 \"misc\"\n"
                          "BaseWeight: 25 -> 3\n"
                          "BasePrice: 1200 -> 40\n"
                          "BaseGround: 33 \"mtlarmor.frm\" -> 46 \"flare.frm   \"\n"
                          "BaseInven: 1 \"mtlarmor.frm\" -> 281 \"oilcan.frm\"\n"
                          "ArAC: 20 -> (absent)\nArDT: 5 -> (absent)\nArDR: 30 -> (absent)\n"
                          "ArDTLaser: 4 -> (absent)\nArDRLaser: 20 -> (absent)\nArDTFire: 2 -> (absent)\n"
                          "ArDRFire: 15 -> (absent)\nArDTEMP: 0 -> (absent)\nArDREMP: 40 -> (absent)\n"
                          "ArDTExp: 4 -> (absent)\nArDRExp: 20 -> (absent)\nArDTPla: 3 -> (absent)\n"
                          "ArDRPla: 10 -> (absent)\nArDTEle: 1 -> (absent)\nArDREle: 25 -> (absent)\n")
            << QByteArray();
        QTest::newRow("misc and armor: fields only the second has")
            << QStringLiteral("oil_lantern.pro") << QStringLiteral("riveted_vest_mk2.pro") << none << 1
            << QByteArray("BaseID: 42 -> 17\n"
                          "BaseType: 5 \"misc\" -> 0 \"armor\"\n"
                          "BaseWeight: 3 -> 25\n"
                          "BasePrice: 40 -> 1200\n"
                          "BaseGround: 46 \"flare.frm   \" -> 33 \"mtlarmor.frm\"\n"
                          "BaseInven: 281 \"oilcan.frm\" -> 1 \"mtlarmor.frm\"\n"
                          "ArAC: (absent) -> 20\nArDT: (absent) -> 5\nArDR: (absent) -> 30\n"
                          "ArDTLaser: (absent) -> 4\nArDRLaser: (absent) -> 20\nArDTFire: (absent) -> 2\n"
                          "ArDRFire: (absent) -> 15\nArDTEMP: (absent) -> 0\nArDREMP: (absent) -> 40\n"
                          "ArDTExp: (absent) -> 4\nArDRExp: (absent) -> 20\nArDTPla: (absent) -> 3\n"
                          "ArDRPla: (absent) -> 10\nArDTEle: (absent) -> 1\nArDREle: (absent) -> 25\n")
            << QByteArray();
        // A file that cannot be read makes diff exit 2, not 1, so a failure is never taken for a
        // difference. When both files are missing, each is reported, in order.
        QTest::newRow("no item file") << QStringLiteral("SWORD.PRO") << NotItem << none << 2 << QByteArray()
                                      << QByteArray("bad_text_id.pro: This is not a VT2 item file!\n");
        QTest::newRow("both missing") << QStringLiteral("a.pro") << QStringLiteral("b.pro") << none << 2 << QByteArray()
                                      << QByteArray("a.pro: Can not load a.pro !\nb.pro: Can not load b.pro !\n");
    }

    void diff()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        const Run run = cli(QStringList{QStringLiteral("diff")} + options + QStringList{first, second}, SamplesDir);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.out, out);
        QCOMPARE(run.err, err);
    }

    // Only the fields are compared: bytes that no field binds are not.
    void diffIgnoresUnboundBytes()
    {
        QTemporaryDir dir;
        QVERIFY(copySamples(dir));
        const QString copy = dir.filePath(QStringLiteral("copy.pro"));
        const QByteArray sword = readBytes(dir.filePath(QStringLiteral("SWORD.PRO")));
        // Changes at 0x1C, 0x34 and 0x3A leave diff silent, so none of those bytes is bound to a
        // field. A change at 0x3C, WHoldFrame, is reported.
        QVERIFY(writeBytes(copy, withChanges(sword, QStringLiteral("1C:00000001 34:0000 3A:01"))));
        Run run = cli({QStringLiteral("diff"), QStringLiteral("SWORD.PRO"), QStringLiteral("copy.pro")}, dir.path());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray());

        QVERIFY(writeBytes(copy, withChanges(sword, QStringLiteral("3C:02"))));
        run = cli({QStringLiteral("diff"), QStringLiteral("SWORD.PRO"), QStringLiteral("copy.pro")}, dir.path());
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray("WHoldFrame: 1 \"Knife\" -> 2 \"Bat\"\n"));
    }

    // set on one file: the exit status, the bytes it leaves (the changes
    // given, every other byte as it was), what it reports, and the lines
    // show prints afterwards.
    void set_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("assignments");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("bytes");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QByteArray>("err");
        const QStringList none;
        const QStringList msg = {QStringLiteral("--msg"), Messages};
        const auto unvalid = [](const char *file, const char *assignment) {
            return QByteArray(file) + ": " + assignment + ": Error, unvalid value!\n";
        };
        // Each row gives the file, the assignments, the options and the exit code. Then come the
        // byte changes expected, in withChanges' form (empty means none), the change lines set
        // prints, and standard error.
        const auto row = [&](const char *name, const char *file, const char *assignments, const QStringList &options,
                             int exitCode, const char *bytes, const QStringList &changes, const QByteArray &err) {
            QTest::newRow(name) << QString::fromUtf8(file) << QString::fromUtf8(assignments) << options << exitCode
                                << QString::fromLatin1(bytes) << changes << err;
        };
        const char *sword = "SWORD.PRO";
        // 0x15E is 350, written over the four bytes at 0x30.
        row("price", sword, "BasePrice=350", none, 0, "30:0000015E", {"BasePrice: 300 -> 350"}, {});
        // 32767, which is 0x7FFF, is the largest price accepted, and 32768 is refused though the
        // field has four bytes. Negatives down to -32768 are written sign-extended, so -10 becomes
        // FFFFFFF6.
        row("price 32767", sword, "BasePrice=32767", none, 0, "30:00007FFF", {"BasePrice: 300 -> 32767"}, {});
        row("price 32768", sword, "BasePrice=32768", none, 1, "", {}, unvalid(sword, "BasePrice=32768"));
        row("negative price, width 4", sword, "BasePrice=-10", none, 0, "30:FFFFFFF6", {"BasePrice: 300 -> -10"}, {});
        row("price -32768", sword, "BasePrice=-32768", none, 0, "30:FFFF8000", {"BasePrice: 300 -> -32768"}, {});
        // Weight is written in four bytes and shown from two, so -1 writes FFFFFFFF and still
        // shows as -1.
        row("negative weight, shown from 2 of its 4 bytes", sword, "BaseWeight=-1", none, 0, "2C:FFFFFFFF",
            {"BaseWeight: 4 -> -1"}, {});
        // 0300 equals the 300 held, so nothing is written and set reports unchanged.
        row("the same value with a leading zero", sword, "BasePrice=0300", none, 0, "", {}, {});
        // An empty value, a plus sign and a trailing letter are each refused as values, with exit
        // 1.
        row("empty number", sword, "BasePrice=", none, 1, "", {}, unvalid(sword, "BasePrice="));
        row("plus sign", sword, "BasePrice=+5", none, 1, "", {}, unvalid(sword, "BasePrice=+5"));
        row("not a number", sword, "BasePrice=12a", none, 1, "", {}, unvalid(sword, "BasePrice=12a"));
        // 46 is 0x2E, which names flare.frm with its trailing blanks.
        row("ground frame by number", sword, "BaseGround=46", none, 0, "0A:002E",
            {"BaseGround: 28 \"knife.frm\" -> 46 \"flare.frm   \""}, {});
        // 192 is past the built-in ground list, the same bound that show refuses on open.
        row("ground frame 192", sword, "BaseGround=192", none, 1, "", {}, unvalid(sword, "BaseGround=192"));
        row("no inventory frame", sword, "BaseInven=-1", none, 1, "", {}, unvalid(sword, "BaseInven=-1"));
        row("armor class, shown from 2 of its 4 bytes", "riveted_vest_mk2.pro", "ArAC=7", none, 0, "39:00000007",
            {"ArAC: 20 -> 7"}, {});
        row("negative AC modifier", "ammo_45_sp.pro", "AmAC=-5", none, 0, "41:FFFFFFFB", {"AmAC: -20 -> -5"}, {});
        // 261 is 0x105: it is written whole and shown from its lowest byte, so the field now reads
        // 5.
        row("AC damage modifier, shown from 1 of its 4 bytes", "ammo_45_sp.pro", "AmACDmg=261", none, 0, "49:00000105",
            {"AmACDmg: 1 -> 5"}, {});
        // DID1 accepts -2, shown as "Min Value of Stat 2", while DID2 refuses it. In DID2, -1 is
        // None.
        row("min value of stat 2", "battle_tonic.pro", "DID1=-2", none, 0, "39:FFFFFFFE",
            {"DID1: 0 \"Strength\" -> -2 \"Min Value of Stat 2\""}, {});
        row("no second stat", "battle_tonic.pro", "DID2=-1", none, 0, "3D:FFFFFFFF",
            {"DID2: 5 \"Agility\" -> -1 \"None\""}, {});
        row("-2 in the second stat", "battle_tonic.pro", "DID2=-2", none, 1, "", {},
            unvalid("battle_tonic.pro", "DID2=-2"));
        row("stat 38 in the first stat", "battle_tonic.pro", "DID1=38", none, 1, "", {},
            unvalid("battle_tonic.pro", "DID1=38"));
        row("stat 37 in the first stat", "battle_tonic.pro", "DID1=37", none, 0, "39:00000025",
            {"DID1: 0 \"Strength\" -> 37 \"Current Radiation Level\""}, {});
        row("negative drug amount", "battle_tonic.pro", "DID1Mid=-7", none, 0, "55:FFFFFFF9", {"DID1Mid: -3 -> -7"},
            {});
        // WMode1=8 and WMode2=7 share the byte at 0x1B, giving 0x78 with WMode2 in the high half.
        // The rattler already holds WMode2 7, so only WMode1's change is reported.
        row("attack modes", "rattler_smg.pro", "WMode1=8,WMode2=7", none, 0, "1B:78",
            {"WMode1: 6 \"Shoot\" -> 8 \"Flame\""}, {});
        row("no attack modes", "rattler_smg.pro", "WMode1=0,WMode2=0", none, 0, "1B:00",
            {"WMode1: 6 \"Shoot\" -> 0 \"None\"", "WMode2: 7 \"Burst\" -> 0 \"None\""}, {});
        // 2 is refused as the first attack mode, and a negative is refused in either mode.
        row("attack mode 2", "rattler_smg.pro", "WMode1=2", none, 1, "", {}, unvalid("rattler_smg.pro", "WMode1=2"));
        row("first attack mode below zero", "rattler_smg.pro", "WMode1=-1", none, 1, "", {},
            unvalid("rattler_smg.pro", "WMode1=-1"));
        row("second attack mode below zero", "rattler_smg.pro", "WMode2=-1", none, 1, "", {},
            unvalid("rattler_smg.pro", "WMode2=-1"));
        // Fire effect 24, which is 0x18, is written in two bytes at 0x53; 5 is refused.
        row("firing effect by item data", "rattler_smg.pro", "WFireEffect=24", none, 0, "53:0018",
            {"WFireEffect: -1 \"None\" -> 24 \"Flare\""}, {});
        row("firing effect 5", "rattler_smg.pro", "WFireEffect=5", none, 1, "", {},
            unvalid("rattler_smg.pro", "WFireEffect=5"));
        // Default ammo 34 is accepted with --msg, where Blast Rocket names it, and refused without
        // the file.
        row("default ammo from None", sword, "WDefaultAmmo=34", msg, 0, "71:00000022",
            {"WDefaultAmmo: -1 \"None\" -> 34 \"Blast Rocket\""}, {});
        row("default ammo without the message file", sword, "WDefaultAmmo=34", none, 1, "", {},
            unvalid(sword, "WDefaultAmmo=34"));
        row("default ammo to None", "rattler_smg.pro", "WDefaultAmmo=-1", none, 0, "71:FFFFFFFF",
            {"WDefaultAmmo: 31 -> -1 \"None\""}, {});
        // 31 is what the rattler holds, so setting it without the message file is accepted, as
        // unchanged, though no entry names it.
        row("default ammo it holds, without an entry", "rattler_smg.pro", "WDefaultAmmo=31", none, 0, "", {}, {});
        // Fire sound is one byte at 0x79: 255 fits and 256 is refused.
        row("fire sound 255", sword, "WFireSound=255", none, 0, "79:FF", {"WFireSound: 83 -> 255"}, {});
        row("fire sound 256", sword, "WFireSound=256", none, 1, "", {}, unvalid(sword, "WFireSound=256"));
        row("damage type", sword, "WDmgType=6", none, 0, "48:06", {"WDmgType: 0 \"Normal\" -> 6 \"Explosion\""}, {});
        // Changes are reported in field order, weight before price, whatever the order given.
        row("several fields", sword, "BasePrice=1,BaseWeight=2", none, 0, "30:00000001 2C:00000002",
            {"BaseWeight: 4 -> 2", "BasePrice: 300 -> 1"}, {});
        // One refused value refuses the whole file: nothing is written, not even the good values.
        row("a failing value among good ones", sword, "BasePrice=1,WFireSound=300,BaseWeight=2", none, 1, "", {},
            unvalid(sword, "WFireSound=300"));
        row("a field of another type", sword, "ArAC=3", none, 1, "", {},
            "SWORD.PRO: ArAC=3: a weapon item has no such field\n");
        // short_drug.pro is the tonic cut to 0x60. DAddBegin lies past its end and is refused,
        // while DID3Fast, at 0x4D, lies inside and is written.
        row("past the end of a short record", "short_drug.pro", "DAddBegin=1", none, 1, "", {},
            unvalid("short_drug.pro", "DAddBegin=1"));
        row("before the end of a short record", "short_drug.pro", "DID3Fast=4", none, 0, "4D:00000004",
            {"DID3Fast: 1 -> 4"}, {});
        // These refusals are command-line errors, exit 2, said once with the program's name rather
        // than once per file.
        row("name", sword, "BaseName=Blade", none, 2, "", {},
            "protowright-cli: BaseName cannot be set: names and descriptions live in pro_item.msg; change them in the "
            "editor\n");
        row("description", sword, "BaseDes=Sharp", msg, 2, "", {},
            "protowright-cli: BaseDes cannot be set: names and descriptions live in pro_item.msg; change them in the "
            "editor\n");
        row("item number", sword, "BaseID=7", none, 2, "", {},
            "protowright-cli: BaseID cannot be set: the editor never stores it\n");
        row("item type", sword, "BaseType=0", none, 2, "", {},
            "protowright-cli: BaseType cannot be set: the editor never stores it\n");
        row("unknown field", sword, "BasePrize=1", none, 2, "", {}, "protowright-cli: unknown field: BasePrize\n");
        row("no value", sword, "BasePrice", none, 2, "", {}, "protowright-cli: expected FIELD=VALUE: BasePrice\n");
        row("a field twice", sword, "BasePrice=1,BasePrice=2", none, 2, "", {},
            "protowright-cli: BasePrice is given twice\n");
    }

    void set()
    {
        QFETCH(QString, file);
        QFETCH(QString, assignments);
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QString, bytes);
        QFETCH(QStringList, changes);
        QFETCH(QByteArray, err);
        QTemporaryDir dir;
        QVERIFY(copySamples(dir));
        const QByteArray tonic = readBytes(dir.filePath(QStringLiteral("battle_tonic.pro")));
        // short_drug.pro is made for every row, so that any row may name it.
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("short_drug.pro")), tonic.left(0x60)));
        const QString path = dir.filePath(file);
        const QByteArray before = readBytes(path);
        QVERIFY(!before.isEmpty());

        const Run run = cli(QStringList{QStringLiteral("set"), assignments} + options + QStringList{file}, dir.path());
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.err, err);
        // Every row checks the whole file. A refused set must leave every byte as it was, and a
        // good one must change only the bytes listed.
        QCOMPARE(readBytes(path), withChanges(before, bytes));
        QByteArray report;
        if (exitCode == 0) {
            // The report's first line says saved when bytes change and unchanged when none do. One
            // indented line per change follows.
            report = file.toUtf8() + (bytes.isEmpty() ? ": unchanged\n" : ": saved\n");
            for (const QString &change : changes)
                report += "  " + change.toUtf8() + '\n';
        }
        QCOMPARE(run.out, report);

        if (exitCode == 0) {
            // show, with the same options, must then print each changed field with its new value
            // and entry.
            const Run shown = cli(QStringList{QStringLiteral("show")} + options + QStringList{file}, dir.path());
            QCOMPARE(shown.exitCode, 0);
            for (const QString &change : changes)
                QVERIFY2(shown.out.contains(shownLineAfter(change)), qPrintable(change));
        }
    }

    // Each file on its own: the good ones are written, the others not.
    void setSeveralFiles()
    {
        QTemporaryDir dir;
        QVERIFY(copySamples(dir));
        const QStringList files = {QStringLiteral("SWORD.PRO"), NotItem, QStringLiteral("footlocker.pro"),
                                   QStringLiteral("riveted_vest_mk2.pro")};
        QList<QByteArray> before;
        for (const QString &file : files)
            before.append(readBytes(dir.filePath(file)));
        // One run over four files. SWORD.PRO and footlocker.pro have no ArDT, and bad_text_id.pro
        // is not an item. Only the armor is saved, with both changes, and the errors come in file
        // order.
        const Run run =
            cli(QStringList{QStringLiteral("set"), QStringLiteral("BasePrice=99,ArDT=6")} + files, dir.path());
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err,
                 QByteArray("SWORD.PRO: ArDT=6: a weapon item has no such field\n"
                            "bad_text_id.pro: This is not a VT2 item file!\n"
                            "footlocker.pro: ArDT=6: a containter item has no such field\n"));
        QCOMPARE(run.out,
                 QByteArray("riveted_vest_mk2.pro: saved\n"
                            "  BasePrice: 1200 -> 99\n"
                            "  ArDT: 5 -> 6\n"));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(readBytes(dir.filePath(files.at(i))), before.at(i));
        // 0x63 is 99 at the price, and 6 at 0x59 is ArDT.
        QCOMPARE(readBytes(dir.filePath(files.at(3))),
                 withChanges(before.at(3), QStringLiteral("30:00000063 59:00000006")));
    }

    // set's messages: the article of the item type, and a value or field
    // name given at length quoted only up to 80 characters.
    void setMessages_data()
    {
        QTest::addColumn<QString>("assignments");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("err");
        // 120 Ki nines: messages quote the first 80, then the three bytes of the mark that shows
        // the cut.
        const QString nines(120 * 1024, u'9');
        const QByteArray cut = QByteArray(80, '9') + "\xe2\x80\xa6";
        // The article follows the item type: an armor item, an ammo item, a weapon item.
        QTest::newRow("an armor item") << "WMinDmg=1"
                                       << "riveted_vest_mk2.pro" << 1
                                       << QByteArray(
                                              "riveted_vest_mk2.pro: WMinDmg=1: an armor item has no such field\n");
        QTest::newRow("an ammo item") << "ArAC=1"
                                      << "ammo_45_sp.pro" << 1
                                      << QByteArray("ammo_45_sp.pro: ArAC=1: an ammo item has no such field\n");
        QTest::newRow("a weapon item") << "ArAC=1"
                                       << "SWORD.PRO" << 1
                                       << QByteArray("SWORD.PRO: ArAC=1: a weapon item has no such field\n");
        QTest::newRow("long value") << "BasePrice=" + nines << "SWORD.PRO" << 1
                                    << "SWORD.PRO: BasePrice=" + cut + ": Error, unvalid value!\n";
        // An unknown field is a command-line error, exit 2, with its name cut the same way.
        QTest::newRow("long field name") << nines + "=1"
                                         << "SWORD.PRO" << 2 << "protowright-cli: unknown field: " + cut + '\n';
        // A value of exactly 80 characters is quoted whole, with no mark.
        QTest::newRow("80 characters whole")
            << "BasePrice=" + nines.left(80) << "SWORD.PRO" << 1
            << "SWORD.PRO: BasePrice=" + QByteArray(80, '9') + ": Error, unvalid value!\n";
    }

    void setMessages()
    {
        QFETCH(QString, assignments);
        QFETCH(QString, file);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, err);
        QTemporaryDir dir;
        QVERIFY(copySamples(dir));
        const QByteArray before = readBytes(dir.filePath(file));
        const Run run = cli({QStringLiteral("set"), assignments, file}, dir.path());
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.err, err);
        // A refused set prints nothing on standard output and leaves the file as it was.
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(readBytes(dir.filePath(file)), before);
    }

    // A file the program may not write is left whole, with the window's message.
    void setReadOnlyFile()
    {
        QTemporaryDir dir;
        QVERIFY(copySamples(dir));
        const QString path = dir.filePath(QStringLiteral("SWORD.PRO"));
        const QByteArray before = readBytes(path);
        // Read-only for everyone. set fails on SWORD.PRO with the window's save message but still
        // saves cafe_key.pro, and exits 1.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const Run run = cli({QStringLiteral("set"), QStringLiteral("BasePrice=1"), QStringLiteral("SWORD.PRO"),
                             QStringLiteral("cafe_key.pro")},
                            dir.path());
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, QByteArray("SWORD.PRO: Can not save SWORD.PRO !\n"));
        QCOMPARE(run.out, QByteArray("cafe_key.pro: saved\n  BasePrice: 0 -> 1\n"));
        QCOMPARE(readBytes(path), before);
    }

    // --dry-run says what would change and writes nothing.
    void setDryRun()
    {
        QTemporaryDir dir;
        QVERIFY(copySamples(dir));
        const QString path = dir.filePath(QStringLiteral("SWORD.PRO"));
        const QByteArray before = readBytes(path);
        // The time and the folder listing are taken before the run and compared after it, so a dry
        // run that rewrote the same bytes, or left a file behind, fails. The 20 ms wait gives such
        // a rewrite a later time.
        const QDateTime modified = QFileInfo(path).lastModified();
        const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        QTest::qWait(20);

        Run run = cli({QStringLiteral("set"), QStringLiteral("BasePrice=350,WFireEffect=24"),
                       QStringLiteral("--dry-run"), QStringLiteral("SWORD.PRO")},
                      dir.path());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out,
                 QByteArray("SWORD.PRO: not saved (dry run)\n"
                            "  BasePrice: 300 -> 350\n"
                            "  WFireEffect: -1 \"None\" -> 24 \"Flare\"\n"));
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(readBytes(path), before);
        QCOMPARE(QFileInfo(path).lastModified(), modified);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), files);

        // --dry-run may come before the assignments. A refused value is reported as it is without
        // the option, with exit 1 and nothing on standard output.
        run = cli({QStringLiteral("set"), QStringLiteral("--dry-run"), QStringLiteral("WFireSound=300"),
                   QStringLiteral("SWORD.PRO")},
                  dir.path());
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.err, QByteArray("SWORD.PRO: WFireSound=300: Error, unvalid value!\n"));
    }

    // A dry run refuses what the real run refuses, with the same messages
    // and exit status, and writes nothing.
    void dryRunAsRealRun_data()
    {
        QTest::addColumn<bool>("readOnlyFile");
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::addColumn<int>("exitCode");
        // Root writes into a read-only folder, but not over a file that
        // has no write permission bit.
        const int folderExit = ::geteuid() == 0 ? 0 : 1;
        QTest::newRow("writable") << false << false << 0;
        QTest::newRow("read-only file") << true << false << 1;
        QTest::newRow("read-only folder") << false << true << folderExit;
        QTest::newRow("both") << true << true << 1;
    }

    void dryRunAsRealRun()
    {
        QFETCH(bool, readOnlyFile);
        QFETCH(bool, readOnlyFolder);
        QFETCH(int, exitCode);
        QTemporaryDir parent;
        const QString folder = parent.filePath(QStringLiteral("items"));
        QVERIFY(QDir().mkdir(folder));
        const QString path = QDir(folder).filePath(QStringLiteral("SWORD.PRO"));
        QVERIFY(QFile::copy(QDir(SamplesDir).filePath(QStringLiteral("SWORD.PRO")), path));
        const QFile::Permissions readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        // The file is writable by its owner unless the row makes it read-only.
        QVERIFY(QFile::setPermissions(path, readable | (readOnlyFile ? QFile::Permissions() : QFile::WriteOwner)));
        // Read and search are allowed, but not writing. The row expects exit 1 here for anyone but
        // root, so saving needs to make a new entry in the folder.
        if (readOnlyFolder)
            QVERIFY(QFile::setPermissions(folder, readable | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
        const QByteArray before = readBytes(path);

        const QStringList set = {QStringLiteral("set"), QStringLiteral("BasePrice=1"), QStringLiteral("SWORD.PRO")};
        // The dry run goes first and must leave the bytes as they were before the real run can
        // change them.
        const Run dry = cli(set + QStringList{QStringLiteral("--dry-run")}, folder);
        QCOMPARE(readBytes(path), before);
        const Run real = cli(set, folder);
        // Write permission is given back, so that QTemporaryDir can remove the folder. It comes
        // before the comparisons, because a failed QCOMPARE returns at once.
        QFile::setPermissions(folder, readable | QFile::WriteOwner | QFile::ExeOwner);

        QCOMPARE(dry.exitCode, exitCode);
        QCOMPARE(real.exitCode, exitCode);
        QCOMPARE(dry.err, real.err);
        // The logged reasons must agree too, so the dry run meets the same failures as the real
        // run.
        QCOMPARE(dry.reasons, real.reasons);
        QCOMPARE(dry.err, exitCode == 0 ? QByteArray() : QByteArray("SWORD.PRO: Can not save SWORD.PRO !\n"));
        QCOMPARE(dry.out,
                 exitCode == 0 ? QByteArray("SWORD.PRO: not saved (dry run)\n  BasePrice: 300 -> 1\n") : QByteArray());
        QCOMPARE(readBytes(path), exitCode == 0 ? withChanges(before, QStringLiteral("30:00000001")) : before);
    }

    // show --format json, then a set of every value it shows: the file is
    // the same byte for byte, with and without the message file.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<bool>("withMessages");
        for (const QString &sample : shownSamples()) {
            // Each sample runs twice. With the message file, entries name the values. Without it,
            // values that no list names must still be accepted as the ones held.
            QTest::addRow("%s", qPrintable(sample)) << sample << true;
            QTest::addRow("%s without messages", qPrintable(sample)) << sample << false;
        }
    }

    void roundTrip()
    {
        QFETCH(QString, sample);
        QFETCH(bool, withMessages);
        QTemporaryDir dir;
        QVERIFY(copySamples(dir));
        const QStringList options = withMessages ? QStringList{QStringLiteral("--msg"), Messages} : QStringList();
        const QByteArray before = readBytes(dir.filePath(sample));

        const Run shown = cli(QStringList{QStringLiteral("show"), QStringLiteral("--format"), QStringLiteral("json")}
                                  + options + QStringList{sample},
                              dir.path());
        QCOMPARE(shown.exitCode, 0);
        // Every shown value, set back as it was, must leave every byte alone.
        const QString assignments = assignmentsOf(shown.out);
        // BaseGround must be among them, so an empty field list cannot pass as a round trip.
        QVERIFY(assignments.contains(QStringLiteral("BaseGround=")));

        const Run set =
            cli(QStringList{QStringLiteral("set"), assignments} + options + QStringList{sample}, dir.path());
        QCOMPARE(set.err, QByteArray());
        QCOMPARE(set.exitCode, 0);
        // The report says unchanged, not saved: set writes nothing when no byte would differ.
        QCOMPARE(set.out, sample.toUtf8() + ": unchanged\n");
        QCOMPARE(readBytes(dir.filePath(sample)), before);
    }

    // Every value of one record set into another of its type: afterwards
    // the two show the same fields, all but the item number.
    void setEveryFieldOfAnother_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QByteArray>("differences");
        // Every field of the source, set into the target, leaves only BaseID different, since set
        // refuses it. For the misc and key pair BaseType differs too, since set refuses it as
        // well, and no (absent) line shows that both types have the same fields.
        QTest::newRow("weapons") << QStringLiteral("rattler_smg.pro") << QStringLiteral("tube_launcher.pro")
                                 << QByteArray("BaseID: 9 -> 13\n");
        QTest::newRow("weapons back") << QStringLiteral("tube_launcher.pro") << QStringLiteral("SWORD.PRO")
                                      << QByteArray("BaseID: 13 -> 6\n");
        QTest::newRow("drugs") << QStringLiteral("battle_tonic.pro") << QStringLiteral("Stimulant.PRO")
                               << QByteArray("BaseID: 41 -> 40\n");
        QTest::newRow("misc and key") << QStringLiteral("oil_lantern.pro") << QStringLiteral("cafe_key.pro")
                                      << QByteArray("BaseID: 42 -> 450\nBaseType: 5 \"misc\" -> 6 \"key\"\n");
    }

    void setEveryFieldOfAnother()
    {
        QFETCH(QString, target);
        QFETCH(QString, source);
        QFETCH(QByteArray, differences);
        QTemporaryDir dir;
        QVERIFY(copySamples(dir));
        const QStringList msg = {QStringLiteral("--msg"), Messages};
        const Run shown =
            cli(QStringList{QStringLiteral("show"), QStringLiteral("--format=json")} + msg + QStringList{source},
                dir.path());
        QCOMPARE(shown.exitCode, 0);
        const Run set =
            cli(QStringList{QStringLiteral("set"), assignmentsOf(shown.out)} + msg + QStringList{target}, dir.path());
        QCOMPARE(set.err, QByteArray());
        QCOMPARE(set.exitCode, 0);
        QVERIFY(set.out.startsWith(target.toUtf8() + ": saved\n"));
        const Run diff = cli({QStringLiteral("diff"), target, source}, dir.path());
        // diff of target against source: exit 1, with exactly the differences given.
        QCOMPARE(diff.exitCode, 1);
        QCOMPARE(diff.out, differences);
    }

    // Standard output that cannot take the output: one line that says why
    // and exit 2; a closed pipe ends quietly; set finishes and names on
    // standard error the files it saved.
    void outputFails_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("output");
        QTest::addColumn<QByteArray>("err");
        QTest::addColumn<bool>("saves");
        // The text after "standard output: " is the system's message for ENOSPC here and for EBADF
        // on the next line.
        const QByteArray full = "protowright-cli: standard output: No space left on device\n";
        const QByteArray closed = "protowright-cli: standard output: Bad file descriptor\n";
        // set keeps saving when its report cannot be written, and names each saved file on
        // standard error.
        const QByteArray saved = "SWORD.PRO: saved\ncafe_key.pro: saved\n";
        const QStringList show = {QStringLiteral("show"), QStringLiteral("SWORD.PRO")};
        const QStringList showAll = QStringList{QStringLiteral("show")} + shownSamples();
        const QStringList json = {QStringLiteral("show"), QStringLiteral("--format=json"), QStringLiteral("SWORD.PRO")};
        const QStringList diff = {QStringLiteral("diff"), QStringLiteral("SWORD.PRO"),
                                  QStringLiteral("rattler_smg.pro")};
        const QStringList set = {QStringLiteral("set"), QStringLiteral("BasePrice=9"), QStringLiteral("SWORD.PRO"),
                                 QStringLiteral("cafe_key.pro")};
        const int isFull = int(Output::Full);
        const int isClosed = int(Output::Closed);
        const int isPipe = int(Output::ClosedPipe);
        // Every row expects exit 2. show, diff, --version and the dry run save nothing.
        QTest::newRow("show, full") << show << isFull << full << false;
        QTest::newRow("show of every sample, full") << showAll << isFull << full << false;
        QTest::newRow("show json, full") << json << isFull << full << false;
        QTest::newRow("diff, full") << diff << isFull << full << false;
        QTest::newRow("version, full") << QStringList{QStringLiteral("--version")} << isFull << full << false;
        QTest::newRow("show, closed") << showAll << isClosed << closed << false;
        // A pipe with no reader: exit 2, and nothing said.
        QTest::newRow("show, closed pipe") << showAll << isPipe << QByteArray() << false;
        // set still writes price 9, 00000009 at 0x30, into SWORD.PRO whatever became of standard
        // output.
        QTest::newRow("set, full") << set << isFull << full + saved << true;
        QTest::newRow("set, closed") << set << isClosed << closed + saved << true;
        QTest::newRow("set, closed pipe") << set << isPipe << saved << true;
        QTest::newRow("set dry run, full") << QStringList{QStringLiteral("set"), QStringLiteral("--dry-run"),
                                                          QStringLiteral("BasePrice=9"), QStringLiteral("SWORD.PRO")}
                                           << isFull << full << false;
    }

    void outputFails()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, output);
        QFETCH(QByteArray, err);
        QFETCH(bool, saves);
        QTemporaryDir dir;
        QVERIFY(copySamples(dir));
        const QByteArray before = readBytes(dir.filePath(QStringLiteral("SWORD.PRO")));
        // The int column is cast back to the Output enum.
        const Run run = cliWithOutput(arguments, dir.path(), Output(output));
        QCOMPARE(run.err, err);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(readBytes(dir.filePath(QStringLiteral("SWORD.PRO"))),
                 saves ? withChanges(before, QStringLiteral("30:00000009")) : before);
    }

    // git diff with the textconv recipe shows the changed field line.
    void gitTextconv()
    {
        GitRepository repo;
        QVERIFY(repo.init());
        const QStringList items = {QStringLiteral("SWORD.PRO"), QStringLiteral("rattler_smg.pro")};
        for (const QString &item : items)
            QVERIFY(QFile::copy(QDir(SamplesDir).filePath(item), repo.filePath(item)));
        QCOMPARE(repo.git({QStringLiteral("add"), QStringLiteral(".")}).exitCode, 0);
        QCOMPARE(repo.git({QStringLiteral("commit"), QStringLiteral("-qm"), QStringLiteral("weapons")}).exitCode, 0);

        // set changes the working copies of both files, not the commit.
        QCOMPARE(cli(QStringList{QStringLiteral("set"), QStringLiteral("BasePrice=350")} + items, repo.path()).exitCode,
                 0);
        // Each diff must hold the removed old price line and the added new one, bounded by
        // newlines, so a piece of a longer line cannot match.
        const QByteArray sword = "\n-BasePrice = 300\n+BasePrice = 350\n";
        const QByteArray rattler = "\n-BasePrice = 1000\n+BasePrice = 350\n";
        const Run diff = repo.git({QStringLiteral("diff")});
        QCOMPARE(diff.exitCode, 0);
        QVERIFY2(diff.out.contains(sword) && diff.out.contains(rattler), diff.out.constData());
        // "Binary" would be git's message for a file it could not turn into text, which would mean
        // textconv did not run.
        QVERIFY(!diff.out.contains("Binary"));
        // Only the changed lines and their context: no line names a file.
        QCOMPARE(changedLines(diff.out),
                 (QList<QByteArray>{"-BasePrice = 300", "+BasePrice = 350", "-BasePrice = 1000", "+BasePrice = 350"}));

        QCOMPARE(repo.git({QStringLiteral("commit"), QStringLiteral("-qam"), QStringLiteral("prices")}).exitCode, 0);
        // After a commit, git log -p of that commit shows the same field lines, so textconv serves
        // history as well as the working tree.
        const Run log = repo.git({QStringLiteral("log"), QStringLiteral("-p"), QStringLiteral("-1")});
        QVERIFY2(log.out.contains(sword) && log.out.contains(rattler), log.out.constData());
    }

    // A file that show cannot show, beside a good one: git diff still shows
    // both, the bad one as the captions it holds and why it is unreadable.
    void gitTextconvUnreadable_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QByteArray>("shown");
        const QByteArray rattler = readBytes(QDir(SamplesDir).filePath(QStringLiteral("rattler_smg.pro")));
        QVERIFY(rattler.size() > 0x79);
        const QByteArray weapon = "BaseType = 3 \"weapon\"\n";
        // show --textconv still exits 0 and prints what it can, the item number and type, then one
        // "unreadable:" line with the reason.
        QTest::newRow("item number past the game's list")
            << withChanges(rattler, QStringLiteral("02:0258"))
            << "BaseID = 600\n" + weapon + "unreadable: This is not a VT2 item file!\n";
        QTest::newRow("frame no list holds")
            << withChanges(rattler, QStringLiteral("0A:00C0")) << "BaseID = 9\n" + weapon + "unreadable: Open error!\n";
        QTest::newRow("unknown type") << withChanges(rattler, QStringLiteral("23:07"))
                                      << QByteArray(
                                             "BaseID = 9\nBaseType = 7\nunreadable: Error, unknown file type!\n");
        // An 8001-byte record shows only BaseID before the too-big reason, and an empty file shows
        // only the reason.
        QTest::newRow("too big") << rattler + QByteArray(8001 - rattler.size(), '\0')
                                 << QByteArray("BaseID = 9\nunreadable: This file is too Big to open!\n");
        QTest::newRow("empty") << QByteArray() << QByteArray("unreadable: This is not a VT2 item file!\n");
    }

    void gitTextconvUnreadable()
    {
        QFETCH(QByteArray, record);
        QFETCH(QByteArray, shown);
        GitRepository repo;
        QVERIFY(repo.init());
        for (const QString &item : {QStringLiteral("SWORD.PRO"), QStringLiteral("rattler_smg.pro")})
            QVERIFY(QFile::copy(QDir(SamplesDir).filePath(item), repo.filePath(item)));
        QCOMPARE(repo.git({QStringLiteral("add"), QStringLiteral(".")}).exitCode, 0);
        QCOMPARE(repo.git({QStringLiteral("commit"), QStringLiteral("-qm"), QStringLiteral("weapons")}).exitCode, 0);

        // Writes the bad record over the committed rattler, so git diff compares its good text
        // with the unreadable one.
        QVERIFY(writeBytes(repo.filePath(QStringLiteral("rattler_smg.pro")), record));
        const Run textconv =
            cli({QStringLiteral("show"), QStringLiteral("--textconv"), QStringLiteral("rattler_smg.pro")}, repo.path());
        // --textconv exits 0 even for an unreadable file, so git diff still succeeds.
        QCOMPARE(textconv.exitCode, 0);
        QCOMPARE(textconv.out, shown);
        QCOMPARE(cli({QStringLiteral("set"), QStringLiteral("BasePrice=350"), QStringLiteral("SWORD.PRO")}, repo.path())
                     .exitCode,
                 0);
        const Run diff = repo.git({QStringLiteral("diff")});
        QCOMPARE(diff.exitCode, 0);
        QVERIFY2(diff.out.contains("\n-BasePrice = 300\n+BasePrice = 350\n"), diff.out.constData());
        // The reason line is the tail of the expected text, and it must appear in git's diff as an
        // added line.
        const QByteArray reason = shown.mid(shown.lastIndexOf("unreadable: "));
        QVERIFY2(diff.out.contains("\n+" + reason), diff.out.constData());
    }

    // With --data: the game's frame names, its item numbers and its
    // pro_item.msg; values no list holds are shown by their numbers.
    void showWithGameData()
    {
        QTemporaryDir game;
        QVERIFY(makeGame(game));
        const QString sample = QStringLiteral("modded_weapon.pro");
        // With --data the game folder is read: its longer ground list holds frame 250, its item
        // list holds item 600, and its pro_item.msg holds message 60000.
        const Run run = cli(
            {QStringLiteral("show"), QStringLiteral("--data"), game.path(), QStringLiteral("modded.pro")}, game.path());
        if (updatingGolden()) {
            QVERIFY(writeBytes(goldenPath(sample, QStringLiteral("text")), run.out));
            QSKIP("golden file written");
        }
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, golden(sample, QStringLiteral("text")));

        // The same message file without --data: the built-in item list stops short of item 600, so
        // the record is refused as not an item, with exit 1.
        const Run builtIn =
            cli({QStringLiteral("show"), QStringLiteral("--msg"),
                 game.filePath(QStringLiteral("text/english/game/pro_item.msg")), QStringLiteral("modded.pro")},
                game.path());
        QCOMPARE(builtIn.exitCode, 1);
        QCOMPARE(builtIn.out, QByteArray());
        QCOMPARE(builtIn.err, QByteArray("modded.pro: This is not a VT2 item file!\n"));
    }

    void setWithGameData_data()
    {
        QTest::addColumn<QString>("assignments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("bytes");
        // modded.pro holds hold animation 13 and damage type 7, which no list names. Setting
        // either to what it holds is accepted with nothing written. Another unlisted damage type,
        // 8, is refused, and a listed hold animation, 2, is written at 0x3C.
        QTest::newRow("another field") << "BasePrice=9" << 0 << "30:00000009";
        QTest::newRow("the hold animation it holds") << "WHoldFrame=13" << 0 << "";
        QTest::newRow("a listed hold animation") << "WHoldFrame=2" << 0 << "3C:02";
        QTest::newRow("the damage type it holds") << "WDmgType=7" << 0 << "";
        QTest::newRow("another unlisted damage type") << "WDmgType=8" << 1 << "";
        // The game's ground list runs from 0 to 299, so 299, which is 0x12B, is accepted and 300
        // is refused.
        QTest::newRow("the game's last ground frame") << "BaseGround=299" << 0 << "0A:012B";
        QTest::newRow("past the game's ground frames") << "BaseGround=300" << 1 << "";
    }

    void setWithGameData()
    {
        QFETCH(QString, assignments);
        QFETCH(int, exitCode);
        QFETCH(QString, bytes);
        QTemporaryDir game;
        QVERIFY(makeGame(game));
        const QString path = game.filePath(QStringLiteral("modded.pro"));
        const QByteArray before = readBytes(path);
        const Run run = cli(
            {QStringLiteral("set"), assignments, QStringLiteral("--data"), game.path(), QStringLiteral("modded.pro")},
            game.path());
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.err,
                 exitCode == 0 ? QByteArray() : "modded.pro: " + assignments.toUtf8() + ": Error, unvalid value!\n");
        QCOMPARE(readBytes(path), withChanges(before, bytes));
    }

    // A list that cannot be read ends the command before any item file.
    void gameDataMissingList()
    {
        QTemporaryDir game;
        QVERIFY(makeGame(game));
        // With inven.lst removed, show exits 2 before modded.pro is read. err names the list, and
        // reasons carries the system's open error.
        QVERIFY(QFile::remove(game.filePath(QStringLiteral("art/inven/inven.lst"))));
        const QString list = QDir::toNativeSeparators(game.filePath(QStringLiteral("art/inven/inven.lst")));
        const Run run = cli(
            {QStringLiteral("show"), QStringLiteral("--data"), game.path(), QStringLiteral("modded.pro")}, game.path());
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.err, list.toUtf8() + ": Load error\n");
        QCOMPARE(run.reasons, "protowright: can not load " + list.toUtf8() + ": open: No such file or directory\n");
    }

    // What makes every item fail at start-up is named, with what it means
    // or why, before any item file.
    void startUpRefusals_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("value"); // "%" stands for the game's folder
        QTest::addColumn<QString>("file");  // written in the game's folder
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("err");
        QTest::addColumn<QByteArray>("reasons");
        // An empty message file, or a line with no closing brace after its number, is a load error
        // with exit 2, and the reason goes on the logged line.
        QTest::newRow("empty message file")
            << "--msg"
            << "%/empty/pro_item.msg"
            << "empty/pro_item.msg" << QByteArray() << 2 << QByteArray("%/empty/pro_item.msg: Load error\n")
            << QByteArray("protowright: can not load %/empty/pro_item.msg: lines: the file holds no lines\n");
        QTest::newRow("message line without its number")
            << "--msg"
            << "%/short/pro_item.msg"
            << "short/pro_item.msg" << QByteArray("{100}{}{a}\r\n{}\r\n") << 2
            << QByteArray("%/short/pro_item.msg: Load error\n")
            << QByteArray(
                   "protowright: can not load %/short/pro_item.msg: lines: line 2 has no \"}\" after a number\n");
        // --data that does not exist, or that names a file, gives exit 2 and logs no reason.
        QTest::newRow("data missing") << "--data"
                                      << "%/nothere" << QString() << QByteArray() << 2
                                      << QByteArray("%/nothere: --data names no folder: it does not exist\n")
                                      << QByteArray();
        QTest::newRow("data names a file")
            << "--data"
            << "%/modded.pro" << QString() << QByteArray() << 2
            << QByteArray("%/modded.pro: --data names a file, not a folder\n") << QByteArray();
        // An empty item list is only logged: show goes on and refuses every item, with exit 1.
        QTest::newRow("empty item list")
            << "--data"
            << "%"
            << "proto/items/items.lst" << QByteArray() << 1 << QByteArray("modded.pro: This is not a VT2 item file!\n")
            << QByteArray("protowright: %/proto/items/items.lst holds no usable line: no items: every item file will "
                          "be refused\n");
        // The game's frame lists show a frame no line names by its number.
        QTest::newRow("frame list of carriage returns")
            << "--data"
            << "%"
            << "art/items/items.lst" << QByteArray("\r\r\r\r") << 0 << QByteArray()
            << QByteArray("protowright: %/art/items/items.lst holds no usable line: no frame names: every frame "
                          "shows as its number\n");
    }

    void startUpRefusals()
    {
        QFETCH(QString, option);
        QFETCH(QString, value);
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, err);
        QFETCH(QByteArray, reasons);
        QTemporaryDir game;
        QVERIFY(makeGame(game));
        // An empty file column means nothing is written: the rows that name a missing folder or a
        // file need no extra file.
        if (!file.isEmpty()) {
            QVERIFY(QDir().mkpath(QFileInfo(game.filePath(file)).absolutePath()));
            QVERIFY(writeBytes(game.filePath(file), bytes));
        }
        // In the expected messages "%" stands for the folder with native separators. In the
        // option's value it is replaced by the plain path.
        const QByteArray folder = QDir::toNativeSeparators(game.path()).toUtf8();
        value.replace(u'%', game.path());
        const Run run = cli({QStringLiteral("show"), option, value, QStringLiteral("modded.pro")}, game.path());
        QCOMPARE(run.exitCode, exitCode);
        // Standard output is empty exactly when the run fails; the list of carriage returns still
        // lets modded.pro be shown.
        QCOMPARE(run.out.isEmpty(), exitCode != 0);
        QCOMPARE(run.err, err.replace('%', folder));
        QCOMPARE(run.reasons, reasons.replace('%', folder));
    }

    // A table's -o is never one of the game's archives it reads from.
    void tableOutputIsNoArchive()
    {
        QTemporaryDir game;
        QByteArray weapon;
        QVERIFY(makeArchivedGame(game, weapon));
        QVERIFY(QFile::copy(QDir(SamplesDir).filePath(QStringLiteral("SWORD.PRO")),
                            game.filePath(QStringLiteral("SWORD.PRO"))));
        // A snapshot of every file, the archives included, compared after each refused run.
        const QMap<QString, QByteArray> before = filesUnder(game.path());
        for (const char *archive : {"master.dat", "PATCH000.DAT"}) {
            const Run run = cli({QStringLiteral("table"), QStringLiteral("--data"), game.path(), QStringLiteral("-o"),
                                 QLatin1String(archive), QStringLiteral("SWORD.PRO")},
                                game.path());
            QCOMPARE(run.exitCode, 2);
            // Naming either archive as -o is refused with exit 2 before anything is written.
            QVERIFY2(run.err.startsWith("protowright-cli: -o " + QByteArray(archive) + " is the input "),
                     run.err.constData());
            QCOMPARE(filesUnder(game.path()), before);
        }
    }

    // An item that ships in an archive is extracted, then shown and set
    // as a loose file; the archives are never written.
    void extractThenShowAndSet()
    {
        QTemporaryDir game;
        QByteArray weapon;
        QVERIFY(makeArchivedGame(game, weapon));
        // Every file of the archived game: by the end, only the extracted file may be new.
        const QMap<QString, QByteArray> archives = filesUnder(game.path());
        const QString item = QStringLiteral("proto/items/00000600.pro");
        // data/ under the game folder is where extract puts loose files, with the path they have
        // in the archive.
        const QString loose = QDir::toNativeSeparators(game.filePath(QStringLiteral("data/proto/items/00000600.pro")));

        Run run = cli({QStringLiteral("extract"), QStringLiteral("--data"), game.path(), item}, game.path());
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        // extract prints each path it wrote, one per line.
        QCOMPARE(run.out, loose.toUtf8() + '\n');
        QCOMPARE(readBytes(loose), weapon);

        // Never over a loose file.
        QVERIFY(writeBytes(loose, weapon + "mine"));
        // Asked for in other letter case, extract still finds the loose file and refuses it,
        // leaving its bytes alone.
        run = cli({QStringLiteral("extract"), QStringLiteral("--data"), game.path(),
                   QStringLiteral("PROTO/Items/00000600.PRO")},
                  game.path());
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.err, "PROTO/Items/00000600.PRO: a loose file is there already: " + loose.toUtf8() + '\n');
        QCOMPARE(readBytes(loose), weapon + "mine");
        // The loose copy is put back to the weapon's bytes, so the show below matches the golden
        // output.
        QVERIFY(writeBytes(loose, weapon));

        // The lists and names come from master.dat: as the same game loose.
        run = cli({QStringLiteral("show"), QStringLiteral("--data"), game.path(), loose}, game.path());
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.out, golden(QStringLiteral("modded_weapon.pro"), QStringLiteral("text")));
        run = cli({QStringLiteral("set"), QStringLiteral("BasePrice=9"), QStringLiteral("--data"), game.path(), loose},
                  game.path());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(readBytes(loose), withChanges(weapon, QStringLiteral("30:00000009")));

        QMap<QString, QByteArray> after = filesUnder(game.path());
        // With the extracted file taken out of the snapshot, exactly the archives remain, so
        // nothing else was written.
        after.remove(game.filePath(QStringLiteral("data/proto/items/00000600.pro")));
        QCOMPARE(after, archives);
    }

    void extractRefuses_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("error");
        const QString outside = QStringLiteral("not a path in the game: ");
        // Each refused path is followed by a good one, proto/items/items.lst, which must still be
        // extracted.
        QTest::newRow("climbing") << "../escape.pro" << outside + "a path with a \"..\" part";
        // Backslashes separate parts as slashes do, so ".." after them climbs out as well.
        QTest::newRow("climbing by backslash") << "proto\\..\\..\\escape.pro" << outside + "a path with a \"..\" part";
        QTest::newRow("a folder") << "proto/items/" << outside + "a folder's path";
        QTest::newRow("absolute") << "/tmp/escape.pro" << outside + "an absolute path";
        QTest::newRow("drive") << "C:\\escape.pro" << outside + "a path with a drive";
        QTest::newRow("missing") << "proto/items/00000601.pro"
                                 << "the game has no such file";
    }

    void extractRefuses()
    {
        QFETCH(QString, path);
        QFETCH(QString, error);
        QTemporaryDir parent;
        // The game is a folder inside parent, so the snapshot below also covers parent, where a
        // climbing path would land.
        QTemporaryDir game(parent.filePath(QStringLiteral("game-XXXXXX")));
        QByteArray weapon;
        QVERIFY(makeArchivedGame(game, weapon));
        const QMap<QString, QByteArray> before = filesUnder(parent.path());
        const Run run = cli({QStringLiteral("extract"), QStringLiteral("--data"), game.path(), path,
                             QStringLiteral("proto/items/items.lst")},
                            game.path());
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, path.toUtf8() + ": " + error.toUtf8() + '\n');
        // The other path is still extracted, and nothing else is written.
        const QString list = QDir::toNativeSeparators(game.filePath(QStringLiteral("data/proto/items/items.lst")));
        QCOMPARE(run.out, list.toUtf8() + '\n');
        QMap<QString, QByteArray> after = filesUnder(parent.path());
        // remove must find exactly that one new file.
        QVERIFY(after.remove(game.filePath(QStringLiteral("data/proto/items/items.lst"))) == 1);
        QCOMPARE(after, before);
    }

    // A disk that fills up while extract writes: the reason is said and
    // the partial file removed. A content smaller than a write buffer fails
    // only when flushed where the file is buffered.
    void extractOnFullDisk_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("smaller than a write buffer") << 8000;
        QTest::newRow("larger than a write buffer") << 40000;
    }

    void extractOnFullDisk()
    {
        QFETCH(int, size);
        const SmallDisk disk;
        // When disk.mounted() is false, the test is skipped with disk.skipReason().
        if (!disk.mounted())
            QSKIP(qPrintable(disk.skipReason()));
        QByteArray content(size, '\0');
        // content[i] cycles from a to z. For 8000 bytes that is 307 whole alphabets and 18 letters
        // more.
        for (int i = 0; i < size; ++i)
            content[i] = char('a' + i % 26);
        const QDir game(disk.path());
        // The archive and data/art/items are made before the disk is filled, so only extract's
        // write meets the full disk.
        QVERIFY(writeArchive(game.filePath(QStringLiteral("master.dat")), {{{"art\\items\\big.frm", content}}}));
        const QString folder = game.filePath(QStringLiteral("data/art/items"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(disk.fill(4096));

        const Run run =
            cli({QStringLiteral("extract"), QStringLiteral("--data"), game.path(), QStringLiteral("art/items/big.frm")},
                game.path());
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray());
        const QString target = QDir(folder).filePath(QStringLiteral("big.frm"));
        QCOMPARE(run.err, "art/items/big.frm: can not write " + target.toUtf8() + ": No space left on device\n");
        // The partial big.frm must be gone, leaving its folder empty.
        QCOMPARE(entriesOf(folder), QStringList());

        // With room again it is written whole.
        QVERIFY(QFile::remove(disk.fillerPath()));
        // Once the filler file is removed, the same extract writes the whole content.
        const Run again =
            cli({QStringLiteral("extract"), QStringLiteral("--data"), game.path(), QStringLiteral("art/items/big.frm")},
                game.path());
        QCOMPARE(again.err, QByteArray());
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(readBytes(target), content);
    }

    // apply on a game as installed, whose pro_item.msg is only in
    // master.dat: a price and a name change make the folders of the loose
    // pro_item.msg, as the window's save does. Where they cannot be made,
    // that is found before the first write, and nothing is written.
    void applyToAnInstalledGame_data()
    {
        QTest::addColumn<bool>("blocked"); // a file where a folder must be made
        QTest::addColumn<bool>("dryRun");
        QTest::newRow("folders made") << false << false;
        QTest::newRow("folders made, dry run") << false << true;
        QTest::newRow("a file in the folders' way") << true << false;
        QTest::newRow("a file in the folders' way, dry run") << true << true;
    }

    void applyToAnInstalledGame()
    {
        QFETCH(bool, blocked);
        QFETCH(bool, dryRun);
        QTemporaryDir game;
        QByteArray weapon;
        QVERIFY(makeArchivedGame(game, weapon));
        const QByteArray sword = readBytes(QDir(SamplesDir).filePath(QStringLiteral("SWORD.PRO")));
        QVERIFY(writeBytes(game.filePath(QStringLiteral("sword.pro")), sword));
        // A plain file named text stands where data/text must become a folder.
        if (blocked) {
            QVERIFY(QDir().mkpath(game.filePath(QStringLiteral("data"))));
            QVERIFY(writeBytes(game.filePath(QStringLiteral("data/text")), "mine"));
        }
        const QStringList data = {QStringLiteral("--data"), game.path()};
        // Takes sword.pro's JSON line, read with the game's data, and edits it: the name goes from
        // Short Sword to Blade and the price from 300 to 350. apply then reads it from standard
        // input, named "-".
        QByteArray json = cli(QStringList{QStringLiteral("show"), QStringLiteral("--format=json")} + data
                                  + QStringList{QStringLiteral("sword.pro")},
                              game.path())
                              .out;
        // Both replacements must find their text, or the row would reach apply unedited.
        QVERIFY(json.contains("\"name\":\"Short Sword\"") && json.contains("\"BasePrice\":{\"value\":300}"));
        json.replace("\"name\":\"Short Sword\"", "\"name\":\"Blade\"");
        json.replace("\"BasePrice\":{\"value\":300}", "\"BasePrice\":{\"value\":350}");
        const QMap<QString, QByteArray> before = filesUnder(game.path());

        QStringList apply = QStringList{QStringLiteral("apply")} + data;
        if (dryRun)
            apply.append(QStringLiteral("--dry-run"));
        // runProgram gets the edited JSON as the last argument.
        const Run run = runProgram(Cli, apply + QStringList{QStringLiteral("-")}, game.path(),
                                   environmentWithLocale(QStringLiteral("C.UTF-8")), json);
        const QString messages = game.filePath(QStringLiteral("data/text/english/game/pro_item.msg"));
        if (blocked) {
            // A blocked run exits 2 with the save message for the loose pro_item.msg, then
            // "nothing written". Every file stays as it was, sword.pro included.
            QCOMPARE(run.exitCode, 2);
            QCOMPARE(run.out, QByteArray());
            QCOMPARE(run.err,
                     messages.toUtf8() + ": Can not save " + messages.toUtf8()
                         + " !\nprotowright-cli: nothing written\n");
            QCOMPARE(filesUnder(game.path()), before);
            return;
        }
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        // The report lists each cell changed, then the totals: one row, two files (sword.pro and
        // the loose pro_item.msg), two cells.
        QCOMPARE(run.out,
                 QByteArray("sword.pro: BasePrice: 300 -> 350\n"
                            "sword.pro: BaseName: \"Short Sword\" -> \"Blade\"\n"
                            "1 rows read, 2 files changed, 2 cells changed")
                     + (dryRun ? " (dry run: nothing written)\n" : "\n"));
        if (dryRun) {
            QCOMPARE(filesUnder(game.path()), before);
            // A dry run makes no folder either, which filesUnder cannot see, so it is checked
            // here.
            QVERIFY(!QFileInfo::exists(game.filePath(QStringLiteral("data"))));
            return;
        }
        QCOMPARE(readBytes(game.filePath(QStringLiteral("sword.pro"))),
                 withChanges(sword, QStringLiteral("30:0000015E")));
        QVERIFY(readBytes(messages).contains("{600}{}{Blade}"));
    }

    // One game path however it is spelled: "." and empty parts are left out.
    void extractSpellings_data()
    {
        QTest::addColumn<QString>("path");
        // All three spellings name proto/items/00000600.pro.
        QTest::newRow("dot first") << "./proto/items/00000600.pro";
        QTest::newRow("empty part") << "proto//items/00000600.pro";
        QTest::newRow("dot inside, backslashes") << "proto\\.\\items\\\\00000600.pro";
    }

    void extractSpellings()
    {
        QFETCH(QString, path);
        QTemporaryDir game;
        QByteArray weapon;
        QVERIFY(makeArchivedGame(game, weapon));
        const QString loose = game.filePath(QStringLiteral("data/proto/items/00000600.pro"));
        const Run run = cli({QStringLiteral("extract"), QStringLiteral("--data"), game.path(), path}, game.path());
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        // The printed path is the canonical one, so the expected path is resolved the same way.
        QCOMPARE(run.out, QFileInfo(loose).canonicalFilePath().toUtf8() + '\n');
        QCOMPARE(readBytes(loose), weapon);
    }

    // A loose folder that is a link to a folder elsewhere, as mod managers
    // lay games out: extract writes through it and names the file really
    // written; ls and extract then agree that the file is loose.
    void linkedLooseFolder()
    {
        QTemporaryDir game;
        QTemporaryDir elsewhere;
        QByteArray weapon;
        QVERIFY(makeArchivedGame(game, weapon));
        QVERIFY(QDir(game.path()).mkpath(QStringLiteral("data")));
        // data/proto is a link to the other scratch folder, so the item lands in elsewhere/items/.
        QVERIFY(QFile::link(elsewhere.path(), game.filePath(QStringLiteral("data/proto"))));
        const QString item = QStringLiteral("proto/items/00000600.pro");
        const QString written = QFileInfo(elsewhere.path()).canonicalFilePath() + QStringLiteral("/items/00000600.pro");

        Run run = cli({QStringLiteral("extract"), QStringLiteral("--data"), game.path(), item}, game.path());
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, written.toUtf8() + '\n');
        QCOMPARE(readBytes(written), weapon);

        run = cli({QStringLiteral("ls"), QStringLiteral("--data"), game.path(), QStringLiteral("proto/items/*.pro")},
                  game.path());
        QCOMPARE(run.exitCode, 0);
        // ls sees the file through the link and calls it loose. A second extract refuses it,
        // naming the path under the game folder, not the link's target.
        QCOMPARE(run.out, QByteArray("proto/items/00000600.pro\tloose\n"));
        run = cli({QStringLiteral("extract"), QStringLiteral("--data"), game.path(), item}, game.path());
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err,
                 item.toUtf8() + ": a loose file is there already: "
                     + QDir::toNativeSeparators(game.filePath(QStringLiteral("data/proto/items/00000600.pro"))).toUtf8()
                     + '\n');
    }

    // Archive entries and loose files whose names are not UTF-8 are listed
    // by their bytes, and extracted by them.
    void gameNamesAsBytes()
    {
        QTemporaryDir game;
        // Two entries whose names differ only in the bytes where one has the lone 0xE9, and each
        // is a file of its own.
        QVERIFY(writeArchive(game.filePath(QStringLiteral("master.dat")),
                             {{{"text\\caf\xe9.txt", "latin"}, {"text\\caf\xc3\xa9.txt", "utf-8"}}}));
        QVERIFY(QDir(game.path()).mkpath(QStringLiteral("data")));
        QVERIFY(writeNamedBytes(game.filePath(QStringLiteral("data")), "d\xfc.txt", "loose"));
        for (const QString &locale : {QStringLiteral("C.UTF-8"), QStringLiteral("C")}) {
            Run run = cliWithBytes({"ls", "--data", QFile::encodeName(game.path())}, game.path(), locale);
            QCOMPARE(run.err, QByteArray());
            QCOMPARE(run.exitCode, 0);
            // Names are printed by their bytes and sorted, with C3 before E9.
            QCOMPARE(run.out,
                     QByteArray("d\xfc.txt\tloose\ntext/caf\xc3\xa9.txt\tmaster.dat\n"
                                "text/caf\xe9.txt\tmaster.dat\n"));

            // Asking by the lone-byte name writes that entry's "latin" content, not the other
            // entry's.
            run = cliWithBytes({"extract", "--data", QFile::encodeName(game.path()), "text/caf\xe9.txt"}, game.path(),
                               locale);
            QCOMPARE(run.err, QByteArray());
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(run.out,
                     QFile::encodeName(QFileInfo(game.path()).canonicalFilePath()) + "/data/text/caf\xe9.txt\n");
            QCOMPARE(readNamedBytes(game.path(), "data/text/caf\xe9.txt"), QByteArray("latin"));
            // Removed so that the second locale's extract does not meet a loose file already
            // there.
            QVERIFY(::unlink((QFile::encodeName(game.path()) + "/data/text/caf\xe9.txt").constData()) == 0);
        }
        QVERIFY(::unlink((QFile::encodeName(game.path()) + "/data/d\xfc.txt").constData()) == 0);
    }

    // A pattern that is not one is refused at once, as a wrong command line.
    void listBadPattern()
    {
        QTemporaryDir game;
        QByteArray weapon;
        QVERIFY(makeArchivedGame(game, weapon));
        const Run run =
            cli({QStringLiteral("ls"), QStringLiteral("--data"), game.path(), QStringLiteral("proto/items/[0")},
                game.path());
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QByteArray());
        // "[0" has no closing bracket. It is refused as a command-line error with exit 2 before
        // any file is read, and no reason is logged.
        QCOMPARE(run.err, QByteArray("protowright-cli: ls: not a pattern: proto/items/[0\n"));
        QCOMPARE(run.reasons, QByteArray());
    }

    // extract finishes when standard output fails, and names on standard
    // error the files it wrote.
    void extractOutputFails()
    {
        QTemporaryDir game;
        QByteArray weapon;
        QVERIFY(makeArchivedGame(game, weapon));
        // Paths are canonical because extract prints them so. Once standard output fails, each
        // file is still written and named on standard error with ": written".
        const QString item =
            QFileInfo(game.path()).canonicalFilePath() + QStringLiteral("/data/proto/items/00000600.pro");
        const QString list = QFileInfo(game.path()).canonicalFilePath() + QStringLiteral("/data/proto/items/items.lst");
        const Run run =
            cliWithOutput({QStringLiteral("extract"), QStringLiteral("--data"), game.path(),
                           QStringLiteral("proto/items/00000600.pro"), QStringLiteral("proto/items/items.lst")},
                          game.path(), Output::Full);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err,
                 "protowright-cli: standard output: No space left on device\n" + item.toUtf8() + ": written\n"
                     + list.toUtf8() + ": written\n");
        QCOMPARE(readBytes(item), weapon);
    }

    // Every command that takes --data refuses one that names no folder
    // before it reads anything, with one line and exit 2.
    void dataThatIsNoFolder_data()
    {
        QTest::addColumn<QStringList>("arguments"); // --data DATA is added
        QTest::addColumn<bool>("missing");          // else a file
        // Eight commands, each run once with --data naming a missing folder and once naming a
        // file, sixteen rows in all.
        const QStringList commands[] = {
            {QStringLiteral("ls")},
            {QStringLiteral("extract"), QStringLiteral("proto/items/00000600.pro")},
            {QStringLiteral("show"), QStringLiteral("SWORD.PRO")},
            {QStringLiteral("diff"), QStringLiteral("SWORD.PRO"), QStringLiteral("SWORD.PRO")},
            {QStringLiteral("set"), QStringLiteral("BasePrice=9"), QStringLiteral("SWORD.PRO")},
            {QStringLiteral("table"), QStringLiteral("SWORD.PRO")},
            {QStringLiteral("apply"), QStringLiteral("no-such-table.csv")},
            {QStringLiteral("picture"), QStringLiteral("--inven"), QStringLiteral("SWORD.PRO"), QStringLiteral("-o"),
             QStringLiteral("out.png")}};
        for (const QStringList &command : commands) {
            for (const bool missing : {true, false}) {
                QTest::addRow("%s, %s", qPrintable(command.first()), missing ? "missing" : "a file")
                    << command << missing;
            }
        }
    }

    void dataThatIsNoFolder()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, missing);
        QTemporaryDir dir;
        QVERIFY(copySamples(dir));
        const QMap<QString, QByteArray> before = filesUnder(dir.path());
        const QString data = dir.filePath(missing ? QStringLiteral("nothere") : QStringLiteral("SWORD.PRO"));
        // --data comes after the command's own arguments.
        arguments += {QStringLiteral("--data"), data};
        const Run run = cli(arguments, dir.path());
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.err,
                 data.toUtf8()
                     + (missing ? ": --data names no folder: it does not exist\n"
                                : ": --data names a file, not a folder\n"));
        QCOMPARE(run.reasons, QByteArray());
        // Nothing is written, the file named by --data included.
        QCOMPARE(filesUnder(dir.path()), before);
    }

    void listWhatTheGameSees_data()
    {
        QTest::addColumn<QStringList>("pattern");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        // With no pattern, ls lists every name the game sees, each with the archive it comes from,
        // or loose. The list is sorted without regard to case, and names keep their archive
        // spelling with backslashes made slashes. master.dat's zero-filled 00000600.pro is absent:
        // PATCH000.DAT's copy takes its place.
        QTest::newRow("everything") << QStringList() << 0
                                    << QByteArray("../escape.pro\tmaster.dat\n"
                                                  "art/inven/inven.lst\tmaster.dat\n"
                                                  "ART/ITEMS/ITEMS.LST\tmaster.dat\n"
                                                  "proto/items/00000009.pro\tloose\n"
                                                  "PROTO/ITEMS/00000600.PRO\tPATCH000.DAT\n"
                                                  "proto/items/items.lst\tmaster.dat\n"
                                                  "Text/English/Game/PRO_ITEM.MSG\tmaster.dat\n");
        QTest::newRow("item files, any case") << QStringList{"Proto/Items/*.PRO"} << 0
                                              << QByteArray("proto/items/00000009.pro\tloose\n"
                                                            "PROTO/ITEMS/00000600.PRO\tPATCH000.DAT\n");
        // A pattern that matches nothing gives exit 1 and a message on standard error.
        QTest::newRow("no match") << QStringList{"art/*.lst"} << 1 << QByteArray();
    }

    void listWhatTheGameSees()
    {
        QFETCH(QStringList, pattern);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QTemporaryDir game;
        QByteArray weapon;
        QVERIFY(makeArchivedGame(game, weapon));
        // The loose folder in mixed case.
        QVERIFY(QDir(game.path()).mkpath(QStringLiteral("Data/proto/items")));
        // The loose file sits under Data, not data, and is still found: the loose folder is
        // matched without regard to case.
        QVERIFY(writeBytes(game.filePath(QStringLiteral("Data/proto/items/00000009.pro")), weapon));
        const Run run =
            cli(QStringList{QStringLiteral("ls"), QStringLiteral("--data"), game.path()} + pattern, game.path());
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.out, out);
        QCOMPARE(run.err.isEmpty(), exitCode == 0);
    }

    // A name in patch000.dat and in master.dat in other letter case: ls and
    // extract take patch000.dat's, though master.dat's comes first in byte
    // order and is exact for some spellings asked.
    void caseTieAcrossArchives_data()
    {
        QTest::addColumn<QStringList>("arguments"); // after --data GAME
        QTest::addColumn<QByteArray>("out");        // extract: the path written, under the game
        QTest::newRow("ls") << QStringList{"ls"}
                            << QByteArray("art/a.lst\tmaster.dat\n"
                                          "proto/x.pro\tpatch000.dat\n");
        QTest::newRow("ls, a pattern in upper case")
            << QStringList{"ls", "PROTO/*.PRO"} << QByteArray("proto/x.pro\tpatch000.dat\n");
        QTest::newRow("extract as patch000.dat spells it")
            << QStringList{"extract", "proto/x.pro"} << QByteArray("data/proto/x.pro");
        // extract writes under the spelling asked, so PROTO\X.PRO lands at data/PROTO/X.PRO, but
        // its bytes are patch000.dat's.
        QTest::newRow("extract as master.dat spells it")
            << QStringList{"extract", "PROTO\\X.PRO"} << QByteArray("data/PROTO/X.PRO");
        QTest::newRow("extract in mixed case")
            << QStringList{"extract", "Proto/X.pro"} << QByteArray("data/Proto/X.pro");
    }

    void caseTieAcrossArchives()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, out);
        QTemporaryDir game;
        QVERIFY(writeArchive(game.filePath(QStringLiteral("master.dat")),
                             {{{"PROTO\\X.PRO", "master x"}, {"art\\a.lst", "a"}}}));
        QVERIFY(writeArchive(game.filePath(QStringLiteral("patch000.dat")), {{{"proto\\x.pro", "patch x"}}}));
        // Puts --data and the game folder right after the command name.
        arguments.insert(1, QStringLiteral("--data"));
        arguments.insert(2, game.path());
        const Run run = cli(arguments, game.path());
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.reasons, QByteArray());
        QCOMPARE(run.exitCode, 0);
        if (arguments.first() == u"ls") {
            QCOMPARE(run.out, out);
            return;
        }
        const QString written = QFileInfo(game.path()).canonicalFilePath() + u'/' + QString::fromUtf8(out);
        QCOMPARE(run.out, written.toUtf8() + '\n');
        QCOMPARE(readBytes(written), QByteArray("patch x"));
    }

    // ls of a data folder with links back up: each file once, by its path
    // outside the links. A walk round a loop fails the test by its time.
    void listPastLinksBack()
    {
        QTemporaryDir parent;
        const QString data = parent.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(data + QStringLiteral("/proto/items")));
        QVERIFY(writeBytes(parent.filePath(QStringLiteral("notes.txt")), "n"));
        QVERIFY(writeBytes(data + QStringLiteral("/proto/items/00000001.pro"), "a"));
        // Three links: self points at data, back at proto from inside items, and up at the parent,
        // which holds data again.
        QVERIFY(QFile::link(data, data + QStringLiteral("/self")));
        QVERIFY(QFile::link(data + QStringLiteral("/proto"), data + QStringLiteral("/proto/items/back")));
        QVERIFY(QFile::link(parent.path(), data + QStringLiteral("/up")));

        QProcess process;
        process.setProgram(Cli);
        process.setArguments({QStringLiteral("ls"), QStringLiteral("--data"), data});
        process.setWorkingDirectory(parent.path());
        process.setProcessEnvironment(environmentWithLocale(QStringLiteral("C.UTF-8")));
        process.start();
        // A run still going after 20 seconds is taken as a walk round a loop.
        QVERIFY2(process.waitForFinished(20000), "ls did not end: it walks round a loop");
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.readAllStandardError(), QByteArray());
        QCOMPARE(process.exitCode(), 0);
        // notes.txt in the parent is reached only through up, and is listed by that path. The
        // files reached again through self, back and up/data are not listed twice.
        QCOMPARE(process.readAllStandardOutput(),
                 QByteArray("proto/items/00000001.pro\tloose\n"
                            "up/notes.txt\tloose\n"));
    }

    // An archived pro_item.msg past every other file's limit is extracted
    // under its own, whatever the letter case of its name or of the path
    // asked; another file of that size is not.
    void extractLargeMessages_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("path");
        QTest::addColumn<quint32>("statedSize"); // 0: its true size
        QTest::addColumn<QByteArray>("reason");  // empty: extracted
        // The entry is 17 MiB, 17825792 bytes, which is past other files' limit of 16777216 but
        // under pro_item.msg's limit of 67108864.
        QTest::newRow("asked in upper case") << QByteArray("TEXT\\ENGLISH\\GAME\\PRO_ITEM.MSG")
                                             << "TEXT/ENGLISH/GAME/PRO_ITEM.MSG" << 0u << QByteArray();
        QTest::newRow("asked in lower case") << QByteArray("TEXT\\ENGLISH\\GAME\\PRO_ITEM.MSG")
                                             << "text/english/game/pro_item.msg" << 0u << QByteArray();
        QTest::newRow("asked in mixed case, backslashes") << QByteArray("TEXT\\ENGLISH\\GAME\\PRO_ITEM.MSG")
                                                          << "Text\\English\\Game\\Pro_Item.Msg" << 0u << QByteArray();
        QTest::newRow("another file") << QByteArray("TEXT\\ENGLISH\\GAME\\MISC.MSG") << "TEXT/ENGLISH/GAME/MISC.MSG"
                                      << 0u << QByteArray("size: 17825792 bytes, larger than the limit of 16777216");
        // OLD_PRO_ITEM.MSG ends like the name but is another file, so the general limit applies to
        // it.
        QTest::newRow("a name that ends as its name")
            << QByteArray("TEXT\\ENGLISH\\GAME\\OLD_PRO_ITEM.MSG") << "TEXT/ENGLISH/GAME/OLD_PRO_ITEM.MSG" << 0u
            << QByteArray("size: 17825792 bytes, larger than the limit of 16777216");
        // A stated size one byte past 64 MiB is refused with the larger limit named.
        QTest::newRow("past its own limit")
            << QByteArray("TEXT\\ENGLISH\\GAME\\PRO_ITEM.MSG") << "TEXT/ENGLISH/GAME/PRO_ITEM.MSG" << 67108865u
            << QByteArray("size: 67108865 bytes, larger than the limit of 67108864");
    }

    void extractLargeMessages()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, path);
        QFETCH(quint32, statedSize);
        QFETCH(QByteArray, reason);
        // 17 MiB of lines, a few KiB packed.
        const QByteArray line = "{100}{}{Copper Kettle, dented}\r\n";
        // Each line is 32 bytes, so 17825792 / 32 + 1 makes 557057 lines, and first cuts them to
        // exactly 17825792 bytes.
        const QByteArray messages = line.repeated(17 * 1024 * 1024 / line.size() + 1).first(17 * 1024 * 1024);
        QTemporaryDir game;
        ArchiveEntry archived{entry, messages};
        // A statedSize of 0 keeps the entry's true size; any other value is set as its realSize.
        if (statedSize != 0)
            archived.realSize = statedSize;
        QVERIFY(writeArchive(game.filePath(QStringLiteral("master.dat")), {{archived, {"art\\a.lst", "a"}}}));
        const Run run = cli({QStringLiteral("extract"), QStringLiteral("--data"), game.path(), path}, game.path());
        // Written as the path was asked.
        const QString written =
            QFileInfo(game.path()).canonicalFilePath() + QStringLiteral("/data/") + QString(path).replace(u'\\', u'/');
        if (reason.isEmpty()) {
            QCOMPARE(run.err, QByteArray());
            QCOMPARE(run.reasons, QByteArray());
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(run.out, written.toUtf8() + '\n');
            QVERIFY(readBytes(written) == messages);
            return;
        }
        // The refusal names the entry as stored and the archive's path, and nothing is written,
        // not even data/.
        const QByteArray name = entry + " in " + game.filePath(QStringLiteral("master.dat")).toUtf8();
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.err, path.toUtf8() + ": can not read " + name + '\n');
        QCOMPARE(run.reasons, "protowright: can not load " + name + ": " + reason + " bytes\n");
        QVERIFY(!QFileInfo::exists(game.filePath(QStringLiteral("data"))));
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        const QByteArray tryHelp = "Try 'protowright-cli --help'.\n";
        // PW_EXPECTED_VERSION comes from the build and joins the literal.
        QTest::newRow("version") << QStringList{QStringLiteral("--version")} << 0
                                 << QByteArray("protowright-cli " PW_EXPECTED_VERSION "\n") << QByteArray();
        QTest::newRow("version, short") << QStringList{QStringLiteral("-v")} << 0
                                        << QByteArray("protowright-cli " PW_EXPECTED_VERSION "\n") << QByteArray();
        // Each command-line error gives exit 2, one line with the program's name, and then the
        // help hint.
        QTest::newRow("nothing") << QStringList{} << 2 << QByteArray()
                                 << "protowright-cli: no command given\n" + tryHelp;
        QTest::newRow("unknown command") << QStringList{QStringLiteral("list")} << 2 << QByteArray()
                                         << "protowright-cli: unknown command: list\n" + tryHelp;
        QTest::newRow("show without files") << QStringList{QStringLiteral("show")} << 2 << QByteArray()
                                            << "protowright-cli: no item file given\n" + tryHelp;
        QTest::newRow("diff of one file") << QStringList{QStringLiteral("diff"), QStringLiteral("SWORD.PRO")} << 2
                                          << QByteArray() << "protowright-cli: diff compares two files\n" + tryHelp;
        QTest::newRow("diff of three files")
            << QStringList{QStringLiteral("diff"), QStringLiteral("SWORD.PRO"), QStringLiteral("SWORD.PRO"),
                           QStringLiteral("SWORD.PRO")}
            << 2 << QByteArray() << "protowright-cli: diff compares two files\n" + tryHelp;
        QTest::newRow("set without values") << QStringList{QStringLiteral("set")} << 2 << QByteArray()
                                            << "protowright-cli: set needs FIELD=VALUE\n" + tryHelp;
        QTest::newRow("set without files") << QStringList{QStringLiteral("set"), QStringLiteral("BasePrice=1")} << 2
                                           << QByteArray() << "protowright-cli: no item file given\n" + tryHelp;
        QTest::newRow("unknown format") << QStringList{QStringLiteral("show"), QStringLiteral("--format"),
                                                       QStringLiteral("xml"), QStringLiteral("SWORD.PRO")}
                                        << 2 << QByteArray()
                                        << "protowright-cli: --format takes text or json\n" + tryHelp;
        QTest::newRow("dry run of show") << QStringList{QStringLiteral("show"), QStringLiteral("--dry-run"),
                                                        QStringLiteral("SWORD.PRO")}
                                         << 2 << QByteArray()
                                         << "protowright-cli: unknown option for show: --dry-run\n" + tryHelp;
        QTest::newRow("format of diff") << QStringList{QStringLiteral("diff"), QStringLiteral("--format=json"),
                                                       QStringLiteral("SWORD.PRO"), QStringLiteral("SWORD.PRO")}
                                        << 2 << QByteArray()
                                        << "protowright-cli: unknown option for diff: --format=json\n" + tryHelp;
        QTest::newRow("msg without file")
            << QStringList{QStringLiteral("show"), QStringLiteral("SWORD.PRO"), QStringLiteral("--msg")} << 2
            << QByteArray() << "protowright-cli: --msg needs a file\n" + tryHelp;
        QTest::newRow("data without folder")
            << QStringList{QStringLiteral("show"), QStringLiteral("SWORD.PRO"), QStringLiteral("--data")} << 2
            << QByteArray() << "protowright-cli: --data needs a folder\n" + tryHelp;
        // After "--", an argument that looks like an option is a file name: exit 1 with the
        // missing-file message.
        QTest::newRow("a file after --") << QStringList{QStringLiteral("show"), QStringLiteral("--"),
                                                        QStringLiteral("--msg")}
                                         << 1 << QByteArray() << QByteArray("--msg: Can not load --msg !\n");
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        const Run run = cli(arguments, SamplesDir);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.out, out);
        QCOMPARE(run.err, err);
    }

    // The help names every command and says what cannot be set.
    void help_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")};
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")};
        QTest::newRow("help of set") << QStringList{QStringLiteral("set"), QStringLiteral("--help")};
    }

    void help()
    {
        QFETCH(QStringList, arguments);
        const Run run = cli(arguments, SamplesDir);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        // Each text must appear in the output, the same for --help, -h and set --help.
        for (const char *text : {"protowright-cli show [--msg FILE] [--format text|json] [--textconv] ITEM.pro...",
                                 "protowright-cli diff [--msg FILE] A.pro B.pro",
                                 "protowright-cli set FIELD=VALUE[,FIELD=VALUE...] [--dry-run] [--msg FILE] "
                                 "[--files-from LIST|-] ITEM.pro...",
                                 "protowright-cli new --data DIR [--msg FILE] [--name TEXT] [--description TEXT] "
                                 "[--file NAME] [--dry-run] SOURCE",
                                 "BaseName and BaseDes cannot be set", "diff.pro.textconv"})
            QVERIFY2(run.out.contains(text), text);
    }
};

// No QGuiApplication is made: the tests only run programs and read and write files.
QTEST_GUILESS_MAIN(TstCli)
#include "tst_cli.moc"
