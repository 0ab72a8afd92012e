#pragma once

#include "ui/FormDlgLayout.h"

#include <QDialog>
#include <QString>
#include <QStringList>

struct AppState;
class Dialogs;
class QListWidgetItem;

// The modal window for choosing an item file to open or a name to save under.
// The caller sets chooserMode and shows it; afterwards currentPath differs from
// previousPath exactly when a path was accepted.
class FormDlg : public QDialog
{
    Q_OBJECT

public:
    FormDlg(AppState &state, Dialogs &dialogs, QWidget *parent = nullptr);

    // The part of text after its last native separator; empty when it ends in one.
    static QString FileNameOf(const QString &text);

    // The folder shown, and the files listed for it in list order.
    QString folder() const { return m_folder; }
    QString pattern() const { return m_pattern; }
    QStringList fileNames() const { return m_files; }

    // Sets the folder shown, as opening a folder in Dir1 does.
    void setFolder(const QString &folder);

    const FormDlgLayout &ui() const { return m_ui; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void opening();
    QString startFolder() const;
    QString programFolder() const;

    void driveChange(int index);
    void filterChoice();
    void rowPick();
    void rowDoubleClick(QListWidgetItem *item);
    void openDirEntry(QListWidgetItem *item);
    void okAction();
    void cancel();

    void fillDrives();
    void fillDirList(const QStringList &subfolders);
    void listFiles();
    void listFolder(QStringList *subfolders);
    void showDriveOf(const QString &folder);
    void RebuildPreviewList();
    bool cacheFitsListing() const;
    QString filePathInFolder(const QString &name) const;

    AppState &m_state;
    Dialogs &m_dialogs;
    FormDlgLayout m_ui;

    bool m_suppressRefresh = false;
    QString m_folder;  // the folder of Dir1 and File1, in Qt's form ("/" separators)
    QString m_pattern = QStringLiteral("*.pro");
    QStringList m_files; // File1: the names listed, entry k for row k
    QStringList m_driveRoots;
};
