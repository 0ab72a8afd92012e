/*
 * Builds the main window's widgets in code from the MainWindowControls table. setupUi places the
 * command buttons, the note, the base frame and seven empty type panels, all at fixed geometry. A
 * type panel's controls are built only on its first panel() call. Built controls are kept by
 * FieldId in controls. List entries meant for unbuilt panels wait in m_waitingEntries until their
 * panel is built. After each frame is built, listBuiltControls rebuilds numericBoxes and
 * choiceLists, then the controlsBuilt callback runs.
 */
#include "ui/FormMainLayout.h"

#include "ui/BoundedLineEdit.h"
#include "ui/DescriptionEdit.h"
#include "ui/EtchedFrameStyle.h"
#include "ui/ItemPictureView.h"
#include "ui/MainWindowControls.h"
#include "ui/NewControlsFont.h"
#include "ui/ProgramFont.h"
#include "ui/ProgramInfo.h"
#include "ui/TagComboBox.h"

#include "catalogues/ChoiceEntries.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace {

using Control = MainWindowControls::Control;
using Kind = MainWindowControls::Kind;

const QColor darkBlue(0, 0, 128);

struct CommandButton
{
    // A pointer to member, so the loop in setupUi can store each new button in its own field. top
    // is its y; every button shares x 464 and size 65 by 25.
    QPushButton *FormMainLayout::*member;
    const char *objectName;
    const char *caption;
    const char *toolTip;
    int top;
    bool enabled;
};

const CommandButton commandButtons[] = {
    {&FormMainLayout::CommandLoad, "CommandLoad", "&Open", "load .pro file", 16, true},
    {&FormMainLayout::CommandSave, "CommandSave", "&Save", "save .pro file", 56, false},
    {&FormMainLayout::CommandSaveAs, "CommandSaveAs", "Save &As", "save .pro file as new name", 96, false},
    {&FormMainLayout::CommandReset, "CommandReset", "&Reset", "reset all attributes", 136, false},
    {&FormMainLayout::CommandAbout, "CommandAbout", "A&bout", "", 208, true},
    {&FormMainLayout::CommandExit, "CommandExit", "E&xit", "", 256, true},
};

// FrameEmpty and all seven FrameAdv frames share this rectangle, so they overlap and only one is
// meant to be visible at a time.
const QRect panelArea(16, 184, 433, 250);

struct PictureBox
{
    ItemPictureView *FormMainLayout::*member;
    const char *objectName;
    const char *what;
    QRect geometry;
};

// Under the note, in the right column's free space.
const PictureBox pictureBoxes[] = {
    {&FormMainLayout::InvenPicture, "InvenPicture", "Inventory picture", QRect(456, 380, 82, 30)},
    {&FormMainLayout::GroundPicture, "GroundPicture", "Ground picture", QRect(456, 412, 82, 30)},
};

// A numeric box just wide enough for its digits, so that the columns stay
// narrow and a full box still shows every character.
void fitToDigits(QLineEdit *box, int digits)
{
    // At least two digits wide, so a one-digit limit still sizes for "00". The 12 pixels added on
    // top leave room beyond the digits themselves.
    const QString sample(std::max(digits, 2), u'0');
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(sample) + 12);
}

QGroupBox *makeFrame(QWidget *form, const char *objectName, const QString &caption, const QRect &geometry)
{
    auto *frame = new QGroupBox(caption, form);
    frame->setObjectName(QLatin1String(objectName));
    frame->setStyle(EtchedFrameStyle::instance());
    frame->setGeometry(geometry);
    return frame;
}

QGridLayout *makeGrid()
{
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(5);
    return grid;
}

