// A modded game's lists without a window: reading the list files of its data
// folder, and the values of a record that no list holds, shown as an extra
// entry and stored back as the record held them.
#include "CoreTestSupport.h"

#include "catalogues/ChoiceEntries.h"
#include "catalogues/GameData.h"
#include "fields/FieldValues.h"
#include "preview/ItemPreview.h"
#include "record/FieldAccess.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// Creates the parent folders of the relative path inside the temporary folder, then writes the
// bytes. Because of the short-circuit, nothing is written when the folders cannot be made, and
// either failure gives false.
bool writeIn(const QTemporaryDir &dir, const QString &relative, const QByteArray &bytes)
{
    const QString path = dir.filePath(relative);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && writeFile(path, bytes);
}

// Lists built from the built-in frame catalogues. When showsUnlisted is false, a stored value past
// the end of its list stops decoding. When it is true, the value is kept as an extra entry;
// unlistedValue relies on both behaviours.
ChoiceEntries builtInLists(bool showsUnlisted)
{
    ChoiceEntries lists = ChoiceEntries::buildWithoutMessages(BuildFrameCatalogues());
    lists.setShowsUnlistedValues(showsUnlisted);
    return lists;
}

} // namespace

class TstGameLists : public QObject
{
    Q_OBJECT

private slots:
    // Lines split on CR LF or on LF alone. Nothing is trimmed, and empty lines in the middle stay.
    // A final line ending adds no empty line, so empty input gives no lines at all.
    void linesOf_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF") << QByteArray("a.frm\r\nb.frm\r\n") << QStringList{"a.frm", "b.frm"};
        QTest::newRow("LF, last line unended") << QByteArray("a.frm\nb.frm") << QStringList{"a.frm", "b.frm"};
        QTest::newRow("blanks, case and an empty line kept")
            << QByteArray("Rock.FRM   \r\n\r\n Tin.frm\r\n") << QStringList{"Rock.FRM   ", "", " Tin.frm"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("one empty line") << QByteArray("\r\n") << QStringList{""};
    }

