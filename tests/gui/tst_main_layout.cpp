/*
 * Qt Test suite that checks the main editor window built by FormMainLayout::setupUi against a
 * design table, and against the control table, record layout and choice-list fill order that the
 * rest of the editor reads. One Window, built in initTestCase with every panel built, serves the
 * tests that only inspect it. Tests that show panels, edit text or watch panels being built make
 * their own Window, so the shared one keeps its state. Data-driven tests pair a _data function
 * whose row tags are object names with a test that finds its widget through
 * QTest::currentDataTag(). The helpers showOnly, buddyLabels and textFits support the geometry and
 * text-fit checks.
 */
#include "catalogues/ChoiceEntries.h"
#include "record/RecordLayout.h"
#include "ui/BoundedLineEdit.h"
#include "ui/DescriptionEdit.h"
#include "ui/EtchedFrameStyle.h"
#include "ui/FormMainLayout.h"
#include "ui/MainWindowControls.h"
#include "ui/TagComboBox.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QStyleOption>
#include <QTest>

#include <qdrawutil.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The main window as setupUi leaves it, with every type panel built (as
// showing a record of its type builds it), before anything else touches it.
struct Window
{
    // The top-level widget that setupUi fills. It is declared before ui, so it is constructed
    // first and exists when the constructor hands it to setupUi.
    QWidget form;
    FormMainLayout ui;
    // With panelsBuilt false, only what setupUi makes exists and every type panel is left unbuilt,
    // which panelsWaitUntilAskedFor and applicationFontKept rely on.
    explicit Window(bool panelsBuilt = true)
    {
        ui.setupUi(&form);
        // The condition tests panelsBuilt on every pass, so false skips the loop entirely.
        // Otherwise ui.panel is called once for each kind code from 0 to ItemKindCount - 1.
        for (int code = 0; panelsBuilt && code < ItemKindCount; ++code)
            ui.panel(ItemKind(code));
    }
};

// Shows the window with exactly one panel of the panel area visible.
void showOnly(Window &window, QGroupBox *panel)
{
    // The form is shown before the flags are set, so the children's visibility and the layout work
    // below apply to a real, shown window.
    window.form.show();
    // FrameEmpty stays visible only when it is the requested panel. FrameBase is never touched
    // here, so it stays shown in every case.
    window.ui.FrameEmpty->setVisible(panel == window.ui.FrameEmpty);
    for (int code = 0; code < ItemKindCount; ++code) {
        QGroupBox *adv = window.ui.FrameAdv[size_t(code)];
        // The requested panel is built before it is made visible, because an unbuilt panel has no
        // children to lay out or check.
        if (adv == panel)
            window.ui.panel(ItemKind(code));
        adv->setVisible(adv == panel);
    }
    // activate() makes the layout set its children's geometry now rather than on a later event.
    // processEvents then flushes the pending show and layout events, so callers read final
    // positions.
    if (panel->layout())
        panel->layout()->activate();
    QCoreApplication::processEvents();
}

// Collects every QLabel anywhere under frame (findChildren searches recursively) whose buddy is
// control. Labelled controls are expected to have exactly one, and the drug amount boxes none.
QList<QLabel *> buddyLabels(QWidget *frame, QWidget *control)
{
    QList<QLabel *> found;
    for (QLabel *label : frame->findChildren<QLabel *>()) {
        if (label->buddy() == control)
            found.append(label);
    }
    return found;
}

// Checks against contentsRect, which excludes the label's frame and margins. Without word wrap,
// the whole text must fit on one line in both width and height. With wrap, each word must fit the
// width and the wrapped block the height. For example, a 59-pixel-wide label fails as soon as one
// word is wider than 59 pixels, even if the wrapped height fits.
bool textFits(const QLabel *label)
{
    const QRect room = label->contentsRect();
    const QFontMetrics metrics = label->fontMetrics();
    if (!label->wordWrap())
        return metrics.horizontalAdvance(label->text()) <= room.width() && metrics.height() <= room.height();
    // boundingRect with TextWordWrap wraps the text inside room's width, so its height is the
    // total height the wrapped lines need.
    const QRect needed = metrics.boundingRect(room, int(label->alignment()) | Qt::TextWordWrap, label->text());
    // Every word must fit on a line of its own, and all lines in the height.
    for (const QString &word : label->text().split(u' ', Qt::SkipEmptyParts)) {
        if (metrics.horizontalAdvance(word) > room.width())
            return false;
    }
    return needed.height() <= room.height();
}

// The text by which the percent labels are recognised in percentSignsFollowTheirBoxes.
const QString percentSign = QStringLiteral("%");

} // namespace

// QTest runs the private slots in declaration order, with initTestCase first. m_window is shared
// by every test that only reads the window.
class TstMainLayout : public QObject
{
    Q_OBJECT

private slots:
    // Builds the shared window once, before any test function. controls, numericBoxes and the
    // other read-only tests dereference m_window and depend on it.
    void initTestCase();

    void controls_data();
    void controls();
    void controlTableHoldsTheDesignedControls();
    void numericBoxesAndKeyFlags();
    void choiceListsInFillOrder();
    void listsSizedAsTheirMinimumLength();
    void layoutRowsFitTheirControls();
    void panelsWaitUntilAskedFor();
    void applicationFontKept();

    void window();
    void commandButtons_data();
    void commandButtons();
    void framesAndLine_data();
    void framesAndLine();
    void etchedFramePixels_data();
    void etchedFramePixels();
    void fonts_data();
    void fonts();
    void stateWithoutRecord();
    void panelNotes_data();
    void panelNotes();

    void nothingOverlapsOrIsCut_data();
    void nothingOverlapsOrIsCut();
    void percentSignsFollowTheirBoxes();
    void drugHeadingsAndLine();
    void reloadApNeverShows();

    void descriptionEditing_data();
    void descriptionEditing();
    void descriptionProgramTextKeptWhole();
    void descriptionInputMethodCommit();
    void nameLongerThanLimit();

private:
    // Owned here and destroyed with the test object. It is built with all panels, so its lists
    // hold every control.
    std::unique_ptr<Window> m_window;
};

void TstMainLayout::initTestCase()
{
    m_window = std::make_unique<Window>();
}

