#include "app/EditorCommands.h"

#include "app/AppState.h"
#include "chooser/ChooserSession.h"
#include "messages/ItemTexts.h"
#include "messages/MessageFile.h"
#include "record/FieldAccess.h"
#include "record/ProtoFile.h"
#include "ui/BoundedLineEdit.h"
#include "ui/DescriptionEdit.h"
#include "ui/Dialogs.h"
#include "ui/FormAbout.h"
#include "ui/FormDlg.h"
#include "ui/FormMain.h"

#include <QFileInfo>
#include <QPushButton>

EditorCommands::EditorCommands(AppState &state, FormMain &form, Dialogs &dialogs)
    : QObject(&form), m_state(state), m_form(form), m_dialogs(dialogs)
{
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

bool EditorCommands::OpenRecord(const QString &path)
{
    if (!ReadProtoFile(path, m_state.protoBuffer, m_dialogs))
        return false;
    return m_form.ShowRecord();
}

bool EditorCommands::SaveAll()
{
    EditState &edit = m_state.edit;
    if (edit.textDirty) {
        StoreNameAndDescription(m_state.messageLines,
                                GetField(m_state.protoBuffer, ItemNumberLastByte, ItemNumberWidth),
                                m_form.ui.BaseName->text(), m_form.ui.BaseDes->isEnabled(),
                                m_form.ui.BaseDes->text());
        if (!WriteMessageFile(m_state.programFolder, m_state.messageLines, m_dialogs))
            return false;
        edit.textDirty = false;
    }
    if (edit.recordDirty) {
        if (!m_form.StoreRecord())
            return false;
        if (!WriteProtoFile(edit.currentPath, m_state.protoBuffer, m_dialogs))
            return false;
        edit.recordDirty = false;
    }
    return true;
}

void EditorCommands::Open()
{
    EditState &edit = m_state.edit;
    if (edit.recordDirty || edit.textDirty) {
        const QString question = QStringLiteral("Item attribute has been modified.\r\nWanna Save") + QChar(0xFF1F);
        switch (m_dialogs.question(question, QStringLiteral("Protowright"))) {
        case Dialogs::Answer::Yes:
            if (!SaveAll())
                return;
            m_form.DisableSave();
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

    // A file that vanished since it was chosen has no size here and fails to
    // load below, as a failed open.
    if (QFileInfo(edit.currentPath).size() > MaxRecordSize) {
        m_dialogs.notice(QStringLiteral("This file is too Big to open!"));
        edit.currentPath = edit.previousPath;
        return;
    }

    // A refused file must leave no trace: neither its bytes in the buffer that
    // Save writes to the previous file, nor its values in the window.
    const ProtoBuffer previousBuffer = m_state.protoBuffer;
    const qint16 previousType = edit.ItemType;
    const RecordBinder::Snapshot previousWindow = m_form.binder().capture();

    edit.loadingRecord = true;
    if (OpenRecord(edit.currentPath)) {
        m_form.DisableSave();
        m_form.EnableFrame();
    } else {
        edit.currentPath = edit.previousPath;
        m_state.protoBuffer = previousBuffer;
        edit.ItemType = previousType;
        m_form.binder().restore(previousWindow);
    }
    edit.loadingRecord = false;
}

void EditorCommands::Save()
{
    if (SaveAll())
        m_form.DisableSave();
}

void EditorCommands::SaveAs()
{
    EditState &edit = m_state.edit;
    showChooser(ChooserMode::Save);
    if (edit.currentPath == edit.previousPath)
        return;
    if (SaveAll())
        m_form.DisableSave();
    else
        edit.currentPath = edit.previousPath;
}

void EditorCommands::Reset()
{
    m_form.ShowRecord();
    m_form.DisableSave();
}

void EditorCommands::About()
{
    FormAbout about(&m_form);
    m_dialogs.runModal(about);
}
