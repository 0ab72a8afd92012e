/*
 * Tests the frame-name catalogues and the choice tables. BuildFrameCatalogues output is compared
 * entry by entry with the raw groundFrameNames and invenFrameNames arrays, and the raw names are
 * checked against a file-name pattern. Further checks fix which entries carry trailing blanks,
 * which names repeat, and what stands at chosen frame numbers. Data-driven slots pick a catalogue
 * through the "which" column and catalogue(), so each check runs once per catalogue. The choice
 * tables are checked for their codes and order, and the position-matched lists for their size,
 * sample entries and unique, non-empty texts.
 */
#include "catalogues/ChoiceTables.h"
#include "catalogues/FrameCatalogues.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <span>

// QTest can only store a column type that the meta-type system knows, so positionLists_data needs
// this declaration for its span column.
Q_DECLARE_METATYPE(std::span<const std::string_view>)

namespace {

QString toQString(std::string_view text)
{
    // Each byte becomes exactly one QChar, so lengths and trailing blanks survive and a QString
    // compare matches the array text byte for byte.
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

std::span<const std::string_view> catalogue(const QString &which)
{
    // Any text other than "ground" selects the inventory catalogue, so a misspelled row name would
    // quietly test the inventory list.
    if (which == u"ground")
        return groundFrameNames;
    return invenFrameNames;
}

// Frame numbers from inclusive ranges of 1-based catalogue entries.
QList<int> framesOfEntries(std::initializer_list<std::pair<int, int>> ranges)
{
    QList<int> frames;
    for (auto [first, last] : ranges) {
        // The entries are 1-based and the frames 0-based: the range {47, 49} yields frames 46, 47
        // and 48.
        for (int entry = first; entry <= last; ++entry)
            frames.append(entry - 1);
    }
    return frames;
}

} // namespace

class TstCatalogues : public QObject
{
    Q_OBJECT
private slots:
    void buildFillsBothLists();

    void everyEntryIsAFrameFileName_data();
    void everyEntryIsAFrameFileName();
    void trailingBlanks_data();
    void trailingBlanks();
    void repeatedNames_data();
    void repeatedNames();
    void spotEntries_data();
    void spotEntries();

    void attackModes();
    void firingEffects();
    void positionLists_data();
    void positionLists();
    void drugStats();
};

void TstCatalogues::buildFillsBothLists()
{
    // Each built QString must equal the Latin-1 text of its array entry, so the build must keep
    // the padding blanks and the order of the arrays.
    const FrameCatalogues catalogues = BuildFrameCatalogues();
    QCOMPARE(catalogues.ground.size(), 192);
    QCOMPARE(catalogues.inven.size(), 367);
    for (int frame = 0; frame < GroundFrameCount; ++frame)
        QCOMPARE(catalogues.ground.at(frame), toQString(groundFrameNames[frame]));
    for (int frame = 0; frame < InvenFrameCount; ++frame)
        QCOMPARE(catalogues.inven.at(frame), toQString(invenFrameNames[frame]));
}

void TstCatalogues::everyEntryIsAFrameFileName_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("ground") << QStringLiteral("ground");
    QTest::newRow("inven") << QStringLiteral("inven");
}

// A mistyped or missing entry shows up here: an array initialised with too few
// names ends in empty entries.
void TstCatalogues::everyEntryIsAFrameFileName()
{
    QFETCH(QString, which);
    // Accepts one to eight characters that are neither uppercase, whitespace nor a dot, then
    // ".frm", then any number of blanks. "flare.frm   " passes, while "Flare.frm", "a.b.frm" and
    // an empty entry all fail.
    static const QRegularExpression fileName(QStringLiteral("^[^A-Z\\s.]{1,8}\\.frm *$"));
    const auto names = catalogue(which);
    for (std::size_t frame = 0; frame < names.size(); ++frame) {
        const QString name = toQString(names[frame]);
        // The message gives the frame number and the quoted text, so trailing blanks are visible
        // in a failure.
        QVERIFY2(fileName.match(name).hasMatch(), qPrintable(QStringLiteral("frame %1: \"%2\"").arg(frame).arg(name)));
    }
}

