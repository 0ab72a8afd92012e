#include "app/EditorCommands.h"

#include "app/AppState.h"
#include "binding/InputRules.h"
#include "messages/MessageFile.h"
#include "record/ProtoFile.h"
#include "record/RecordNotices.h"
#include "ui/Dialogs.h"
#include "ui/FormAbout.h"
#include "ui/FormDlg.h"
#include "ui/FormMain.h"
#include "ui/ProgramInfo.h"

#include <QFileInfo>
#include <QPushButton>

EditorCommands::EditorCommands(AppState &state, FormMain &form, Dialogs &dialogs)
    : QObject(&form), m_state(state), m_form(form), m_dialogs(dialogs),
      m_binder(state.protoBuffer, state.messageLines, state.lists, state.edit.ItemType, form.ui, dialogs)
{
    form.setNumericKeyRule([this](qint16 key, quint8 flag) {
        return FilterNumericKey(key, flag, [this] { ProEnableSave(); }) != 0;
    });
    connect(&form, &FormMain::recordEdited, this, &EditorCommands::ProEnableSave);
    connect(&form, &FormMain::textChanged, this, &EditorCommands::onTextChanged);
    connect(form.ui.CommandLoad, &QPushButton::clicked, this, &EditorCommands::Open);
    connect(form.ui.CommandSave, &QPushButton::clicked, this, &EditorCommands::Save);
    connect(form.ui.CommandSaveAs, &QPushButton::clicked, this, &EditorCommands::SaveAs);
    connect(form.ui.CommandReset, &QPushButton::clicked, this, &EditorCommands::Reset);
    connect(form.ui.CommandAbout, &QPushButton::clicked, this, &EditorCommands::About);
}

void EditorCommands::showChooser(const QString &mode)
{
    m_state.edit.chooserMode = mode;
    FormDlg chooser(m_state, m_dialogs, &m_form);
    m_dialogs.runModal(chooser);
}

void EditorCommands::ProEnableSave()
{
    m_state.edit.recordDirty = true;
    m_form.setSaveButtonsEnabled(true);
}

void EditorCommands::MsgEnableSave()
{
    m_state.edit.textDirty = true;
    m_form.setSaveButtonsEnabled(true);
}

void EditorCommands::DisableSave()
{
    m_state.edit.textDirty = false;
    m_state.edit.recordDirty = false;
    m_form.setSaveButtonsEnabled(false);
}

void EditorCommands::EnableFrame()
{
    if (const std::optional<ItemKind> kind = itemKindFromCode(m_state.edit.ItemType))
        m_form.EnableFrame(*kind);
}

void EditorCommands::onTextChanged()
{
    if (!m_state.edit.loadingRecord)
        MsgEnableSave();
}

bool EditorCommands::OpenRecord(const QString &path)
{
    return ReadProtoFile(path, m_state.protoBuffer, m_dialogs) && ShowOpenedRecord();
}

bool EditorCommands::ShowOpenedRecord()
{
    m_state.edit.loadingRecord = true;
    const bool shown = m_binder.ShowRecord();
    if (shown) {
        DisableSave();
        EnableFrame();
    }
    m_state.edit.loadingRecord = false;
    return shown;
}

bool EditorCommands::SaveAll()
{
    // Each part works on a copy that replaces the editor's own only once its
    // file is written: a failed save leaves memory as it was, so the user can
    // try again, and an edit later dropped is never written with another.
    EditState &edit = m_state.edit;
    if (edit.textDirty) {
        MessageLines lines = m_state.messageLines;
        m_binder.StoreTexts(lines);
        if (!WriteMessageFile(m_state.programFolder, lines, m_dialogs))
            return false;
        m_state.messageLines = std::move(lines);
        edit.textDirty = false;
    }
    if (edit.recordDirty) {
        ProtoBuffer buffer = m_state.protoBuffer;
        if (!m_binder.StoreRecord(buffer))
            return false;
        if (!WriteProtoFile(edit.currentPath, buffer, m_dialogs))
            return false;
        m_state.protoBuffer = std::move(buffer);
        m_binder.markSaved();
        edit.recordDirty = false;
    }
    return true;
}

void EditorCommands::Open()
{
    EditState &edit = m_state.edit;
    if (edit.recordDirty || edit.textDirty) {
        const QString question = QStringLiteral("Item attribute has been modified.\r\nWanna Save") + QChar(0xFF1F);
        switch (m_dialogs.question(question, ProgramInfo::title())) {
        case Dialogs::Answer::Yes:
            if (!SaveAll())
                return;
            DisableSave();
            break;
        case Dialogs::Answer::Cancel:
            return;
        case Dialogs::Answer::No:
            break;
        }
    }

    showChooser(QStringLiteral("Open"));
    if (edit.currentPath == edit.previousPath)
        return;

    // A file that vanished since it was chosen has no size here and fails to
    // load below, as a failed open.
    if (QFileInfo(edit.currentPath).size() > MaxRecordSize) {
        m_dialogs.notice(RecordNotices::tooBig());
        edit.currentPath = edit.previousPath;
        return;
    }

    // A refused file must leave no trace: neither its bytes in the buffer that
    // Save writes to the previous file, nor its values in the window.
    const ProtoBuffer previousBuffer = m_state.protoBuffer;
    const qint16 previousType = edit.ItemType;
    const RecordBinder::Snapshot previousWindow = m_binder.capture();

    edit.loadingRecord = true;
    if (!OpenRecord(edit.currentPath)) {
        edit.currentPath = edit.previousPath;
        m_state.protoBuffer = previousBuffer;
        edit.ItemType = previousType;
        m_binder.restore(previousWindow);
    }
    edit.loadingRecord = false;
}

void EditorCommands::Save()
{
    if (SaveAll())
        DisableSave();
}

void EditorCommands::SaveAs()
{
    EditState &edit = m_state.edit;
    showChooser(QStringLiteral("Save"));
    if (edit.currentPath == edit.previousPath)
        return;
    if (SaveAll())
        DisableSave();
    else
        edit.currentPath = edit.previousPath;
}

void EditorCommands::Reset()
{
    m_binder.ShowRecord();
    DisableSave();
}

void EditorCommands::About()
{
    FormAbout about(&m_form);
    m_dialogs.runModal(about);
}
