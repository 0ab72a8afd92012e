/*
 * Checks the RecordLayout tables against the knownFields list, which records where each control's
 * bytes lie in an item record. The tests compare the fields and encodings of each block, how often
 * each control appears, which block each item type code gets, and the order in which controls are
 * shown and stored. The last test checks, per type, which bytes are never touched, which are
 * stored but not shown, and that together they leave no byte of an 8000-byte record unaccounted
 * for. Byte ranges are compared as sorted hex text through bytesOf, spanOf and describe, so a
 * failure prints the bytes that differ.
 */
#include "record/FieldAccess.h"
#include "record/RecordLayout.h"

#include <QSet>
#include <QTest>

#include <array>

namespace {

// Open-ended ranges such as "7a-" run up to byte 7999.
constexpr int RecordLimit = 8000;

// The record as the game documents it: the bytes each control shows and the
// bytes it stores, written as byte ranges, independent of offset and width.
struct KnownField
{
    const char *block;
    const char *control;
    // A range is the inclusive span from first to last byte. For example, "2e-2f" is two bytes,
    // matched against a row's lastByte 0x2f with a width of 2.
    const char *shown;  // "2e-2f", "48", or "" when never shown
    // A field may store more bytes than it shows. BaseWeight shows "2e-2f" but stores "2c-2f", so
    // its row needs storeWidth 4 over the same lastByte.
    const char *stored; // the same; "" when never stored
    Encoding encoding;
    const char *control2 = nullptr;
};

// clang-format off
constexpr std::array<KnownField, 59> knownFields = {{
    {"common", "BaseID", "02-03", "", Encoding::Caption},
    {"common", "BaseGround", "0a-0b", "0a-0b", Encoding::Position},
    {"common", "BaseWeight", "2e-2f", "2c-2f", Encoding::Number},
    {"common", "BasePrice", "30-33", "30-33", Encoding::Number},
    {"common", "BaseInven", "36-37", "36-37", Encoding::Position},

    {"armor", "ArAC", "3b-3c", "39-3c", Encoding::Number},
    {"armor", "ArDR", "3d-40", "3d-40", Encoding::Number},
    {"armor", "ArDRLaser", "41-44", "41-44", Encoding::Number},
    {"armor", "ArDRFire", "45-48", "45-48", Encoding::Number},
    {"armor", "ArDRPla", "49-4c", "49-4c", Encoding::Number},
    {"armor", "ArDREle", "4d-50", "4d-50", Encoding::Number},
    {"armor", "ArDREMP", "51-54", "51-54", Encoding::Number},
    {"armor", "ArDRExp", "55-58", "55-58", Encoding::Number},
    {"armor", "ArDT", "59-5c", "59-5c", Encoding::Number},
    {"armor", "ArDTLaser", "5d-60", "5d-60", Encoding::Number},
    {"armor", "ArDTFire", "61-64", "61-64", Encoding::Number},
    {"armor", "ArDTPla", "65-68", "65-68", Encoding::Number},
    {"armor", "ArDTEle", "69-6c", "69-6c", Encoding::Number},
    {"armor", "ArDTEMP", "6d-70", "6d-70", Encoding::Number},
    {"armor", "ArDTExp", "71-74", "71-74", Encoding::Number},

    {"drug", "DID1", "39-3c", "39-3c", Encoding::StatWithMin},
    {"drug", "DID2", "3d-40", "3d-40", Encoding::Stat},
    {"drug", "DID3", "41-44", "41-44", Encoding::Stat},
    {"drug", "DID1Fast", "45-48", "45-48", Encoding::Number},
    {"drug", "DID2Fast", "49-4c", "49-4c", Encoding::Number},
    {"drug", "DID3Fast", "4d-50", "4d-50", Encoding::Number},
    {"drug", "DMidBegin", "51-54", "51-54", Encoding::Number},
    {"drug", "DID1Mid", "55-58", "55-58", Encoding::Number},
    {"drug", "DID2Mid", "59-5c", "59-5c", Encoding::Number},
    {"drug", "DID3Mid", "5d-60", "5d-60", Encoding::Number},
    {"drug", "DLongBegin", "61-64", "61-64", Encoding::Number},
    {"drug", "DID1Long", "65-68", "65-68", Encoding::Number},
    {"drug", "DID2Long", "69-6c", "69-6c", Encoding::Number},
    {"drug", "DID3Long", "6d-70", "6d-70", Encoding::Number},
    {"drug", "DAddRate", "71-74", "71-74", Encoding::Number},
    {"drug", "DAddBegin", "79-7c", "79-7c", Encoding::Number},

    {"weapon", "WMode1", "1b", "1b", Encoding::AttackModes, "WMode2"},
    {"weapon", "WHoldFrame", "3c", "3c", Encoding::Position},
    {"weapon", "WMinDmg", "3f-40", "3f-40", Encoding::Number},
    {"weapon", "WMaxDmg", "43-44", "43-44", Encoding::Number},
    {"weapon", "WDmgType", "48", "48", Encoding::Position},
    {"weapon", "WMode1Range", "4b-4c", "4b-4c", Encoding::Number},
    {"weapon", "WMode2Range", "4f-50", "4f-50", Encoding::Number},
    {"weapon", "WFireEffect", "53-54", "53-54", Encoding::ItemData},
    {"weapon", "WStrength", "57-58", "57-58", Encoding::Number},
    {"weapon", "WMode1Ap", "5b-5c", "5b-5c", Encoding::Number},
    {"weapon", "WMode2Ap", "5f-60", "5f-60", Encoding::Number},
    {"weapon", "WReloadAp", "63-64", "63-64", Encoding::Number},
    {"weapon", "WRound", "6b-6c", "6b-6c", Encoding::Number},
    {"weapon", "WAmmoType", "6f-70", "6f-70", Encoding::Position},
    {"weapon", "WDefaultAmmo", "71-74", "71-74", Encoding::ItemData},
    {"weapon", "WCapacity", "77-78", "77-78", Encoding::Number},
    {"weapon", "WFireSound", "79", "79", Encoding::Number},

    {"ammo", "AmAmmoType", "3b-3c", "39-3c", Encoding::Position},
    {"ammo", "AmCapacity", "3f-40", "3d-40", Encoding::Number},
    {"ammo", "AmAC", "41-44", "41-44", Encoding::Number},
    {"ammo", "AmDR", "45-48", "45-48", Encoding::Number},
    {"ammo", "AmACDmg", "4c", "49-4c", Encoding::Number},
    {"ammo", "AmDRDmg", "50", "4d-50", Encoding::Number},
}};
// clang-format on

std::span<const FieldRow> blockNamed(const QString &name)
{
    // An unknown name, including the empty string, falls through to a default span whose data() is
    // null. blockForItemType relies on this to compare against item types that have no block.
    if (name == QLatin1String("common"))
        return RecordLayout::commonBlock();
    if (name == QLatin1String("armor"))
        return RecordLayout::armorBlock();
    if (name == QLatin1String("drug"))
        return RecordLayout::drugBlock();
    if (name == QLatin1String("weapon"))
        return RecordLayout::weaponBlock();
    if (name == QLatin1String("ammo"))
        return RecordLayout::ammoBlock();
    return {};
}

// The same five names that blockNamed knows. blocksHoldOnlyKnownFields walks them.
const QStringList blockNames = {"common", "armor", "drug", "weapon", "ammo"};

// "00-01 1b 7a-": byte ranges in hex; an open end runs to the largest record.
QSet<int> bytesOf(const QString &ranges)
{
    QSet<int> bytes;
    // Empty parts are skipped, so "" yields an empty set, which matches a width of 0 in spanOf.
    const QStringList parts = ranges.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QStringList ends = part.split(QLatin1Char('-'));
        const int first = ends.at(0).toInt(nullptr, 16);
        // One part is a single byte, "x-" runs to RecordLimit - 1, and "x-y" is inclusive. For
        // example, "00-01 1b 7a-" gives 0, 1, 0x1b and 0x7a up to 7999.
        const int last = ends.size() == 1 ? first
            : ends.at(1).isEmpty()        ? RecordLimit - 1
                                          : ends.at(1).toInt(nullptr, 16);
        for (int b = first; b <= last; ++b)
            bytes.insert(b);
    }
    return bytes;
}

