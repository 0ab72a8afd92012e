/*
 * Drives the item editor through EditorHarness as a user would: it shows and opens records, types
 * into boxes, picks list entries, saves and resets, then checks the bytes stored in memory and on
 * disk, the notices recorded and what the window shows. The helpers in the anonymous namespace
 * build records byte by byte over a filler pattern, apply edits written as "Name=text" or
 * "Name@position", and turn the window into sorted text lines so that whole states compare at
 * once. Each slot starts its own harness through startedEditor, usually shows or opens a record
 * first, and compares hex dumps so that any differing byte is named in the failure. The last two
 * slots compare pixels and layout between a harness that builds panels on demand and one whose
 * panels are built before start-up.
 */
#include "CoreTestSupport.h"
#include "EditorHarness.h"
#include "RecordingDialogs.h"

#include "messages/CodePage.h"
#include "messages/MessageLines.h"
#include "preview/ItemPreview.h"
#include "record/ItemKind.h"
#include "record/ProtoBuffer.h"
#include "ui/BoundedLineEdit.h"
#include "ui/DescriptionEdit.h"
#include "ui/TagComboBox.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {

// The exact notice texts that tests expect from a failed open, an unknown item type and a refused
// value; notices() output is compared against them whole, so any change in wording fails those
// rows.
const QString OpenError = QStringLiteral("Open error!");
const QString UnknownType = QStringLiteral("Error, unknown file type!");
const QString UnvalidValue = QStringLiteral("Error, unvalid value!");

// Item type codes as records hold them.
constexpr int Armor = codeOf(ItemKind::Armor);
// Each code goes into byte 0x23 through baseRecord and also indexes ui.FrameAdv in showsEveryType
// and panelBuiltOnFirstShowAsAtStartUp, so it has to agree with the editor's own numbering of
// panels.
constexpr int Container = codeOf(ItemKind::Container);
constexpr int Drug = codeOf(ItemKind::Drug);
constexpr int Weapon = codeOf(ItemKind::Weapon);
constexpr int Ammo = codeOf(ItemKind::Ammo);
constexpr int Misc = codeOf(ItemKind::Misc);
constexpr int Key = codeOf(ItemKind::Key);

// Writes value big-endian into the width bytes ending at lastByte, when they
// lie inside the record.
void putInside(QByteArray &record, int lastByte, int width, quint32 value)
{
    // Fields whose last byte lies at or past size() are skipped, which lets every builder take a
    // short length: armorRecord(0x50) writes its fields ending at 0x40 to 0x4C and drops those
    // from 0x50 on, leaving them absent as shortRecord needs.
    if (lastByte < record.size())
        putField(record, lastByte, width, value);
}

// Item 12 (Knife) of the given type and length. Every byte that no field
// below sets holds a pattern that is never 00 nor FF, so a stray write or a
// cleared byte shows in a whole-buffer comparison.
QByteArray baseRecord(int length, int itemType)
{
    // The pattern runs from 0x81 (i = 0) through 0x8E (i = 1) and on, wrapping modulo 0x70, so
    // every byte lies between 0x81 and 0xF0.
    QByteArray record(length, '\0');
    for (int i = 0; i < length; ++i)
        record[i] = char(0x81 + (i * 13) % 0x70);
    // Item number 12 goes big-endian into bytes 0x02-0x03 as 00 0C. These two writes and the one
    // at 0x07 use putField directly rather than putInside, so every length passed here covers at
    // least eight bytes.
    putField(record, 0x03, 2, 12);
    putField(record, 0x07, 2, 1200);
    // The type byte is written only when the record reaches offset 0x23, so the shortest records
    // used still carry a type.
    if (length > 0x23)
        record[0x23] = char(itemType);
    putInside(record, 0x0b, 2, 3);   // ground frame
    putInside(record, 0x2f, 2, 25);  // weight; 0x2C-0x2D keep the pattern
    putInside(record, 0x33, 4, 500); // price
    putInside(record, 0x37, 2, 16);  // inventory frame
    return record;
}

// Fourteen 4-byte fields follow the armor class: seven values 30 to 36 ending at 0x40 through
// 0x58, then seven values 4 to 10 ending at 0x5C through 0x74; showsEveryType reads them as ArDR
// through ArDRExp and ArDT through ArDTExp in that order.
QByteArray armorRecord(int length = 0x88)
{
    QByteArray r = baseRecord(length, Armor);
    putInside(r, 0x3c, 2, 21); // armor class; 0x39-0x3A keep the pattern
    const std::pair<int, quint32> fields[] = {
        {0x40, 30}, {0x44, 31}, {0x48, 32}, {0x4c, 33}, {0x50, 34}, {0x54, 35}, {0x58, 36},
        {0x5c, 4},  {0x60, 5},  {0x64, 6},  {0x68, 7},  {0x6c, 8},  {0x70, 9},  {0x74, 10},
    };
    // Every pair is written four bytes wide, so each field overwrites the pattern in all four of
    // its bytes; with a length under 0x88 the trailing pairs fall away through putInside.
    for (const auto &[lastByte, value] : fields)
        putInside(r, lastByte, 4, value);
    return r;
}

// Negative values appear in two forms: full 32-bit two's complement, as 0xFFFFFFFB for -5, and a
// 16-bit form with a zero high half, as 0x0000FFFE for -2. showsEveryType expects both to show the
// same signed number, and the stat lists to show value plus one, so DID1 holding 3 shows position
// 4 and DID2 holding -1 shows position 0.
QByteArray drugRecord(int length = 0x84)
{
    QByteArray r = baseRecord(length, Drug);
    const std::pair<int, quint32> fields[] = {
        {0x3c, 3},                                                               // DID1: Endurance
        {0x40, 0xFFFFFFFF},                                                      // DID2: None
        {0x44, 0},                                                               // DID3: Strength
        {0x48, 2},          {0x4c, 0xFFFFFFFB},                                  // -5
        {0x50, 0x0000FFFE},                                                      // -2, held in its 16-bit form
        {0x54, 60},         {0x58, 1},          {0x5c, 0x0000FFFD},              // -3, 16-bit form
        {0x60, 0},          {0x64, 360},        {0x68, 0xFFFFFFFF},              // -1
        {0x6c, 4},          {0x70, 6},          {0x74, 10},         {0x7c, 120}, // 0x75-0x78 keep the pattern
    };
    // Same width-4 rule as armorRecord; the default length 0x84 keeps the last field, ending at
    // 0x7C, inside the record.
    for (const auto &[lastByte, value] : fields)
        putInside(r, lastByte, 4, value);
    return r;
}

// The attack-mode byte 0x43 carries the first mode in its low nibble (3) and the second in its
// high nibble (4); showsEveryType expects positions 2 and 3 for them, and the attackModesShow rows
// trace the same nibble split.
QByteArray weaponRecord(int length = 0x84)
{
    QByteArray r = baseRecord(length, Weapon);
    r[0x1b] = char(0x43);     // Swing, Thust
    putInside(r, 0x3c, 1, 5); // Hand Gun
    // Minimum and maximum damage, two bytes each, leave the two pattern bytes before each field
    // intact.
    putInside(r, 0x40, 2, 10);
    putInside(r, 0x44, 2, 20);
    // Single-byte fields such as the damage type here and the hold frame at 0x3C change only their
    // own byte, so a store that widens them would show up against the pattern.
    putInside(r, 0x48, 1, 2); // Fire
    putInside(r, 0x4c, 2, 30);
    putInside(r, 0x50, 2, 15);
    putInside(r, 0x54, 2, 30); // Molotov Cocktail
    putInside(r, 0x58, 2, 4);
    putInside(r, 0x5c, 2, 5);
    putInside(r, 0x60, 2, 6);
    putInside(r, 0x64, 2, 2); // reload AP, in the hidden box
    putInside(r, 0x6c, 2, 11);
    putInside(r, 0x70, 2, 14); // .45 cal
    // The default ammo is stored four bytes wide; defaultAmmoChangesBothWays reads it back as
    // bytes 0x71-0x74.
    putInside(r, 0x74, 4, 31); // default ammo Pellet Pack
    putInside(r, 0x78, 2, 24);
    // Capacity takes 0x77-0x78 and the fire sound the single byte 0x79 right after it, both inside
    // the default length of 0x84.
    putInside(r, 0x79, 1, 65);
    return r;
}

// An ammo record of 0x58 bytes whose AC modifier holds -20 as 0xFFFFFFEC; the one-byte damage
// fields at 0x4C and 0x50 leave three pattern bytes before each.
QByteArray ammoRecord(int length = 0x58)
{
    QByteArray r = baseRecord(length, Ammo);
    putInside(r, 0x3c, 2, 14);         // .45 cal; 0x39-0x3A keep the pattern
    putInside(r, 0x40, 2, 20);         // 0x3D-0x3E keep the pattern
    putInside(r, 0x44, 4, 0xFFFFFFEC); // -20
    putInside(r, 0x48, 4, 30);
    putInside(r, 0x4c, 1, 2); // 0x49-0x4B keep the pattern
    putInside(r, 0x50, 1, 3); // 0x4D-0x4F keep the pattern
    return r;
}

// The common fields as the user's edits of the store tests leave them.
const QStringList commonEdits = {
    QStringLiteral("BaseWeight=12"),
    QStringLiteral("BasePrice=750"),
    QStringLiteral("BaseGround@5"),
    QStringLiteral("BaseInven@300"),
};

// The bytes commonEdits must produce: weight and price are written four wide, clearing any pattern
// in 0x2C-0x2D and 0x30-0x31, while the ground and inventory frames stay two wide; list positions
// 5 and 300 are stored as frames 5 and 300.
void storeCommonEdits(QByteArray &r)
{
    putField(r, 0x2f, 4, 12);
    putField(r, 0x33, 4, 750);
    putField(r, 0x0b, 2, 5);
    putField(r, 0x37, 2, 300);
}

// The common fields exactly as baseRecord sets them and valueOf reads them back; BaseGround and
// BaseInven are lists, so 3 and 16 here are list positions that equal the frame numbers.
QStringList commonShown(const QString &typeName)
{
    return {QStringLiteral("BaseID=12"),      QStringLiteral("BaseType=") + typeName,
            QStringLiteral("BaseName=Knife"), QStringLiteral("BaseDes=A sharp blade."),
            QStringLiteral("BaseWeight=25"),  QStringLiteral("BasePrice=500"),
            QStringLiteral("BaseGround=3"),   QStringLiteral("BaseInven=16")};
}

