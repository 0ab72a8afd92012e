#pragma once

#include "record/RecordLayout.h"

#include <QHash>
#include <QList>
#include <QString>

struct AppState;
class Dialogs;
class FormMainLayout;
class QWidget;

// Moves the open record between ProtoBuffer and the main window's controls,
// walking the record layout tables.
class RecordBinder
{
public:
    RecordBinder(AppState &state, FormMainLayout &ui, Dialogs &dialogs);

    // Shows the record of ProtoBuffer in the window. False, after its message,
    // when the item type is unknown or a field cannot be shown; what was
    // shown before the failing field stays shown.
    bool ShowRecord();

    // Stores the window's values into ProtoBuffer. False, after its message,
    // at the first value that cannot be stored; fields stored before it keep
    // their new bytes.
    bool StoreRecord();

    // Everything that showing a record can change in the window, so that a
    // failed open can put the window back as the user left it.
    struct Snapshot
    {
        QHash<QString, QString> texts;
        QHash<QString, QPair<int, QString>> lists; // position and Tag
        QHash<QString, bool> enabled;
        QList<bool> panelsVisible;
    };
    Snapshot capture() const;
    void restore(const Snapshot &snapshot);

private:
    class BindFailure
    {
    };

    void showRow(const FieldRow &row);
    qint16 storedValue(const FieldRow &row) const;
    void showNameAndDescription(qint16 itemNumber);
    QWidget *control(const char *name) const;
    template <typename T>
    T *controlAs(const char *name) const;

    AppState &m_state;
    FormMainLayout &m_ui;
    Dialogs &m_dialogs;
    // The window's controls by objectName, each found at its first look-up.
    mutable QHash<QString, QWidget *> m_controls;
};
