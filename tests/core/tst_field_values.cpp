// A record's fields as values and back: what decoding reads from each field,
// how a list stands for it, where decoding stops; what encoding writes and
// which field it names when a value does not fit.
#include "CoreTestSupport.h"

#include "catalogues/ChoiceEntries.h"
#include "fields/FieldValues.h"
#include "messages/MessageFile.h"
#include "record/ProtoFile.h"
#include "record/RecordLayout.h"

#include <QDir>
#include <QTest>

namespace {

using Listing = FieldValues::Listing;

// Big-endian bytes written at a field's last byte.
struct Bytes
{
    // Index of the field's last byte; the value's low byte lands here and its higher bytes land
    // before it.
    int lastByte;
    // Number of bytes written.
    int width;
    // Only the low width bytes are written, so -3 at width 4 becomes FF FF FF FD.
    qint64 value;
};

// A record of the given type and size, zero but for the type byte and the
// given fields.
ProtoBuffer record(ItemKind kind, int size, std::initializer_list<Bytes> fields = {})
{
    // The fields are written after the type byte at 0x23, so a field that covers 0x23 would change
    // the type.
    QByteArray bytes(size, '\0');
    bytes[0x23] = char(codeOf(kind));
    for (const Bytes &field : fields) {
        // i counts back from the last byte, and the shift by 8 * i picks byte i of the value; a
        // negative value yields FF bytes above its magnitude.
        for (int i = 0; i < field.width; ++i)
            bytes[field.lastByte - i] = char((field.value >> (8 * i)) & 0xff);
    }
    ProtoBuffer buffer;
    buffer.assign(bytes);
    return buffer;
}

// Sizes of the item files the game ships for each type.
constexpr int armorSize = 0x81, drugSize = 0x7d, weaponSize = 0x7a, ammoSize = 0x51, miscSize = 0x41;

// Gives the decoded value for a field, or nullptr when decoding stopped before it or the type has
// no such field.
const FieldValues::Value *valueOf(const FieldValues::Decoded &decoded, FieldId field)
{
    for (const FieldValues::Value &value : decoded.values) {
        if (value.field == field)
            return &value;
    }
    return nullptr;
}

// Looks a field up by its design name and ends the run with qFatal on an unknown name, so the
// table rows can name fields as text.
FieldId fieldNamed(const QString &name)
{
    const std::optional<FieldId> field = fieldByDesignName(name);
    if (!field)
        qFatal("No field is named %s", qPrintable(name));
    return *field;
}

} // namespace

// Lets ProtoBuffer be a QTest data column.
Q_DECLARE_METATYPE(ProtoBuffer)

class TstFieldValues : public QObject
{
    Q_OBJECT

private slots:
    // Reads the sample message file once as Windows-1252 and builds the choice lists from the
    // frame catalogues and those lines. Every test then reads m_lists, and the default-ammo list
    // must open with "None".
    void initTestCase()
    {
        FailureLog failures;
        QVERIFY(failures(
            ReadMessageFile(MessageFile::pathIn(QStringLiteral(PW_SAMPLES_DIR)), CodePage::windows1252(), m_lines)));
        std::optional<ChoiceEntries> lists = ChoiceEntries::build(BuildFrameCatalogues(), m_lines);
        QVERIFY(lists);
        m_lists = std::move(*lists);
        QCOMPARE(m_lists.list(FieldId::DefaultAmmo).texts.first(), QStringLiteral("None"));
    }