// Finds the first child of the form with that object name and renders its value as text: a list
// gives its current index, boxes and labels their text. A missing name yields a marker string, so
// the QCOMPARE names the absent control instead of crashing on a null pointer.
QString valueOf(const EditorHarness &h, const QString &name)
{
    auto *widget = h.form->findChild<QWidget *>(name);
    if (!widget)
        return QStringLiteral("<no control>");
    // TagComboBox is tried before the other casts so that a list is always reported by its index.
    if (auto *list = qobject_cast<TagComboBox *>(widget))
        return QString::number(list->currentIndex());
    if (auto *box = qobject_cast<QLineEdit *>(widget))
        return box->text();
    if (auto *description = qobject_cast<DescriptionEdit *>(widget))
        return description->text();
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    return QStringLiteral("<not a field>");
}

// Everything the window shows of a record, one line per control, so that two
// states compare whole.
QStringList windowState(const EditorHarness &h)
{
    // One line per named label, box, list, panel and button, with '+' or '-' for enabled. Sorting
    // makes the result independent of the order findChildren returns, so two states compare equal
    // exactly when every control agrees.
    QStringList lines;
    QWidget *form = h.form.get();
    for (auto *label : form->findChildren<QLabel *>()) {
        if (!label->objectName().isEmpty())
            lines.append(label->objectName() + u'=' + label->text());
    }
    for (auto *box : form->findChildren<QLineEdit *>()) {
        // An editable QComboBox owns its own QLineEdit child; leaving those out keeps a list from
        // also appearing as a box, since the list line already covers it.
        if (!box->objectName().isEmpty() && !qobject_cast<QComboBox *>(box->parent()))
            lines.append(box->objectName() + u'=' + box->text() + (box->isEnabled() ? u'+' : u'-'));
    }
    // BaseDes is a DescriptionEdit, which none of the loops collects, so its text and enabled
    // state are added here by hand.
    lines.append(QStringLiteral("BaseDes=") + h.form->ui.BaseDes->text()
                 + (h.form->ui.BaseDes->isEnabled() ? u'+' : u'-'));
    for (auto *list : form->findChildren<TagComboBox *>()) {
        // The index and the tag are recorded side by side, so a state where they disagree never
        // compares equal to one where they match.
        lines.append(list->objectName() + u'@' + QString::number(list->currentIndex()) + u'#' + list->tag()
                     + (list->isEnabled() ? u'+' : u'-'));
    }
    // Visibility is judged relative to the form, so the result does not depend on whether the
    // window itself is on screen.
    for (auto *panel : form->findChildren<QGroupBox *>())
        lines.append(panel->objectName()
                     + (panel->isVisibleTo(form) ? QStringLiteral(" shown") : QStringLiteral(" hidden")));
    for (auto *button : form->findChildren<QPushButton *>())
        lines.append(button->objectName() + (button->isEnabled() ? u'+' : u'-'));
    lines.sort();
    return lines;
}

// Replaces the whole text of a box as a user does: select it, then type.
void typeOver(QLineEdit *box, const QString &text)
{
    // Selecting first makes the typed keys replace the whole text. An empty string cannot be
    // typed, so a Backspace deletes the selection instead; for "BasePrice=" this leaves the box
    // empty.
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    else
        QTest::keyClicks(box, text);
}

// Picks an entry as a user does from the open drop-down.
void pick(TagComboBox *list, int position)
{
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices;
    // emitting it by hand makes code connected to activated see this as a user's pick.
    list->setCurrentIndex(position);
    emit list->activated(position);
}

// Applies edits written "Name=text" (typed into a text box) and "Name@position"
// (picked in a list).
bool applyEdits(EditorHarness &h, const QStringList &edits)
{
    // Edits apply in order and stop at the first one that fails, leaving the earlier ones in
    // place; an unknown control name, a missing '=' or '@', or an empty name all return false.
    for (const QString &edit : edits) {
        const qsizetype at = edit.indexOf(u'@');
        const qsizetype eq = edit.indexOf(u'=');
        // An '@' before any '=' marks a list: "DID1@39" gives at = 4 and eq = -1 and picks
        // position 39, while "BasePrice=" gives at = -1 and types an empty text.
        if (at > 0 && (eq < 0 || at < eq)) {
            auto *list = h.form->findChild<TagComboBox *>(edit.left(at));
            if (!list)
                return false;
            pick(list, edit.mid(at + 1).toInt());
        } else if (eq > 0) {
            auto *box = h.form->findChild<QLineEdit *>(edit.left(eq));
            if (!box)
                return false;
            typeOver(box, edit.mid(eq + 1));
            // A validator or length limit on the box may drop keystrokes. Comparing the text makes
            // a row whose text the box refuses fail here, before any Save, rather than store a
            // shortened value.
            if (box->text() != edit.mid(eq + 1))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

// The notices shown, each checked to carry the program's title.
QStringList notices(const EditorHarness &h)
{
    // Every recorded message is returned in order; anything that is not a notice, or carries
    // another title, is wrapped in "<not a notice: ...>" so that it never equals an expected text.
    QStringList texts;
    for (const RecordingDialogs::Message &message : h.dialogs.messages) {
        const bool plainNotice = message.kind == RecordingDialogs::Message::Notice
            && (message.title.isEmpty() || message.title == QStringLiteral("Protowright"));
        texts.append(plainNotice ? message.text : QStringLiteral("<not a notice: ") + message.text + u'>');
    }
    return texts;
}

QByteArray sampleMessages()
{
    // The message file shipped with the samples, found through the PW_SAMPLES_DIR path given at
    // build time; samplesRoundTrip uses it both to preview and to show the sample records.
    return readFile(QStringLiteral(PW_SAMPLES_DIR "/pro_item.msg"));
}

// What the user can see and reach of the window: every widget shown, with
// its place, texts, names and value, and the order Tab visits them in.
QStringList visibleState(QWidget *form)
{
    // Only widgets visible relative to the form are listed. Positions are mapped into form
    // coordinates, so the result is independent of where the window sits. Each line adds the
    // widget's type-specific texts, a label's buddy and a box's maximum length, since these change
    // what the user sees or reaches.
    QStringList lines;
    for (QWidget *widget : form->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(form))
            continue;
        QString line = widget->objectName() + u' ' + QLatin1String(widget->metaObject()->className()) + u' '
            + QString::number(widget->mapTo(form, QPoint(0, 0)).x()) + u','
            + QString::number(widget->mapTo(form, QPoint(0, 0)).y()) + u' ' + QString::number(widget->width()) + u'x'
            + QString::number(widget->height()) + QStringLiteral(" tip=") + widget->toolTip() + QStringLiteral(" name=")
            + widget->accessibleName() + (widget->isEnabled() ? u'+' : u'-');
        if (auto *label = qobject_cast<QLabel *>(widget))
            line += QStringLiteral(" text=") + label->text()
                + (label->buddy() ? QStringLiteral(" for ") + label->buddy()->objectName() : QString());
        if (auto *box = qobject_cast<QLineEdit *>(widget))
            line +=
                QStringLiteral(" text=") + box->text() + QStringLiteral(" max=") + QString::number(box->maxLength());
        if (auto *description = qobject_cast<DescriptionEdit *>(widget))
            line += QStringLiteral(" text=") + description->text();
        if (auto *list = qobject_cast<TagComboBox *>(widget))
            line += QStringLiteral(" at=") + QString::number(list->currentIndex()) + QStringLiteral(" of ")
                + QString::number(list->count()) + QStringLiteral(" tag=") + list->tag();
        lines.append(line);
    }
    // The widget lines are sorted, but the Tab line is appended after sorting, because for Tab the
    // order itself is what is compared.
    lines.sort();
    QStringList tabOrder;
    // Qt's focus chain is circular, so the walk starts at the form's successor and ends when it
    // returns to the form. Only visible, enabled widgets that accept Tab focus are kept, matching
    // what the Tab key visits.
    for (QWidget *widget = form->nextInFocusChain(); widget != form; widget = widget->nextInFocusChain()) {
        if (widget->isVisibleTo(form) && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus))
            tabOrder.append(widget->objectName());
    }
    lines.append(QStringLiteral("Tab: ") + tabOrder.join(u' '));
    return lines;
}

// The window as the user sees it, active.
QImage screenshot(EditorHarness &h)
{
    // The window is activated first because focus frames and palettes can differ between active
    // and inactive windows. If activation times out, a null image is returned, and the comparison
    // in panelBuiltOnFirstShowAsAtStartUp treats it as a failure.
    h.form->activateWindow();
    if (!QTest::qWaitForWindowActive(h.form.get()))
        return QImage();
    return h.form->grab().toImage();
}

// Counts pixels whose colour values differ; -1 stands for images of different sizes or a null
// first image. The count only goes into failure messages, never into a pass or fail decision.
qsizetype differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return -1;
    qsizetype count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
    return count;
}

} // namespace

// Each slot builds its own harness, so no window, file or dialog record carries over from one slot
// to the next.
class TstRecordBinding : public QObject
{
    Q_OBJECT

private:
    // A started editor whose window is on the (offscreen) screen.
    std::unique_ptr<EditorHarness> startedEditor(const QByteArray &messages = EditorHarness::defaultMessages())
    {
        // The harness takes the message file bytes it starts with. A failed start returns nullptr,
        // which the caller's QVERIFY(h) reports. The form is shown so that key clicks, visibility
        // checks and screenshots act on a real window.
        auto h = std::make_unique<EditorHarness>(messages);
        if (!h->start())
            return nullptr;
        h->form->show();
        return h;
    }

    // Writes the record as an item file, makes it the open file and shows it.
    static bool open(EditorHarness &h, const QByteArray &record)
    {
        // The record goes into item.pro in the harness folder, truncating any earlier content.
        // Setting both paths makes Save write back to this file, and openFileBytes read it. A
        // short write returns false before anything is shown.
        const QString path = QDir(h.folder()).filePath(QStringLiteral("item.pro"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(record) != record.size())
            return false;
        file.close();
        h.state.edit.currentPath = path;
        h.state.edit.previousPath = path;
        return h.show(record);
    }

    // Reads whatever is now at the current path, so comparing it with the expected bytes shows
    // exactly what Save put on disk.
    static QByteArray openFileBytes(const EditorHarness &h) { return readFile(h.state.edit.currentPath); }

private slots:
    // Each _data slot fills the rows that its same-named test fetches with QFETCH; the test runs
    // once for every row.
    void showsEveryType_data();
    void showsEveryType();
    void storesUserEdits_data();
    void storesUserEdits();
    void attackModesShow_data();
    void attackModesShow();
    void attackModeWithoutDecimalDigitFailsBeforeEitherList();
    void drugStats_data();
    void drugStats();
    void defaultAmmoChangesBothWays();
    void defaultAmmoWithoutEntryKeepsList();
    void groundFrameOutOfListFailsAfterPrice();
    void priceForms_data();
    void priceForms();
    void numberTexts_data();
    void numberTexts();
    void emptiedPriceFailsAfterWeight();
    void fireSoundStoredLast();
    void ammoTypeWithoutSelection();
    void shortRecord_data();
    void shortRecord();
    void unknownItemTypeChangesNothing_data();
    void unknownItemTypeChangesNothing();
    void nameAndDescription_data();
    void nameAndDescription();
    void shownDescriptionStartsFresh();
    void sameDescriptionNotLaidOutAgain();
    void resetPutsBackShownValues();
    void resetAfterFailedStoreShowsRecordAsOpened();
    void samplesRoundTrip_data();
    void samplesRoundTrip();
    void lossyShowsKeptUntilChanged_data();
    void lossyShowsKeptUntilChanged();
    void textBytesRoundTrip_data();
    void textBytesRoundTrip();
    void panelBuiltOnFirstShowAsAtStartUp_data();
    void panelBuiltOnFirstShowAsAtStartUp();
    void picksRepaintListsAsDrawnAfresh();
};

// One row per item type with the bytes to show, the type code and every control value expected
// afterwards; container, misc and key records carry only the common fields.
void TstRecordBinding::showsEveryType_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<int>("itemType");
    QTest::addColumn<QStringList>("shown");