QSet<int> spanOf(int lastByte, int width)
{
    QSet<int> bytes;
    // The span ends at lastByte and reaches back width - 1 bytes. spanOf(0x2f, 4) is 0x2c to 0x2f,
    // and a width of 0 gives nothing.
    for (int b = lastByte - width + 1; b <= lastByte; ++b)
        bytes.insert(b);
    return bytes;
}

// The member pointer picks either showWidth or storeWidth, so one helper can collect the bytes a
// show sequence reads or a store sequence writes.
QSet<int> bytesMoved(const std::vector<const FieldRow *> &rows, int FieldRow::*width)
{
    QSet<int> bytes;
    for (const FieldRow *row : rows)
        bytes.unite(spanOf(row->lastByte, row->*width));
    return bytes;
}

QString describe(const QSet<int> &bytes)
{
    QList<int> sorted(bytes.begin(), bytes.end());
    std::sort(sorted.begin(), sorted.end());
    QStringList texts;
    // Bytes are printed sorted, in lower-case hex without padding, so {0x2d, 0x2c} reads "2c 2d"
    // and an empty set reads as the empty string.
    for (int b : sorted)
        texts << QString::number(b, 16);
    return texts.join(QLatin1Char(' '));
}

QString nameOf(std::optional<FieldId> id)
{
    // A row with no field gives an empty name, which matches the empty control2 column of every
    // entry except WMode1.
    return id ? QString::fromLatin1(designName(*id)) : QString();
}

