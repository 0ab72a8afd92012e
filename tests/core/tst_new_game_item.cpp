// Adding an item to a game: the next number from the item list, the new
// file, the list's line and pro_item.msg's two lines, written to the loose
// copies with every other byte kept; and refusals and failures that leave
// every file of the game as it was.
#include "ArchiveWriter.h"
#include "CoreTestSupport.h"
#include "SmallDisk.h"

#include "catalogues/NewGameItem.h"
#include "gamefiles/GameFiles.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <unistd.h>

namespace {

// An item numbered number: its first eight bytes and a tail to keep.
QByteArray item(int number)
{
    // The first eight bytes hold the number and then the number times 100, both big-endian; the
    // other 0x38 bytes stay 0x5a. For example, item(3) starts with 3 and 300, and the tests expect
    // the new file to be the template with only these two fields changed.
    QByteArray record(0x40, '\x5a');
    qToBigEndian<quint32>(quint32(number), record.data());
    qToBigEndian<quint32>(quint32(number) * 100, record.data() + 4);
    return record;
}

// cp1251 texts, CR LF line ends.
const QByteArray Messages = "{100}{}{\xcd\xee\xe6}\r\n{101}{}{\xce\xf1\xf2\xf0\xfb\xe9.}\r\n{200}{}{Sling}\r\n";
// Two lines, so the next item's number is 3, and its messages are {300} for the name and {301} for
// the description.
const QByteArray List = "00000001.pro\r\n00000002.pro\r\n";

// Every file under folder, with its bytes.
QMap<QString, QByteArray> filesUnder(const QString &folder)
{
    QMap<QString, QByteArray> files;
    // Hidden and System files are included, so a stray temporary file left by a commit would also
    // make two snapshots differ.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keys are relative to folder, so snapshots of the same game taken before and after a call
        // compare equal.
        files.insert(QDir(folder).relativeFilePath(path), readFile(path));
    }
    return files;
}

// A game on disk for one test: master.dat always, and loose copies under data/ on request; made is
// false if any setup write failed, so each test checks it first.
struct Game
{
    QTemporaryDir dir;
    QString root;
    bool made = false;
    CodePage codePage = *CodePage::known(QStringLiteral("windows-1251"));

    // In master.dat, or with loose the list and pro_item.msg loose too.
    explicit Game(bool loose = false, const QString &at = QString())
    {
        // at puts the game in a chosen folder, such as the small disk; otherwise the game goes in
        // the temporary directory, which is removed with the Game.
        root = at.isEmpty() ? dir.path() : at;
        // spare.pro exists only in the archive, so naming it (in any case, as SPARE.PRO does) must
        // be refused even though no loose file has that name.
        made = writeArchive(root + QStringLiteral("/master.dat"),
                            {{{"proto\\items\\items.lst", List},
                              {"text\\english\\game\\pro_item.msg", Messages},
                              {"proto\\items\\00000001.pro", item(1)},
                              {"proto\\items\\spare.pro", item(1)}}});
        // Each loose copy gets the same bytes as its archived entry, and made stays false if
        // either write fails.
        if (loose)
            made = made && writeTestFile(listPath(), List) && writeTestFile(messagePath(), Messages);
    }
    QString listPath() const { return root + QStringLiteral("/data/proto/items/items.lst"); }
    QString messagePath() const { return root + QStringLiteral("/data/text/english/game/pro_item.msg"); }
    QString itemPath(const QString &name) const { return root + QStringLiteral("/data/proto/items/") + name; }

    // GameFiles is opened anew on each call, so a second plan sees what the previous commit wrote.
    // An empty fileName lets the plan choose the name from the number.
    Result<NewGameItem::Plan> plan(const QString &name = QStringLiteral("Pike"),
                                   const QString &description = QStringLiteral("A long one."),
                                   const QString &fileName = QString()) const
    {
        const GameFiles files = GameFiles::open(root);
        // The message path is passed with native separators, which is also the form failure().path
        // is compared in.
        return NewGameItem::plan(files, QDir::toNativeSeparators(messagePath()), codePage,
                                 {item(1), name, description, fileName});
    }
};

} // namespace

class TstNewGameItem : public QObject
{
    Q_OBJECT

private slots:
    void addsFromTheArchivedFiles();
    void twoInARow();
    void listLine_data();
    void listLine();
    void messageLines_data();
    void messageLines();
    void refusedBeforeWriting_data();
    void refusedBeforeWriting();
    void fileChangedSinceThePlan();
    void fullDiskAtTheLastWrite();
};