    // The DR values come from the fields ending at 0x40-0x58, the DT values from those ending at
    // 0x5C-0x74, in the order armorRecord writes them.
    QTest::newRow("armor") << armorRecord() << int(Armor)
                           << commonShown(QStringLiteral("armor"))
            + QStringList{"ArAC=21",    "ArDR=30",    "ArDRLaser=31", "ArDRFire=32", "ArDRPla=33",
                          "ArDREle=34", "ArDREMP=35", "ArDRExp=36",   "ArDT=4",      "ArDTLaser=5",
                          "ArDTFire=6", "ArDTPla=7",  "ArDTEle=8",    "ArDTEMP=9",   "ArDTExp=10"};
    QTest::newRow("container") << baseRecord(0x50, Container) << int(Container)
                               << commonShown(QStringLiteral("containter"));
    // DID1=4, DID2=0 and DID3=1 are list positions for the stored 3, -1 and 0; the amounts show
    // signed, with 0x0000FFFE reading as -2 just as 0xFFFFFFFE would.
    QTest::newRow("drug") << drugRecord() << int(Drug)
                          << commonShown(QStringLiteral("drug"))
            + QStringList{"DID1=4",       "DID2=0",     "DID3=1",      "DID1Fast=2",   "DID2Fast=-5",    "DID3Fast=-2",
                          "DMidBegin=60", "DID1Mid=1",  "DID2Mid=-3",  "DID3Mid=0",    "DLongBegin=360", "DID1Long=-1",
                          "DID2Long=4",   "DID3Long=6", "DAddRate=10", "DAddBegin=120"};
    // WMode1=2 and WMode2=3 are positions for the nibbles 3 and 4 of 0x43; WDefaultAmmo=1 is the
    // list position of item 31, and WFireEffect=21 the position for the stored value 30.
    QTest::newRow("weapon") << weaponRecord() << int(Weapon)
                            << commonShown(QStringLiteral("weapon"))
            + QStringList{"WMode1=2",       "WMode2=3",       "WHoldFrame=5",   "WMinDmg=10",     "WMaxDmg=20",
                          "WDmgType=2",     "WMode1Range=30", "WMode2Range=15", "WFireEffect=21", "WStrength=4",
                          "WMode1Ap=5",     "WMode2Ap=6",     "WReloadAp=2",    "WRound=11",      "WAmmoType=14",
                          "WDefaultAmmo=1", "WCapacity=24",   "WFireSound=65"};
    // AmAC shows 0xFFFFFFEC as -20, read as a signed number.
    QTest::newRow("ammo") << ammoRecord() << int(Ammo)
                          << commonShown(QStringLiteral("ammo"))
            + QStringList{"AmAmmoType=14", "AmCapacity=20", "AmAC=-20", "AmDR=30", "AmACDmg=2", "AmDRDmg=3"};
    QTest::newRow("misc") << baseRecord(0x50, Misc) << int(Misc) << commonShown(QStringLiteral("misc"));
    QTest::newRow("key") << baseRecord(0x50, Key) << int(Key) << commonShown(QStringLiteral("key"));
}

void TstRecordBinding::showsEveryType()
{
    QFETCH(QByteArray, record);
    QFETCH(int, itemType);
    QFETCH(QStringList, shown);

    // show() displays bytes without a file, which is enough here because nothing is saved.
    auto h = startedEditor();
    QVERIFY(h);
    QVERIFY(h->show(record));
    QCOMPARE(notices(*h), QStringList());
    QCOMPARE(h->state.edit.ItemType, itemType);
    // The panel for this type, found by its code, has to be visible relative to the form; the
    // description box must also be enabled for these item-12 records.
    QVERIFY(h->form->ui.FrameAdv[std::size_t(itemType)]->isVisibleTo(h->form.get()));
    QVERIFY(h->form->ui.BaseDes->isEnabled());

    for (const QString &entry : shown) {
        const QString name = entry.section(u'=', 0, 0);
        QCOMPARE(name + u'=' + valueOf(*h, name), entry);
        // For list controls the tag has to equal the index text, so a list whose tag drifted from
        // its selection fails here.
        if (auto *list = h->control<TagComboBox>(name.toLatin1().constData()))
            QCOMPARE(list->tag(), valueOf(*h, name));
    }
    // Showing reads and never writes.
    QCOMPARE(h->state.protoBuffer.bytes(), record);
}

// Each row holds the record, the user's edits and the exact bytes Save must produce. Every byte
// not named by an edit keeps the pattern, so a write that is too wide or misplaced shows as a
// differing byte.
void TstRecordBinding::storesUserEdits_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QByteArray>("expected");

    {
        const QByteArray r = armorRecord();
        QByteArray e = r;
        storeCommonEdits(e);
        putField(e, 0x3c, 4, 25); // clears 0x39-0x3A
        // ArDT sits in the field ending at 0x5C; each armor edit is stored four bytes wide.
        putField(e, 0x5c, 4, 9);
        putField(e, 0x48, 4, 50);
        putField(e, 0x74, 4, 11);
        putField(e, 0x50, 4, 60);
        QTest::newRow("armor") << r
                               << commonEdits
                + QStringList{"ArAC=25", "ArDT=9", "ArDRFire=50", "ArDTExp=11", "ArDREle=60"}
                               << e;
    }
    {
        const QByteArray r = armorRecord();
        QByteArray e = r;
        // The weight retyped as it was shown, the armor class untouched: both
        // keep the high bytes that showing does not read.
        QTest::newRow("armor, weight retyped") << r << QStringList{"BaseWeight=25"} << e;
    }
    {
        // In the stat lists, position 0 stores -1, positions 1 through 38 store 0 through 37, and
        // position 39 stores -2, as drugStats traces; DID1@39 therefore gives 0xFFFFFFFE and
        // DID2@2 gives 1.
        const QByteArray r = drugRecord();
        QByteArray e = r;
        storeCommonEdits(e);
        putField(e, 0x3c, 4, 0xFFFFFFFE); // Min Value of Stat 2
        putField(e, 0x40, 4, 1);          // Perception
        putField(e, 0x48, 4, 0xFFFFFFF9); // -7 over 00 00 00 02
        putField(e, 0x70, 4, 0xFFFFFFF4); // -12 over 00 00 00 06
        putField(e, 0x74, 4, 25);
        putField(e, 0x7c, 4, 240);
        // -5 (FF FF FF FB), -2 (00 00 FF FE) and a retyped -3 (00 00 FF FD)
        // keep the form they had.
        QTest::newRow("drug") << r << commonEdits + QStringList{"DID1@39",      "DID2@2",      "DID1Fast=-7",
                                                                "DID3Long=-12", "DAddRate=25", "DAddBegin=240",
                                                                "DID2Mid=-3"}
                              << e;
    }
    {
        const QByteArray r = drugRecord();
        QByteArray e = r;
        putField(e, 0x3c, 4, 0xFFFFFFFF); // None
        putField(e, 0x44, 4, 37);         // Current Radiation Level, the last entry
        // Only the two picked stats change; DID1@0 writes all four bytes as FF, and DID3@38 stores
        // 37 as 00 00 00 25.
        QTest::newRow("drug, None and last stat") << r << QStringList{"DID1@0", "DID3@38"} << e;
    }
    {
        const QByteArray r = weaponRecord();
        QByteArray e = r;
        storeCommonEdits(e);
        // WMode1@7 puts code 8 in the low nibble and WMode2@6 code 7 in the high one, giving 0x78;
        // position 1 of the firing-effect list stores 1.
        e[0x1b] = char(0x78);             // Flame first, Burst second
        putField(e, 0x54, 2, 1);          // Rocket
        putField(e, 0x74, 4, 0xFFFFFFFF); // None
        // The damage type (position 5) and the hold frame (position 8) are single bytes, so the
        // pattern bytes before them survive the store.
        e[0x48] = char(5);
        e[0x3c] = char(8);
        // WAmmoType@12 stores 12 in two bytes; the list position equals the stored value here.
        putField(e, 0x70, 2, 12);
        putField(e, 0x40, 2, 12);
        putField(e, 0x44, 2, 1234);
        putField(e, 0x4c, 2, 45);
        putField(e, 0x50, 2, 9);
        putField(e, 0x58, 2, 7);
        putField(e, 0x5c, 2, 3);
        putField(e, 0x60, 2, 8);
        putField(e, 0x6c, 2, 15);
        putField(e, 0x78, 2, 100);
        // A fire sound of 255 is the largest value its single byte holds.
        e[0x79] = char(255);
        QTest::newRow("weapon") << r
                                << commonEdits
                + QStringList{"WMode1@7",      "WMode2@6",      "WFireEffect@1", "WDefaultAmmo@0", "WDmgType@5",
                              "WHoldFrame@8",  "WAmmoType@12",  "WMinDmg=12",    "WMaxDmg=1234",   "WMode1Range=45",
                              "WMode2Range=9", "WStrength=7",   "WMode1Ap=3",    "WMode2Ap=8",     "WRound=15",
                              "WCapacity=100", "WFireSound=255"}
                                << e;
    }
    {
        const QByteArray r = weaponRecord();
        QByteArray e = r;
        e[0x1b] = char(0x00);
        // Both lists at position 0 store code 0, clearing both nibbles of 0x43.
        QTest::newRow("weapon, no attack modes") << r << QStringList{"WMode1@0", "WMode2@0"} << e;
    }
    {
        const QByteArray r = ammoRecord();
        QByteArray e = r;
        storeCommonEdits(e);
        // The calibre is written four bytes wide once edited, clearing the pattern in 0x39-0x3A
        // that ammoRecord left.
        putField(e, 0x3c, 4, 12);
        putField(e, 0x40, 4, 50);
        putField(e, 0x44, 4, 0xFFFFFFE7); // -25
        putField(e, 0x48, 4, 0xFFFFFFF6); // -10 over 00 00 00 1E
        putField(e, 0x4c, 4, 5);          // 0x4D-0x4F of AmDRDmg, untouched, keep the pattern
        QTest::newRow("ammo") << r
                              << commonEdits
                + QStringList{"AmAmmoType@12", "AmCapacity=50", "AmAC=-25", "AmDR=-10", "AmACDmg=5"}
                              << e;
    }
    // Records with no type-specific fields only take the common edits; 0x60 bytes cover every
    // common field.
    for (const auto &[type, name] :
         {std::pair{Container, "container"}, std::pair{Misc, "misc"}, std::pair{Key, "key"}}) {
        const QByteArray r = baseRecord(0x60, type);
        QByteArray e = r;
        storeCommonEdits(e);
        QTest::newRow(name) << r << commonEdits << e;
    }
}