QWidget *makeControl(const Control &control, QWidget *frame)
{
    // This objectName is how FormMain maps a control back to its field, and label objectNames are
    // derived from it.
    const QString name = QLatin1String(designName(control.field));
    QWidget *widget = nullptr;
    switch (control.kind) {
    case Kind::NumericBox: {
        auto *box = new BoundedLineEdit(control.lengthLimit, frame);
        // Armor boxes get a 9-point face; the others keep the font they inherit.
        if (control.panel == ItemKind::Armor)
            box->setFont(ProgramFont::timesNewRoman(9));
        box->setAlignment(Qt::AlignCenter);
        fitToDigits(box, control.lengthLimit);
        // Stored as an int property so it can be read back from numericBoxes. A box with no flag
        // gets no property.
        if (control.keyFlag != KeyFlag::None)
            box->setProperty("keyFlag", int(control.keyFlag));
        widget = box;
        break;
    }
    case Kind::TextBox: {
        auto *box = new BoundedLineEdit(control.lengthLimit, frame);
        box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        widget = box;
        break;
    }
    case Kind::DescriptionBox: {
        auto *box = new DescriptionEdit(control.lengthLimit, frame);
        box->document()->setDocumentMargin(2);
        // Exactly two text lines high: two line spacings, plus the 2-pixel document margin top and
        // bottom, plus the frame on both sides.
        box->setFixedHeight(2 * box->fontMetrics().lineSpacing() + 2 * int(box->document()->documentMargin())
                            + 2 * box->frameWidth());
        widget = box;
        break;
    }
    case Kind::CaptionLabel: {
        auto *caption = new QLabel(frame);
        caption->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        caption->setAlignment(Qt::AlignCenter);
        QPalette palette = caption->palette();
        palette.setColor(QPalette::WindowText, darkBlue);
        caption->setPalette(palette);
        // Room for a six-digit item number and for the longest type name.
        QString widest = QStringLiteral("Container");
        if (control.field == FieldId::ItemNumber) {
            caption->setFont(ProgramFont::timesNewRoman(12));
            widest = QStringLiteral("000000");
        }
        // The minimum width is the widest expected text plus 12 pixels: the type name "Container"
        // by default, or "000000" in the larger item-number font.
        caption->setMinimumWidth(caption->fontMetrics().horizontalAdvance(widest) + 12);
        widget = caption;
        break;
    }
    case Kind::List: {
        auto *list = new TagComboBox(frame);
        list->setMinimumContentsLength(3);
        widget = list;
        break;
    }
    }
    // Every Kind case sets widget, so widget is never null here.
    widget->setObjectName(name);
    widget->setToolTip(QLatin1String(control.toolTip));
    return widget;
}

} // namespace

void FormMainLayout::setupUi(QWidget *form, QFont::StyleStrategy messageText)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("FormMain"));
    form->setWindowTitle(ProgramInfo::title());
    form->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint);
    // A fixed size; every geometry below is absolute within these 545 by 446 pixels.
    form->setFixedSize(545, 446);
    // The form's font reaches the name, the description and the lists; the
    // controls that show only the program's texts have fonts of their own.
    QFont formFont = ProgramFont::timesNewRoman(10.5);
    formFont.setStyleStrategy(messageText);
    form->setFont(formFont);
    // Kept until setupUi returns, so it spans the building of every control below.
    const NewControlsFont controlsFont(formFont);

    for (const CommandButton &command : commandButtons) {
        auto *button = new QPushButton(QLatin1String(command.caption), form);
        button->setObjectName(QLatin1String(command.objectName));
        button->setToolTip(QLatin1String(command.toolTip));
        button->setGeometry(464, command.top, 65, 25);
        button->setEnabled(command.enabled);
        // Writes the button into the FormMainLayout field named by the table row.
        this->*command.member = button;
    }

    Note = new QLabel(QStringLiteral("ALWAYS BUCKUP FIRST"), form);
    Note->setObjectName(QStringLiteral("Note"));
    QFont noteFont = ProgramFont::timesNewRoman(10.5);
    noteFont.setBold(true);
    // Kerned, as shaping does it: unkerned, "ALWAYS" in bold is wider than
    // the note's place.
    noteFont.setStyleStrategy(QFont::PreferDefault);
    Note->setFont(noteFont);
    Note->setAlignment(Qt::AlignCenter);
    Note->setWordWrap(true);
    // In the right column, below the last button, which ends at 281.
    Note->setGeometry(464, 320, 59, 55);

    FrameBase = makeFrame(form, "FrameBase", QStringLiteral("&Base  Attributes"), QRect(16, 8, 433, 157));

    EtchedLine = new QFrame(form);
    EtchedLine->setObjectName(QStringLiteral("EtchedLine"));
    EtchedLine->setFrameShape(QFrame::HLine);
    EtchedLine->setFrameShadow(QFrame::Sunken);
    EtchedLine->setGeometry(8, 176, 529, 2);

    FrameEmpty = makeFrame(form, "FrameEmpty", QStringLiteral("Advance Attributes"), panelArea);
    FrameEmpty->setEnabled(false);
    // Named FrameAdv0 to FrameAdv6; panel() indexes them by codeOf(kind).
    for (int panel = 0; panel < int(FrameAdv.size()); ++panel) {
        const QByteArray name = "FrameAdv" + QByteArray::number(panel);
        FrameAdv[size_t(panel)] = makeFrame(form, name.constData(), QStringLiteral("Advance Attributes"), panelArea);
        FrameAdv[size_t(panel)]->hide();
    }

    auto *baseGrid = makeGrid();
    baseGrid->setContentsMargins(6, 2, 6, 4);
    baseGrid->setVerticalSpacing(5);
    // The spare width goes to the caption and list columns.
    baseGrid->setColumnStretch(1, 1);
    baseGrid->setColumnStretch(5, 1);
    FrameBase->setLayout(baseGrid);
    // The base frame needs no second grid: only drug rows from 4 use one.
    buildControls(std::nullopt, {baseGrid, nullptr});

    BaseID = caption(FieldId::ItemNumber);
    BaseType = caption(FieldId::ItemType);
    BaseWeight = box(FieldId::Weight);
    BaseName = box(FieldId::Name);
    BasePrice = box(FieldId::Price);
    // A static_cast, because there is no typed accessor for DescriptionEdit; it relies on the
    // table giving Description the DescriptionBox kind.
    BaseDes = static_cast<DescriptionEdit *>(controls[indexOf(FieldId::Description)]);
    BaseInven = list(FieldId::InventoryFrame);
    BaseGround = list(FieldId::GroundFrame);

    BaseInven->setTag(QStringLiteral("1"));
    for (QWidget *field :
         std::initializer_list<QWidget *>{BaseWeight, BaseName, BasePrice, BaseDes, BaseInven, BaseGround})
        field->setEnabled(false);

    // The callback runs last, so FormMain's connectControls finds every base control already built
    // and listed.
    listBuiltControls();
    if (controlsBuilt)
        controlsBuilt(std::nullopt);
}