// The controls of the base frame and the panels as the design lists them.
void TstMainLayout::controls_data()
{
    // panel is -1 for the base frame, otherwise the item kind code that indexes FrameAdv. A limit
    // of 0 means no lengthLimit property is checked, a keyFlag of 0 means the property must be
    // absent, and percent says a "%" label follows the box.
    QTest::addColumn<int>("panel");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<int>("keyFlag");
    QTest::addColumn<bool>("percent");

    const QString num = QStringLiteral("BoundedLineEdit");
    const QString list = QStringLiteral("TagComboBox");
    const QString caption = QStringLiteral("QLabel");
    // Each row's tag is the control's object name, which controls() reads back with currentDataTag
    // to look the control up both in the table and in the window.
    auto row = [](const char *name, int panel, const char *label, const QString &className, int limit,
                  const char *toolTip, int keyFlag, bool percent) {
        QTest::newRow(name) << panel << QString::fromLatin1(label) << className << limit << QString::fromLatin1(toolTip)
                            << keyFlag << percent;
    };

    // Caption rows are QLabels that display values: no length limit and no key flag.
    row("BaseID", -1, "Item ID", caption, 0, "item id", 0, false);
    row("BaseType", -1, "Item Type", caption, 0, "item type", 0, false);
    row("BaseWeight", -1, "Weight", num, 3, "item weight", 1, false);
    row("BaseName", -1, "Item Name", num, 30, "item name from pro_item.msg file", 0, false);
    row("BasePrice", -1, "Price", num, 5, "item standard price", 1, false);
    row("BaseDes", -1, "Description", QStringLiteral("DescriptionEdit"), 255, "item description from pro_item.msg file",
        0, false);
    row("BaseInven", -1, "Inven Frame", list, 0, "which frame is shown when item in inventory,list from inven.lst file",
        0, false);
    row("BaseGround", -1, "Ground Frame", list, 0,
        "which frame file is shown when item on ground, list from items.lst file", 0, false);

    row("ArDR", 0, "Normal Dmg Resistance", num, 3, "normal dmg resistance", 1, true);
    row("ArAC", 0, "Armor Class", num, 2, "armor class bonus", 1, false);
    row("ArDRLaser", 0, "DR Laser", num, 3, "lase dmg resistance", 1, true);
    row("ArDRFire", 0, "DR Fire", num, 3, "fire dmg resistance", 1, true);
    row("ArDRExp", 0, "DR Explosion", num, 3, "explosion dmg resistance", 1, true);
    row("ArDREMP", 0, "DR EMP", num, 3, "EMP dmg resistance", 1, true);
    row("ArDRPla", 0, "DR Plasma", num, 3, "plasma dmg resistance", 1, true);
    row("ArDREle", 0, "DR Electrical", num, 3, "electrical dmg resistance", 1, true);
    row("ArDT", 0, "Normal Dmg Threshold", num, 3, "normal dmg threshold", 1, false);
    row("ArDTLaser", 0, "DT Laser", num, 2, "laser dmg threshold", 1, false);
    row("ArDTFire", 0, "DT Fire", num, 2, "fire dmg threshold", 1, false);
    row("ArDTExp", 0, "DT Explosion", num, 2, "explosion dmg threshold", 1, false);
    row("ArDTEMP", 0, "DT EMP", num, 2, "EMP dmg threshold", 1, false);
    row("ArDTPla", 0, "DT Plasma", num, 2, "plasma dmg threshold", 1, false);
    row("ArDTEle", 0, "DT Electrical", num, 2, "electrical dmg threshold", 1, false);

    row("DID1", 2, "Effect Stat 1", list, 0, "1st stat this drug effects", 0, false);
    row("DID2", 2, "Effect Stat 2", list, 0, "2nd stat this drug effects", 0, false);
    row("DID3", 2, "Effect Stat 3", list, 0, "3rd stat this drug effects", 0, false);
    // The nine drug amount boxes have no buddy label and no tool tip. Each has a limit of 4 digits
    // and keyFlag 2, and they are named by row (1 to 3) and column (Fast, Mid, Long).
    for (const char *name :
         {"DID1Fast", "DID1Mid", "DID1Long", "DID2Fast", "DID2Mid", "DID2Long", "DID3Fast", "DID3Mid", "DID3Long"})
        row(name, 2, "", num, 4, "", 2, false);
    row("DMidBegin", 2, "Mid-time Begin Time", num, 5, "minutes after use this drug", 1, false);
    row("DLongBegin", 2, "Long-time Begin Time", num, 5, "minutes after use this drug", 1, false);
    row("DAddRate", 2, "Addiction Rate", num, 4, "addiction rate", 1, true);
    row("DAddBegin", 2, "Addiction Begin Time", num, 5, "minutes after use this drug", 1, false);

    row("WMinDmg", 3, "Min Dmg", num, 4, "min damage", 1, false);
    row("WMaxDmg", 3, "Max Dmg", num, 4, "max damage", 1, false);
    row("WStrength", 3, "Strength", num, 1, "required strength to use this weapon", 1, false);
    row("WMode1", 3, "At Mode1", list, 0, "first attack mode", 0, false);
    row("WMode1Range", 3, "Mode1 Range", num, 3, "fire range", 1, false);
    row("WMode1Ap", 3, "Mode1 AP", num, 1, "fire AP", 1, false);
    row("WMode2", 3, "At Mode2", list, 0, "second attack mode", 0, false);
    row("WMode2Range", 3, "Mode2 Range", num, 2, "fire range", 1, false);
    row("WMode2Ap", 3, "Mode2 AP", num, 1, "fire AP", 1, false);
    row("WDmgType", 3, "Dmg Type", list, 0, "", 0, false);
    row("WRound", 3, "Burst Round", num, 3, "only effect when AT mode is burst", 1, false);
    // The only numeric-looking box with keyFlag 0. controls() also expects it to be hidden, and
    // numericBoxesAndKeyFlags expects it outside numericBoxes.
    row("WReloadAp", 3, "Reload AP", num, 1, "", 0, false);
    row("WAmmoType", 3, "Ammo Type", list, 0, "which ammo used by this weapon", 0, false);
    row("WDefaultAmmo", 3, "Default Ammo", list, 0, "default used ammo file id", 0, false);
    row("WHoldFrame", 3, "Hold Frame", list, 0, "which frame is shown when weapon is in hand", 0, false);
    row("WFireEffect", 3, "Firing Frame", list, 0, "which frame is shown when weapon firing", 0, false);
    row("WCapacity", 3, "Ammo Capacity", num, 3, "ammo capacity of weapon", 1, false);
    row("WFireSound", 3, "Fire Sound ID", num, 3, "which sound is used when weapon firing", 1, false);

    row("AmAmmoType", 4, "Ammo Type", list, 0, "ammo type", 0, false);
    row("AmCapacity", 4, "Magizine Capacity", num, 3, "ammo numbers in one magizine", 1, false);
    row("AmAC", 4, "AC Modifier", num, 3, "anti-AC modifier", 2, true);
    row("AmACDmg", 4, "AC Dmg Modifier", num, 2, "anti-AC damage modifier", 1, false);
    row("AmDR", 4, "DR Modifier", num, 3, "anti-DR modifier", 2, true);
    row("AmDRDmg", 4, "DR Dmg Modifier", num, 2, "anti-DR damage modifier", 1, false);
}