// Opening through open() gives Save a file to write. After the edits, only the record is marked
// changed, not the message text. After Save, the buffer and the file must both equal the expected
// bytes, and the changed mark must be cleared.
void TstRecordBinding::storesUserEdits()
{
    QFETCH(QByteArray, record);
    QFETCH(QStringList, edits);
    QFETCH(QByteArray, expected);

    auto h = startedEditor();
    QVERIFY(h);
    QVERIFY(open(*h, record));
    QVERIFY(applyEdits(*h, edits));
    QVERIFY(h->state.edit.recordDirty);
    QVERIFY(!h->state.edit.textDirty);

    h->commands->Save();
    QCOMPARE(notices(*h), QStringList());
    QCOMPARE(h->state.protoBuffer.bytes().toHex(' '), expected.toHex(' '));
    QCOMPARE(openFileBytes(*h).toHex(' '), expected.toHex(' '));
    QVERIFY(!h->state.edit.recordDirty);

    // The stored record shows the edits again.
    QVERIFY(h->show(expected));
    // The edits are read back from a fresh show of the stored bytes. The split falls at the first
    // '=' or '@', so "DID1@39" compares "DID1@" plus the index valueOf returns.
    for (const QString &edit : edits) {
        const qsizetype split = edit.indexOf(QRegularExpression(QStringLiteral("[=@]")));
        QCOMPARE(edit.left(split + 1) + valueOf(*h, edit.left(split)), edit);
    }
}

void TstRecordBinding::attackModesShow_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("firstCode");
    QTest::addColumn<int>("secondCode");
    QTest::addColumn<int>("storedByte");

    // The record shown before has Swing (3) first and Thust (4) second; a
    // half with no entry keeps that list as it was. Untouched, the lists
    // store nothing: the byte stays as the record had it, rather than taking
    // the previous record's mode.
    QTest::newRow("0x61 Punch, Shoot") << 0x61 << 1 << 6 << 0x61;
    // 0x06 gives Shoot (6) in the low nibble and None (0) in the high nibble.
    QTest::newRow("0x06 Shoot, None") << 0x06 << 6 << 0 << 0x06;
    QTest::newRow("0x78 Flame, Burst") << 0x78 << 8 << 7 << 0x78;
    // The high nibble 9 has no entry, so the second list keeps Thust (4) from the weapon shown
    // before, while 6 selects Shoot.
    QTest::newRow("0x96 second kept") << 0x96 << 6 << 4 << 0x96;
    // The low nibble 2 has no entry, so the first list keeps Swing (3); the high nibble 0 selects
    // None.
    QTest::newRow("0x02 first kept") << 0x02 << 3 << 0 << 0x02;
}

void TstRecordBinding::attackModesShow()
{
    QFETCH(int, byte);
    QFETCH(int, firstCode);
    QFETCH(int, secondCode);
    QFETCH(int, storedByte);

    auto h = startedEditor();
    QVERIFY(h);
    // Showing weaponRecord first leaves the lists at Swing and Thust, the known state the "kept"
    // rows fall back on.
    QVERIFY(h->show(weaponRecord()));
    QByteArray record = weaponRecord();
    record[0x1b] = char(byte);
    QVERIFY(open(*h, record));
    QCOMPARE(notices(*h), QStringList());

    auto *first = h->control<TagComboBox>("WMode1");
    auto *second = h->control<TagComboBox>("WMode2");
    // itemDataAt turns the selected position into the mode code behind it, so rows compare codes
    // rather than list positions.
    QCOMPARE(first->itemDataAt(first->currentIndex()), firstCode);
    QCOMPARE(second->itemDataAt(second->currentIndex()), secondCode);
    QCOMPARE(first->tag(), QString::number(first->currentIndex()));
    QCOMPARE(second->tag(), QString::number(second->currentIndex()));

    // StoreRecord is called directly on the buffer, outside Save, so no file is written and its
    // own success is checked.
    QVERIFY(h->commands->binder().StoreRecord(h->state.protoBuffer));
    QByteArray expected = record;
    expected[0x1b] = char(storedByte);
    QCOMPARE(h->state.protoBuffer.bytes().toHex(' '), expected.toHex(' '));
}

void TstRecordBinding::attackModeWithoutDecimalDigitFailsBeforeEitherList()
{
    auto h = startedEditor();
    QVERIFY(h);
    QVERIFY(h->show(weaponRecord()));
    QByteArray record = weaponRecord();
    // The low nibble 0xA is not a decimal digit. The fire sound set to 99 is read before the modes
    // and does show; the damage type 6 is read after them, so it still shows 2 from the previous
    // record, and both lists keep positions 2 and 3.
    record[0x1b] = char(0x2A);
    putField(record, 0x79, 1, 99); // shown before the attack modes
    putField(record, 0x48, 1, 6);  // shown after them

    QVERIFY(!h->show(record));
    QCOMPARE(notices(*h), QStringList{OpenError});
    auto *first = h->control<TagComboBox>("WMode1");
    auto *second = h->control<TagComboBox>("WMode2");
    QCOMPARE(first->currentIndex(), 2);
    QCOMPARE(first->tag(), QStringLiteral("2"));
    QCOMPARE(second->currentIndex(), 3);
    QCOMPARE(second->tag(), QStringLiteral("3"));
    QCOMPARE(valueOf(*h, QStringLiteral("WFireSound")), QStringLiteral("99"));
    QCOMPARE(valueOf(*h, QStringLiteral("WDmgType")), QStringLiteral("2"));
}

// position -2 marks a row where the show fails, and -1 a row shown with no selection; tag is the
// list's tag after the show, even when it fails.
void TstRecordBinding::drugStats_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("lastByte");
    QTest::addColumn<quint32>("value");
    QTest::addColumn<int>("position"); // -2: the showing fails
    QTest::addColumn<QString>("tag");

    QTest::newRow("DID1 -2") << "DID1" << 0x3c << 0xFFFFFFFEu << 39 << "39";
    // The 16-bit form of -2 selects the same entry, and storing it unchanged keeps the 00 00 FF FE
    // bytes, as the whole-record comparison checks.
    QTest::newRow("DID1 -2, 16-bit form") << "DID1" << 0x3c << 0x0000FFFEu << 39 << "39";
    QTest::newRow("DID1 -1") << "DID1" << 0x3c << 0xFFFFFFFFu << 0 << "0";
    QTest::newRow("DID1 0") << "DID1" << 0x3c << 0u << 1 << "1";
    QTest::newRow("DID1 37") << "DID1" << 0x3c << 37u << 38 << "38";
    // 38 is one past the last stat; the tag takes 39 (value plus one) before the show fails, while
    // the index stays where the previous record left it.
    QTest::newRow("DID1 38") << "DID1" << 0x3c << 38u << -2 << "39";
    QTest::newRow("DID1 -3") << "DID1" << 0x3c << 0xFFFFFFFDu << -2 << "-2";
    // DID2 and DID3 have no entry for -2, so that value shows with no selection rather than
    // failing.
    QTest::newRow("DID2 -2") << "DID2" << 0x40 << 0xFFFFFFFEu << -1 << "-1";
    QTest::newRow("DID2 37") << "DID2" << 0x40 << 37u << 38 << "38";
    QTest::newRow("DID2 38") << "DID2" << 0x40 << 38u << -2 << "39";
    QTest::newRow("DID3 -2") << "DID3" << 0x44 << 0xFFFFFFFEu << -1 << "-1";
    QTest::newRow("DID3 38") << "DID3" << 0x44 << 38u << -2 << "39";
}

void TstRecordBinding::drugStats()
{
    QFETCH(QString, list);
    QFETCH(int, lastByte);
    QFETCH(quint32, value);
    QFETCH(int, position);
    QFETCH(QString, tag);

    auto h = startedEditor();
    QVERIFY(h);
    QVERIFY(h->show(drugRecord()));
    auto *stats = h->control<TagComboBox>(list.toLatin1().constData());
    QVERIFY(stats);
    const int before = stats->currentIndex();

    QByteArray record = drugRecord();
    putField(record, lastByte, 4, value);
    const bool shown = open(*h, record);
    // The tag is checked before branching, so the failing rows also check the tag set before the
    // failure.
    QCOMPARE(stats->tag(), tag);
    if (position == -2) {
        QVERIFY(!shown);
        QCOMPARE(notices(*h), QStringList{OpenError});
        QCOMPARE(stats->currentIndex(), before);
        return;
    }
    QVERIFY(shown);
    QCOMPARE(notices(*h), QStringList());
    QCOMPARE(stats->currentIndex(), position);

    // Stored as shown, the field reads back the same.
    QVERIFY(h->commands->binder().StoreRecord(h->state.protoBuffer));
    QByteArray expected = record;
    QCOMPARE(h->state.protoBuffer.bytes().toHex(' '), expected.toHex(' '));
    QVERIFY(h->show(expected));
    QCOMPARE(stats->currentIndex(), position);
}