void TstCatalogues::trailingBlanks_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QList<int>>("framesWithBlanks");

    // Each pair is a 1-based inclusive entry range. For example {96, 96} stands for frame 95
    // alone, which spotEntries expects to be "crate4.frm  ".
    QTest::newRow("ground") << QStringLiteral(
        "ground") << framesOfEntries({{47, 49}, {51, 52}, {59, 62}, {67, 81}, {96, 96}, {104, 112}, {117, 128}});
    QTest::newRow("inven") << QStringLiteral("inven")
                           << framesOfEntries({{8, 8},
                                               {43, 43},
                                               {47, 49},
                                               {51, 66},
                                               {68, 79},
                                               {83, 85},
                                               {87, 89},
                                               {94, 95},
                                               {102, 103},
                                               {105, 106},
                                               {109, 121},
                                               {123, 125},
                                               {128, 132},
                                               {134, 138},
                                               {141, 145},
                                               {147, 148}});
}

void TstCatalogues::trailingBlanks()
{
    QFETCH(QString, which);
    QFETCH(QList<int>, framesWithBlanks);

    const auto names = catalogue(which);
    QList<int> found;
    for (std::size_t frame = 0; frame < names.size(); ++frame) {
        // Only the last character is tested, so a name counts once however many blanks it carries.
        if (names[frame].ends_with(' '))
            found.append(int(frame));
    }
    QCOMPARE(found, framesWithBlanks);
    // These totals cross-check the range tables. For ground, the range sizes 3+2+4+15+1+9+12 add
    // up to 46.
    QCOMPARE(found.size(), which == u"ground" ? 46 : 78);

    for (int frame : found) {
        // Inventory frame 77 is "maxinv.frm " with a single blank.
        const std::size_t width = which == u"inven" && frame == 77 ? 11 : 12;
        QCOMPARE(names[frame].size(), width);
    }
}

void TstCatalogues::repeatedNames_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<int>>("frames");

    // The lower frame holds the bare name and the higher one the padded name, as the last two
    // compares of repeatedNames require.
    QTest::newRow("ground motor") << QStringLiteral("ground") << QStringLiteral("motor.frm") << QList<int>{32, 124};
    QTest::newRow("inven knife") << QStringLiteral("inven") << QStringLiteral("knife.frm") << QList<int>{12, 65};
}

// The only names that occur twice, once bare and once padded; each occurrence
// is its own frame number.
void TstCatalogues::repeatedNames()
{
    QFETCH(QString, which);
    QFETCH(QString, name);
    QFETCH(QList<int>, frames);

    const auto names = catalogue(which);
    // Keys are trimmed, so the bare and padded forms of a name share one key. The exact set keeps
    // the untrimmed texts and so fails on any entry repeated with identical padding.
    QHash<QString, QList<int>> framesByName;
    QSet<QString> exact;
    for (std::size_t frame = 0; frame < names.size(); ++frame) {
        const QString text = toQString(names[frame]);
        // Frames are appended in increasing order, so each list is ascending and can be compared
        // directly with the expected pair.
        framesByName[text.trimmed()].append(int(frame));
        QVERIFY2(!exact.contains(text), qPrintable(text));
        exact.insert(text);
    }
    for (auto it = framesByName.cbegin(); it != framesByName.cend(); ++it) {
        // QHash iteration order is arbitrary, but each key is judged on its own, so the order does
        // not affect the outcome.
        if (it.key() == name)
            QCOMPARE(it.value(), frames);
        else
            QVERIFY2(it.value().size() == 1, qPrintable(it.key()));
    }
    QCOMPARE(toQString(names[frames.at(0)]), name);
    // The padded form is the name plus three blanks: 9 + 3 = 12 characters for "motor.frm" and
    // "knife.frm", in line with the width rule of trailingBlanks.
    QCOMPARE(toQString(names[frames.at(1)]), name + QStringLiteral("   "));
}