void TstMainLayout::controls()
{
    QFETCH(int, panel);
    QFETCH(QString, label);
    QFETCH(QString, className);
    QFETCH(int, limit);
    QFETCH(QString, toolTip);
    QFETCH(int, keyFlag);
    QFETCH(bool, percent);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    FormMainLayout &ui = m_window->ui;

    // The table that the rest of the editor reads agrees with the design.
    const MainWindowControls::Control *entry = MainWindowControls::find(name);
    QVERIFY2(entry, "missing from the control table");
    QCOMPARE(entry->panel ? codeOf(*entry->panel) : -1, panel);
    QCOMPARE(QString::fromLatin1(entry->label), label);
    QCOMPARE(entry->lengthLimit, limit);
    QCOMPARE(QString::fromLatin1(entry->toolTip), toolTip);
    QCOMPARE(int(entry->keyFlag), keyFlag);
    QCOMPARE(entry->percentAfter, percent);

    // The window holds it in the right frame, with the right class and settings.
    QWidget *control = m_window->form.findChild<QWidget *>(name);
    QVERIFY2(control, "missing from the window");
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), className);
    // -1 selects the base frame. Any other value indexes FrameAdv by kind code, so panel 3 is
    // FrameAdv[3].
    QGroupBox *frame = panel < 0 ? ui.FrameBase : ui.FrameAdv[size_t(panel)];
    QCOMPARE(control->parentWidget(), frame);
    QCOMPARE(control->toolTip(), toolTip);

    // Rows with limit 0 (captions and lists) skip the length check.
    if (limit > 0)
        QCOMPARE(control->property("lengthLimit").toInt(), limit);
    // A keyFlag of 0 demands that the property not exist at all; a property set to 0 would fail.
    if (keyFlag != 0)
        QCOMPARE(control->property("keyFlag").toInt(), keyFlag);
    else
        QVERIFY(!control->property("keyFlag").isValid());

    if (auto *box = qobject_cast<QLineEdit *>(control)) {
        // Only BaseName is left-aligned and every other line edit is centred. The mask drops the
        // vertical flags before comparing.
        const Qt::Alignment expected = name == QLatin1String("BaseName") ? Qt::AlignLeft : Qt::AlignHCenter;
        QCOMPARE(box->alignment() & Qt::AlignHorizontal_Mask, expected);
        QVERIFY(!box->isReadOnly());
    }
    // Caption labels start empty until a record fills them. They have a frame, centred text and
    // the exact text colour (0, 0, 128).
    if (auto *caption = qobject_cast<QLabel *>(control)) {
        QCOMPARE(caption->alignment(), Qt::AlignCenter);
        QVERIFY(caption->frameShape() != QFrame::NoFrame);
        QCOMPARE(caption->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        QVERIFY(caption->text().isEmpty());
    }
    if (auto *list = qobject_cast<QComboBox *>(control))
        QVERIFY(!list->isEditable());

    const QList<QLabel *> buddies = buddyLabels(frame, control);
    if (label.isEmpty()) {
        // The drug amounts stand under column headings and are named by row and column.
        QVERIFY(buddies.isEmpty());
        // mid(3, 1) takes the row digit from names such as "DID2Mid", giving "2", so its
        // accessible name must start with "Effect Stat 2" and end with " Effect".
        const QString row = QStringLiteral("Effect Stat ") + name.mid(3, 1);
        QVERIFY2(control->accessibleName().startsWith(row), qPrintable(control->accessibleName()));
        QVERIFY(control->accessibleName().endsWith(QLatin1String(" Effect")));
    } else {
        QCOMPARE(buddies.size(), 1);
        QCOMPARE(buddies.first()->text(), label);
    }

    // Base fields wait for a record; panel fields are ready inside their hidden panel.
    const bool captionField = className == QLatin1String("QLabel");
    // Panel controls are enabled; base-frame controls are enabled only if they are captions. For
    // example, BaseWeight (panel -1, BoundedLineEdit) must be disabled and BaseID enabled.
    QCOMPARE(control->isEnabled(), panel >= 0 || captionField);
    // WReloadAp is the only control hidden in the shared window.
    QCOMPARE(control->isHidden(), name == QLatin1String("WReloadAp"));
}

void TstMainLayout::controlTableHoldsTheDesignedControls()
{
    // The 63 object names of controls_data, from the base frame, armor, drug, weapon and ammo
    // rows.
    QSet<QString> designed;
    for (const char *name :
         {"BaseID",     "BaseType",    "BaseWeight", "BaseName",     "BasePrice",   "BaseDes",     "BaseInven",
          "BaseGround", "ArDR",        "ArAC",       "ArDRLaser",    "ArDRFire",    "ArDRExp",     "ArDREMP",
          "ArDRPla",    "ArDREle",     "ArDT",       "ArDTLaser",    "ArDTFire",    "ArDTExp",     "ArDTEMP",
          "ArDTPla",    "ArDTEle",     "DID1",       "DID2",         "DID3",        "DID1Fast",    "DID1Mid",
          "DID1Long",   "DID2Fast",    "DID2Mid",    "DID2Long",     "DID3Fast",    "DID3Mid",     "DID3Long",
          "DMidBegin",  "DLongBegin",  "DAddRate",   "DAddBegin",    "WMinDmg",     "WMaxDmg",     "WStrength",
          "WMode1",     "WMode1Range", "WMode1Ap",   "WMode2",       "WMode2Range", "WMode2Ap",    "WDmgType",
          "WRound",     "WReloadAp",   "WAmmoType",  "WDefaultAmmo", "WHoldFrame",  "WFireEffect", "WCapacity",
          "WFireSound", "AmAmmoType",  "AmCapacity", "AmAC",         "AmACDmg",     "AmDR",        "AmDRDmg"})
        designed.insert(QString::fromLatin1(name));

    QSet<QString> inTable;
    for (const MainWindowControls::Control &control : MainWindowControls::controls()) {
        const QString name = QString::fromLatin1(designName(control.id));
        // A repeated id would vanish in the set comparison below, so duplicates are caught while
        // the set is filled.
        QVERIFY2(!inTable.contains(name), qPrintable(name + QStringLiteral(" twice")));
        inTable.insert(name);
    }
    QCOMPARE(inTable, designed);
}

void TstMainLayout::numericBoxesAndKeyFlags()
{
    const FormMainLayout &ui = m_window->ui;
    // Exactly these eleven boxes, the nine drug amounts and AmAC and AmDR, must carry keyFlag 2.
    // Every other numeric box must carry 1.
    const QSet<QString> minusAllowed{QStringLiteral("DID1Fast"), QStringLiteral("DID1Mid"), QStringLiteral("DID1Long"),
                                     QStringLiteral("DID2Fast"), QStringLiteral("DID2Mid"), QStringLiteral("DID2Long"),
                                     QStringLiteral("DID3Fast"), QStringLiteral("DID3Mid"), QStringLiteral("DID3Long"),
                                     QStringLiteral("AmAC"),     QStringLiteral("AmDR")};
    QSet<QString> names;
    QSet<QString> withFlagTwo;
    for (BoundedLineEdit *box : ui.numericBoxes) {
        QVERIFY(box);
        names.insert(box->objectName());
        const int flag = box->property("keyFlag").toInt();
        QVERIFY2(flag == 1 || flag == 2, qPrintable(box->objectName()));
        if (flag == 2)
            withFlagTwo.insert(box->objectName());
    }
    // Equal sizes prove that no box appears twice in numericBoxes. The 45 are 2 base, 15 armor, 13
    // drug, 10 weapon and 5 ammo boxes.
    QCOMPARE(names.size(), ui.numericBoxes.size());
    QCOMPARE(names.size(), 45);
    // Both are BoundedLineEdits in the window, but neither is one of the numeric boxes.
    QVERIFY(!names.contains(QStringLiteral("WReloadAp")));
    QVERIFY(!names.contains(QStringLiteral("BaseName")));
    QCOMPARE(withFlagTwo, minusAllowed);
}