void TstRecordBinding::defaultAmmoChangesBothWays()
{
    auto h = startedEditor();
    QVERIFY(h);
    QByteArray record = weaponRecord();
    putField(record, 0x74, 4, 0xFFFFFFFF);
    QVERIFY(open(*h, record));
    auto *ammo = h->control<TagComboBox>("WDefaultAmmo");
    QCOMPARE(ammo->count(), 3); // None, Pellet Pack (31), Slug Roll (34)
    QCOMPARE(ammo->currentIndex(), 0);
    QCOMPARE(ammo->tag(), QStringLiteral("0"));

    // None to an item number: all four bytes are written.
    pick(ammo, 2);
    h->commands->Save();
    QCOMPARE(notices(*h), QStringList());
    // mid(0x71, 4) takes bytes 0x71-0x74, the four bytes that end at the field's last byte 0x74.
    QCOMPARE(openFileBytes(*h).mid(0x71, 4).toHex(' '), QByteArray("00 00 00 22"));
    QVERIFY(h->show(openFileBytes(*h)));
    QCOMPARE(ammo->currentIndex(), 2);

    // And back to None.
    pick(ammo, 0);
    h->commands->Save();
    QCOMPARE(notices(*h), QStringList());
    QCOMPARE(openFileBytes(*h).mid(0x71, 4).toHex(' '), QByteArray("ff ff ff ff"));
    QVERIFY(h->show(openFileBytes(*h)));
    QCOMPARE(ammo->currentIndex(), 0);

    // None held as 00 00 FF FF shows as None and is kept as it was.
    putField(record, 0x74, 4, 0x0000FFFF);
    QVERIFY(open(*h, record));
    QCOMPARE(ammo->currentIndex(), 0);
    // An untouched list stores nothing, so 00 00 FF FF survives instead of being rewritten as FF
    // FF FF FF.
    QVERIFY(h->commands->binder().StoreRecord(h->state.protoBuffer));
    QCOMPARE(h->state.protoBuffer.bytes().mid(0x71, 4).toHex(' '), QByteArray("00 00 ff ff"));
}

// Item 99 and effect 5 have no entries, yet the show succeeds with no notice: both lists keep the
// positions the previous weapon set, and their tags follow the kept positions.
void TstRecordBinding::defaultAmmoWithoutEntryKeepsList()
{
    auto h = startedEditor();
    QVERIFY(h);
    QVERIFY(h->show(weaponRecord())); // Pellet Pack, position 1
    QByteArray record = weaponRecord();
    putField(record, 0x74, 4, 99);
    putField(record, 0x54, 2, 5); // no firing effect carries 5
    QVERIFY(h->show(record));
    QCOMPARE(notices(*h), QStringList());
    auto *ammo = h->control<TagComboBox>("WDefaultAmmo");
    auto *effect = h->control<TagComboBox>("WFireEffect");
    QCOMPARE(ammo->currentIndex(), 1);
    QCOMPARE(ammo->tag(), QStringLiteral("1"));
    QCOMPARE(effect->currentIndex(), 21);
    QCOMPARE(effect->tag(), QStringLiteral("21"));
}

void TstRecordBinding::groundFrameOutOfListFailsAfterPrice()
{
    auto h = startedEditor();
    QVERIFY(h);
    QVERIFY(h->show(baseRecord(0x50, Misc)));
    QByteArray record = baseRecord(0x50, Misc);
    // Frame 192 is one past the last ground frame, which is 191. The new weight and price are read
    // before the ground frame, so they show; the inventory frame 40 is never reached.
    putField(record, 0x0b, 2, 192);
    putField(record, 0x2f, 2, 77);
    putField(record, 0x33, 4, 88);
    putField(record, 0x37, 2, 40);

    QVERIFY(!h->show(record));
    QCOMPARE(notices(*h), QStringList{OpenError});
    QCOMPARE(valueOf(*h, QStringLiteral("BaseWeight")), QStringLiteral("77"));
    QCOMPARE(valueOf(*h, QStringLiteral("BasePrice")), QStringLiteral("88"));
    QCOMPARE(h->form->ui.BaseGround->tag(), QStringLiteral("192"));
    // The ground list's tag takes 192, but its index stays at 3 from the previous record; the
    // inventory list keeps 16 for both its index and its tag.
    QCOMPARE(h->form->ui.BaseGround->currentIndex(), 3);
    QCOMPARE(h->form->ui.BaseInven->tag(), QStringLiteral("16"));
    QCOMPARE(h->form->ui.BaseInven->currentIndex(), 16);

    // The last frame of the list is no failure.
    putField(record, 0x0b, 2, 191);
    // Clearing the recorded dialogs keeps the earlier failure from counting against the show that
    // follows.
    h->dialogs.clear();
    QVERIFY(h->show(record));
    QCOMPARE(h->form->ui.BaseGround->currentIndex(), 191);
}

// The price is shown as a signed 16-bit number. A zero high half takes the low half as it stands,
// so 00 00 80 00 shows -32768. A high half of FF FF is accepted only with a negative low half, so
// ff ff 7f ff fails, and so does any other high half, as 00 01 00 00 does.
void TstRecordBinding::priceForms_data()
{
    QTest::addColumn<quint32>("price");
    QTest::addColumn<QString>("shown"); // empty: the showing fails

    QTest::newRow("00 00 ff f6") << 0x0000FFF6u << "-10";
    QTest::newRow("ff ff ff f6") << 0xFFFFFFF6u << "-10";
    QTest::newRow("00 00 80 00") << 0x00008000u << "-32768";
    QTest::newRow("ff ff 80 00") << 0xFFFF8000u << "-32768";
    QTest::newRow("00 00 7f ff") << 0x00007FFFu << "32767";
    QTest::newRow("00 01 00 00") << 0x00010000u << "";
    QTest::newRow("ff ff 7f ff") << 0xFFFF7FFFu << "";
}

void TstRecordBinding::priceForms()
{
    QFETCH(quint32, price);
    QFETCH(QString, shown);

    auto h = startedEditor();
    QVERIFY(h);
    QByteArray record = baseRecord(0x50, Misc);
    putField(record, 0x33, 4, price);
    const bool ok = open(*h, record);
    if (shown.isEmpty()) {
        QVERIFY(!ok);
        QCOMPARE(notices(*h), QStringList{OpenError});
        return;
    }
    QVERIFY(ok);
    QCOMPARE(valueOf(*h, QStringLiteral("BasePrice")), shown);

    // Stored unchanged, the price keeps the form it had.
    QVERIFY(h->commands->binder().StoreRecord(h->state.protoBuffer));
    QCOMPARE(notices(*h), QStringList());
    QByteArray expected = record;
    QCOMPARE(h->state.protoBuffer.bytes().toHex(' '), expected.toHex(' '));
}

void TstRecordBinding::numberTexts_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("lastByte");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<quint32>("bytes");

    // The price box takes 0 through 32767, and leading zeros are dropped, so "007" stores 7;
    // 32768, 99999 and an empty box are refused at Save.
    QTest::newRow("price 32767") << "BasePrice" << 0x33 << "32767" << true << 0x00007FFFu;
    QTest::newRow("price 0") << "BasePrice" << 0x33 << "0" << true << 0u;
    QTest::newRow("price 007") << "BasePrice" << 0x33 << "007" << true << 7u;
    QTest::newRow("price 32768") << "BasePrice" << 0x33 << "32768" << false << 0u;
    QTest::newRow("price 99999") << "BasePrice" << 0x33 << "99999" << false << 0u;
    QTest::newRow("price empty") << "BasePrice" << 0x33 << "" << false << 0u;
    // An amount takes one leading minus: "-5" stores 0xFFFFFFFB and "-0" stores 0, while a minus
    // alone, doubled, trailing or in the middle is refused at Save.
    QTest::newRow("amount -5") << "DID1Fast" << 0x48 << "-5" << true << 0xFFFFFFFBu;
    QTest::newRow("amount -0") << "DID1Fast" << 0x48 << "-0" << true << 0u;
    QTest::newRow("amount lone minus") << "DID1Fast" << 0x48 << "-" << false << 0u;
    QTest::newRow("amount two minus") << "DID1Fast" << 0x48 << "--5" << false << 0u;
    QTest::newRow("amount minus after") << "DID1Fast" << 0x48 << "5-" << false << 0u;
    QTest::newRow("amount minus between") << "DID1Fast" << 0x48 << "1-2" << false << 0u;
}

void TstRecordBinding::numberTexts()
{
    QFETCH(QString, box);
    QFETCH(int, lastByte);
    QFETCH(QString, typed);
    QFETCH(bool, stored);
    QFETCH(quint32, bytes);

    auto h = startedEditor();
    QVERIFY(h);
    const QByteArray record = drugRecord();
    QVERIFY(open(*h, record));
    // applyEdits must succeed, so every typed text, refused ones included, reaches the box; the
    // refusal is raised by Save.
    QVERIFY(applyEdits(*h, {box + u'=' + typed}));
    h->commands->Save();

    QByteArray expected = record;
    if (stored) {
        QCOMPARE(notices(*h), QStringList());
        putField(expected, lastByte, 4, bytes);
        QCOMPARE(openFileBytes(*h).toHex(' '), expected.toHex(' '));
    } else {
        // On refusal the record stays marked as changed, and neither the file nor the in-memory
        // field changes.
        QCOMPARE(notices(*h), QStringList{UnvalidValue});
        QVERIFY(h->state.edit.recordDirty);
        QCOMPARE(openFileBytes(*h), record);
        // The four bytes ending at lastByte are those of the edited field.
        QCOMPARE(h->state.protoBuffer.bytes().mid(lastByte - 3, 4), record.mid(lastByte - 3, 4));
    }
}

void TstRecordBinding::emptiedPriceFailsAfterWeight()
{
    auto h = startedEditor();
    QVERIFY(h);
    const QByteArray record = weaponRecord();
    QVERIFY(open(*h, record));
    // The weight is stored before the emptied price; the ground frame and the minimum damage would
    // follow it.
    QVERIFY(applyEdits(*h, {"BaseWeight=12", "BasePrice=", "BaseGround@9", "WMinDmg=99"}));

    h->commands->Save();
    QCOMPARE(notices(*h), QStringList{UnvalidValue});
    // The weight was stored before the price failed, but into a copy: the
    // record in memory stays as opened until a save succeeds.
    QCOMPARE(h->state.protoBuffer.bytes().toHex(' '), record.toHex(' '));
    QCOMPARE(openFileBytes(*h), record);
    QVERIFY(h->state.edit.recordDirty);
    // Save stays enabled after the failure, so the user can correct the price and save again.
    QVERIFY(h->form->ui.CommandSave->isEnabled());
}

