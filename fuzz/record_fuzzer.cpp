// A record of random bytes shown and stored in the offscreen main window.
//
// Showing must fail exactly when a field cannot be shown, with the matching
// message. A shown record stored without edits must either be stored or fail
// at the first field that cannot be stored; no byte outside the fields stored
// may change, and showing the record again must give the same values.

#include "EditorHarness.h"
#include "FuzzCheck.h"
#include "FuzzLines.h"

#include "record/RecordLayout.h"
#include "ui/BoundedLineEdit.h"
#include "ui/DescriptionEdit.h"
#include "ui/TagComboBox.h"

#include <QApplication>
#include <QLabel>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

constexpr qsizetype MaxRecordBytes = 8000;

// Names and descriptions for the lookup paths that a record can take: with and
// without a description, a name line or description line too short to be cut,
// a description that does not follow its name, negative and zero item numbers,
// and an ammunition name on two lines.
const QByteArray messageFile = "{10}{}{You see nothing out of the ordinary.}\r\n"
                               "{500}{}{Knife}\r\n"
                               "{501}{}{A plain knife.}\r\n"
                               "{600}{}{Short Sword}\r\n"
                               "{601}{}{A short, broad blade.}\r\n"
                               "{700}\r\n"
                               "{800}{}{Footlocker}\r\n"
                               "{801}\r\n"
                               "{900}{}{Rattler SMG}\r\n"
                               "{1000}{}{Lantern}\r\n"
                               "{11}{}{It is too heavy to carry.}\r\n"
                               "{1001}{}{A description that does not follow its name.}\r\n"
                               "{-500}{}{Negative}\r\n"
                               "{-501}{}{An item with a negative number.}\r\n"
                               "{000}{}{Item zero}\r\n"
                               "{001}{}{The item numbered zero.}\r\n"
                               "{3100}{}{.45 Soft Point}\r\n"
                               "{3400}{}{Blast Rocket}\r\n"
                               "{3600}{}{Fuel Canister}\r\n"
                               "{3600}{}{Fuel Canister, again}\r\n"
                               "{1200}{}{Last line}\r\n";

// What the window shows of a record, control by control in a fixed order.
struct WindowValues
{
    QStringList texts;
    QList<std::pair<int, QString>> lists; // position and Tag
    bool descriptionEnabled = false;

    bool operator==(const WindowValues &other) const
    {
        return texts == other.texts && lists == other.lists && descriptionEnabled == other.descriptionEnabled;
    }
};

struct Fixture
{
    Fixture() : harness(messageFile)
    {
        started = harness.start();
        // The message file has been read; leave nothing behind in /tmp.
        harness.dir.remove();
        // Every type panel's controls, so that every value shown can be
        // checked against its list; panels are otherwise made when first shown.
        harness.buildPanels();
        empty = harness.commands->binder().capture();
        // A weapon with an entry picked in every list, so that a list whose
        // value matches no entry keeps a selection to store.
        QByteArray weapon = makeRecord(0x7a, int(ItemKind::Weapon), 9);
        putField(weapon, 0x1b, 1, 0x76);
        putField(weapon, 0x3c, 1, 6);
        putField(weapon, 0x54, 2, 1);
        putField(weapon, 0x74, 4, 36);
        shownWeapon = harness.show(weapon);
        afterWeapon = harness.commands->binder().capture();
        for (const QByteArray &line : SplitLines(messageFile))
            lines.append(QString::fromLatin1(line));

        const FormMain &form = *harness.form;
        labels = {form.ui.BaseID, form.ui.BaseType};
        boxes = form.findChildren<BoundedLineEdit *>();
        lists = form.findChildren<TagComboBox *>();
        for (int itemType = 0; itemType < ItemKindCount; ++itemType)
            showSequences.append(RecordLayout::showSequence(ItemKind(itemType)));
    }

    EditorHarness harness;
    bool started = false;
    RecordBinder::Snapshot empty; // the window as start-up leaves it
    bool shownWeapon = false;
    RecordBinder::Snapshot afterWeapon; // and after showing a weapon
    QStringList lines;
    QList<const QLabel *> labels;
    QList<BoundedLineEdit *> boxes;
    QList<TagComboBox *> lists;
    QList<std::vector<const FieldRow *>> showSequences;
};

Fixture *fixture = nullptr;

WindowValues windowValues()
{
    WindowValues values;
    for (const QLabel *label : fixture->labels)
        values.texts.append(label->text());
    for (const BoundedLineEdit *box : fixture->boxes)
        values.texts.append(box->text());
    const DescriptionEdit *description = fixture->harness.form->ui.BaseDes;
    values.texts.append(description->text());
    values.descriptionEnabled = description->isEnabled();
    for (const TagComboBox *list : fixture->lists)
        values.lists.append({list->currentIndex(), list->tag()});
    return values;
}

TagComboBox *list(FieldId id)
{
    TagComboBox *found = fixture->harness.form->ui.list(id);
    FUZZ_CHECK(found != nullptr);
    return found;
}

// A field as the record holds it, by the 16-bit rule; nullopt for a 4-byte
// value outside 16 bits. Fields past the end, or ending below byte 3, are 0.
std::optional<int> fieldValue(const QByteArray &record, int lastByte, int width)
{
    if (lastByte < 3 || lastByte >= record.size())
        return 0;
    quint32 v = 0;
    for (int i = lastByte - width + 1; i <= lastByte; ++i)
        v = v << 8 | quint8(record.at(i));
    if (width == 1)
        return int(v);
    if (v <= 0xFFFF)
        return int(qint16(quint16(v)));
    if (v >= 0xFFFF8000u)
        return int(qint32(v)); // FF FF 80 00 to FF FF FF FF: -32768 to -1
    return std::nullopt;
}