void TstMainLayout::choiceListsInFillOrder()
{
    QStringList names;
    for (TagComboBox *list : m_window->ui.choiceLists) {
        QVERIFY(list);
        names.append(list->objectName());
    }
    // The shared window built panel 2 before panel 3, yet the weapon lists come before the drug
    // lists here. So the order of choiceLists is fixed and does not follow build order. Comparing
    // both lists with one expected list makes choiceLists and ChoiceEntries::fillOrder agree
    // position by position.
    const QStringList expected{"BaseGround", "BaseInven",    "WMode1", "WMode2", "WDmgType", "WAmmoType", "WFireEffect",
                               "WHoldFrame", "WDefaultAmmo", "DID1",   "DID2",   "DID3",     "AmAmmoType"};
    QCOMPARE(names, expected);
    QStringList fillOrder;
    for (FieldId id : ChoiceEntries::fillOrder)
        fillOrder.append(QString::fromLatin1(designName(id)));
    QCOMPARE(fillOrder, expected);
}

// The window's font stands in for the application's only while controls are
// made: afterwards the application's is what it was, for message boxes and
// for anything made outside the windows.
void TstMainLayout::applicationFontKept()
{
    const QFont before = QApplication::font();
    // Window(false) builds only the base frame, so setupUi is the first point where controls are
    // made.
    Window window(false);
    QCOMPARE(QApplication::font(), before);
    // Building a panel is the second point where controls are made, so the font is checked again
    // after it.
    window.ui.panel(ItemKind::Weapon);
    QCOMPARE(QApplication::font(), before);
    // The form keeps its own font, which differs from the application's.
    QVERIFY(window.form.font() != before);
    // A widget made afterwards, with no parent window, gets the unchanged application font.
    const QLineEdit outside;
    QCOMPARE(outside.font(), before);
}

// A list is sized as Qt sizes a list that adjusts to three letters and an
// icon, before it is filled and after; a long entry does not widen it.
void TstMainLayout::listsSizedAsTheirMinimumLength()
{
    const QString longEntry = QStringLiteral("An entry much wider than three letters could ever be");
    for (TagComboBox *list : m_window->ui.choiceLists) {
        // The reference is a plain QComboBox under the same parent with the same font, contents
        // length and policy, so the sizes it reports are what Qt computes for that setup.
        QComboBox reference(list->parentWidget());
        reference.setFont(list->font());
        reference.setMinimumContentsLength(list->minimumContentsLength());
        reference.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // Every choice list is set to three characters.
        QCOMPARE(list->minimumContentsLength(), 3);
        QCOMPARE(list->sizeHint(), reference.sizeHint());
        QCOMPARE(list->minimumSizeHint(), reference.minimumSizeHint());

        // A fresh TagComboBox is filled through addEntries with a long entry. It must still size
        // like the reference holding the same items, and like the empty list in the window.
        TagComboBox filled(list->parentWidget());
        filled.setFont(list->font());
        filled.setMinimumContentsLength(3);
        filled.addEntries({longEntry, QStringLiteral("x")});
        reference.addItems({longEntry, QStringLiteral("x")});
        QCOMPARE(filled.sizeHint(), reference.sizeHint());
        QCOMPARE(filled.sizeHint(), list->sizeHint());
    }
}

// The record layout and the control table meet by FieldId: each row's
// control is in the table, in the row's frame, of a kind that can show the
// row's encoding, and a box takes no more digits than its field's width holds.
void TstMainLayout::layoutRowsFitTheirControls()
{
    using Kind = MainWindowControls::Kind;
    // Collects every FieldId that some record row maps to, for the reverse check at the end.
    QSet<FieldId> bound;
    // row supplies the encoding and store width, and id is passed separately because a row's
    // optional field2 is checked under the same encoding. panel is empty for the common block.
    const auto check = [&](const FieldRow &row, FieldId id, std::optional<ItemKind> panel) {
        const char *name = designName(id);
        const MainWindowControls::Control *control = MainWindowControls::find(id);
        QVERIFY2(control, name);
        QVERIFY2(control->panel == panel, name);
        bound.insert(id);
        switch (row.encoding) {
        case Encoding::Caption:
            QVERIFY2(control->kind == Kind::CaptionLabel, name);
            break;
        case Encoding::Number: {
            QVERIFY2(control->kind == Kind::NumericBox, name);
            // A 1-byte field holds 0..255; wider ones pass through 16 bits.
            const int digits = row.storeWidth == 1 ? 3 : 5;
            QVERIFY2(control->lengthLimit >= 1 && control->lengthLimit <= digits, name);
            break;
        }
        case Encoding::Position:
        case Encoding::Stat:
        case Encoding::StatWithMin:
        case Encoding::ItemData:
        case Encoding::AttackModes:
            // List encodings need a list control with no length limit, and ChoiceEntries must know
            // the id as a list.
            QVERIFY2(control->kind == Kind::List && control->lengthLimit == 0, name);
            QVERIFY2(ChoiceEntries::isList(id), name);
            break;
        }
    };
    // Common-block rows belong to the base frame, so their panel is empty.
    for (const FieldRow &row : RecordLayout::commonBlock())
        check(row, row.field, std::nullopt);
    for (int code = 0; code < ItemKindCount; ++code) {
        for (const FieldRow &row : RecordLayout::blockFor(ItemKind(code))) {
            check(row, row.field, ItemKind(code));
            // A row that carries a second field binds it to a control of the same panel too.
            if (row.field2)
                check(row, *row.field2, ItemKind(code));
        }
    }
    // Every control of the table shows a field, but for the item type and
    // the two texts from pro_item.msg.
    for (const MainWindowControls::Control &control : MainWindowControls::controls()) {
        // Because of !=, a control must be bound exactly when it is not one of these three. A text
        // id that turned up in a record row fails just as an unbound field does.
        const bool text =
            control.id == FieldId::ItemType || control.id == FieldId::Name || control.id == FieldId::Description;
        QVERIFY2(bound.contains(control.id) != text, designName(control.id));
    }
}