void FormMainLayout::addItemPictures(QWidget *form)
{
    for (const PictureBox &box : pictureBoxes) {
        auto *view = new ItemPictureView(QLatin1String(box.what), form);
        view->setObjectName(QLatin1String(box.objectName));
        view->setGeometry(box.geometry);
        // Children added to an already visible form stay hidden unless shown explicitly.
        view->show();
        this->*box.member = view;
    }
}

QGroupBox *FormMainLayout::panel(ItemKind kind)
{
    const std::size_t index = std::size_t(codeOf(kind));
    QGroupBox *frame = FrameAdv[index];
    // Repeat calls return the same frame without building anything again.
    if (m_built[index])
        return frame;
    m_built[index] = true;
    const NewControlsFont controlsFont(frame->font());

    // One grid per panel; the drug panel has a second one below its line.
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(6, 4, 6, 4);
    const QString note = MainWindowControls::panelNote(kind);
    if (!note.isEmpty()) {
        auto *label = new QLabel(note, frame);
        label->setObjectName(frame->objectName() + QStringLiteral("Note"));
        label->setFont(ProgramFont::timesNewRoman(14.25));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        column->addWidget(label);
        // A panel with a note gets only the label: no grids, no controls, no flush of waiting
        // entries and no controlsBuilt call.
        return frame;
    }
    std::array<QGridLayout *, 2> grids{makeGrid(), nullptr};
    column->addLayout(grids[0]);
    if (kind == ItemKind::Drug) {
        auto *line = new QFrame(frame);
        line->setObjectName(QStringLiteral("DrugLine"));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        column->addSpacing(4);
        column->addWidget(line);
        column->addSpacing(4);
        grids[1] = makeGrid();
        column->addLayout(grids[1]);

        const QStringList headings = MainWindowControls::drugColumnHeadings();
        for (int i = 0; i < headings.size(); ++i) {
            auto *heading = new QLabel(headings.at(i), frame);
            heading->setObjectName(QStringLiteral("DrugHeading%1").arg(i + 1));
            heading->setAlignment(Qt::AlignCenter);
            heading->setWordWrap(true);
            // As narrow as its longest word, so that the stat lists get the room.
            int widestWord = 0;
            for (const QString &word : headings.at(i).split(u' '))
                widestWord = std::max(widestWord, heading->fontMetrics().horizontalAdvance(word));
            // Width is the widest word plus 8. For words 25 and 48 pixels wide, the heading is 56
            // pixels wide.
            heading->setFixedWidth(widestWord + 8);
            // Headings sit in row 0 of the first grid, in columns 2, 3 and so on; the amounts
            // below are matched to them by column minus 2.
            grids[0]->addWidget(heading, 0, 2 + i);
        }
    }
    column->addStretch(1);
    buildControls(kind, grids);

    if (kind == ItemKind::Drug) {
        // The amounts under the headings have no label of their own: name
        // each by its row and column for assistive technology.
        const QStringList headings = MainWindowControls::drugColumnHeadings();
        for (const Control &control : MainWindowControls::controls()) {
            // Unlabelled drug controls are the amounts. Their row's label is found by the name
            // made in buildControls, design name plus "Label", so it relies on that row's labelled
            // control being named DID and the row number.
            if (control.label[0] != '\0' || control.panel != ItemKind::Drug)
                continue;
            const auto *rowLabel = frame->findChild<QLabel *>(QStringLiteral("DID%1Label").arg(control.row));
            QWidget *amount = controls[indexOf(control.field)];
            amount->setAccessibleName(rowLabel->text() + u' ' + headings.at(control.column - 2));
        }
    }

    for (const Control &control : MainWindowControls::controls()) {
        if (control.panel != kind || control.kind != Kind::List)
            continue;
        // Entries handed to setListEntries before the panel existed are applied now, then cleared.
        // Empty entries add nothing.
        Entries &entries = m_waitingEntries[indexOf(control.field)];
        setListEntries(control.field, entries.texts, entries.itemData);
        entries = Entries();
    }
    // Rebuilt from the whole table, so the new panel's controls join the lists in table order.
    listBuiltControls();
    if (controlsBuilt)
        controlsBuilt(kind);
    return frame;
}

