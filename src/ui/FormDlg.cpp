/*
 * Shows a ChooserSession in the file chooser window and passes each user action to it. Each
 * session call returns Changes flags, and showChanges refills only the parts they name: the folder
 * list, the file rows and the drive box. Each control's signals are blocked while the program
 * fills it, so a refill is not taken as a user action. The window closes through okAction once the
 * session accepts a name, or through cancel; the caller then reads the session.
 */
#include "ui/FormDlg.h"

#include "core/FileNameBytes.h"
#include "ui/Dialogs.h"
#include "ui/PreviewList.h"
#include "ui/ProgramFont.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>

namespace {

// The style's drive and folder icons, read from their pictures once per run
// (and again only when the style changes), not at every opening.
struct StandardIcons
{
    // A QPointer reads as null once its style is deleted, so a later style that reuses the same
    // address still triggers a reload.
    QPointer<QStyle> style;
    QIcon drive;
    QIcon openFolder;
    QIcon closedFolder;
};

// Created on first use and deleted by the post routine when the application object is destroyed.
StandardIcons *standardIconCache = nullptr;

const StandardIcons &standardIcons(QStyle *style)
{
    if (!standardIconCache) {
        standardIconCache = new StandardIcons;
        // Pictures may not outlive the application.
        qAddPostRoutine([] {
            delete standardIconCache;
            standardIconCache = nullptr;
        });
    }
    // All three icons are reloaded whenever the style differs from the one they came from, which
    // includes the first call, where the stored style is null.
    if (standardIconCache->style != style) {
        standardIconCache->style = style;
        standardIconCache->drive = style->standardIcon(QStyle::SP_DriveHDIcon);
        standardIconCache->openFolder = style->standardIcon(QStyle::SP_DirOpenIcon);
        standardIconCache->closedFolder = style->standardIcon(QStyle::SP_DirClosedIcon);
    }
    return *standardIconCache;
}

} // namespace

FormDlg::FormDlg(ChooserSession &session, const QString &codePageName, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_session(session), m_dialogs(dialogs)
{
    m_ui.setupUi(this, ProgramFont::messageTextStrategy(codePageName));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);

    fillDrives();

    connect(m_ui.Drive1, &QComboBox::currentIndexChanged, this, &FormDlg::driveChange);
    connect(m_ui.Dir1, &QListWidget::itemDoubleClicked, this, &FormDlg::openDirEntry);
    m_ui.Dir1->installEventFilter(this);
    connect(m_ui.Combo1, &QComboBox::activated, this, &FormDlg::filterChoice);
    connect(m_ui.FileList, &PreviewList::currentRowChanged, this, &FormDlg::rowPick);
    connect(m_ui.FileList, &PreviewList::clicked, this, &FormDlg::rowPick);
    connect(m_ui.FileList, &PreviewList::doubleClicked, this, &FormDlg::rowDoubleClick);
    connect(m_ui.OKButton, &QPushButton::clicked, this, &FormDlg::okAction);
    connect(m_ui.CancelButton, &QPushButton::clicked, this, &FormDlg::cancel);

    // The session has made its opening; the window shows where it ended.
    {
        // Restoring the session's filter must not count as the user choosing it.
        const QSignalBlocker blocker(m_ui.Combo1);
        m_ui.Combo1->setCurrentIndex(m_session.filterIndex());
    }
    const QString mode = chooserModeName(m_session.mode());
    setWindowTitle(mode + QStringLiteral(" File"));
    m_ui.OKButton->setText(QStringLiteral("&") + mode);
    // Both flags fill the folder list, the rows and the drive box for the folder the session
    // opened.
    showChanges(ChooserSession::FolderChanged | ChooserSession::RowsChanged);
}

void FormDlg::showChanges(ChooserSession::Changes changes)
{
    // A filter change alone sets only RowsChanged, so the folder list and the drive box are kept.
    if (changes & ChooserSession::FolderChanged)
        fillDirList();
    if (changes & ChooserSession::RowsChanged)
        fillFileList();
    if (changes & ChooserSession::FolderChanged)
        showDrive();
}