// A panel's controls exist from the first time it is asked for, once.
void TstMainLayout::panelsWaitUntilAskedFor()
{
    // An unbuilt window, so the first build of each panel can be watched.
    Window window(false);
    FormMainLayout &ui = window.ui;
    QStringList built;
    // The callback is set after setupUi, so the base build is not recorded and only panel builds
    // appear, as kind codes.
    ui.controlsBuilt = [&built](std::optional<ItemKind> frame) {
        built.append(frame ? QString::number(codeOf(*frame)) : QStringLiteral("base"));
    };
    // Counts the table's controls of one frame whose slot in ui.controls is filled. Unbuilt panels
    // leave their slots null.
    const auto controlsOf = [&ui](std::optional<ItemKind> frame) {
        int count = 0;
        for (const MainWindowControls::Control &control : MainWindowControls::controls()) {
            if (control.panel == frame && ui.controls[indexOf(control.id)])
                ++count;
        }
        return count;
    };
    // Counts the table's rows for the frame, for comparison with controlsOf.
    const auto tableCount = [](std::optional<ItemKind> frame) {
        const auto rows = MainWindowControls::controls();
        return int(std::count_if(rows.begin(), rows.end(), [frame](const auto &c) { return c.panel == frame; }));
    };

    // setupUi alone makes every base-frame control.
    QCOMPARE(controlsOf(std::nullopt), tableCount(std::nullopt));
    for (int code = 0; code < ItemKindCount; ++code) {
        QVERIFY(!ui.isPanelBuilt(ItemKind(code)));
        QCOMPARE(controlsOf(ItemKind(code)), 0);
        // An unbuilt panel has no children at all, not even labels or layouts.
        QVERIFY(ui.FrameAdv[size_t(code)]->children().isEmpty());
    }
    // Before any panel is built, the two flat lists hold only the base frame's boxes and lists.
    QCOMPARE(ui.numericBoxes, (QList<BoundedLineEdit *>{ui.BaseWeight, ui.BasePrice}));
    QCOMPARE(ui.choiceLists, (QList<TagComboBox *>{ui.BaseGround, ui.BaseInven}));

    // Entries given before the panel exists reach its list when it is built.
    ui.setListEntries(FieldId::DamageType, {QStringLiteral("one"), QStringLiteral("two")}, {});
    ui.setListEntries(FieldId::DefaultAmmo, {QStringLiteral("None"), QStringLiteral("Pellets")}, {-1, 3100});

    // Asking for Weapon returns FrameAdv[3] and builds it, so Weapon's kind code is 3.
    QCOMPARE(ui.panel(ItemKind::Weapon), ui.FrameAdv[3]);
    QCOMPARE(built, QStringList{QStringLiteral("3")});
    QVERIFY(ui.isPanelBuilt(ItemKind::Weapon));
    QCOMPARE(controlsOf(ItemKind::Weapon), tableCount(ItemKind::Weapon));
    QCOMPARE(controlsOf(ItemKind::Armor), 0);
    QCOMPARE(ui.list(FieldId::DamageType)->count(), 2);
    // Entries delivered late leave the list with no current item.
    QCOMPARE(ui.list(FieldId::DamageType)->currentIndex(), -1);
    QCOMPARE(ui.list(FieldId::DefaultAmmo)->itemDataAt(1), 3100);
    QCOMPARE(ui.list(FieldId::DefaultAmmo)->currentIndex(), -1);
    // The two base lists plus the weapon panel's seven, with AttackMode1 placed directly after the
    // base ones.
    QCOMPARE(ui.choiceLists.size(), 2 + 7);
    QCOMPARE(ui.choiceLists.at(2), ui.list(FieldId::AttackMode1));
    // The two base boxes plus the weapon panel's ten numeric boxes. WReloadAp is not counted.
    QCOMPARE(ui.numericBoxes.size(), 2 + 10);

    // Asked again, it is the same panel with the same controls.
    QWidget *minDmg = ui.controls[indexOf(FieldId::MinDamage)];
    // Counting the children before the second call shows that a repeated call adds no widgets.
    const qsizetype children = ui.FrameAdv[3]->children().size();
    ui.panel(ItemKind::Weapon);
    QCOMPARE(ui.controls[indexOf(FieldId::MinDamage)], minDmg);
    QCOMPARE(ui.FrameAdv[3]->children().size(), children);
    QCOMPARE(ui.list(FieldId::DamageType)->count(), 2);
    QCOMPARE(built, QStringList{QStringLiteral("3")});
    // Entries for a built list go in at once.
    ui.setListEntries(FieldId::HoldAnimation, {QStringLiteral("held")}, {});
    QCOMPARE(ui.list(FieldId::HoldAnimation)->count(), 1);
}

void TstMainLayout::window()
{
    // Equal minimum and maximum sizes fix the window at 545 x 446, and only the close button is
    // offered.
    const QWidget &form = m_window->form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Protowright"));
    QCOMPARE(form.size(), QSize(545, 446));
    QCOMPARE(form.minimumSize(), QSize(545, 446));
    QCOMPARE(form.maximumSize(), QSize(545, 446));
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
}

void TstMainLayout::commandButtons_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<int>("top");
    QTest::addColumn<bool>("enabled");
    // Tags are object names. top is the button's y; Save, Save As and Reset are disabled without a
    // record.
    QTest::newRow("CommandLoad") << "&Open"
                                 << "load .pro file" << 16 << true;
    QTest::newRow("CommandSave") << "&Save"
                                 << "save .pro file" << 56 << false;
    QTest::newRow("CommandSaveAs") << "Save &As"
                                   << "save .pro file as new name" << 96 << false;
    QTest::newRow("CommandReset") << "&Reset"
                                  << "reset all attributes" << 136 << false;
    QTest::newRow("CommandAbout") << "A&bout"
                                  << "" << 208 << true;
    QTest::newRow("CommandExit") << "E&xit"
                                 << "" << 256 << true;
}

void TstMainLayout::commandButtons()
{
    QFETCH(QString, caption);
    QFETCH(QString, toolTip);
    QFETCH(int, top);
    QFETCH(bool, enabled);
    auto *button = m_window->form.findChild<QPushButton *>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(button);
    // Buttons sit directly on the form, not inside a frame.
    QCOMPARE(button->parentWidget(), &m_window->form);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->toolTip(), toolTip);
    // Every button is 65 x 25 at x 464, stacked by the row's top.
    QCOMPARE(button->geometry(), QRect(464, top, 65, 25));
    QCOMPARE(button->isEnabled(), enabled);
    // The & marks a mnemonic and is not drawn. The visible text, for example "Save As", must leave
    // more than 8 pixels of the width free.
    QString shown = caption;
    shown.remove(u'&');
    QVERIFY(button->fontMetrics().horizontalAdvance(shown) < button->width() - 8);
}