    void linesOf()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(GameData::linesOf(bytes, CodePage::windows1252()), lines);
    }

    void loadsTheGameFolder()
    {
        QTemporaryDir game;
        // Entries stay exactly as written, trailing blanks and letter case included. Only the
        // picture lookup ignores them.
        QVERIFY(writeIn(game, QStringLiteral("art/items/items.lst"), "reserved.frm\r\nSlate.FRM  \r\nmoss.frm\r\n"));
        QVERIFY(writeIn(game, QStringLiteral("art/inven/inven.lst"), "reserved.frm\r\nfern.frm\r\n"));
        // The highest item number is the line count of proto/items/items.lst: 640 lines give 640.
        // The built-in data instead gives 531.
        QByteArray items;
        for (int i = 0; i < 640; ++i)
            items += "x.pro\r\n";
        QVERIFY(writeIn(game, QStringLiteral("proto/items/items.lst"), items));

        const Result<GameData> data = GameData::load(GameFiles::open(game.path()), CodePage::windows1252());
        QVERIFY(data);
        QCOMPARE(data->frames().ground, (QStringList{"reserved.frm", "Slate.FRM  ", "moss.frm"}));
        QCOMPARE(data->frames().inven, (QStringList{"reserved.frm", "fern.frm"}));
        QCOMPARE(data->highestItemNumber(), 640);
        // A game loaded from a folder may hold values its lists lack, so it shows them. The
        // built-in data does not.
        QVERIFY(data->showsUnlistedValues());

        const GameData builtIn = GameData::builtIn();
        QCOMPARE(builtIn.frames().ground.size(), GroundFrameCount);
        QCOMPARE(builtIn.frames().inven.size(), InvenFrameCount);
        QCOMPARE(builtIn.highestItemNumber(), 531);
        QVERIFY(!builtIn.showsUnlistedValues());

        // A folder instead of a list is refused like a missing one.
        QVERIFY(QFile::remove(game.filePath(QStringLiteral("art/inven/inven.lst"))));
        // A folder now stands at the list's path. Loading must fail and report that path with
        // native separators.
        QVERIFY(QDir(game.path()).mkpath(QStringLiteral("art/inven/inven.lst")));
        const Result<GameData> refused = GameData::load(GameFiles::open(game.path()), CodePage::windows1252());
        QVERIFY(!refused);
        QCOMPARE(refused.failure().path,
                 QDir::toNativeSeparators(game.filePath(QStringLiteral("art/inven/inven.lst"))));
    }

    // A file passes only when its number lies inside the highest item number. The limit itself
    // passes, one more fails, and 0 fails too.
    void itemTestLimit_data()
    {
        QTest::addColumn<int>("highest");
        QTest::addColumn<int>("itemNumber");
        QTest::addColumn<bool>("passes");
        QTest::newRow("built in, 531") << 531 << 531 << true;
        QTest::newRow("built in, 532") << 531 << 532 << false;
        QTest::newRow("game of 600, 600") << 600 << 600 << true;
        QTest::newRow("game of 600, 601") << 600 << 601 << false;
        QTest::newRow("game of 600, 0") << 600 << 0 << false;
    }

    void itemTestLimit()
    {
        QFETCH(int, highest);
        QFETCH(int, itemNumber);
        QFETCH(bool, passes);
        // The item number is big-endian in bytes 2 and 3, and the number times 100 in bytes 6 and
        // 7. For 531 = 0x0213, that gives 02 13; 53100 = 0xCF6C gives CF 6C.
        QByteArray bytes(8, '\0');
        bytes[2] = char(itemNumber >> 8);
        bytes[3] = char(itemNumber & 0xff);
        bytes[6] = char((itemNumber * 100) >> 8);
        bytes[7] = char((itemNumber * 100) & 0xff);
        // The name preview must agree with the file check: it gives notItemFile exactly when
        // isItemFile refuses the bytes.
        QCOMPARE(ItemPreview::isItemFile(bytes, highest), passes);
        const MessageLines lines = messageLinesOf({"{60000}{}{Bramble Hook}"});
        QCOMPARE(ItemPreview::PreviewItemName(QByteArrayView(bytes), lines, highest) == ItemPreview::notItemFile(),
                 !passes);
    }

    // A list value past its list: refused with the built-in lists, shown by
    // an extra entry with a game's lists, and stored back as it was, also
    // when the whole record is stored.
    void unlistedValue_data()
    {
        // type goes to byte 0x23 and picks the item kind. The field is width bytes, big-endian,
        // and ends at lastByte.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("control");
        QTest::addColumn<int>("lastByte");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("value");
        QTest::newRow("ground frame") << 5 << 0x40 << int(FieldId::GroundFrame) << 0x0b << 2 << 250;
        QTest::newRow("inventory frame") << 5 << 0x40 << int(FieldId::InventoryFrame) << 0x37 << 2 << 400;
        QTest::newRow("hold animation") << 3 << 0x84 << int(FieldId::HoldAnimation) << 0x3c << 1 << 13;
        QTest::newRow("damage type") << 3 << 0x84 << int(FieldId::DamageType) << 0x48 << 1 << 7;
        QTest::newRow("weapon calibre") << 3 << 0x84 << int(FieldId::WeaponCaliber) << 0x70 << 2 << 19;
        // 0xfffe fills both bytes of the field; read as a signed 16-bit number it is -2.
        QTest::newRow("negative calibre") << 3 << 0x84 << int(FieldId::WeaponCaliber) << 0x70 << 2 << 0xfffe;
        QTest::newRow("first stat") << 2 << 0x80 << int(FieldId::Stat1) << 0x3c << 4 << 38;
        QTest::newRow("third stat") << 2 << 0x80 << int(FieldId::Stat3) << 0x44 << 4 << 60;
    }

    void unlistedValue()
    {
        QFETCH(int, type);
        QFETCH(int, length);
        QFETCH(int, control);
        QFETCH(int, lastByte);
        QFETCH(int, width);
        QFETCH(int, value);
        const FieldId id = FieldId(control);
        QByteArray bytes(length, '\0');
        bytes[0x23] = char(type);
        if (type == 3) {
            // A firing effect and default ammunition that have entries.
            bytes[0x54] = 1;
            bytes.replace(0x71, 4, QByteArray(4, '\xff'));
        }
        // The lowest byte goes to lastByte and higher bytes go before it. For example, ground
        // frame 250 sets 0x0a to 00 and 0x0b to FA.
        for (int i = 0; i < width; ++i)
            bytes[lastByte - i] = char((value >> (8 * i)) & 0xff);
        ProtoBuffer buffer;
        buffer.assign(bytes);
        const ItemKind kind = *FieldValues::kindOf(buffer);

        // With the built-in lists, the unlisted value stops decoding at exactly this field.
        QVERIFY(FieldValues::decode(buffer, kind, builtInLists(false)).stoppedAt == id);

        const ChoiceEntries lists = builtInLists(true);
        const FieldValues::Decoded decoded = FieldValues::decode(buffer, kind, lists);
        // With unlisted values shown, decoding runs to the end. The field sits at the list's
        // count, one past its last real entry.
        QVERIFY(!decoded.stoppedAt);
        const auto field = std::find_if(decoded.values.begin(), decoded.values.end(),
                                        [id](const FieldValues::Value &f) { return f.field == id; });
        QVERIFY(field != decoded.values.end());
        QCOMPARE(field->listing, FieldValues::Listing::Extra);
        QCOMPARE(field->position, lists.count(id));

        // listsShowing adds one entry per extra value. Its text is the raw stored number in
        // brackets, for example "[250]".
        const ChoiceEntries showing = FieldValues::listsShowing(lists, decoded);
        QCOMPARE(showing.count(id), lists.count(id) + 1);
        QCOMPARE(showing.list(id).texts.last(), QStringLiteral("[%1]").arg(GetField(buffer, lastByte, width)));

        // Every field stored from the positions that show it, the extra
        // entry's included: the bytes stay as they were.
        std::vector<FieldValues::Change> changes;
        // Each decoded field is turned back into a stored value. The item number is skipped.
        // Fields that are not lists give their stored value directly. List fields map their
        // position back through the showing lists, so the extra entry must map to a value too.
        for (const FieldValues::Value &shown : decoded.values) {
            if (shown.field == FieldId::ItemNumber)
                continue;
            const std::optional<int> stored = shown.listing == FieldValues::Listing::NotAList
                ? std::optional(shown.stored)
                : FieldValues::valueAt(shown.field, shown.position, showing);
            QVERIFY(stored);
            changes.push_back({shown.field, *stored});
        }
        // The changes are encoded onto a copy. Equal bytes prove that decoding and encoding
        // round-trip the unlisted value and every other field.
        ProtoBuffer stored = buffer;
        QVERIFY(FieldValues::encode(stored, kind, changes));
        QCOMPARE(stored.bytes(), buffer.bytes());
    }
};

// Runs the test slots with no GUI application. The moc include supplies the Q_OBJECT code for this
// class defined in a .cpp file.
QTEST_GUILESS_MAIN(TstGameLists)
#include "tst_game_lists.moc"