QStringList controlsOf(const std::vector<const FieldRow *> &rows)
{
    QStringList names;
    for (const FieldRow *row : rows)
        names << nameOf(row->field);
    return names;
}

// The rows of an item type code; none for a code the editor does not know.
std::vector<const FieldRow *> sequenceOf(int itemType, bool show)
{
    const std::optional<ItemKind> kind = itemKindFromCode(itemType);
    if (!kind)
        return {};
    // A code that itemKindFromCode rejects gives an empty sequence, so the show and store rows for
    // unknown codes expect an empty list.
    return show ? RecordLayout::showSequence(*kind) : RecordLayout::storeSequence(*kind);
}

std::span<const FieldRow> blockOf(int itemType)
{
    const std::optional<ItemKind> kind = itemKindFromCode(itemType);
    // Rejected codes get a default span with null data, the same as blockNamed("").
    return kind ? RecordLayout::blockFor(*kind) : std::span<const FieldRow>();
}

} // namespace

class TstRecordLayout : public QObject
{
    Q_OBJECT
private slots:
    void rowMatchesRecordFormat_data();
    void rowMatchesRecordFormat();
    void blocksHoldOnlyKnownFields();
    void controlsAppearOnce();
    void blockForItemType_data();
    void blockForItemType();
    void showOrder_data();
    void showOrder();
    void storeOrder_data();
    void storeOrder();
    void bytesByItemType_data();
    void bytesByItemType();
};

void TstRecordLayout::rowMatchesRecordFormat_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("control2");

    for (const KnownField &d : knownFields) {
        // Each row is named after its block and control, for example "armor ArAC". The encoding
        // travels as an int because the test data columns hold plain values.
        QTest::addRow("%s %s", d.block, d.control)
            << d.block << d.control << d.shown << d.stored << int(d.encoding) << QString::fromLatin1(d.control2);
    }
}