void TstMainLayout::framesAndLine_data()
{
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    // FrameEmpty and the seven FrameAdv panels share one rectangle, so whichever is shown occupies
    // the same place.
    QTest::newRow("FrameBase") << QRect(16, 8, 433, 157) << "&Base  Attributes";
    QTest::newRow("FrameEmpty") << QRect(16, 184, 433, 250) << "Advance Attributes";
    for (int panel = 0; panel < 7; ++panel) {
        const QByteArray name = "FrameAdv" + QByteArray::number(panel);
        QTest::newRow(name.constData()) << QRect(16, 184, 433, 250) << "Advance Attributes";
    }
    // Dark line at y 176, light line at 177, from x 8 to x 536.
    QTest::newRow("EtchedLine") << QRect(8, 176, 529, 2) << "";
}

void TstMainLayout::framesAndLine()
{
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QWidget *widget = m_window->form.findChild<QWidget *>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget(), &m_window->form);
    QCOMPARE(widget->geometry(), geometry);
    // Group boxes are checked by title. The one remaining row, EtchedLine, must be a sunken
    // one-pixel horizontal line.
    if (auto *frame = qobject_cast<QGroupBox *>(widget)) {
        QCOMPARE(frame->title(), caption);
    } else {
        auto *line = qobject_cast<QFrame *>(widget);
        QVERIFY(line);
        QCOMPARE(line->frameShape(), QFrame::HLine);
        QCOMPARE(line->frameShadow(), QFrame::Sunken);
        QCOMPARE(line->lineWidth(), 1);
    }
}

void TstMainLayout::etchedFramePixels_data()
{
    // Rows vary the device pixel ratio and the painter scale, so the frame is compared under each.
    QTest::addColumn<qreal>("pixelRatio");
    QTest::addColumn<qreal>("scale");
    QTest::newRow("plain") << 1.0 << 1.0;
    QTest::newRow("pixel ratio 2") << 2.0 << 1.0;
    QTest::newRow("pixel ratio 1.5") << 1.5 << 1.0;
    QTest::newRow("scaled painter") << 1.0 << 2.0;
}

// The group boxes' frame is the sunken shade rectangle, pixel for pixel, at
// the frames' size and at every small size, however the painter is set up.
void TstMainLayout::etchedFramePixels()
{
    QFETCH(qreal, pixelRatio);
    QFETCH(qreal, scale);
    // Distinct dark and light colours make any swap of the shades show up in the pixels.
    QPalette palette;
    palette.setColor(QPalette::Dark, QColor(10, 20, 30));
    palette.setColor(QPalette::Light, QColor(240, 230, 220));

    const auto paint = [&](const std::function<void(QPainter &)> &draw) {
        // The image is sized in device pixels (logical size times ratio) and filled with one
        // background colour before each drawing.
        QImage image(QSize(460, 170) * pixelRatio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(pixelRatio);
        image.fill(QColor(128, 0, 128));
        QPainter painter(&image);
        painter.scale(scale, scale);
        draw(painter);
        return image;
    };
    // The background with nothing drawn, used to prove that the reference drawing changes
    // something.
    const QImage untouched = paint([](QPainter &) {});
    // The frame's own rectangle plus every size from 1 x 1 to 9 x 9, 82 rectangles in all.
    QList<QRect> rects = {QRect(16, 8, 433, 157)};
    for (int width = 1; width <= 9; ++width) {
        for (int height = 1; height <= 9; ++height)
            rects.append(QRect(3, 2, width, height));
    }
    for (const QRect &rect : std::as_const(rects)) {
        QStyleOptionFrame option;
        option.rect = rect;
        option.palette = palette;
        // The reference is a sunken shade rectangle with line width 1 and mid-line width 0.
        const QImage shade = paint([&](QPainter &p) { qDrawShadeRect(&p, rect, palette, true, 1, 0); });
        const QImage frame = paint(
            [&](QPainter &p) { EtchedFrameStyle::instance()->drawPrimitive(QStyle::PE_FrameGroupBox, &option, &p); });
        QVERIFY2(frame == shade, qPrintable(QStringLiteral("%1 x %2").arg(rect.width()).arg(rect.height())));
        // Without this, an empty style drawing would match an empty reference and pass vacuously.
        QVERIFY(shade != untouched);
    }
}

void TstMainLayout::fonts_data()
{
    // Sizes are in points, and bold is checked for each named widget.
    QTest::addColumn<qreal>("pointSize");
    QTest::addColumn<bool>("bold");
    QTest::newRow("FormMain") << 10.5 << false;
    QTest::newRow("CommandLoad") << 10.5 << false;
    QTest::newRow("FrameBase") << 10.5 << false;
    QTest::newRow("BaseName") << 10.5 << false;
    QTest::newRow("BaseWeight") << 10.5 << false;
    QTest::newRow("BaseType") << 10.5 << false;
    QTest::newRow("BaseID") << 12.0 << false;
    QTest::newRow("Note") << 10.5 << true;
    QTest::newRow("ArDT") << 9.0 << false;
    QTest::newRow("ArDTEle") << 9.0 << false;
    QTest::newRow("WMinDmg") << 10.5 << false;
    QTest::newRow("DID1") << 10.5 << false;
}

void TstMainLayout::fonts()
{
    QFETCH(qreal, pointSize);
    QFETCH(bool, bold);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    // findChild searches only descendants, so the form itself is matched through its own object
    // name.
    QWidget *widget = name == m_window->form.objectName() ? &m_window->form : m_window->form.findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->font().family(), QStringLiteral("Times New Roman"));
    QCOMPARE(widget->font().pointSizeF(), pointSize);
    QCOMPARE(widget->font().bold(), bold);
}

void TstMainLayout::stateWithoutRecord()
{
    const FormMainLayout &ui = m_window->ui;
    // Without a record, FrameEmpty is shown but disabled and holds no widgets, and every type
    // panel is hidden.
    QVERIFY(!ui.FrameEmpty->isHidden());
    QVERIFY(!ui.FrameEmpty->isEnabled());
    QVERIFY(ui.FrameEmpty->findChildren<QWidget *>().isEmpty());
    for (QGroupBox *panel : ui.FrameAdv)
        QVERIFY(panel->isHidden());

    QVERIFY(ui.BaseID->text().isEmpty());
    QVERIFY(ui.BaseType->text().isEmpty());
    // BaseInven starts with tag "1"; every other list starts with no tag and no entries.
    QCOMPARE(ui.BaseInven->tag(), QStringLiteral("1"));
    for (TagComboBox *list : ui.choiceLists) {
        QCOMPARE(list->count(), 0);
        if (list != ui.BaseInven)
            QVERIFY2(list->tag().isEmpty(), qPrintable(list->objectName()));
    }

    // The note is word-wrapped in a 59 x 55 box, so textFits checks each word against 59 pixels
    // and the wrapped lines against 55.
    QCOMPARE(ui.Note->text(), QStringLiteral("ALWAYS BUCKUP FIRST"));
    QCOMPARE(ui.Note->geometry(), QRect(464, 320, 59, 55));
    QVERIFY(ui.Note->wordWrap());
    QCOMPARE(ui.Note->alignment(), Qt::AlignCenter);
    QVERIFY(textFits(ui.Note));
}

