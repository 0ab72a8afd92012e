#pragma once

#include "chooser/ChooserMode.h"

#include <QObject>
#include <QString>

struct AppState;
class Dialogs;
class FormMain;

// The commands behind the main window's buttons: Open, Save, Save As, Reset
// and About, and the two operations they share.
class EditorCommands : public QObject
{
    Q_OBJECT

public:
    EditorCommands(AppState &state, FormMain &form, Dialogs &dialogs);

    void Open();
    void Save();
    void SaveAs();
    void Reset();
    void About();

    bool OpenRecord(const QString &path);
    bool SaveAll();

    // Largest item file that Open accepts.
    static constexpr qint64 MaxRecordSize = 8000;

private:
    void showChooser(ChooserMode mode);

    AppState &m_state;
    FormMain &m_form;
    Dialogs &m_dialogs;
};
