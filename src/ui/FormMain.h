#pragma once

#include "binding/RecordBinder.h"
#include "ui/FormMainLayout.h"

#include <QWidget>

struct AppState;
class Dialogs;
class TagComboBox;

// The editor's main window: its controls, the editing-state operations that
// enable and disable them, and the input rules that mark changes.
class FormMain : public QWidget
{
    Q_OBJECT

public:
    FormMain(AppState &state, Dialogs &dialogs, QWidget *parent = nullptr);

    // Marks the record (the message text) changed; enables Save, Save As, Reset.
    void ProEnableSave();
    void MsgEnableSave();
    // Clears both marks; disables Save, Save As, Reset.
    void DisableSave();

    // The window without a record, and with a record of the type ItemType.
    void DisableFrame();
    void EnableFrame();

    bool ShowRecord() { return m_binder.ShowRecord(); }
    bool StoreRecord() { return m_binder.StoreRecord(); }
    RecordBinder &binder() { return m_binder; }

    FormMainLayout ui;

private:
    void setSaveButtonsEnabled(bool enabled);
    void onListPicked(TagComboBox *list);
    void onTextChanged();

    AppState &m_state;
    RecordBinder m_binder;
};