// Nothing is loose at first, so the plan reads the archive and the commit creates the loose
// copies.
void TstNewGameItem::addsFromTheArchivedFiles()
{
    Game game;
    QVERIFY(game.made);
    const QByteArray archive = readFile(game.root + QStringLiteral("/master.dat"));
    // The name goes to pro_item.msg in the windows-1251 code page; the bytes after {300} are its
    // encoding.
    const Result<NewGameItem::Plan> plan = game.plan(QString::fromUtf8("Пика"));
    QVERIFY2(plan, qPrintable(plan ? QString() : plan.failure().reason));
    QCOMPARE(plan->number, 3);
    QCOMPARE(plan->fileName, QStringLiteral("00000003.pro"));
    QVERIFY(NewGameItem::commit(*plan));

    QByteArray expected = item(1);
    qToBigEndian<quint32>(3, expected.data());
    qToBigEndian<quint32>(300, expected.data() + 4);
    QCOMPARE(readFile(game.itemPath(QStringLiteral("00000003.pro"))), expected);
    QCOMPARE(readFile(game.listPath()), List + "00000003.pro\r\n");
    QCOMPARE(readFile(game.messagePath()), Messages + "{300}{}{\xcf\xe8\xea\xe0}\r\n{301}{}{A long one.}\r\n");
    // The archive must be byte for byte unchanged; only the loose copies are written.
    QCOMPARE(readFile(game.root + QStringLiteral("/master.dat")), archive);
}

void TstNewGameItem::twoInARow()
{
    Game game(true);
    QVERIFY(game.made);
    // The second plan must read the list line that the first commit added, so it gets 4.
    for (const int number : {3, 4}) {
        const Result<NewGameItem::Plan> plan = game.plan();
        QVERIFY(plan);
        QCOMPARE(plan->number, number);
        QVERIFY(NewGameItem::commit(*plan));
    }
    QCOMPARE(readFile(game.listPath()), List + "00000003.pro\r\n00000004.pro\r\n");
    QVERIFY(QFile::exists(game.itemPath(QStringLiteral("00000004.pro"))));
    // Nothing is left beside the files.
    QCOMPARE(QDir(game.root + QStringLiteral("/data/proto/items")).entryList(QDir::Files | QDir::Hidden),
             QStringList({"00000003.pro", "00000004.pro", "items.lst"}));
}

void TstNewGameItem::listLine_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("number");
    // The new line uses the list's own line ending and goes after the last non-blank line; number
    // is that line's position, counting blank lines between entries (hence 4 in the "blank line
    // between" row).
    QTest::newRow("CR LF") << QByteArray("a.pro\r\nb.pro\r\n") << QByteArray("a.pro\r\nb.pro\r\nn.pro\r\n") << 3;
    QTest::newRow("LF") << QByteArray("a.pro\nb.pro\n") << QByteArray("a.pro\nb.pro\nn.pro\n") << 3;
    // An unterminated last line gets an ending first, and the added line then stays without one,
    // like the line it follows.
    QTest::newRow("last line without end")
        << QByteArray("a.pro\r\nb.pro") << QByteArray("a.pro\r\nb.pro\r\nn.pro") << 3;
    QTest::newRow("blank lines at the end")
        << QByteArray("a.pro\r\nb.pro\r\n\r\n  \r\n") << QByteArray("a.pro\r\nb.pro\r\nn.pro\r\n\r\n  \r\n") << 3;
    QTest::newRow("blank line between") << QByteArray("a.pro\r\n\r\nc.pro\r\n")
                                        << QByteArray("a.pro\r\n\r\nc.pro\r\nn.pro\r\n") << 4;
    // An empty list falls back to CR LF and gives number 1.
    QTest::newRow("empty") << QByteArray() << QByteArray("n.pro\r\n") << 1;
}

void TstNewGameItem::listLine()
{
    QFETCH(QByteArray, list);
    QFETCH(QByteArray, after);
    QFETCH(int, number);
    // got is an out-parameter; 0 first, so a call that never sets it fails the comparison.
    int got = 0;
    QCOMPARE(NewGameItem::withListLine(list, "n.pro", got), after);
    QCOMPARE(got, number);
}

void TstNewGameItem::messageLines_data()
{
    QTest::addColumn<QByteArray>("messages");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("CR LF") << QByteArray("{1}{}{a}\r\n") << QByteArray("{1}{}{a}\r\n{2}{}{b}\r\n{3}{}{c}\r\n");
    QTest::newRow("LF") << QByteArray("{1}{}{a}\n") << QByteArray("{1}{}{a}\n{2}{}{b}\n{3}{}{c}\n");
    // Unlike the list, each added message line ends with the file's line ending, even when the old
    // last line had none.
    QTest::newRow("last line without end")
        << QByteArray("{1}{}{a}\r\n{9}") << QByteArray("{1}{}{a}\r\n{9}\r\n{2}{}{b}\r\n{3}{}{c}\r\n");
}

void TstNewGameItem::messageLines()
{
    QFETCH(QByteArray, messages);
    QFETCH(QByteArray, after);
    QCOMPARE(NewGameItem::withMessageLines(messages, {"{2}{}{b}", "{3}{}{c}"}), after);
}

