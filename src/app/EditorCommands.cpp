#include "app/EditorCommands.h"

#include "app/AppState.h"
#include "binding/InputRules.h"
#include "chooser/ChooserPath.h"
#include "chooser/ChooserSession.h"
#include "messages/MessageFile.h"
#include "record/ProtoFile.h"
#include "ui/Dialogs.h"
#include "ui/FormAbout.h"
#include "ui/FormDlg.h"
#include "ui/FormMain.h"
#include "ui/ProgramInfo.h"

#include <QDir>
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

// Afterwards currentPath differs from previousPath exactly when a path was
// accepted. The close box ends the chooser without touching currentPath.
void EditorCommands::showChooser(ChooserMode mode)
{
    EditState &edit = m_state.edit;
    edit.chooserMode = mode;
    edit.previousPath = edit.currentPath;
    ChooserSession session({mode, edit.currentPath, m_state.programFolder, edit.fileFilterIndex},
                           m_state.chooserRows, m_state.messageLines);
    FormDlg chooser(session, m_state.codePage.name(), m_dialogs, &m_form);
    m_dialogs.runModal(chooser);

    edit.fileFilterIndex = session.filterIndex();
    switch (session.ending()) {
    case ChooserSession::Ending::Accepted:
        edit.currentPath = session.acceptedPath();
        break;
    case ChooserSession::Ending::Cancelled:
        edit.currentPath = edit.previousPath;
        break;
    case ChooserSession::Ending::Closed:
        break;
    }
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
        if (!WriteMessageFile(m_state.messageFilePath(), lines, m_dialogs))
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

    showChooser(ChooserMode::Open);
    if (edit.currentPath == edit.previousPath)
        return;
    OpenChosen();
}

bool EditorCommands::OpenGiven(const QString &path)
{
    // The chooser's OK action on the name typed in the file's folder: the
    // same refusals with the same messages.
    const QFileInfo info(path);
    const ChooserPath::Result result =
        ChooserPath::check(info.absolutePath(), QDir::toNativeSeparators(info.absoluteFilePath()), ChooserMode::Open,
                           m_state.messageLines);
    if (result.outcome != ChooserPath::Outcome::Accept) {
        m_dialogs.notice(ChooserPath::message(result.outcome));
        return false;
    }
    EditState &edit = m_state.edit;
    edit.chooserMode = ChooserMode::Open;
    edit.previousPath = edit.currentPath;
    edit.currentPath = result.path;
    return OpenChosen();
}

bool EditorCommands::OpenChosen()
{
    EditState &edit = m_state.edit;
    // A file that vanished since it was chosen has no size here and fails to
    // load below, as a failed open.
    if (QFileInfo(edit.currentPath).size() > MaxRecordSize) {
        m_dialogs.notice(QStringLiteral("This file is too Big to open!"));
        edit.currentPath = edit.previousPath;
        return false;
    }

    // A refused file must leave no trace: neither its bytes in the buffer that
    // Save writes to the previous file, nor its values in the window.
    const ProtoBuffer previousBuffer = m_state.protoBuffer;
    const qint16 previousType = edit.ItemType;
    const RecordBinder::Snapshot previousWindow = m_binder.capture();

    edit.loadingRecord = true;
    const bool opened = OpenRecord(edit.currentPath);
    if (!opened) {
        edit.currentPath = edit.previousPath;
        m_state.protoBuffer = previousBuffer;
        edit.ItemType = previousType;
        m_binder.restore(previousWindow);
    }
    edit.loadingRecord = false;
    return opened;
}

void EditorCommands::Save()
{
    if (SaveAll())
        DisableSave();
}

void EditorCommands::SaveAs()
{
    EditState &edit = m_state.edit;
    showChooser(ChooserMode::Save);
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
