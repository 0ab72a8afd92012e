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
    m_keyFilter =
        new NumericKeyFilter([this](qint16 key, quint8 flag) { return m_keyRule && m_keyRule(key, flag); }, this);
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
        if (control.panel != frame)
            continue;
        if (control.kind == Kind::NumericBox && control.keyFlag != KeyFlag::None) {
            BoundedLineEdit *box = ui.box(control.field);
            box->installEventFilter(m_keyFilter);
            // A paste or a drop would change the value without the key rule.
            box->setContextMenuPolicy(Qt::NoContextMenu);
            box->setAcceptDrops(false);
            // Every change the user makes marks, also those no key filter sees
            // (Delete, an input method's commit).
            connect(box, &QLineEdit::textEdited, this, &FormMain::recordEdited);
        } else if (control.kind == Kind::List) {
            TagComboBox *list = ui.list(control.field);
            connect(list, &TagComboBox::picked, this, [this, list] { onListPicked(list); });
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
    const std::size_t shown = std::size_t(codeOf(kind));
    for (std::size_t i = 0; i < ui.FrameAdv.size(); ++i) {
        if (i != shown)
            ui.FrameAdv[i]->setVisible(false);
    }
    ui.panel(kind)->setVisible(true);
}

void FormMain::onListPicked(TagComboBox *list)
{
    // A Tag without a number means no position was shown for the open record,
    // so any pick is a change.
    bool isNumber = false;
    const qint16 shown = list->tag().toShort(&isNumber);
    if (!isNumber || list->currentIndex() != shown)
        emit recordEdited();
}