void TstMainLayout::panelNotes_data()
{
    QTest::addColumn<int>("panel");
    QTest::addColumn<QString>("note");
    // Panels 1, 5 and 6 hold a single widget, a note label.
    QTest::newRow("container") << 1 << "CONTAINTER mode is not finished yet";
    QTest::newRow("misc") << 5 << "MISC mode is not finished yet";
    QTest::newRow("key") << 6 << "KEY mode is not finished yet";
}

void TstMainLayout::panelNotes()
{
    QFETCH(int, panel);
    QFETCH(QString, note);
    // The search is recursive, so a count of one means the whole panel contains nothing but the
    // label.
    const QList<QWidget *> children = m_window->ui.FrameAdv[size_t(panel)]->findChildren<QWidget *>();
    QCOMPARE(children.size(), 1);
    auto *label = qobject_cast<QLabel *>(children.first());
    QVERIFY(label);
    QCOMPARE(label->text(), note);
    QCOMPARE(label->font().pointSizeF(), 14.25);
}

void TstMainLayout::nothingOverlapsOrIsCut_data()
{
    // One row per group box, FrameBase, FrameEmpty and FrameAdv0 to FrameAdv6, tagged by its
    // object name.
    QTest::addColumn<QString>("frame");
    QTest::newRow("FrameBase") << "FrameBase";
    QTest::newRow("FrameEmpty") << "FrameEmpty";
    for (int panel = 0; panel < 7; ++panel) {
        const QString name = QStringLiteral("FrameAdv%1").arg(panel);
        QTest::newRow(qPrintable(name)) << name;
    }
}

void TstMainLayout::nothingOverlapsOrIsCut()
{
    QFETCH(QString, frame);
    // A fresh window, since showOnly changes visibility and the shared window must stay as setupUi
    // left it.
    Window window;
    auto *group = window.form.findChild<QGroupBox *>(frame);
    QVERIFY(group);
    // FrameBase is always shown, so for its row only FrameEmpty is shown among the panels.
    showOnly(window, group->objectName() == QLatin1String("FrameBase") ? window.ui.FrameEmpty : group);
    // Waiting for the window to be exposed makes the geometry read below final.
    QVERIFY(QTest::qWaitForWindowExposed(&window.form));
    QVERIFY(group->isVisible());

    QList<QWidget *> shown;
    // Only direct children are compared, because nested widgets' geometry is relative to their own
    // parent, not to the group.
    for (QWidget *child : group->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isVisible())
            shown.append(child);
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QWidget *a = shown.at(i);
        // contentsRect excludes the group box's frame and title area.
        QVERIFY2(group->contentsRect().contains(a->geometry()),
                 qPrintable(a->objectName() + QStringLiteral(" is cut off")));
        // Smaller than its minimum, a control's own parts overlap.
        const int minWidth = a->minimumWidth() > 0 ? a->minimumWidth() : a->minimumSizeHint().width();
        const int minHeight = a->minimumHeight() > 0 ? a->minimumHeight() : a->minimumSizeHint().height();
        QVERIFY2(a->width() >= minWidth && a->height() >= minHeight,
                 qPrintable(a->objectName() + QStringLiteral(" is squeezed")));
        // Starting j at i + 1 compares each pair once.
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            const QWidget *b = shown.at(j);
            QVERIFY2(!a->geometry().intersects(b->geometry()),
                     qPrintable(a->objectName() + QStringLiteral(" overlaps ") + b->objectName()));
        }
        if (auto *label = qobject_cast<const QLabel *>(a))
            QVERIFY2(textFits(label), qPrintable(label->text()));
    }
}

void TstMainLayout::percentSignsFollowTheirBoxes()
{
    Window window;
    // The armor, drug and ammo panels are the ones whose table rows set percentAfter.
    for (int panel : {0, 2, 4}) {
        QGroupBox *frame = window.ui.FrameAdv[size_t(panel)];
        showOnly(window, frame);
        QList<QLabel *> signs;
        for (QLabel *label : frame->findChildren<QLabel *>()) {
            if (label->text() == percentSign)
                signs.append(label);
        }
        int expected = 0;
        for (const MainWindowControls::Control &control : MainWindowControls::controls()) {
            if (control.panel != ItemKind(panel) || !control.percentAfter)
                continue;
            ++expected;
            const QWidget *box = frame->findChild<QWidget *>(QLatin1String(designName(control.id)));
            // A "%" on the box's row, starting just right of it.
            const auto follows = [box](const QLabel *sign) {
                // For example, a box ending at x 200 with a sign at x 205 gives a gap of 5, inside
                // 1 to 15. The sign's vertical centre must also lie within the box's rows.
                const int gap = sign->x() - box->geometry().right();
                return gap > 0 && gap < 16 && sign->geometry().center().y() >= box->y()
                    && sign->geometry().center().y() <= box->geometry().bottom();
            };
            QVERIFY2(std::any_of(signs.cbegin(), signs.cend(), follows), designName(control.id));
        }
        // Equal counts mean no "%" label stands without its box.
        QCOMPARE(signs.size(), expected);
    }
}

void TstMainLayout::drugHeadingsAndLine()
{
    Window window;
    QGroupBox *drug = window.ui.FrameAdv[2];
    showOnly(window, drug);

    // The two lists pair by index: heading i stands over column i of every row, as DID1Fast,
    // DID2Fast and DID3Fast under "Immediate Effect".
    const QStringList headings{"Immediate Effect", "Mid-time Effect", "Long-time Effect"};
    const QStringList columns{"Fast", "Mid", "Long"};
    for (int i = 0; i < 3; ++i) {
        QLabel *heading = nullptr;
        for (QLabel *label : drug->findChildren<QLabel *>()) {
            if (label->text() == headings.at(i))
                heading = label;
        }
        QVERIFY2(heading, qPrintable(headings.at(i)));
        for (int row = 1; row <= 3; ++row) {
            const QWidget *amount = drug->findChild<QWidget *>(QStringLiteral("DID%1%2").arg(row).arg(columns.at(i)));
            QVERIFY(amount);
            // Each heading ends above its amount boxes and its horizontal centre falls within each
            // box's width.
            QVERIFY(heading->geometry().bottom() < amount->y());
            const int centre = heading->geometry().center().x();
            QVERIFY2(centre >= amount->x() && centre <= amount->geometry().right(), qPrintable(amount->objectName()));
        }
    }

    // The last horizontal line found in the panel is taken.
    QFrame *line = nullptr;
    for (QFrame *frame : drug->findChildren<QFrame *>()) {
        if (frame->frameShape() == QFrame::HLine)
            line = frame;
    }
    QVERIFY(line);
    QCOMPARE(line->frameShadow(), QFrame::Sunken);
    const int thirdRowBottom = drug->findChild<QWidget *>(QStringLiteral("DID3"))->geometry().bottom();
    const int fourthRowTop = drug->findChild<QWidget *>(QStringLiteral("DMidBegin"))->y();
    // The line must lie wholly between the third effect row and the mid-time row.
    QVERIFY(line->y() > thirdRowBottom);
    QVERIFY(line->geometry().bottom() < fourthRowTop);
}