void TstRecordLayout::rowMatchesRecordFormat()
{
    QFETCH(QString, block);
    QFETCH(QString, control);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    QFETCH(int, encoding);
    QFETCH(QString, control2);

    const FieldRow *found = nullptr;
    // The whole block is scanned, not stopped at the first match, so that a control listed twice
    // is caught.
    for (const FieldRow &row : blockNamed(block)) {
        if (control == nameOf(row.field)) {
            QVERIFY2(!found, "control listed twice");
            found = &row;
        }
    }
    QVERIFY(found);

    // Both sides go through describe, so a mismatch prints the byte lists. For ArAC the stored
    // check expects 39 3a 3b 3c, from a lastByte of 0x3c and a storeWidth of 4.
    QCOMPARE(describe(spanOf(found->lastByte, found->showWidth)), describe(bytesOf(shown)));
    QCOMPARE(describe(spanOf(found->lastByte, found->storeWidth)), describe(bytesOf(stored)));
    // A step of 0 is how a row says it is never shown or never stored. BaseID has an empty stored
    // range, so its storeStep must be 0.
    QCOMPARE(found->showStep == 0, shown.isEmpty());
    QCOMPARE(found->storeStep == 0, stored.isEmpty());
    QCOMPARE(int(found->encoding), encoding);
    QCOMPARE(nameOf(found->field2), control2);
}

void TstRecordLayout::blocksHoldOnlyKnownFields()
{
    for (const QString &name : blockNames) {
        QStringList known;
        for (const KnownField &d : knownFields) {
            if (name == QLatin1String(d.block))
                known << QString::fromLatin1(d.control);
        }
        QStringList actual;
        for (const FieldRow &row : blockNamed(name))
            actual << nameOf(row.field);
        // Both lists are sorted before the comparison, so the block's order does not matter here.
        // Order is checked by showOrder and storeOrder.
        known.sort();
        actual.sort();
        QCOMPARE(actual, known);
    }
}

void TstRecordLayout::controlsAppearOnce()
{
    // Each control moves one field; the second attack-mode list is only ever
    // the partner of the first.
    for (int type = 0; type < ItemKindCount; ++type) {
        QSet<QString> seen;
        // seen is shared by the common block and the type's block, so a control repeated across
        // the two is caught as well as one repeated within a block.
        const auto check = [&](std::span<const FieldRow> block) {
            for (const FieldRow &row : block) {
                const QString name = nameOf(row.field);
                QVERIFY2(!seen.contains(name), qPrintable(name));
                seen.insert(name);
                // A second field appears exactly on attack-mode rows. Its name counts as seen too,
                // so WMode2 may not also appear as a row of its own.
                QCOMPARE(row.field2.has_value(), row.encoding == Encoding::AttackModes);
                if (row.field2) {
                    QVERIFY(!seen.contains(nameOf(row.field2)));
                    seen.insert(nameOf(row.field2));
                }
            }
        };
        check(RecordLayout::commonBlock());
        // This runs for codes 0 to ItemKindCount - 1. A code whose kind has no block adds nothing
        // beyond the common block.
        check(blockOf(type));
    }
}

void TstRecordLayout::blockForItemType_data()
{
    QTest::addColumn<int>("itemType");
    QTest::addColumn<QString>("block");

    QTest::newRow("armor") << 0 << "armor";
    // Container, misc and key have no block of their own, so, like unknown codes, they expect the
    // empty span that blockNamed("") returns.
    QTest::newRow("container") << 1 << "";
    QTest::newRow("drug") << 2 << "drug";
    QTest::newRow("weapon") << 3 << "weapon";
    QTest::newRow("ammo") << 4 << "ammo";
    QTest::newRow("misc") << 5 << "";
    QTest::newRow("key") << 6 << "";
    QTest::newRow("unknown 7") << 7 << "";
    QTest::newRow("unknown 255") << 255 << "";
    QTest::newRow("negative") << -1 << "";
}

void TstRecordLayout::blockForItemType()
{
    QFETCH(int, itemType);
    QFETCH(QString, block);

    const std::span<const FieldRow> actual = blockOf(itemType);
    const std::span<const FieldRow> expected = blockNamed(block);
    // Comparing data() proves that blockFor hands back the very table that the block accessor
    // returns, not an equal copy.
    QCOMPARE(actual.data(), expected.data());
    QCOMPARE(actual.size(), expected.size());
}