void FormDlg::setFolder(const QString &folder)
{
    showChanges(m_session.openFolder(folder));
}

void FormDlg::fillDrives()
{
    const QSignalBlocker blocker(m_ui.Drive1);
    m_ui.Drive1->clear();
    const QIcon icon = standardIcons(style()).drive;
    for (const QString &root : m_session.drives().roots())
        m_ui.Drive1->addItem(icon, FileNameBytes::displayText(QDir::toNativeSeparators(root)));
    // No drive is selected after filling; showDrive selects the drive of the current folder.
    m_ui.Drive1->setCurrentIndex(-1);
}

// Showing the folder's drive is no drive change: the folder set stays.
void FormDlg::showDrive()
{
    const QSignalBlocker blocker(m_ui.Drive1);
    m_ui.Drive1->setCurrentIndex(m_session.driveIndex());
}

void FormDlg::driveChange(int index)
{
    showChanges(m_session.chooseDrive(index));
}

void FormDlg::fillDirList()
{
    const FolderChain &chain = m_session.folderChain();
    const QSignalBlocker blocker(m_ui.Dir1);
    m_ui.Dir1->clear();
    const QIcon openIcon = standardIcons(style()).openFolder;
    const QIcon closedIcon = standardIcons(style()).closedFolder;
    for (const FolderChain::Entry &entry : chain.entries()) {
        auto *item = new QListWidgetItem(entry.inChain ? openIcon : closedIcon,
                                         QString(2 * entry.level, QLatin1Char(' ')) + entry.text, m_ui.Dir1);
        item->setData(Qt::UserRole, entry.path);
    }
    m_ui.Dir1->setCurrentRow(chain.currentIndex());
}

void FormDlg::openDirEntry(QListWidgetItem *item)
{
    if (item)
        setFolder(item->data(Qt::UserRole).toString());
}

void FormDlg::fillFileList()
{
    // Without the blocker, setting the rows would emit currentRowChanged and rowPick would
    // overwrite Text1.
    const QSignalBlocker blocker(m_ui.FileList);
    m_ui.FileList->setRows(m_session.rows());
}

void FormDlg::filterChoice()
{
    showChanges(m_session.chooseFilter(m_ui.Combo1->currentIndex()));
}

void FormDlg::rowPick()
{
    const QString name = m_session.fileOfRow(m_ui.FileList->currentRow());
    // When the session gives no file name for the row, Text1 keeps what it holds.
    if (!name.isEmpty())
        m_ui.Text1->setText(name);
}

void FormDlg::rowDoubleClick(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // Making the row current and copying its name into Text1 first means okAction checks this
    // row's name, not text typed earlier.
    m_ui.FileList->setCurrentRow(index.row());
    rowPick();
    okAction();
}

void FormDlg::okAction()
{
    const ChooserPath::Result result = m_session.ok(m_ui.Text1->text());
    // Only Accept, or AskOverwrite answered Yes, closes the window. RowsMatched only refreshes the
    // rows, and any other outcome shows its message; both keep the window open.
    switch (result.outcome) {
    case ChooserPath::Outcome::Accept:
        break;
    case ChooserPath::Outcome::RowsMatched:
        showChanges(ChooserSession::RowsChanged);
        return;
    case ChooserPath::Outcome::AskOverwrite:
        // Any answer but Yes, including Cancel, keeps the window open and tells the session
        // nothing.
        if (m_dialogs.question(ChooserPath::message(result.outcome), windowTitle()) != Dialogs::Answer::Yes)
            return;
        m_session.agreeToOverwrite(result);
        break;
    default:
        m_dialogs.notice(ChooserPath::message(result.outcome));
        return;
    }
    accept();
}

void FormDlg::cancel()
{
    // The session records the cancel before reject makes exec return to the caller.
    m_session.cancel();
    reject();
}

void FormDlg::keyPressEvent(QKeyEvent *event)
{
    // Escape is bound to no button.
    if (event->key() == Qt::Key_Escape) {
        // Left to QDialog, Escape would reject the window without telling the session.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool FormDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui.Dir1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter opens the folder; it must not go on to press the default button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openDirEntry(m_ui.Dir1->currentItem());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