// Each refused with every file of the game as before.
void TstNewGameItem::refusedBeforeWriting_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("prepare"); // what is done to the game first
    QTest::addColumn<QString>("reason");
    QTest::newRow("line break in the name") << "Pi\nke" << QString() << QString() << "line break";
    QTest::newRow("name the code page cannot hold")
        << QString::fromUtf8("Pike \u20ac\u2603") << QString() << QString() << "windows-1251 cannot hold";
    QTest::newRow("file the archive holds") << "Pike"
                                            << "SPARE.PRO" << QString() << "has a file of that name";
    QTest::newRow("file on disk") << "Pike" << QString() << "loose item 3"
                                  << "has a file of that name";
    QTest::newRow("file the list holds") << "Pike"
                                         << "00000002.PRO" << QString() << "holds 00000002.PRO already, as item 2";
    QTest::newRow("a path for a file name") << "Pike"
                                            << "../x.pro" << QString() << "not a path";
    // A list of 32767 lines makes the new item number 32768, which is refused.
    QTest::newRow("number past 32767") << "Pike" << QString() << "long list"
                                       << "number 32768";
    QTest::newRow("read-only pro_item.msg") << "Pike" << QString() << "read-only messages"
                                            << "write permission";
    // Item 3 needs {300} and {301}; a leftover {301} makes it refuse rather than write a second
    // line with that number.
    QTest::newRow("lines of the number already") << "Pike" << QString() << "line 301"
                                                 << "holds {301} already";
}

void TstNewGameItem::refusedBeforeWriting()
{
    QFETCH(QString, name);
    QFETCH(QString, fileName);
    QFETCH(QString, prepare);
    QFETCH(QString, reason);
    // The game is loose, so refusals are checked against files that the commit would rewrite.
    Game game(true);
    QVERIFY(game.made);
    if (prepare == u"loose item 3")
        QVERIFY(writeTestFile(game.itemPath(QStringLiteral("00000003.pro")), item(3)));
    if (prepare == u"long list")
        QVERIFY(writeTestFile(game.listPath(), QByteArray("x.pro\r\n").repeated(32767)));
    if (prepare == u"read-only messages")
        QVERIFY(QFile::setPermissions(game.messagePath(), QFile::ReadOwner | QFile::ReadGroup));
    if (prepare == u"line 301")
        QVERIFY(writeTestFile(game.messagePath(), Messages + "{301}{}{Left over}\r\n"));
    // The snapshot is taken after the preparation, so only changes made by plan count.
    const QMap<QString, QByteArray> before = filesUnder(game.root);
    const Result<NewGameItem::Plan> plan = game.plan(name, QStringLiteral("A long one."), fileName);
    QVERIFY(!plan);
    // reason is a substring of the failure text, which is printed if it does not match.
    QVERIFY2(plan.failure().reason.contains(reason), qPrintable(plan.failure().reason));
    QCOMPARE(filesUnder(game.root), before);
}

void TstNewGameItem::fileChangedSinceThePlan()
{
    // Runs once with the list changed after the plan and once with pro_item.msg changed.
    for (const bool messages : {false, true}) {
        Game game(true);
        QVERIFY(game.made);
        const Result<NewGameItem::Plan> plan = game.plan();
        QVERIFY(plan);
        const QString changed = messages ? game.messagePath() : game.listPath();
        // Appending a line ending changes the bytes but not the entries, so commit must notice the
        // change in content itself.
        QVERIFY(writeTestFile(changed, readFile(changed) + "\r\n"));
        const QMap<QString, QByteArray> before = filesUnder(game.root);
        const Result<void> committed = NewGameItem::commit(*plan);
        QVERIFY(!committed);
        // The failure names the file that changed, and no file, including the item file, may be
        // written.
        QCOMPARE(committed.failure().path, QDir::toNativeSeparators(changed));
        QCOMPARE(filesUnder(game.root), before);
    }
}

// The disk fills at the last write, pro_item.msg: the item file and the
// list, written already, are put back as they were.
void TstNewGameItem::fullDiskAtTheLastWrite()
{
    // Without root, the test is skipped rather than failed.
    if (::geteuid() != 0)
        QSKIP("a full disk needs a small tmpfs, which only root can mount");
    SmallDisk disk;
    if (!disk.mounted())
        QSKIP(qPrintable(disk.skipReason()));
    Game game(true, disk.path() + QStringLiteral("/game"));
    // Too big for the room left, unlike the item and the list.
    QVERIFY(writeTestFile(game.messagePath(), Messages + QByteArray("{9}{}{filler}\r\n").repeated(1500)));
    QVERIFY(game.made);
    const Result<NewGameItem::Plan> plan = game.plan();
    QVERIFY(plan);
    // Filling happens after the plan, so only the commit meets the full disk.
    QVERIFY(disk.fill(12 * 1024));
    const QMap<QString, QByteArray> before = filesUnder(game.root);
    const Result<void> committed = NewGameItem::commit(*plan);
    QVERIFY(!committed);
    // The failure names pro_item.msg, which shows that the item file and list were written before
    // it.
    QCOMPARE(committed.failure().path, QDir::toNativeSeparators(game.messagePath()));
    QCOMPARE(filesUnder(game.root), before);
}

// Expands to a main() that runs every private slot of TstNewGameItem as a test.
QTEST_MAIN(TstNewGameItem)
#include "tst_new_game_item.moc"