    // Each row decodes one record and checks one field: the value read, how it stands in its list,
    // and its position there. It also checks the field decoding stopped at, if any. showsUnlisted
    // switches on the extra entry for values a list lacks.
    void decode_data()
    {
        QTest::addColumn<ProtoBuffer>("buffer");
        QTest::addColumn<bool>("showsUnlisted");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("listing");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("stoppedAt");

        // The Listing values are held as int, because the columns are int.
        const int plain = int(Listing::NotAList), listed = int(Listing::Listed), unlisted = int(Listing::Unlisted),
                  extra = int(Listing::Extra);
        const int groundCount = m_lists.count(FieldId::GroundFrame);
        const auto row = [](const char *name, const ProtoBuffer &buffer, const char *field, int stored, int listing,
                            int position, const char *stoppedAt = "", bool showsUnlisted = false) {
            QTest::newRow(name) << buffer << showsUnlisted << QString::fromLatin1(field) << stored << listing
                                << position << QString::fromLatin1(stoppedAt);
        };

        // Common fields, on a misc item.
        row("item number", record(ItemKind::Misc, miscSize, {{0x03, 4, 0x00070123}}), "BaseID", 0x123, plain, -1);
        // BaseID and BaseWeight show only their last two bytes: 00 07 01 23 gives 0x123 and 00 05
        // 00 12 gives 0x12, with the high pair ignored.
        row("weight shown from two bytes", record(ItemKind::Misc, miscSize, {{0x2f, 4, 0x00050012}}), "BaseWeight",
            0x12, plain, -1);
        row("price from four bytes", record(ItemKind::Misc, miscSize, {{0x33, 4, 1234}}), "BasePrice", 1234, plain, -1);
        // The frames are matched by position: 7 is entry 7, and -1 is kept as position -1 with no
        // entry chosen.
        row("ground frame listed", record(ItemKind::Misc, miscSize, {{0x0b, 2, 7}}), "BaseGround", 7, listed, 7);
        row("inventory frame -1 selects none", record(ItemKind::Misc, miscSize, {{0x37, 2, 0xffff}}), "BaseInven", -1,
            listed, -1);
        // A ground frame of 30000 lies past the list, so decoding stops there. With unlisted
        // values shown, the same value becomes the extra entry at index groundCount, and nothing
        // stops.
        row("ground frame past the list stops", record(ItemKind::Misc, miscSize, {{0x0b, 2, 30000}}), "BaseGround",
            30000, unlisted, 30000, "BaseGround");
        row("ground frame past the list, extra entry", record(ItemKind::Misc, miscSize, {{0x0b, 2, 30000}}),
            "BaseGround", 30000, extra, groundCount, "", true);
        // Price reads four bytes, and 0x00010000 does not fit in 16 bits, so decoding stops at
        // BasePrice. BaseWeight was decoded before it and is still there.
        row("price past 16 bits stops", record(ItemKind::Misc, miscSize, {{0x33, 4, 0x00010000}}), "BaseWeight", 0,
            plain, -1, "BasePrice");
        // Armor.
        row("armor class from its last two bytes", record(ItemKind::Armor, armorSize, {{0x3c, 4, 0x00010005}}), "ArAC",
            5, plain, -1);
        // -3 is written as FF FF FF FD, a true sign extension, so it reads back as -3.
        row("negative resistance", record(ItemKind::Armor, armorSize, {{0x40, 4, -3}}), "ArDR", -3, plain, -1);
        row("electrical threshold", record(ItemKind::Armor, armorSize, {{0x6c, 4, 9}}), "ArDTEle", 9, plain, -1);
        // Drug.
        row("first stat -2 is the last entry", record(ItemKind::Drug, drugSize, {{0x3c, 4, -2}}), "DID1", -2, listed,
            39);
        // Stat values are not their positions: -2 sits at 39 and 5 at 6. 38 has no entry, so it
        // shows as unlisted at 39 and stops decoding at DID1.
        row("second stat 5", record(ItemKind::Drug, drugSize, {{0x40, 4, 5}}), "DID2", 5, listed, 6);
        row("first stat 38 has no entry", record(ItemKind::Drug, drugSize, {{0x3c, 4, 38}}), "DID1", 38, unlisted, 39,
            "DID1");
        row("addiction begin", record(ItemKind::Drug, drugSize, {{0x7c, 4, 600}}), "DAddBegin", 600, plain, -1);
        // Weapon.
        row("first attack mode is the low half", record(ItemKind::Weapon, weaponSize, {{0x1b, 1, 0x61}}), "WMode1", 1,
            listed, 1);
        // Byte 0x1b holds both attack modes as halves: 0x61 gives 1 in the low half and 6 in the
        // high half, at positions 1 and 5.
        row("second attack mode is the high half", record(ItemKind::Weapon, weaponSize, {{0x1b, 1, 0x61}}), "WMode2", 6,
            listed, 5);
        // A high half of 2 has no entry, but decoding goes on past it.
        row("attack mode 2 has no entry", record(ItemKind::Weapon, weaponSize, {{0x1b, 1, 0x26}}), "WMode2", 2,
            unlisted, -1);
        // A low half of 11 stops at WMode1; WMinDmg is still decoded, so it comes before WMode1.
        row("attack half 11 stops", record(ItemKind::Weapon, weaponSize, {{0x1b, 1, 0x0b}}), "WMinDmg", 0, plain, -1,
            "WMode1");
        // With a low half of 1 and a high half of 12, WMode1 decodes and decoding then stops at
        // WMode2.
        row("attack high half 12 stops after the low", record(ItemKind::Weapon, weaponSize, {{0x1b, 1, 0xc1}}),
            "WMode1", 1, listed, 1, "WMode2");
        row("damage type", record(ItemKind::Weapon, weaponSize, {{0x48, 1, 3}}), "WDmgType", 3, listed, 3);
        // A firing effect of 0 is unlisted at position -1 and does not stop decoding.
        row("firing effect 0 has no entry", record(ItemKind::Weapon, weaponSize, {{0x54, 2, 0}}), "WFireEffect", 0,
            unlisted, -1);
        // -1 is the "None" entry checked in initTestCase, at position 0.
        row("default ammo none", record(ItemKind::Weapon, weaponSize, {{0x74, 4, -1}}), "WDefaultAmmo", -1, listed, 0);
        row("fire sound one byte", record(ItemKind::Weapon, weaponSize, {{0x79, 1, 200}}), "WFireSound", 200, plain,
            -1);
        // Ammo.
        row("damage modifier from one byte", record(ItemKind::Ammo, ammoSize, {{0x4c, 4, 0x00000102}}), "AmACDmg", 2,
            plain, -1);
        row("ammo type", record(ItemKind::Ammo, ammoSize, {{0x3c, 4, 3}}), "AmAmmoType", 3, listed, 3);
        // A short record reads 0 past its end and still decodes whole.
        row("past a short record's end", record(ItemKind::Weapon, 0x70, {}), "WCapacity", 0, plain, -1);
    }