// A line taken for the name or the description that is too short to cut.
bool textsUnreadable(int itemNumber)
{
    const QString nameKey = u'{' + QString::number(itemNumber) + QStringLiteral("00}");
    const QString descriptionKey = u'{' + QString::number(itemNumber) + QStringLiteral("01}");
    const QStringList &lines = fixture->lines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).contains(nameKey))
            continue;
        if (lines.at(i).size() < nameKey.size() + 4)
            return true;
        return i + 1 < lines.size() && lines.at(i + 1).startsWith(descriptionKey)
            && lines.at(i + 1).size() < descriptionKey.size() + 4;
    }
    return false;
}

// The message that showing the record must give, or none when it must show.
std::optional<QString> expectedShowMessage(const QByteArray &record)
{
    const int itemType = record.size() > ItemTypeLastByte ? quint8(record.at(ItemTypeLastByte)) : 0;
    if (itemType >= ItemKindCount)
        return QStringLiteral("Error, unknown file type!");
    const QString openError = QStringLiteral("Open error!");
    for (const FieldRow *row : fixture->showSequences.at(itemType)) {
        const std::optional<int> value = fieldValue(record, row->lastByte, row->showWidth);
        if (!value)
            return openError;
        const int v = *value;
        switch (row->encoding) {
        case Encoding::Caption:
            if (textsUnreadable(v))
                return openError;
            break;
        case Encoding::Number:
        case Encoding::ItemData:
            break;
        case Encoding::Position:
            if (v < -1 || v >= list(row->field)->count())
                return openError;
            break;
        case Encoding::Stat:
            if (v + 1 < -1 || v + 1 >= list(row->field)->count())
                return openError;
            break;
        case Encoding::StatWithMin:
            // The last entry stands for -2 alone; stat 38 has no entry.
            if (v != -2 && (v + 1 < -1 || v + 1 >= list(row->field)->count() - 1))
                return openError;
            break;
        case Encoding::AttackModes:
            if ((v & 0x0F) > 9 || (v >> 4) > 9)
                return openError;
            break;
        }
    }
    return std::nullopt;
}

// Shows the record as the Open command does. Showing marks nothing changed.
bool showAsOpened(const QByteArray &record)
{
    EditorHarness &harness = fixture->harness;
    harness.dialogs.clear();
    harness.commands->DisableSave();
    harness.state.protoBuffer.assign(record);
    harness.state.edit.loadingRecord = true;
    const bool shown = harness.commands->binder().ShowRecord();
    harness.state.edit.loadingRecord = false;
    FUZZ_CHECK(!harness.state.edit.recordDirty && !harness.state.edit.textDirty);
    FUZZ_CHECK(harness.state.protoBuffer.bytes() == record);
    if (shown)
        harness.commands->EnableFrame();
    return shown;
}

} // namespace

// Fontconfig keeps a few blocks that it never frees once Qt asks it for fonts.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "record_fuzzer";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    static Fixture instance;
    fixture = &instance;
    if (!instance.started || !instance.shownWeapon)
        FuzzFail("start-up with the fuzzer's pro_item.msg");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    EditorHarness &harness = fixture->harness;
    const QByteArray record(reinterpret_cast<const char *>(data), qsizetype(std::min<size_t>(size, MaxRecordBytes)));

    // The events that showing posts are handled before the input ends, as
    // the event loop would after a command, so that an input leaves nothing
    // allocated behind it.
    const struct HandlePostedEvents
    {
        ~HandlePostedEvents() { QCoreApplication::sendPostedEvents(); }
    } handlePostedEvents;

    // Every input starts from the window as start-up leaves it, or as it is
    // after a weapon was shown, so a run depends on its own input only.
    harness.commands->binder().restore(size % 2 == 0 ? fixture->empty : fixture->afterWeapon);

    const std::optional<QString> showMessage = expectedShowMessage(record);
    const bool shown = showAsOpened(record);
    if (!shown) {
        if (!showMessage)
            FuzzFail("showing a record that can be shown", harness.dialogs.texts().join(u'|'), QString());
        FUZZ_CHECK(harness.dialogs.texts() == QStringList{*showMessage});
        return 0;
    }
    if (showMessage)
        FuzzFail("showing a record that cannot be shown", QString(), *showMessage);
    FUZZ_CHECK(harness.dialogs.messages.isEmpty());

    // Store without edits: every field is untouched, so nothing is stored
    // and nothing can fail, whatever the record holds.
    const WindowValues shownValues = windowValues();
    harness.dialogs.clear();
    const bool stored = harness.commands->binder().StoreRecord(harness.state.protoBuffer);
    FUZZ_CHECK(stored);
    FUZZ_CHECK(harness.dialogs.messages.isEmpty());
    FUZZ_CHECK(windowValues() == shownValues);
    FUZZ_CHECK(!harness.state.edit.recordDirty && !harness.state.edit.textDirty);
    const QByteArray after = harness.state.protoBuffer.bytes();
    if (after != record)
        FuzzFail("a store without edits changed the record", QString::fromLatin1(after.toHex(' ')),
                 QString::fromLatin1(record.toHex(' ')));

    // Showing the stored record again gives what was shown.
    FUZZ_CHECK(showAsOpened(after));
    FUZZ_CHECK(harness.dialogs.messages.isEmpty());
    FUZZ_CHECK(windowValues() == shownValues);
    return 0;
}
