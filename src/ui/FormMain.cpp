/*
 * Builds the editor's main window and wires its controls to two signals. The constructor makes one
 * key filter for all the numeric boxes, then hands FormMainLayout a callback, so each frame's
 * controls are connected once, when that frame is built. Because panels are built only when first
 * shown, connecting happens partly during setupUi and partly during later calls to EnableFrame.
 * DisableFrame and EnableFrame switch the base fields on or off and choose which of the
 * overlapping advanced frames is visible.
 */
#include "ui/FormMain.h"

#include "ui/WindowAccessible.h"

#include "ui/BoundedLineEdit.h"
#include "ui/DescriptionEdit.h"
#include "ui/MainWindowControls.h"
#include "ui/OneLineValidator.h"
#include "ui/TagComboBox.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

FormMain::FormMain(QFont::StyleStrategy messageText, QWidget *parent) : QWidget(parent)
{
    WindowAccessible::install();
    // The lambda reads m_keyRule on every key, so setNumericKeyRule may be called after
    // construction. While no rule is set it yields false for every key.
    m_keyFilter =
        new NumericKeyFilter([this](qint16 key, quint8 flag) { return m_keyRule && m_keyRule(key, flag); }, this);
    connect(m_keyFilter, &NumericKeyFilter::keyTaken, this, [this](QObject *box) {
        // The box's objectName is its field's design name, given in makeControl. A box whose name
        // matches no field emits nothing.
        if (const std::optional<FieldId> field = fieldByDesignName(box->objectName()))
            emit edited(*field, ControlEdit::KeyTaken);
    });
    // Set before setupUi, because setupUi calls it for the base frame. panel() calls it later for
    // each type panel on its first build.
    ui.controlsBuilt = [this](std::optional<ItemKind> frame) { connectControls(frame); };
    ui.setupUi(this, messageText);

    // The name is written into one line of pro_item.msg.
    ui.BaseName->setValidator(new OneLineValidator(ui.BaseName));
    connect(ui.BaseName, &QLineEdit::textChanged, this, &FormMain::textChanged);
    connect(ui.BaseDes, &QPlainTextEdit::textChanged, this, &FormMain::textChanged);
    connect(ui.CommandExit, &QPushButton::clicked, this, &QWidget::close);
}

void FormMain::connectControls(std::optional<ItemKind> frame)
{
    using Kind = MainWindowControls::Kind;
    for (const MainWindowControls::Control &control : MainWindowControls::controls()) {
        // Only the frame just built is wired, and each frame is built once, so no control is
        // connected twice.
        if (control.panel != frame)
            continue;
        if (control.kind == Kind::NumericBox && control.keyFlag != KeyFlag::None) {
            BoundedLineEdit *box = ui.box(control.field);
            box->installEventFilter(m_keyFilter);
            // A paste or a drop would change the value without the key rule.
            box->setContextMenuPolicy(Qt::NoContextMenu);
            box->setAcceptDrops(false);
            // Also the changes that no key filter sees (Delete, an input
            // method's commit).
            connect(box, &QLineEdit::textEdited, this,
                    [this, field = control.field] { emit edited(field, ControlEdit::TextEdited); });
        } else if (control.kind == Kind::List) {
            connect(ui.list(control.field), &TagComboBox::picked, this,
                    [this, field = control.field] { emit edited(field, ControlEdit::Picked); });
        }
    }
}

void FormMain::setSaveButtonsEnabled(bool enabled)
{
    ui.CommandSave->setEnabled(enabled);
    ui.CommandSaveAs->setEnabled(enabled);
    ui.CommandReset->setEnabled(enabled);
}

void FormMain::DisableFrame()
{
    ui.BaseID->setText(QString());
    ui.BaseType->setText(QString());
    for (QWidget *field :
         std::initializer_list<QWidget *>{ui.BaseName, ui.BasePrice, ui.BaseWeight, ui.BaseInven, ui.BaseGround})
        field->setEnabled(false);
    // All seven panels are hidden, built or not, and FrameEmpty takes their common place.
    for (QGroupBox *panel : ui.FrameAdv)
        panel->setVisible(false);
    ui.FrameEmpty->setVisible(true);
}

void FormMain::EnableFrame(ItemKind kind)
{
    for (QWidget *field :
         std::initializer_list<QWidget *>{ui.BaseName, ui.BasePrice, ui.BaseWeight, ui.BaseInven, ui.BaseGround})
        field->setEnabled(true);
    ui.FrameEmpty->setVisible(false);
    // The panel's index in FrameAdv is its type's code. For code 3, panels 0, 1, 2, 4, 5 and 6 are
    // hidden.
    const std::size_t shown = std::size_t(codeOf(kind));
    for (std::size_t i = 0; i < ui.FrameAdv.size(); ++i) {
        if (i != shown)
            ui.FrameAdv[i]->setVisible(false);
    }
    // panel() builds the panel's controls on first use, while it is still hidden, then returns it
    // to be shown.
    ui.panel(kind)->setVisible(true);
}