void TstCatalogues::spotEntries_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<int>("frame");
    QTest::addColumn<QString>("name");

    // These rows are read from BuildFrameCatalogues output rather than the raw arrays, so they
    // test the built lists as well.
    QTest::newRow("ground first") << QStringLiteral("ground") << 0 << QStringLiteral("reserved.frm");
    QTest::newRow("ground last") << QStringLiteral("ground") << 191 << QStringLiteral("boss02.frm");
    QTest::newRow("ground 31") << QStringLiteral("ground") << 31 << QStringLiteral("minigun.frm");
    QTest::newRow("ground 46") << QStringLiteral("ground") << 46 << QStringLiteral("flare.frm   ");
    QTest::newRow("ground 80") << QStringLiteral("ground") << 80 << QStringLiteral("bib.frm     ");
    QTest::newRow("ground 95") << QStringLiteral("ground") << 95 << QStringLiteral("crate4.frm  ");
    QTest::newRow("ground 112") << QStringLiteral("ground") << 112 << QStringLiteral("ibox08.frm");
    QTest::newRow("ground 128") << QStringLiteral("ground") << 128 << QStringLiteral("thand.frm");
    QTest::newRow("inven first") << QStringLiteral("inven") << 0 << QStringLiteral("reserved.frm");
    QTest::newRow("inven last") << QStringLiteral("inven") << 366 << QStringLiteral("boss02.frm");
    QTest::newRow("inven 6") << QStringLiteral("inven") << 6 << QStringLiteral("minigun.frm");
    QTest::newRow("inven 7") << QStringLiteral("inven") << 7 << QStringLiteral("rlaunch.frm ");
    QTest::newRow("inven 77") << QStringLiteral("inven") << 77 << QStringLiteral("maxinv.frm ");
    QTest::newRow("inven 86") << QStringLiteral("inven") << 86 << QStringLiteral("g&a.frm     ");
    QTest::newRow("inven 200") << QStringLiteral("inven") << 200 << QStringLiteral("roenbeer.frm");
    QTest::newRow("inven 343") << QStringLiteral("inven") << 343 << QStringLiteral("ear1.frm");
}

void TstCatalogues::spotEntries()
{
    QFETCH(QString, which);
    QFETCH(int, frame);
    QFETCH(QString, name);

    const FrameCatalogues catalogues = BuildFrameCatalogues();
    // The reference points into the local catalogues object, which lives until the function
    // returns.
    const QStringList &list = which == u"ground" ? catalogues.ground : catalogues.inven;
    QCOMPARE(list.at(frame), name);
}

void TstCatalogues::attackModes()
{
    // The leading :: selects the global tables, because inside the class the slot names
    // attackModes and firingEffects hide them.
    QCOMPARE(::attackModes.front().text, "None");
    QCOMPARE(::attackModes.front().itemData, 0);
    QCOMPARE(::attackModes[3].text, "Thust");
    QCOMPARE(::attackModes.back().text, "Flame");
    // Codes 0 to 8 in order, with no mode 2.
    QList<int> codes;
    for (const Choice &mode : ::attackModes)
        codes.append(mode.itemData);
    // Eight entries cover codes 0 to 8 with 2 left out, so code 2 must never appear.
    QCOMPARE(codes, (QList<int>{0, 1, 3, 4, 5, 6, 7, 8}));
}

void TstCatalogues::firingEffects()
{
    QCOMPARE(::firingEffects.front().text, "None");
    QCOMPARE(::firingEffects.front().itemData, -1);

    // Every effect from 1 to 50 except the skipped ones, in ascending order.
    const auto skipped = [](int effect) {
        // The skipped set holds 1 + 8 + 16 = 25 codes, leaving 25 effects. With "None" the table
        // therefore has 26 entries.
        return effect == 5 || (effect >= 16 && effect <= 23) || (effect >= 31 && effect <= 46);
    };
    QList<int> expected;
    for (int effect = 1; effect <= 50; ++effect) {
        if (!skipped(effect))
            expected.append(effect);
    }
    QList<int> effects;
    // Starts at index 1 so that "None" and its code -1, which lie outside 1 to 50, stay out of the
    // comparison.
    for (std::size_t i = 1; i < ::firingEffects.size(); ++i)
        effects.append(::firingEffects[i].itemData);
    QCOMPARE(effects, expected);

    QCOMPARE(::firingEffects[5].text, "Knife");
    QCOMPARE(::firingEffects[15].text, "Flare");
    // Worked through: indices 1–4 hold codes 1–4, indices 5–14 hold codes 6–15, and index 15 holds
    // 24, the first code after the gap 16–23. By the same count index 5 is code 6 and index 23 is
    // code 48.
    QCOMPARE(::firingEffects[15].itemData, 24);
    QCOMPARE(::firingEffects[23].text, "Ka-Pow!");
    QCOMPARE(::firingEffects.back().text, "Dual Plasma Ball");
    QCOMPARE(::firingEffects.back().itemData, 50);
}