void TstRecordBinding::fireSoundStoredLast()
{
    auto h = startedEditor();
    QVERIFY(h);
    const QByteArray record = weaponRecord();
    QVERIFY(open(*h, record));
    // 300 does not fit the fire sound's single byte; the other four edits are valid.
    QVERIFY(applyEdits(*h, {"WFireSound=300", "WCapacity=99", "WMode1@1", "WAmmoType@3", "WStrength=8"}));

    h->commands->Save();
    QCOMPARE(notices(*h), QStringList{UnvalidValue});
    // The fields stored before the fire sound went into a copy that was
    // never saved.
    QCOMPARE(h->state.protoBuffer.bytes().toHex(' '), record.toHex(' '));
    QCOMPARE(openFileBytes(*h), record);

    // With a fire sound a byte holds, every edit is saved.
    QVERIFY(applyEdits(*h, {"WFireSound=255"}));
    // The recorded dialogs were not cleared, so the one notice still listed is the first save's;
    // this save adds none.
    h->commands->Save();
    QCOMPARE(notices(*h), QStringList{UnvalidValue});
    QByteArray expected = record;
    putField(expected, 0x78, 2, 99);
    // WMode1@1 sets the low nibble to 1 while the untouched second mode keeps 4, giving 0x41;
    // WAmmoType@3 stores 3, and WStrength stores 8.
    expected[0x1b] = char(0x41);
    putField(expected, 0x70, 2, 3);
    putField(expected, 0x58, 2, 8);
    expected[0x79] = char(255);
    QCOMPARE(h->state.protoBuffer.bytes().toHex(' '), expected.toHex(' '));
    QCOMPARE(openFileBytes(*h).toHex(' '), expected.toHex(' '));
}

void TstRecordBinding::ammoTypeWithoutSelection()
{
    auto h = startedEditor();
    QVERIFY(h);
    QVERIFY(h->show(ammoRecord()));
    QByteArray record = ammoRecord();
    // 0xFFFF in the calibre field matches no entry, so the list shows no selection (index -1) and
    // its tag becomes "-1".
    putField(record, 0x3c, 2, 0xFFFF); // 0x39-0x3A keep the pattern
    QVERIFY(h->show(record));
    auto *calibre = h->control<TagComboBox>("AmAmmoType");
    QCOMPARE(calibre->currentIndex(), -1);
    QCOMPARE(calibre->tag(), QStringLiteral("-1"));

    // Untouched, the list stores nothing: the calibre keeps its two bytes
    // and the pattern before them.
    QVERIFY(applyEdits(*h, {"AmCapacity=21"}));
    QVERIFY(h->commands->binder().StoreRecord(h->state.protoBuffer));
    QCOMPARE(notices(*h), QStringList());
    QByteArray expected = record;
    // Only the capacity is written, four wide, clearing 0x3D-0x3E; the calibre bytes and the
    // pattern before them stay as they were.
    putField(expected, 0x40, 4, 21);
    QCOMPARE(h->state.protoBuffer.bytes().toHex(' '), expected.toHex(' '));

    QVERIFY(h->show(expected));
    QCOMPARE(calibre->currentIndex(), -1);
}

void TstRecordBinding::shortRecord_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QStringList>("zeros");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QByteArray>("expected"); // the record saved, when the save succeeds

    // Fields past the end show as 0. Left alone, they store nothing; an edit
    // of one fails the save, and nothing of it is kept in memory.
    {
        // In a 0x60-byte drug record, the fields ending at 0x60 and beyond are absent and show 0.
        // The picks and DID1Fast fall inside, but DAddRate, ending at 0x74, lies past the end, so
        // the save fails and the record stays as opened.
        const QByteArray r = drugRecord(0x60);
        QTest::newRow("drug of 0x60 bytes, addiction rate edited")
            << r << QStringList{"DID3Mid=0", "DLongBegin=0", "DAddRate=0", "DAddBegin=0", "DID3Long=0"}
            << QStringList{"DID1@39", "DID2@6", "DID3@0", "DAddRate=7", "DID1Fast=3"} << true << r;
    }
    {
        const QByteArray r = armorRecord(0x50);
        QByteArray e = r;
        // ArAC and ArDR end at 0x3C and 0x40, inside the 0x50 bytes, and are stored; ArDT ends at
        // 0x5C, outside, so changing it from the shown 0 to 4 fails the save.
        putField(e, 0x3c, 4, 30);
        putField(e, 0x40, 4, 40);
        QTest::newRow("armor of 0x50 bytes")
            << r << QStringList{"ArDREle=0", "ArDT=0", "ArDTExp=0"} << QStringList{"ArAC=30", "ArDR=40"} << false << e;
        QTest::newRow("armor of 0x50 bytes, threshold edited")
            << r << QStringList{"ArDREle=0", "ArDT=0", "ArDTExp=0"} << QStringList{"ArAC=30", "ArDT=4"} << true << r;
    }
    {
        const QByteArray r = weaponRecord(0x60);
        QByteArray e = r;
        // WMode2@1 puts code 1 in the high nibble of 0x43, giving 0x13.
        e[0x1b] = char(0x13);
        QTest::newRow("weapon of 0x60 bytes")
            << r << QStringList{"WFireSound=0", "WCapacity=0", "WAmmoType=0"} << QStringList{"WMode2@1"} << false << e;
    }
    {
        // The record ends at 0x30: the weight (bytes to 0x2F) is inside, and retyping its shown
        // value stores nothing; the price ends at 0x33, outside, so editing it fails.
        const QByteArray r = baseRecord(0x31, Key);
        QTest::newRow("key of 0x31 bytes, weight retyped")
            << r << QStringList{"BasePrice=0", "BaseInven=0"} << QStringList{"BaseWeight=25"} << false << r;
        QTest::newRow("key of 0x31 bytes, price edited")
            << r << QStringList{"BasePrice=0", "BaseInven=0"} << QStringList{"BasePrice=5"} << true << r;
    }
}

void TstRecordBinding::shortRecord()
{
    QFETCH(QByteArray, record);
    QFETCH(QStringList, zeros);
    QFETCH(QStringList, edits);
    QFETCH(bool, fails);
    QFETCH(QByteArray, expected);

    auto h = startedEditor();
    QVERIFY(h);
    QVERIFY(open(*h, record));
    QCOMPARE(notices(*h), QStringList());
    for (const QString &entry : zeros) {
        const QString name = entry.section(u'=', 0, 0);
        QCOMPARE(name + u'=' + valueOf(*h, name), entry);
    }

    QVERIFY(applyEdits(*h, edits));
    h->commands->Save();
    QCOMPARE(notices(*h), fails ? QStringList{UnvalidValue} : QStringList());
    // The record stays marked as changed exactly when the save failed.
    QCOMPARE(h->state.edit.recordDirty, fails);
    QCOMPARE(h->state.protoBuffer.bytes().toHex(' '), expected.toHex(' '));
    QCOMPARE(openFileBytes(*h).toHex(' '), expected.toHex(' '));
}

void TstRecordBinding::unknownItemTypeChangesNothing_data()
{
    QTest::addColumn<int>("itemType");
    QTest::newRow("7") << 7;
    QTest::newRow("128") << 128;
    QTest::newRow("255") << 255;
}

void TstRecordBinding::unknownItemTypeChangesNothing()
{
    QFETCH(int, itemType);

    auto h = startedEditor();
    QVERIFY(h);
    QVERIFY(h->show(weaponRecord()));
    const QStringList before = windowState(*h);

    // Every field differs from the weapon's, so any control it reached would show.
    QByteArray record = drugRecord();
    // The item number, weight and ground frame are changed so that each differs from the weapon's;
    // any control the unknown-type show reached would then differ in windowState.
    putField(record, 0x03, 2, 5);
    putField(record, 0x2f, 2, 7);
    putField(record, 0x0b, 2, 8);
    record[0x23] = char(itemType);
    QVERIFY(!h->show(record));
    QCOMPARE(notices(*h), QStringList{UnknownType});
    // The type code is still recorded even though the show is refused and the window is left as it
    // was.
    QCOMPARE(h->state.edit.ItemType, itemType);
    QCOMPARE(windowState(*h), before);
}

// Item n's name is looked up on the message line numbered n*100, and its description on n*100+1:
// 12 uses 1200 and 1201, 0 uses 000 and 001, and -5 uses -500 and -501.
void TstRecordBinding::nameAndDescription_data()
{
    QTest::addColumn<QByteArray>("messages");
    QTest::addColumn<int>("itemNumber");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("enabled");
    // The whole message file after the name is changed to Dagger and saved;
    // none when the row does not save.
    QTest::addColumn<QByteArray>("saved");
    const QByteArray noSave;

    QTest::newRow("name and description")
        << EditorHarness::defaultMessages() << 12 << "Knife"
        << "A sharp blade." << true << EditorHarness::defaultMessages().replace("{1200}{}{Knife}", "{1200}{}{Dagger}");
    // Item 7 has no name line, so the name shows empty and the description "none", with the box
    // disabled.
    QTest::newRow("no name line") << EditorHarness::defaultMessages() << 7 << ""
                                  << "none" << false << noSave;
    QTest::newRow("name on the last line") << QByteArray("{10}{}{x}\r\n{1200}{}{Knife}\r\n") << 12 << "Knife"
                                           << "none" << false << noSave;
    // The description line is there but not next to the name's: the box shows
    // none, and a save must leave that line as it is.
    QTest::newRow("line between") << QByteArray("{1200}{}{Knife}\r\n{10}{}{x}\r\n{1201}{}{Sharp.}\r\n") << 12 << "Knife"
                                  << "none" << false
                                  << QByteArray("{1200}{}{Dagger}\r\n{10}{}{x}\r\n{1201}{}{Sharp.}\r\n");
    // With the name number repeated, the first line and the description line right after it are
    // used.
    QTest::newRow("first of two") << QByteArray(
        "{1200}{}{First}\r\n{1201}{}{One}\r\n{1200}{}{Second}\r\n{1201}{}{Two}\r\n")
                                  << 12 << "First"
                                  << "One" << true << noSave;
    QTest::newRow("empty texts") << QByteArray("{1200}{}{}\r\n{1201}{}{}\r\n") << 12 << ""
                                 << "" << true << noSave;
    QTest::newRow("item 0") << QByteArray("{000}{}{Nothing}\r\n{001}{}{Empty.}\r\n") << 0 << "Nothing"
                            << "Empty." << true << noSave;
    QTest::newRow("negative item") << QByteArray("{-500}{}{Odd}\r\n{-501}{}{Below zero.}\r\n") << -5 << "Odd"
                                   << "Below zero." << true << noSave;
    // With a blank after the closing brace, the name keeps that brace, as "Knife}" here records.
    QTest::newRow("blank after the closing brace")
        << QByteArray("{10}{}{x}\r\n{1200}{}{Knife} \r\n{1201}{}{Sharp.}\r\n") << 12 << "Knife}"
        << "Sharp." << true << noSave;
    // A name line ending right after its opening brace makes the show fail.
    QTest::newRow("name line too short") << QByteArray("{10}{}{x}\r\n{1200}{}{\r\n") << 12 << "<fails>"
                                         << "" << false << noSave;
}