void TstRecordLayout::showOrder_data()
{
    QTest::addColumn<int>("itemType");
    QTest::addColumn<QStringList>("controls");

    // BaseID leads the shown common controls. It is absent from the store order because it is
    // never stored.
    const QStringList common = {"BaseID", "BaseWeight", "BasePrice", "BaseGround", "BaseInven"};
    QTest::newRow("armor") << 0 << common + QStringList{"ArAC",     "ArDT",     "ArDR",    "ArDTLaser", "ArDRLaser",
                                                        "ArDTFire", "ArDRFire", "ArDTEMP", "ArDREMP",   "ArDTExp",
                                                        "ArDRExp",  "ArDTPla",  "ArDRPla", "ArDTEle",   "ArDREle"};
    QTest::newRow("container") << 1 << common;
    QTest::newRow("drug") << 2 << common + QStringList{"DID1",     "DID2",       "DID3",      "DAddBegin",
                                                       "DAddRate", "DLongBegin", "DMidBegin", "DID1Fast",
                                                       "DID2Fast", "DID3Fast",   "DID1Mid",   "DID2Mid",
                                                       "DID3Mid",  "DID1Long",   "DID2Long",  "DID3Long"};
    QTest::newRow("weapon") << 3 << common + QStringList{"WMinDmg",     "WMaxDmg",    "WMode1Range", "WMode1Ap",
                                                         "WMode2Range", "WMode2Ap",   "WReloadAp",   "WStrength",
                                                         "WRound",      "WCapacity",  "WFireSound",  "WMode1",
                                                         "WDmgType",    "WHoldFrame", "WAmmoType",   "WDefaultAmmo",
                                                         "WFireEffect"};
    QTest::newRow("ammo") << 4
                          << common + QStringList{"AmAmmoType", "AmAC", "AmACDmg", "AmDR", "AmDRDmg", "AmCapacity"};
    QTest::newRow("misc") << 5 << common;
    QTest::newRow("key") << 6 << common;
    // Unknown codes get no rows at all, not even the common block.
    QTest::newRow("unknown") << 7 << QStringList();
    QTest::newRow("negative") << -1 << QStringList();
}

void TstRecordLayout::showOrder()
{
    QFETCH(int, itemType);
    QFETCH(QStringList, controls);
    QCOMPARE(controlsOf(sequenceOf(itemType, true)), controls);
}

void TstRecordLayout::storeOrder_data()
{
    QTest::addColumn<int>("itemType");
    QTest::addColumn<QStringList>("controls");

    // The stored common controls are the shown ones without BaseID, in the same order.
    const QStringList common = {"BaseWeight", "BasePrice", "BaseGround", "BaseInven"};
    // The armor store order moves the fire pair, ArDTFire and ArDRFire, to the end, while the show
    // order puts it right after the laser pair.
    QTest::newRow("armor") << 0 << common + QStringList{"ArAC",    "ArDT",    "ArDR",    "ArDTLaser", "ArDRLaser",
                                                        "ArDTEMP", "ArDREMP", "ArDTExp", "ArDRExp",   "ArDTPla",
                                                        "ArDRPla", "ArDTEle", "ArDREle", "ArDTFire",  "ArDRFire"};
    QTest::newRow("container") << 1 << common;
    // The three stats go before DAddBegin, so a short drug record fails
    // there with its stats stored.
    QTest::newRow("drug") << 2 << common + QStringList{"DID1",     "DID2",       "DID3",      "DAddBegin",
                                                       "DAddRate", "DLongBegin", "DMidBegin", "DID1Fast",
                                                       "DID2Fast", "DID3Fast",   "DID1Mid",   "DID2Mid",
                                                       "DID3Mid",  "DID1Long",   "DID2Long",  "DID3Long"};
    // The fire sound, the one that takes values a byte cannot hold, is last.
    QTest::newRow("weapon") << 3 << common + QStringList{"WMode1",     "WAmmoType",   "WDefaultAmmo", "WDmgType",
                                                         "WHoldFrame", "WFireEffect", "WMinDmg",      "WMaxDmg",
                                                         "WMode1Ap",   "WMode2Ap",    "WMode1Range",  "WMode2Range",
                                                         "WReloadAp",  "WStrength",   "WRound",       "WCapacity",
                                                         "WFireSound"};
    QTest::newRow("ammo") << 4
                          << common + QStringList{"AmAmmoType", "AmAC", "AmACDmg", "AmDR", "AmDRDmg", "AmCapacity"};
    QTest::newRow("misc") << 5 << common;
    QTest::newRow("key") << 6 << common;
    QTest::newRow("unknown") << 7 << QStringList();
    QTest::newRow("negative") << -1 << QStringList();
}