void TstCatalogues::positionLists_data()
{
    QTest::addColumn<std::span<const std::string_view>>("list");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");

    // The count is repeated on every row, so each row checks the list's size on its own as well as
    // one position.
    QTest::newRow("damage first") << std::span<const std::string_view>(damageTypes) << 7 << 0
                                  << QStringLiteral("Normal");
    QTest::newRow("damage EMP") << std::span<const std::string_view>(damageTypes) << 7 << 5 << QStringLiteral("EMP");
    QTest::newRow("damage last") << std::span<const std::string_view>(damageTypes) << 7 << 6
                                 << QStringLiteral("Explosion");
    QTest::newRow("calibre first") << std::span<const std::string_view>(calibres) << 19 << 0 << QStringLiteral("None");
    QTest::newRow("calibre 5") << std::span<const std::string_view>(calibres) << 19 << 5 << QStringLiteral(".223");
    QTest::newRow("calibre 11") << std::span<const std::string_view>(calibres) << 19 << 11
                                << QStringLiteral("12-gauge");
    QTest::newRow("calibre last") << std::span<const std::string_view>(calibres) << 19 << 18
                                  << QStringLiteral("7.62mm");
    QTest::newRow("hold first") << std::span<const std::string_view>(holdAnimations) << 11 << 0
                                << QStringLiteral("None");
    QTest::newRow("hold 6") << std::span<const std::string_view>(holdAnimations) << 11 << 6
                            << QStringLiteral("Sub-machinegun");
    QTest::newRow("hold last") << std::span<const std::string_view>(holdAnimations) << 11 << 10
                               << QStringLiteral("Rocket Launcher");
    QTest::newRow("stat first") << std::span<const std::string_view>(::drugStats) << 39 << 0 << QStringLiteral("None");
    QTest::newRow("stat 1") << std::span<const std::string_view>(::drugStats) << 39 << 1 << QStringLiteral("Strength");
    QTest::newRow("stat 25") << std::span<const std::string_view>(::drugStats) << 39 << 25
                             << QStringLiteral("Damage Resistance");
    QTest::newRow("stat last") << std::span<const std::string_view>(::drugStats) << 39 << 38
                               << QStringLiteral("Current Radiation Level");
}

// Lists matched by position: the count and the place of an entry are what the
// record stores, and no text may stand twice.
void TstCatalogues::positionLists()
{
    QFETCH(std::span<const std::string_view>, list);
    QFETCH(int, count);
    QFETCH(int, position);
    QFETCH(QString, text);

    // Both size and position are compared, because the stored value is the index: an inserted or
    // dropped entry shifts every later text.
    QCOMPARE(int(list.size()), count);
    QCOMPARE(toQString(list[std::size_t(position)]), text);
    QSet<QString> seen;
    for (std::string_view entry : list) {
        // An empty text would leave a position with nothing to show or match.
        QVERIFY(!entry.empty());
        QVERIFY2(!seen.contains(toQString(entry)), qPrintable(toQString(entry)));
        seen.insert(toQString(entry));
    }
}

void TstCatalogues::drugStats()
{
    // The same 39 that positionLists expects, kept here so this slot also fails on its own if an
    // entry is added or dropped.
    QCOMPARE(::drugStats.size(), std::size_t(39));
    // The extra DID1 entry for -2 is none of the stats.
    QCOMPARE(minStatEntry, "Min Value of Stat 2");
    // Scans all 39 entries to show that the extra entry's text occurs nowhere in the table.
    QVERIFY(std::find(::drugStats.begin(), ::drugStats.end(), minStatEntry) == ::drugStats.end());
}

// No QApplication is created; every check here works on plain tables and strings.
QTEST_APPLESS_MAIN(TstCatalogues)
#include "tst_catalogues.moc"
