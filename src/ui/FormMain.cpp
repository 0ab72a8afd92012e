#include "ui/FormMain.h"

#include "app/AppState.h"
#include "binding/InputRules.h"
#include "ui/BoundedLineEdit.h"
#include "ui/DescriptionEdit.h"
#include "ui/OneLineValidator.h"
#include "ui/ProgramFont.h"
#include "ui/TagComboBox.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

FormMain::FormMain(AppState &state, Dialogs &dialogs, QWidget *parent)
    : QWidget(parent), m_state(state), m_binder(state, ui, dialogs)
{
    ui.setupUi(this, ProgramFont::messageTextStrategy(state.codePage.name()));

    auto *keyFilter = new NumericKeyFilter([this] { ProEnableSave(); }, this);
    for (BoundedLineEdit *box : ui.numericBoxes) {
        box->installEventFilter(keyFilter);
        // A paste or a drop would change the value without marking the record.
        box->setContextMenuPolicy(Qt::NoContextMenu);
        box->setAcceptDrops(false);
    }
    for (TagComboBox *list : ui.choiceLists)
        connect(list, &TagComboBox::picked, this, [this, list] { onListPicked(list); });
    // The name is written into one line of pro_item.msg.
    ui.BaseName->setValidator(new OneLineValidator(ui.BaseName));
    connect(ui.BaseName, &QLineEdit::textChanged, this, &FormMain::onTextChanged);
    connect(ui.BaseDes, &QPlainTextEdit::textChanged, this, &FormMain::onTextChanged);
    connect(ui.CommandExit, &QPushButton::clicked, this, &QWidget::close);
}

void FormMain::ProEnableSave()
{
    m_state.edit.recordDirty = true;
    setSaveButtonsEnabled(true);
}

void FormMain::MsgEnableSave()
{
    m_state.edit.textDirty = true;
    setSaveButtonsEnabled(true);
}

void FormMain::DisableSave()
{
    m_state.edit.textDirty = false;
    m_state.edit.recordDirty = false;
    setSaveButtonsEnabled(false);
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
    for (QWidget *field : std::initializer_list<QWidget *>{ui.BaseName, ui.BasePrice, ui.BaseWeight, ui.BaseInven, ui.BaseGround})
        field->setEnabled(false);
    for (QGroupBox *panel : ui.FrameAdv)
        panel->setVisible(false);
    ui.FrameEmpty->setVisible(true);
}

void FormMain::EnableFrame()
{
    for (QWidget *field : std::initializer_list<QWidget *>{ui.BaseName, ui.BasePrice, ui.BaseWeight, ui.BaseInven, ui.BaseGround})
        field->setEnabled(true);
    ui.FrameEmpty->setVisible(false);
    for (std::size_t i = 0; i < ui.FrameAdv.size(); ++i) {
        if (int(i) != m_state.edit.ItemType)
            ui.FrameAdv[i]->setVisible(false);
    }
    ui.FrameAdv[std::size_t(m_state.edit.ItemType)]->setVisible(true);
}

void FormMain::onListPicked(TagComboBox *list)
{
    // A Tag without a number means no position was shown for the open record,
    // so any pick is a change.
    bool isNumber = false;
    const qint16 shown = list->tag().toShort(&isNumber);
    if (!isNumber || list->currentIndex() != shown)
        ProEnableSave();
}

void FormMain::onTextChanged()
{
    if (!m_state.edit.loadingRecord)
        MsgEnableSave();
}