// The controls of the base frame (nullopt) or of a panel, in the order of the
// control table, into the frame's grid; the drug panel's rows from 4 go
// into its second grid.
void FormMainLayout::buildControls(std::optional<ItemKind> frameKind, const std::array<QGridLayout *, 2> &grids)
{
    const bool base = !frameKind;
    QGroupBox *frame = base ? FrameBase : FrameAdv[size_t(codeOf(*frameKind))];
    for (const Control &control : MainWindowControls::controls()) {
        if (control.panel != frameKind)
            continue;
        // Drug rows 4 and up go into the grid below the line and keep their row numbers there.
        QGridLayout *grid = control.panel == ItemKind::Drug && control.row >= 4 ? grids[1] : grids[0];

        QWidget *widget = makeControl(control, frame);
        controls[indexOf(control.field)] = widget;
        // Spare width goes to a list alone in its column, so that more of its
        // entries' texts shows, and after a "%", which keeps it by its box.
        if (!base && control.kind == Kind::List && control.columnSpan == 1)
            grid->setColumnStretch(control.column, 1);
        if (!base && control.percentAfter)
            grid->setColumnStretch(control.column + control.columnSpan, 1);
        Qt::Alignment alignment;
        if (control.kind == Kind::NumericBox)
            alignment = control.label[0] != '\0' ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
        grid->addWidget(widget, control.row, control.column, 1, control.columnSpan, alignment);

        QLabel *label = nullptr;
        if (control.label[0] != '\0') {
            label = new QLabel(QLatin1String(control.label), frame);
            label->setObjectName(widget->objectName() + QStringLiteral("Label"));
            label->setBuddy(widget);
            // The label spans from labelColumn up to the widget. For labelColumn 0 and column 2,
            // it spans two columns.
            grid->addWidget(label, control.row, control.labelColumn, 1, control.column - control.labelColumn);
        }
        if (control.percentAfter) {
            auto *percent = new QLabel(QStringLiteral("%"), frame);
            percent->setObjectName(widget->objectName() + QStringLiteral("Percent"));
            grid->addWidget(percent, control.row, control.column + control.columnSpan);
        }
        // Hidden controls are still built and kept in controls, so code that reads a field finds a
        // widget for it.
        if (control.neverVisible) {
            widget->hide();
            if (label)
                label->hide();
        }
    }
}

void FormMainLayout::listBuiltControls()
{
    // Cleared and refilled, so nothing is listed twice across frames. box() is null for unbuilt
    // controls, so only built ones are added.
    numericBoxes.clear();
    for (const Control &control : MainWindowControls::controls()) {
        BoundedLineEdit *numeric =
            control.kind == Kind::NumericBox && control.keyFlag != KeyFlag::None ? box(control.field) : nullptr;
        if (numeric)
            numericBoxes.append(numeric);
    }
    choiceLists.clear();
    for (FieldId id : ChoiceEntries::fillOrder) {
        // list() is null for unbuilt or non-list fields, so only built lists are added, in fill
        // order.
        if (TagComboBox *built = list(id))
            choiceLists.append(built);
    }
}

void FormMainLayout::setListEntries(FieldId id, const QStringList &texts, const QList<int> &itemData)
{
    TagComboBox *built = list(id);
    if (!built) {
        // When no list is built for id, the entries wait here and replace any that were already
        // waiting; panel() passes them back through this method.
        m_waitingEntries[indexOf(id)] = {texts, itemData};
        return;
    }
    // Empty texts add nothing, so flushing an empty waiting entry is harmless.
    if (texts.isEmpty())
        return;
    if (itemData.isEmpty())
        built->addEntries(texts);
    else
        built->addEntries(texts, itemData);
}

BoundedLineEdit *FormMainLayout::box(FieldId id) const
{
    // qobject_cast yields null both for an unbuilt control and for a control of another kind.
    return qobject_cast<BoundedLineEdit *>(controls[indexOf(id)]);
}

TagComboBox *FormMainLayout::list(FieldId id) const
{
    return qobject_cast<TagComboBox *>(controls[indexOf(id)]);
}

QLabel *FormMainLayout::caption(FieldId id) const
{
    return qobject_cast<QLabel *>(controls[indexOf(id)]);
}