    // Works on a copy of the lists, so one row's unlisted setting does not carry into the next.
    // kindOf reads the type byte that record() set.
    void decode()
    {
        QFETCH(ProtoBuffer, buffer);
        QFETCH(bool, showsUnlisted);
        QFETCH(QString, field);
        QFETCH(int, stored);
        QFETCH(int, listing);
        QFETCH(int, position);
        QFETCH(QString, stoppedAt);

        ChoiceEntries lists = m_lists;
        lists.setShowsUnlistedValues(showsUnlisted);
        const FieldValues::Decoded decoded = FieldValues::decode(buffer, *FieldValues::kindOf(buffer), lists);
        const FieldValues::Value *value = valueOf(decoded, fieldNamed(field));
        QVERIFY(value);
        QCOMPARE(value->stored, stored);
        QCOMPARE(int(value->listing), listing);
        QCOMPARE(value->position, position);
        // An empty stoppedAt means decoding ran to the end.
        QCOMPARE(decoded.stoppedAt ? QString::fromLatin1(designName(*decoded.stoppedAt)) : QString(), stoppedAt);
        if (decoded.stoppedAt) {
            // Nothing after the field it stopped at.
            const FieldValues::Value &last = decoded.values.back();
            QVERIFY(last.field == *decoded.stoppedAt || valueOf(decoded, *decoded.stoppedAt) == nullptr);
        }
    }

