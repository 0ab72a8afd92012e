// The values the record holds for list fields, and back: every entry of
// every list, stored into a sample of its type and shown again, is the entry
// that stands for the value shown.
#include "CoreTestSupport.h"

#include "catalogues/ChoiceEntries.h"
#include "fields/FieldValues.h"
#include "messages/MessageFile.h"
#include "record/ProtoFile.h"
#include "record/RecordLayout.h"

#include <QDir>
#include <QTest>

namespace {

const FieldValues::Shown *shownOf(const FieldValues::ShowResult &shown, FieldId control)
{
    for (const FieldValues::Shown &value : shown.values) {
        if (value.control == control)
            return &value;
    }
    return nullptr;
}

} // namespace

class TstFieldValues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        RecordingNotifier notifier;
        QVERIFY(ReadMessageFile(MessageFile::pathIn(QStringLiteral(PW_SAMPLES_DIR)), CodePage::windows1252(), m_lines,
                                notifier));
        std::optional<ChoiceEntries> lists = ChoiceEntries::build(BuildFrameCatalogues(), m_lines);
        QVERIFY(lists);
        m_lists = std::move(*lists);
    }

    void everyEntry_data()
    {
        QTest::addColumn<QString>("sample");
        for (const char *sample :
             {"riveted_vest_mk2.pro", "footlocker.pro", "battle_tonic.pro", "SWORD.PRO", "ammo_45_sp.pro"})
            QTest::newRow(sample) << QString::fromLatin1(sample);
    }

    void everyEntry()
    {
        QFETCH(QString, sample);
        RecordingNotifier notifier;
        ProtoBuffer buffer;
        QVERIFY(ReadProtoFile(QDir(QStringLiteral(PW_SAMPLES_DIR)).filePath(sample), buffer, notifier));
        const std::optional<ItemKind> kind = FieldValues::kindOf(buffer);
        QVERIFY(kind);
        const FieldValues::ShowResult shown = FieldValues::show(buffer, *kind, m_lists);
        QVERIFY(!shown.failed);
        const FieldValues::HeldValues atShow = FieldValues::heldAfterShow(shown);

        int entries = 0;
        for (const FieldRow *row : RecordLayout::storeSequence(*kind)) {
            for (const std::optional<FieldId> control : {std::optional(row->field), row->field2}) {
                if (!control || !ChoiceEntries::isList(*control))
                    continue;
                QCOMPARE(RecordLayout::rowOf(*kind, *control), row);
                for (int position = 0; position < m_lists.count(*control); ++position) {
                    FieldValues::HeldValues held = atShow;
                    held[indexOf(*control)].position = position;
                    ProtoBuffer stored = buffer;
                    QVERIFY(FieldValues::store(stored, *kind, held, m_lists, &atShow));
                    const FieldValues::ShowResult shownAgain = FieldValues::show(stored, *kind, m_lists);
                    const FieldValues::Shown *again = shownOf(shownAgain, *control);
                    QVERIFY(again);
                    QVERIFY(again->selects);
                    QCOMPARE(again->value, position);
                    QCOMPARE(FieldValues::entryFor(*row, *control, again->stored, m_lists), std::optional(position));
                    ++entries;
                }
            }
        }
        QVERIFY(entries >= 192 + 367);
    }

    // Values that no entry stands for.
    void noEntry_data()
    {
        QTest::addColumn<int>("control");
        QTest::addColumn<int>("stored");
        QTest::newRow("ground frame 192") << int(FieldId::GroundFrame) << 192;
        QTest::newRow("ground frame -1") << int(FieldId::GroundFrame) << -1;
        QTest::newRow("first stat 38") << int(FieldId::Stat1) << 38;
        QTest::newRow("second stat -2") << int(FieldId::Stat2) << -2;
        QTest::newRow("attack mode 2") << int(FieldId::AttackMode2) << 2;
        QTest::newRow("firing effect 0") << int(FieldId::FiringAnimation) << 0;
        QTest::newRow("default ammo 35") << int(FieldId::DefaultAmmo) << 35;
        QTest::newRow("a number field") << int(FieldId::MinDamage) << 1;
    }

    void noEntry()
    {
        QFETCH(int, control);
        QFETCH(int, stored);
        const FieldId id = FieldId(control);
        const ItemKind kind = id == FieldId::Stat1 || id == FieldId::Stat2 ? ItemKind::Drug : ItemKind::Weapon;
        const FieldRow *row = RecordLayout::rowOf(kind, id);
        QVERIFY(row);
        QCOMPARE(FieldValues::entryFor(*row, id, stored, m_lists), std::nullopt);
    }

    void rowOfAnotherType()
    {
        QCOMPARE(RecordLayout::rowOf(ItemKind::Weapon, FieldId::ArmorClass), nullptr);
        QCOMPARE(RecordLayout::rowOf(ItemKind::Key, FieldId::AttackMode2), nullptr);
        QVERIFY(RecordLayout::rowOf(ItemKind::Key, FieldId::Price));
    }

private:
    MessageLines m_lines;
    ChoiceEntries m_lists;
};

QTEST_GUILESS_MAIN(TstFieldValues)
#include "tst_field_values.moc"
