#pragma once

#include "chooser/ChooserSession.h"
#include "ui/FormDlgLayout.h"

#include <QDialog>
#include <QString>

class Dialogs;
class QListWidgetItem;
class QModelIndex;

// The modal window for choosing an item file to open or a name to save under.
// It shows a ChooserSession and forwards the user's actions to it; the caller
// reads how the session ended once the window has closed.
class FormDlg : public QDialog
{
    Q_OBJECT

public:
    // The item names of the rows are drawn for the code page named codePageName.
    FormDlg(ChooserSession &session, const QString &codePageName, Dialogs &dialogs, QWidget *parent = nullptr);

    const ChooserSession &session() const { return m_session; }

    // Sets the folder shown, as opening a folder in Dir1 does.
    void setFolder(const QString &folder);

    const FormDlgLayout &ui() const { return m_ui; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void driveChange(int index);
    void filterChoice();
    void rowPick();
    void rowDoubleClick(const QModelIndex &index);
    void openDirEntry(QListWidgetItem *item);
    void okAction();
    void cancel();

    void showChanges(ChooserSession::Changes changes);
    void fillDrives();
    void fillDirList();
    void fillFileList();
    void showDrive();

    ChooserSession &m_session;
    Dialogs &m_dialogs;
    FormDlgLayout m_ui;
};