void TstRecordBinding::nameAndDescription()
{
    QFETCH(QByteArray, messages);
    QFETCH(int, itemNumber);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(bool, enabled);
    QFETCH(QByteArray, saved);

    auto h = startedEditor(messages);
    QVERIFY(h);
    // The row that fails shows nothing before; every other row first shows item 12, so a row that
    // kept stale texts would still read Knife and A sharp blade.
    if (name != QStringLiteral("<fails>"))
        QVERIFY(h->show(baseRecord(0x50, Misc))); // item 12, so the lookup must replace its texts
    QByteArray record = baseRecord(0x50, Misc);
    putField(record, 0x03, 2, quint32(itemNumber));

    if (name == QStringLiteral("<fails>")) {
        QVERIFY(!h->show(record));
        QCOMPARE(notices(*h), QStringList{OpenError});
        return;
    }
    QVERIFY(open(*h, record));
    QCOMPARE(notices(*h), QStringList());
    QCOMPARE(h->form->ui.BaseID->text(), QString::number(itemNumber));
    QCOMPARE(h->form->ui.BaseName->text(), name);
    QCOMPARE(h->form->ui.BaseDes->text(), description);
    QCOMPARE(h->form->ui.BaseDes->isEnabled(), enabled);
    // Opening does not mark the message text as changed; typing a new name does, and a successful
    // Save clears the mark again.
    QVERIFY(!h->state.edit.textDirty);
    if (saved.isEmpty())
        return;

    QVERIFY(applyEdits(*h, {QStringLiteral("BaseName=Dagger")}));
    QVERIFY(h->state.edit.textDirty);
    h->commands->Save();
    QCOMPARE(notices(*h), QStringList());
    QVERIFY(!h->state.edit.textDirty);
    QCOMPARE(h->messageFileBytes(), saved);
}

// A shown description is new text: the caret at its start, and nothing the
// user typed before can be undone into it.
void TstRecordBinding::shownDescriptionStartsFresh()
{
    auto h = startedEditor();
    QVERIFY(h);
    const QByteArray record = baseRecord(0x50, Misc);
    QVERIFY(h->show(record));
    DescriptionEdit *des = h->form->ui.BaseDes;
    des->setFocus();
    des->moveCursor(QTextCursor::End);
    // Text typed at the end marks the box as edited before the same record is shown again.
    QTest::keyClicks(des, QStringLiteral(" Rusty."));
    QCOMPARE(des->text(), QStringLiteral("A sharp blade. Rusty."));

    QVERIFY(h->show(record));
    QCOMPARE(des->text(), QStringLiteral("A sharp blade."));
    // After a show, the caret is at position 0, and the undo history is empty, so Ctrl+Z cannot
    // bring back " Rusty.".
    QCOMPARE(des->textCursor().position(), 0);
    QVERIFY(!des->document()->isUndoAvailable());
    QTest::keyClick(des, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(des->text(), QStringLiteral("A sharp blade."));
    // Typed text lands at the caret's start position, ahead of the shown description.
    QTest::keyClicks(des, QStringLiteral("Old "));
    QCOMPARE(des->text(), QStringLiteral("Old A sharp blade."));
}

// Showing the description the box holds already changes nothing in its
// document, so nothing is laid out again; it is still fresh text, and still
// a change of the text to the change marks.
void TstRecordBinding::sameDescriptionNotLaidOutAgain()
{
    auto h = startedEditor();
    QVERIFY(h);
    const QByteArray record = baseRecord(0x50, Misc);
    QVERIFY(h->show(record));
    DescriptionEdit *des = h->form->ui.BaseDes;
    des->setFocus();
    des->moveCursor(QTextCursor::End);
    QTest::keyClicks(des, QStringLiteral(" Rusty."));
    // Seven Backspaces remove the seven characters of " Rusty.", leaving the shown text but an
    // undo history behind it.
    for (int i = 0; i < 7; ++i)
        QTest::keyClick(des, Qt::Key_Backspace);
    QCOMPARE(des->text(), QStringLiteral("A sharp blade."));
    QVERIFY(des->document()->isUndoAvailable());

    // contentsChange counts edits to the document's content, while textChanged counts the box's
    // own announcement; the show must produce none of the first and exactly one of the second.
    QSignalSpy changes(des->document(), &QTextDocument::contentsChange);
    QSignalSpy announced(des, &QPlainTextEdit::textChanged);
    // ShowRecord with no argument shows the buffer already held, as Reset does, so the description
    // it puts in equals the text the box holds.
    QVERIFY(h->commands->binder().ShowRecord()); // as Reset does
    QCOMPARE(changes.count(), 0);
    QCOMPARE(announced.count(), 1);
    QVERIFY(h->state.edit.textDirty);
    QCOMPARE(des->text(), QStringLiteral("A sharp blade."));
    QCOMPARE(des->textCursor().position(), 0);
    QVERIFY(!des->textCursor().hasSelection());
    QVERIFY(!des->document()->isUndoAvailable());
    QTest::keyClick(des, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(des->text(), QStringLiteral("A sharp blade."));

    // Another description is put in.
    QByteArray other = record;
    // Item 5 has its own description in the default messages, so this show does change the
    // document.
    putField(other, 0x03, 2, 5);
    QVERIFY(h->show(other));
    QVERIFY(changes.count() > 0);
    QCOMPARE(des->text(), QStringLiteral("A plain knife."));
}

void TstRecordBinding::resetPutsBackShownValues()
{
    auto h = startedEditor();
    QVERIFY(h);
    const QByteArray record = weaponRecord();
    QVERIFY(open(*h, record));
    const QStringList shown = windowState(*h);

    // The edits reach the common fields, both attack modes, two more lists, a number, the fire
    // sound (with a value too large for its byte) and the name, so Reset has to undo every kind of
    // control.
    QVERIFY(applyEdits(*h,
                       {"BaseWeight=99", "BasePrice=1", "BaseGround@9", "WMode1@7", "WMode2@0", "WDefaultAmmo@2",
                        "WFireEffect@3", "WMinDmg=77", "WFireSound=300", "BaseName=Spoon"}));
    QTest::keyClicks(h->form->ui.BaseDes, QStringLiteral(" Rusty."));
    QVERIFY(h->state.edit.recordDirty);
    QVERIFY(h->state.edit.textDirty);
    QVERIFY(windowState(*h) != shown);

    // Clicking the button goes through the same path a user takes. The whole window state, the
    // changed marks, the buffer and the file must all return to the state right after opening.
    h->form->ui.CommandReset->click();
    QCOMPARE(notices(*h), QStringList());
    QCOMPARE(windowState(*h), shown);
    QVERIFY(!h->state.edit.recordDirty);
    QVERIFY(!h->state.edit.textDirty);
    QCOMPARE(h->state.protoBuffer.bytes(), record);
    QCOMPARE(openFileBytes(*h), record);
}

void TstRecordBinding::resetAfterFailedStoreShowsRecordAsOpened()
{
    auto h = startedEditor();
    QVERIFY(h);
    const QByteArray record = armorRecord();
    QVERIFY(open(*h, record));
    // The emptied price makes the save fail after the weight has been stored into its copy.
    QVERIFY(applyEdits(*h, {"BaseWeight=42", "BasePrice=", "ArAC=3"}));
    h->commands->Save();
    QCOMPARE(notices(*h), QStringList{UnvalidValue});

    // Nothing of the failed save stays: Reset shows the record as opened.
    h->form->ui.CommandReset->click();
    // Reset shows the opened values, 25, 500 and 21, not the 42 stored before the failure, so the
    // failed save left nothing in the buffer.
    QCOMPARE(valueOf(*h, QStringLiteral("BaseWeight")), QStringLiteral("25"));
    QCOMPARE(valueOf(*h, QStringLiteral("BasePrice")), QStringLiteral("500"));
    QCOMPARE(valueOf(*h, QStringLiteral("ArAC")), QStringLiteral("21"));
    QVERIFY(!h->state.edit.recordDirty);
    QVERIFY(!h->form->ui.CommandSave->isEnabled());
}

void TstRecordBinding::samplesRoundTrip_data()
{
    QTest::addColumn<QString>("path");

    // The sample message file is decoded as windows-1252 for the preview lookup.
    const std::optional<MessageLines> lines =
        MessageLines::fromBytes(sampleMessages(), CodePage::named(QStringLiteral("windows-1252")));
    QVERIFY(lines);
    const QDir samples(QStringLiteral(PW_SAMPLES_DIR));
    const QStringList files =
        samples.entryList({QStringLiteral("*.pro"), QStringLiteral("*.PRO")}, QDir::Files, QDir::Name);
    // Both letter cases of the extension are listed. A file the preview cannot read fails the data
    // function itself; files the preview marks as not item files get no row.
    for (const QString &file : files) {
        const QString path = samples.filePath(file);
        const std::optional<QString> preview = ItemPreview::PreviewItemName(path, *lines);
        QVERIFY2(preview, qPrintable(path));
        if (*preview != ItemPreview::notItemFile())
            QTest::newRow(qPrintable(file)) << path;
    }
}

void TstRecordBinding::samplesRoundTrip()
{
    QFETCH(QString, path);

    auto h = startedEditor(sampleMessages());
    QVERIFY(h);
    const QByteArray bytes = readFile(path);
    QVERIFY(!bytes.isEmpty());
    // Showing a sample and storing it untouched must reproduce every byte, with no notice.
    QVERIFY(h->show(bytes));
    QVERIFY(h->commands->binder().StoreRecord(h->state.protoBuffer));
    QCOMPARE(notices(*h), QStringList());
    QCOMPARE(h->state.protoBuffer.bytes().toHex(' '), bytes.toHex(' '));
}

// Fields shown from fewer bytes than they are stored in (or, for 4-byte
// fields, through 16 bits) keep every byte while another field changes, and
// are stored by the width-4 rule once the user changes them.
void TstRecordBinding::lossyShowsKeptUntilChanged_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QByteArray>("expected");

    QByteArray weight = knifeRecord(40);
    // Only the low half FF FF is shown, as -1. Changing the price must keep all four weight bytes;
    // changing the weight writes all four anew.
    putField(weight, 0x2f, 4, 0x3FFFFFFF); // shown as -1
    QByteArray priced = weight;
    putField(priced, 0x33, 4, 123);
    QTest::newRow("weight 3F FF FF FF, price changed") << weight << QStringList{"BasePrice=123"} << priced;
    QByteArray reweighed = weight;
    putField(reweighed, 0x2f, 4, 5);
    QTest::newRow("weight 3F FF FF FF, weight changed") << weight << QStringList{"BaseWeight=5"} << reweighed;

    QByteArray ammo = ammoRecord();
    // Capacity shows the low half 0x0014 as 20, and the 01 in the high half survives while another
    // field changes.
    putField(ammo, 0x40, 4, 0x00010014); // AmCapacity shown as 20
    QByteArray ammoOther = ammo;
    putField(ammoOther, 0x44, 4, 7);
    QTest::newRow("ammo 00 01 00 14, AC modifier changed") << ammo << QStringList{"AmAC=7"} << ammoOther;
    QByteArray ammoSame = ammo;
    // Typing "020" gives the shown 20, and "-20" the shown AC modifier, so neither counts as a
    // change and the record stays byte for byte.
    QTest::newRow("ammo 00 01 00 14, capacity retyped as 020")
        << ammo << QStringList{"AmCapacity=020", "AmAC=-20"} << ammoSame;
    QByteArray ammoChanged = ammo;
    putField(ammoChanged, 0x40, 4, 21);
    QTest::newRow("ammo 00 01 00 14, capacity changed") << ammo << QStringList{"AmCapacity=21"} << ammoChanged;

    QByteArray armor = armorRecord();
    // The armor class shows the low half 00 05 as 5; changing it to 6 writes 00 00 00 06.
    putField(armor, 0x3c, 4, 0x12340005); // armor class shown as 5
    QByteArray armorOther = armor;
    putField(armorOther, 0x40, 4, 33);
    QTest::newRow("armor class 12 34 00 05, DR changed") << armor << QStringList{"ArDR=33"} << armorOther;
    QByteArray armorChanged = armor;
    putField(armorChanged, 0x3c, 4, 6);
    QTest::newRow("armor class 12 34 00 05, changed") << armor << QStringList{"ArAC=6"} << armorChanged;
}

void TstRecordBinding::lossyShowsKeptUntilChanged()
{
    QFETCH(QByteArray, record);
    QFETCH(QStringList, edits);
    QFETCH(QByteArray, expected);

    auto h = startedEditor();
    QVERIFY(h);
    QVERIFY(open(*h, record));
    // Save must report nothing, and both the file and the buffer must equal the expected bytes.
    QVERIFY(applyEdits(*h, edits));
    h->commands->Save();
    QCOMPARE(notices(*h), QStringList());
    QCOMPARE(openFileBytes(*h).toHex(' '), expected.toHex(' '));
    QCOMPARE(h->state.protoBuffer.bytes().toHex(' '), expected.toHex(' '));
}

void TstRecordBinding::textBytesRoundTrip_data()
{
    QTest::addColumn<QString>("page");
    // Ten single-byte Windows code pages; each row checks that every byte survives decoding and
    // encoding through that page.
    for (const char *page : {"windows-1250", "windows-1251", "windows-1252", "windows-1253", "windows-1254",
                             "windows-1255", "windows-1256", "windows-1257", "windows-1258", "windows-874"})
        QTest::newRow(page) << QString::fromLatin1(page);
}

// Every byte but CR and LF, in the name and in the description, shown and
// stored again, comes back as it was.
void TstRecordBinding::textBytesRoundTrip()
{
    QFETCH(QString, page);
    QByteArray bytes;
    // All 256 byte values except CR and LF, 254 bytes in all, since those two end a message line.
    for (int b = 0; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            bytes.append(char(b));
    }
    const QByteArray messages =
        "{1200}{}{" + bytes + "}\r\n{1201}{}{" + bytes + "}\r\n{3100}{}{Pellet Pack}\r\n{3400}{}{Slug Roll}\r\n";
    auto h = std::make_unique<EditorHarness>(messages);
    // The code page is set before start(), so the message file is decoded with it from the first
    // read; the name check confirms the page was found.
    h->state.codePage = CodePage::named(page);
    QCOMPARE(h->state.codePage.name(), page);
    QVERIFY(h->start());
    QVERIFY(open(*h, knifeRecord()));
    QVERIFY(h->form->ui.BaseDes->isEnabled());

    h->commands->MsgEnableSave();
    h->commands->Save();
    QCOMPARE(notices(*h), QStringList());
    QVERIFY(!h->state.edit.textDirty);
    // The saved message file must match the original byte for byte, so every byte decoded through
    // the page has to encode back to itself.
    QCOMPARE(h->messageFileBytes().toHex(' '), messages.toHex(' '));
}

void TstRecordBinding::panelBuiltOnFirstShowAsAtStartUp_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("refused"); // of another type, fails once its panel is shown

    const auto failing = [](QByteArray record) {
        // Ground frame 192 is past the list, so the show fails only after the record's own panel
        // has been shown.
        putField(record, 0x0b, 2, 192); // no such ground frame
        return record;
    };
    QTest::newRow("armor, then a weapon") << armorRecord() << failing(weaponRecord());
    QTest::newRow("container, then a drug") << baseRecord(0x50, Container) << failing(drugRecord());
    QTest::newRow("drug, then ammo") << drugRecord() << failing(ammoRecord());
    QTest::newRow("weapon, then armor") << weaponRecord() << failing(armorRecord());
    QTest::newRow("ammo, then a key") << ammoRecord() << failing(baseRecord(0x50, Key));
    QTest::newRow("misc, then a weapon") << baseRecord(0x50, Misc) << failing(weaponRecord());
    QTest::newRow("key, then a container") << baseRecord(0x50, Key) << failing(baseRecord(0x50, Container));
}