void TstMainLayout::reloadApNeverShows()
{
    Window window;
    showOnly(window, window.ui.FrameAdv[3]);
    auto *box = window.form.findChild<QWidget *>(QStringLiteral("WReloadAp"));
    QVERIFY(box);
    QVERIFY(window.ui.FrameAdv[3]->isVisible());
    // The box stays hidden even with its panel shown, and so does its label, of which there is
    // exactly one.
    QVERIFY(!box->isVisible());
    for (QLabel *label : buddyLabels(window.ui.FrameAdv[3], box))
        QVERIFY(!label->isVisible());
    QCOMPARE(buddyLabels(window.ui.FrameAdv[3], box).size(), 1);
}

// How the description box takes what the user types and pastes.
void TstMainLayout::descriptionEditing_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("selectFrom"); // -1: cursor at the end, nothing selected
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");

    // 255 is the description limit. In "typing over a selection at the limit", the selection from
    // 250 to the end is replaced by x, giving 251 characters. In "paste cut at the limit", 250
    // plus 10 pasted characters keeps only "01234". In "paste over a selection", 253 are kept and
    // "xyz\n" becomes "xyz " cut to "xy".
    const QString full(255, u'd');
    const QString almost(254, u'd');
    QTest::newRow("typing up to the limit") << almost << -1 << "xyz"
                                            << "" << almost + u'x';
    QTest::newRow("typing at the limit") << full << -1 << "x"
                                         << "" << full;
    QTest::newRow("typing over a selection at the limit") << full << 250 << "x"
                                                          << "" << full.left(250) + u'x';
    QTest::newRow("Enter is not taken") << "one" << -1 << "\r"
                                        << ""
                                        << "one";
    QTest::newRow("paste with line breaks") << "a" << -1 << ""
                                            << "b\r\nc\nd\re"
                                            << "ab c d e";
    QTest::newRow("paste cut at the limit") << QString(250, u'd') << -1 << ""
                                            << "0123456789" << QString(250, u'd') + QStringLiteral("01234");
    QTest::newRow("paste at the limit") << full << -1 << ""
                                        << "more" << full;
    QTest::newRow("paste over a selection") << full << 253 << ""
                                            << "xyz\n"
                                            << full.left(253) + QStringLiteral("xy");
}

void TstMainLayout::descriptionEditing()
{
    QFETCH(QString, before);
    QFETCH(int, selectFrom);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, after);

    Window window;
    DescriptionEdit *des = window.ui.BaseDes;
    // Base fields start disabled, and a disabled widget takes no key presses.
    des->setEnabled(true);
    des->setProgramText(before);
    QTextCursor cursor = des->textCursor();
    cursor.movePosition(QTextCursor::End);
    // With KeepAnchor the anchor stays at the end, so the selection runs from selectFrom to the
    // end and typing or pasting replaces it.
    if (selectFrom >= 0)
        cursor.setPosition(selectFrom, QTextCursor::KeepAnchor);
    des->setTextCursor(cursor);

    for (QChar c : typed) {
        // A "\r" in the typed column stands for the Return key.
        if (c == u'\r')
            QTest::keyClick(des, Qt::Key_Return);
        else
            QTest::keyClick(des, c.toLatin1());
    }
    if (!pasted.isEmpty()) {
        // The paste goes through Ctrl+V so that the widget's own paste handling runs on the
        // clipboard text.
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(des, Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(des->text(), after);
}

void TstMainLayout::descriptionProgramTextKeptWhole()
{
    Window window;
    DescriptionEdit *des = window.ui.BaseDes;
    des->setEnabled(true);
    // 299 + 2 characters: text set by the program keeps its length of 301 and its newline.
    const QString longer = QString(299, u'd') + QStringLiteral("\nz");
    des->setProgramText(longer);
    QCOMPARE(des->text(), longer);

    des->moveCursor(QTextCursor::End);
    QTest::keyClick(des, Qt::Key_X);
    QCOMPARE(des->text(), longer);

    // Shortening is allowed; growing again is not.
    QTest::keyClick(des, Qt::Key_Backspace);
    // Backspace takes it to 300, still over 255, so the next x is refused.
    QCOMPARE(des->text().size(), 300);
    QTest::keyClick(des, Qt::Key_X);
    QCOMPARE(des->text().size(), 300);

    // Once within the limit, the limit holds.
    des->selectAll();
    QTest::keyClicks(des, QStringLiteral("short"));
    QCOMPARE(des->text(), QStringLiteral("short"));
    QGuiApplication::clipboard()->setText(QString(300, u'p'));
    QTest::keyClick(des, Qt::Key_V, Qt::ControlModifier);
    // Pasting 300 characters into "short" replaces the selected text and stops at the
    // 255-character limit.
    QCOMPARE(des->text().size(), 255);
}

void TstMainLayout::descriptionInputMethodCommit()
{
    Window window;
    DescriptionEdit *des = window.ui.BaseDes;
    des->setEnabled(true);
    // 253 characters leave room for two.
    des->setProgramText(QString(253, u'd'));
    des->moveCursor(QTextCursor::End);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("a\nbc"));
    QApplication::sendEvent(des, &commit);
    // The newline in the commit string becomes a space, and the commit is cut at 255, so only "a "
    // is taken.
    QCOMPARE(des->text(), QString(253, u'd') + QStringLiteral("a "));
}

void TstMainLayout::nameLongerThanLimit()
{
    Window window;
    BoundedLineEdit *name = window.ui.BaseName;
    name->setEnabled(true);
    // BaseName's limit is 30; text set by the program may be 31 characters long.
    const QString longer(31, u'n');
    name->setProgramText(longer);
    QCOMPARE(name->text(), longer);

    name->end(false);
    QTest::keyClick(name, Qt::Key_X);
    QCOMPARE(name->text(), longer);

    QTest::keyClick(name, Qt::Key_Backspace);
    // Backspace takes it to 30, at the limit, so x is refused.
    QCOMPARE(name->text(), QString(30, u'n'));
    QTest::keyClick(name, Qt::Key_X);
    QCOMPARE(name->text(), QString(30, u'n'));

    name->selectAll();
    QTest::keyClicks(name, QString(40, u'y'));
    // Forty typed characters replace the selection and stop at 30.
    QCOMPARE(name->text(), QString(30, u'y'));
}

// Creates the application object that the widgets need and runs the slots. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstMainLayout)
#include "tst_main_layout.moc"