    // Every field of a type is decoded once, in show order, when nothing stops it.
    void decodeGivesEveryField_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("size");
        QTest::newRow("armor") << int(ItemKind::Armor) << armorSize;
        QTest::newRow("drug") << int(ItemKind::Drug) << drugSize;
        QTest::newRow("weapon") << int(ItemKind::Weapon) << weaponSize;
        QTest::newRow("ammo") << int(ItemKind::Ammo) << ammoSize;
        QTest::newRow("key") << int(ItemKind::Key) << miscSize;
    }

    // Byte 0x1b = 0x11 sets both attack modes to 1, so weapon decoding does not stop there. The
    // expected names come from the show sequence: each row's field, followed by its second field
    // when it has one.
    void decodeGivesEveryField()
    {
        QFETCH(int, kind);
        QFETCH(int, size);
        const FieldValues::Decoded decoded =
            FieldValues::decode(record(ItemKind(kind), size, {{0x1b, 1, 0x11}}), ItemKind(kind), m_lists);
        QVERIFY(!decoded.stoppedAt);
        QStringList got;
        for (const FieldValues::Value &value : decoded.values)
            got.append(QString::fromLatin1(designName(value.field)));
        QStringList expected;
        for (const FieldRow *row : RecordLayout::showSequence(ItemKind(kind))) {
            expected.append(QString::fromLatin1(designName(row->field)));
            if (row->field2)
                expected.append(QString::fromLatin1(designName(*row->field2)));
        }
        QCOMPARE(got, expected);
    }

    // Each row applies NAME=VALUE changes to a record and names the field that fails, if any.
    // written lists the bytes stored as triples of last byte, width and value; every other byte
    // must stay as it was.
    void encode_data()
    {
        QTest::addColumn<ProtoBuffer>("buffer");
        QTest::addColumn<QStringList>("changes"); // NAME=VALUE
        QTest::addColumn<QString>("failsAt");
        QTest::addColumn<QList<int>>("written"); // last byte, width, value as bytes
        const auto row = [](const char *name, const ProtoBuffer &buffer, const QStringList &changes,
                            const char *failsAt, const QList<int> &written = {}) {
            QTest::newRow(name) << buffer << changes << QString::fromLatin1(failsAt) << written;
        };
        // The weapon's byte 0x1b holds attack modes 1 and 3, and its fire sound is 7.
        const ProtoBuffer weapon = record(ItemKind::Weapon, weaponSize, {{0x1b, 1, 0x31}, {0x79, 1, 7}});
        // Armor class is 00 07 00 01, and resistance is 00 00 FF FD, which reads as -3.
        const ProtoBuffer armor = record(ItemKind::Armor, armorSize, {{0x3c, 4, 0x00070001}, {0x40, 4, 0x0000fffd}});
        const ProtoBuffer misc = record(ItemKind::Misc, miscSize);

        row("nothing changed", weapon, {}, "");
        // WFireSound is one byte, so 0 to 255 fit and 256 or -1 fail.
        row("one byte at its top", weapon, {"WFireSound=255"}, "", {0x79, 1, 0xff});
        row("one byte past its top", weapon, {"WFireSound=256"}, "WFireSound");
        row("one byte below zero", weapon, {"WFireSound=-1"}, "WFireSound");
        // Two-byte fields take -32768 to 32767 and fail at 32768.
        row("two bytes at the 16-bit bounds", weapon, {"WMinDmg=-32768", "WMaxDmg=32767"}, "",
            {0x40, 2, 0x8000, 0x44, 2, 0x7fff});
        row("past 16 bits", weapon, {"WMinDmg=32768"}, "WMinDmg");
        // ArDT starts as zeros and is written FF FF FF FD. ArDR = -3 leaves 00 00 FF FD as it was,
        // since those bytes already read as -3.
        row("four bytes negative", armor, {"ArDT=-3"}, "", {0x5c, 4, -3});
        row("four bytes 00 00 with the same low bytes kept", armor, {"ArDR=-3"}, "", {0x40, 4, 0x0000fffd});
        // Writing the armor class clears the high 00 07 that decoding ignores.
        row("armor class stored whole", armor, {"ArAC=5"}, "", {0x3c, 4, 5});
        // Each mode is one half of 0x1b: mode 1 = 6 turns 0x31 into 0x36, and mode 2 = 8 turns it
        // into 0x81.
        row("first attack mode keeps the second", weapon, {"WMode1=6"}, "", {0x1b, 1, 0x36});
        row("second attack mode keeps the first", weapon, {"WMode2=8"}, "", {0x1b, 1, 0x81});
        row("both attack modes", weapon, {"WMode1=0", "WMode2=0"}, "", {0x1b, 1, 0x00});
        // Mode 10 fails, and so do negative modes; with WMode1 = -1 the failure names WMode1 even
        // though WMode2 = 9 is given.
        row("attack mode 10", weapon, {"WMode2=10"}, "WMode2");
        row("first attack mode below zero", weapon, {"WMode1=-1"}, "WMode1");
        row("second attack mode below zero", weapon, {"WMode2=-1"}, "WMode2");
        row("first attack mode below zero, the second given", weapon, {"WMode1=-1", "WMode2=9"}, "WMode1");
        row("stat -2", record(ItemKind::Drug, drugSize), {"DID1=-2"}, "", {0x3c, 4, -2});
        row("default ammo none", weapon, {"WDefaultAmmo=-1"}, "", {0x74, 4, -1});
        // Changes are stored one at a time with no undo: WMinDmg fits and is written, then
        // WCapacity fails past the end of the 0x70-byte record.
        row("past a short record's end", record(ItemKind::Weapon, 0x70), {"WMinDmg=4", "WCapacity=3"}, "WCapacity",
            {0x40, 2, 4});
        row("a field of another type", misc, {"BasePrice=1", "ArDR=1"}, "ArDR");
        // BaseID fails in any change list.
        row("the item number is never stored", misc, {"BaseID=5"}, "BaseID");
        // BaseWeight is written though it is listed after BasePrice: the weight at 0x2f is stored
        // before the price at 0x33 fails on 40000, so changes are not stored in the order listed.
        row("common fields of a misc item", misc, {"BasePrice=40000", "BaseWeight=2", "BaseGround=3"}, "BasePrice",
            {0x2f, 4, 2});
        // The weight writes all four bytes, 00 00 00 02, and the inventory frame -1 writes FF FF.
        row("weight stored whole", misc, {"BaseWeight=2", "BaseInven=-1"}, "", {0x2f, 4, 2, 0x37, 2, 0xffff});
    }

    void encode()
    {
        QFETCH(ProtoBuffer, buffer);
        QFETCH(QStringList, changes);
        QFETCH(QString, failsAt);
        QFETCH(QList<int>, written);

        // Splits each change at '='; a value that is not a number becomes 0 through toInt.
        std::vector<FieldValues::Change> list;
        for (const QString &change : changes) {
            const QStringList parts = change.split(u'=');
            list.push_back({fieldNamed(parts.at(0)), parts.at(1).toInt()});
        }
        ProtoBuffer encoded = buffer;
        // kindOf reads the type byte from the unchanged record.
        const FieldValues::Encoded result = FieldValues::encode(encoded, *FieldValues::kindOf(buffer), list);
        // The fields' bytes as given (on a failure, those stored before the
        // failing field); every other byte as it was.
        QByteArray expected = buffer.bytes();
        // Lays each triple's bytes over the original, last byte first. The int is sign-extended
        // through qint64, so -3 fills four bytes with FF FF FF FD.
        for (qsizetype i = 0; i + 2 < written.size(); i += 3) {
            for (int b = 0; b < written[i + 1]; ++b)
                expected[written[i] - b] = char((qint64(written[i + 2]) >> (8 * b)) & 0xff);
        }
        if (!failsAt.isEmpty()) {
            QVERIFY(!result);
            QCOMPARE(QString::fromLatin1(designName(result.field())), failsAt);
            QCOMPARE(result.failure().step, Failure::Step::Encode);
            QVERIFY(!result.failure().reason.isEmpty());
            QCOMPARE(encoded.bytes().toHex(' '), expected.toHex(' '));
            return;
        }
        // The failure reason is built only when encoding failed.
        QVERIFY2(result, qPrintable(result ? QString() : result.failure().reason));
        QCOMPARE(encoded.bytes().toHex(' '), expected.toHex(' '));
    }

    // Every entry of every list of the samples: the value it stands for,
    // encoded and decoded again, is shown by that entry.
    void everyEntry_data()
    {
        QTest::addColumn<QString>("sample");
        for (const char *sample :
             {"riveted_vest_mk2.pro", "footlocker.pro", "battle_tonic.pro", "SWORD.PRO", "ammo_45_sp.pro"})
            QTest::newRow(sample) << QString::fromLatin1(sample);
    }

    // Takes each list field of the sample's type in store order and every position in its list.
    // Each position's value is encoded into a copy of the sample and decoded again. It must come
    // back listed at that same position, and entryFor must agree.
    void everyEntry()
    {
        QFETCH(QString, sample);
        FailureLog failures;
        ProtoBuffer buffer;
        QVERIFY(failures(ReadProtoFile(QDir(QStringLiteral(PW_SAMPLES_DIR)).filePath(sample), buffer)));
        const std::optional<ItemKind> kind = FieldValues::kindOf(buffer);
        QVERIFY(kind);
        QVERIFY(!FieldValues::decode(buffer, *kind, m_lists).stoppedAt);

        int entries = 0;
        for (const FieldRow *row : RecordLayout::storeSequence(*kind)) {
            // A row can hold two fields; both are tried, skipping a missing second field and any
            // field with no list.
            for (const std::optional<FieldId> field : {std::optional(row->field), row->field2}) {
                if (!field || !ChoiceEntries::isList(*field))
                    continue;
                // rowOf must find the same row the store sequence gave.
                QCOMPARE(RecordLayout::rowOf(*kind, *field), row);
                for (int position = 0; position < m_lists.count(*field); ++position) {
                    const std::optional<int> value = FieldValues::valueAt(*field, position, m_lists);
                    QVERIFY(value);
                    ProtoBuffer stored = buffer;
                    const FieldValues::Change change{*field, *value};
                    QVERIFY(FieldValues::encode(stored, *kind, {&change, 1}));
                    const FieldValues::Decoded again = FieldValues::decode(stored, *kind, m_lists);
                    const FieldValues::Value *shown = valueOf(again, *field);
                    QVERIFY(shown);
                    QCOMPARE(shown->listing, Listing::Listed);
                    QCOMPARE(shown->position, position);
                    QCOMPARE(FieldValues::entryFor(*field, shown->stored, m_lists), std::optional(position));
                    ++entries;
                }
            }
        }
        // A floor on the number of entries checked, so a list that came back empty or a field that
        // was skipped shows up.
        QVERIFY(entries >= 192 + 367);
    }

    // Values that no entry stands for.
    void noEntry_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("stored");
        QTest::newRow("ground frame 192") << int(FieldId::GroundFrame) << 192;
        QTest::newRow("ground frame -1") << int(FieldId::GroundFrame) << -1;
        QTest::newRow("first stat 38") << int(FieldId::Stat1) << 38;
        QTest::newRow("second stat -2") << int(FieldId::Stat2) << -2;
        QTest::newRow("attack mode 2") << int(FieldId::AttackMode2) << 2;
        QTest::newRow("firing effect 0") << int(FieldId::FiringAnimation) << 0;
        QTest::newRow("default ammo 35") << int(FieldId::DefaultAmmo) << 35;
        QTest::newRow("a number field") << int(FieldId::MinDamage) << 1;
        QTest::newRow("the item's name") << int(FieldId::Name) << 1;
    }

    // entryFor gives nothing both for values no entry stands for and for fields that have no list.
    void noEntry()
    {
        QFETCH(int, field);
        QFETCH(int, stored);
        QCOMPARE(FieldValues::entryFor(FieldId(field), stored, m_lists), std::nullopt);
    }

    // Positions no entry has, where entries carry the value.
    void noValue()
    {
        // Neither position -1 nor the position one past the end gives a value for lists whose
        // entries carry one; Price has no list, so position 0 gives nothing.
        QCOMPARE(FieldValues::valueAt(FieldId::DefaultAmmo, -1, m_lists), std::nullopt);
        QCOMPARE(FieldValues::valueAt(FieldId::AttackMode1, m_lists.count(FieldId::AttackMode1), m_lists),
                 std::nullopt);
        QCOMPARE(FieldValues::valueAt(FieldId::Price, 0, m_lists), std::nullopt);
        // A list matched by position: -1 stands for none, as the record holds it.
        QCOMPARE(FieldValues::valueAt(FieldId::GroundFrame, -1, m_lists), std::optional(-1));
    }

    // rowOf returns nullptr for a field outside the type's layout; the common price field belongs
    // to a key as well.
    void rowOfAnotherType()
    {
        QCOMPARE(RecordLayout::rowOf(ItemKind::Weapon, FieldId::ArmorClass), nullptr);
        QCOMPARE(RecordLayout::rowOf(ItemKind::Key, FieldId::AttackMode2), nullptr);
        QVERIFY(RecordLayout::rowOf(ItemKind::Key, FieldId::Price));
    }

private:
    // Message lines read in initTestCase and used there to build m_lists.
    MessageLines m_lines;
    // Choice lists shared by every test; decode copies them before changing a setting.
    ChoiceEntries m_lists;
};

QTEST_GUILESS_MAIN(TstFieldValues)
#include "tst_field_values.moc"