// A panel built the first time its type is shown looks, reads and behaves as
// one built before start-up: the same pixels, places, texts, names and Tab
// order, also after a failed open that built a panel and put the window back.
void TstRecordBinding::panelBuiltOnFirstShowAsAtStartUp()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, refused);
    const auto firstKind = ItemKind(first.at(0x23));
    const auto refusedKind = ItemKind(refused.at(0x23));

    // lazy builds each panel the first time its type is shown; eager builds all panels before
    // start, and the loop below confirms that lazy has built none yet.
    auto lazy = startedEditor();
    QVERIFY(lazy);
    auto eager = std::make_unique<EditorHarness>();
    eager->buildPanels();
    QVERIFY(eager->start());
    eager->form->show();
    for (int code = 0; code < ItemKindCount; ++code)
        QVERIFY(!lazy->form->ui.isPanelBuilt(ItemKind(code)));

    // QVERIFY2 and QCOMPARE return only from this lambda, so the caller checks currentTestFailed
    // after each comparison to stop at the first difference.
    const auto compare = [&](const char *when) {
        const QImage lazyShot = screenshot(*lazy);
        const QImage eagerShot = screenshot(*eager);
        QVERIFY2(!lazyShot.isNull() && lazyShot == eagerShot,
                 qPrintable(QStringLiteral("%1: %2 pixels differ")
                                .arg(QLatin1String(when))
                                .arg(differingPixels(lazyShot, eagerShot))));
        QCOMPARE(visibleState(lazy->form.get()), visibleState(eager->form.get()));
    };
    compare("at start-up");
    if (QTest::currentTestFailed())
        return;

    const auto write = [](EditorHarness &h, const QString &name, const QByteArray &record) {
        QFile file(QDir(h.folder()).filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(record) == record.size();
    };
    // Both harnesses get the same two files and open the first through openGiven, so they differ
    // only in when their panels were built.
    for (EditorHarness *h : {lazy.get(), eager.get()}) {
        QVERIFY(write(*h, QStringLiteral("first.pro"), first));
        QVERIFY(write(*h, QStringLiteral("refused.pro"), refused));
        QVERIFY(h->commands->openGiven(QDir(h->folder()).filePath(QStringLiteral("first.pro"))));
    }
    // Opening the first record builds only its own panel.
    QVERIFY(lazy->form->ui.isPanelBuilt(firstKind));
    QVERIFY(!lazy->form->ui.isPanelBuilt(refusedKind));
    compare("first record shown");
    if (QTest::currentTestFailed())
        return;

    for (EditorHarness *h : {lazy.get(), eager.get()}) {
        // The price typed before the refused open must not survive: the window has to be put back
        // for both harnesses alike.
        typeOver(h->form->ui.BasePrice, QStringLiteral("7"));
        QVERIFY(!h->commands->openGiven(QDir(h->folder()).filePath(QStringLiteral("refused.pro"))));
        QCOMPARE(notices(*h), QStringList{OpenError});
    }
    // The refused record builds its panel, but that panel is left hidden after the failure.
    QVERIFY(lazy->form->ui.isPanelBuilt(refusedKind));
    QVERIFY(lazy->form->ui.FrameAdv[std::size_t(codeOf(refusedKind))]->isHidden());
    compare("after the refused record");
    if (QTest::currentTestFailed())
        return;
    // The panel built for the refused record holds nothing of it.
    lazy->buildPanels();
    QCOMPARE(windowState(*lazy), windowState(*eager));
}

// A pick repaints only its list, over what it paints of the window beneath
// it: what the screen then shows is the window as drawn afresh, each list
// over its frame as a transparent widget is drawn.
void TstRecordBinding::picksRepaintListsAsDrawnAfresh()
{
    auto h = startedEditor();
    QVERIFY(h);
    QVERIFY(h->show(weaponRecord()));
    h->form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(h->form.get()));
    QCoreApplication::processEvents();

    const QList<TagComboBox *> lists = h->form->findChildren<TagComboBox *>();
    int picked = 0;
    for (TagComboBox *list : lists) {
        if (!list->isVisible() || list->count() < 2)
            continue;
        // Each list paints itself opaquely, so a pick repaints only the list and not the window
        // beneath it.
        QVERIFY(list->testAttribute(Qt::WA_OpaquePaintEvent));
        // setCurrentIndex moves each list to the next entry, wrapping to 0 after the last; no
        // activated signal is needed, because only painting is being checked.
        list->setCurrentIndex((list->currentIndex() + 1) % list->count());
        ++picked;
        // Each pick painted on its own, over the one before.
        QCoreApplication::processEvents();
    }
    // At least four visible lists with two or more entries must have been picked, or the
    // comparison would prove little.
    QVERIFY(picked >= 4);
    // grabWindow copies what the screen shows, rather than rendering the widget again as grab()
    // would, so painting leftovers from the picks stay in the image.
    const auto onScreen = [&] { return h->form->screen()->grabWindow(h->form->winId()).toImage(); };
    const QImage picks = onScreen();

    // With opaque painting off and a full repaint, the window is drawn afresh, and it must match
    // the screen left by the picks pixel for pixel.
    for (TagComboBox *list : lists)
        list->setAttribute(Qt::WA_OpaquePaintEvent, false);
    h->form->repaint();
    const QImage afresh = onScreen();
    QVERIFY2(!picks.isNull() && picks == afresh,
             qPrintable(QStringLiteral("%1 pixels differ").arg(differingPixels(picks, afresh))));
}

// QTEST_MAIN creates the application object and runs every private slot in declaration order.
QTEST_MAIN(TstRecordBinding)
#include "tst_record_binding.moc"