void TstRecordLayout::storeOrder()
{
    QFETCH(int, itemType);
    QFETCH(QStringList, controls);
    QCOMPARE(controlsOf(sequenceOf(itemType, false)), controls);
}

void TstRecordLayout::bytesByItemType_data()
{
    QTest::addColumn<int>("itemType");
    QTest::addColumn<QString>("neverTouched");
    QTest::addColumn<QString>("writtenNotRead");

    // Bytes that no item type reads or writes. Byte 1b is left out because weapons store WMode1
    // there. Each other type adds 1b back through notWeapon.
    const QString every = QStringLiteral("00-01 04-09 0c-1a 1c-22 24-2b 34-35 38");
    const QString notWeapon = every + QStringLiteral(" 1b");
    QTest::newRow("armor") << 0 << notWeapon + " 75-"
                           << "2c-2d 39-3a";
    QTest::newRow("container") << 1 << notWeapon + " 39-"
                               << "2c-2d";
    QTest::newRow("drug") << 2 << notWeapon + " 75-78 7d-"
                          << "2c-2d";
    QTest::newRow("weapon") << 3
                            << every
            + " 39-3b 3d-3e 41-42 45-47 49-4a 4d-4e 51-52 55-56 59-5a"
              " 5d-5e 61-62 65-6a 6d-6e 75-76 7a-"
                            << "2c-2d";
    QTest::newRow("ammo") << 4 << notWeapon + " 51-"
                          << "2c-2d 39-3a 3d-3e 49-4b 4d-4f";
    QTest::newRow("misc") << 5 << notWeapon + " 39-"
                          << "2c-2d";
    QTest::newRow("key") << 6 << notWeapon + " 39-"
                         << "2c-2d";
}

void TstRecordLayout::bytesByItemType()
{
    QFETCH(int, itemType);
    QFETCH(QString, neverTouched);
    QFETCH(QString, writtenNotRead);

    const QSet<int> never = bytesOf(neverTouched);
    const QSet<int> stored = bytesMoved(sequenceOf(itemType, false), &FieldRow::storeWidth);
    const QSet<int> shown = bytesMoved(sequenceOf(itemType, true), &FieldRow::showWidth);
    // The item number is read and never written; the type byte too, by the
    // caller.
    const QSet<int> readNotWritten = bytesOf(QStringLiteral("02-03"));

    // The const sets are copied before intersect or subtract, since both change the set they are
    // called on.
    QCOMPARE(describe(QSet<int>(stored).intersect(never)), QString());
    QCOMPARE(describe(QSet<int>(shown).intersect(never)), QString());
    // Bytes written but never read must match the row exactly, so a field that grows its stored
    // width without a matching entry fails here.
    QCOMPARE(describe(QSet<int>(stored).subtract(shown)), describe(bytesOf(writtenNotRead)));
    // Only the item number, 02-03, may be read without being written back.
    QCOMPARE(describe(QSet<int>(shown).subtract(stored)), describe(readNotWritten));

    // Every byte is either left alone, read only, or stored: the store
    // leaves no known field behind.
    QSet<int> accounted = never;
    // ItemTypeLastByte is added by hand, since the caller handles the type byte rather than either
    // sequence.
    accounted.unite(stored).unite(readNotWritten).insert(ItemTypeLastByte);
    // Starting from every byte, 0 to 7999, and removing the accounted ones must leave nothing. Any
    // gap prints as hex.
    QSet<int> missing = bytesOf(QStringLiteral("00-"));
    missing.subtract(accounted);
    QCOMPARE(describe(missing), QString());
}

// No QApplication is needed. The moc include builds the Q_OBJECT class declared in this file.
QTEST_APPLESS_MAIN(TstRecordLayout)
#include "tst_record_layout.moc"
