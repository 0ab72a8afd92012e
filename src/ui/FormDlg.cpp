#include "ui/FormDlg.h"

#include "app/AppState.h"
#include "preview/ItemPreview.h"
#include "record/RecordNotices.h"
#include "ui/Dialogs.h"
#include "ui/ProgramFont.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>

#include <algorithm>

namespace {
const QString ItemPattern = QStringLiteral("*.pro");
const QString AllPattern = QStringLiteral("*.*");

QString wrongFileName()
{
    return QStringLiteral("Wrong file name ! ");
}

QString cleanFolder(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The folder itself when it exists, else its nearest existing parent; empty
// when none of them exists.
QString nearestExistingFolder(const QString &path)
{
    QString folder = QDir::cleanPath(path);
    for (;;) {
        if (QFileInfo(folder).isDir())
            return folder;
        const QString parent = QFileInfo(folder).path();
        if (parent == folder || parent.isEmpty() || parent == QLatin1String("."))
            return QString();
        folder = parent;
    }
}

// By name without regard to case; names that differ only in case in a
// fixed order.
void sortByName(QStringList &names)
{
    QList<std::pair<QString, QString>> keyed;
    keyed.reserve(names.size());
    for (const QString &name : std::as_const(names))
        keyed.append({name.toLower(), name});
    std::sort(keyed.begin(), keyed.end());
    for (qsizetype i = 0; i < names.size(); ++i)
        names[i] = keyed.at(i).second;
}

bool folderHolds(const QString &root, const QString &folder)
{
    if (folder == root)
        return true;
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return folder.startsWith(prefix);
}
} // namespace

FormDlg::FormDlg(AppState &state, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_state(state), m_dialogs(dialogs)
{
    m_ui.setupUi(this, ProgramFont::messageTextStrategy(m_state.codePage.name()));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);

    fillDrives();

    connect(m_ui.Drive1, &QComboBox::currentIndexChanged, this, &FormDlg::driveChange);
    connect(m_ui.Dir1, &QListWidget::itemDoubleClicked, this, &FormDlg::openDirEntry);
    m_ui.Dir1->installEventFilter(this);
    connect(m_ui.Combo1, &QComboBox::activated, this, &FormDlg::filterChoice);
    connect(m_ui.FileList, &QListWidget::currentRowChanged, this, &FormDlg::rowPick);
    connect(m_ui.FileList, &QListWidget::itemClicked, this, &FormDlg::rowPick);
    connect(m_ui.FileList, &QListWidget::itemDoubleClicked, this, &FormDlg::rowDoubleClick);
    connect(m_ui.OKButton, &QPushButton::clicked, this, &FormDlg::okAction);
    connect(m_ui.CancelButton, &QPushButton::clicked, this, &FormDlg::cancel);

    opening();
}

QString FormDlg::FileNameOf(const QString &text)
{
    return text.mid(text.lastIndexOf(QDir::separator()) + 1);
}

void FormDlg::opening()
{
    EditState &edit = m_state.edit;

    m_suppressRefresh = true;
    {
        const QSignalBlocker blocker(m_ui.Combo1);
        m_ui.Combo1->setCurrentIndex(edit.fileFilterIndex == 0 ? 0 : 1);
    }
    filterChoice();

    setWindowTitle(edit.chooserMode + QStringLiteral(" File"));
    m_ui.OKButton->setText(QStringLiteral("&") + edit.chooserMode);

    edit.previousPath = edit.currentPath;
    m_ui.FileList->clear();

    if (!edit.currentPath.isEmpty()) {
        setFolder(startFolder());
        m_suppressRefresh = false;
        // The cached rows stand for File1 only when they were built from the
        // very names it lists now; a row pick copies the entry of its row.
        if (cacheFitsListing()) {
            const QSignalBlocker blocker(m_ui.FileList);
            m_ui.FileList->addItems(m_state.chooserRows.rows);
        } else {
            RebuildPreviewList();
        }
    } else {
        m_suppressRefresh = false;
        setFolder(programFolder());
    }
}

QString FormDlg::programFolder() const
{
    const QString folder = m_state.programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                           : m_state.programFolder;
    const QString existing = nearestExistingFolder(cleanFolder(folder));
    return existing.isEmpty() ? QDir::rootPath() : existing;
}

// The folder of currentPath, or the nearest one that still exists.
QString FormDlg::startFolder() const
{
    const QString &path = m_state.edit.currentPath;
    const QString folderPart = QDir::fromNativeSeparators(path.left(path.size() - FileNameOf(path).size()));
    if (folderPart.isEmpty() || QDir::isRelativePath(folderPart))
        return programFolder();
    const QString existing = nearestExistingFolder(folderPart);
    return existing.isEmpty() ? programFolder() : existing;
}

bool FormDlg::cacheFitsListing() const
{
    const ChooserRows &cache = m_state.chooserRows;
    return cache.built && cache.folder == m_folder && cache.pattern == m_pattern
           && cache.fileNames == m_files && cache.rows.size() == m_files.size();
}

void FormDlg::setFolder(const QString &folder)
{
    const QString clean = cleanFolder(folder);
    if (clean == m_folder)
        return;
    m_folder = clean;
    // One pass over the folder gives both Dir1's subfolders and File1.
    QStringList subfolders;
    listFolder(&subfolders);
    fillDirList(subfolders);
    RebuildPreviewList();
    showDriveOf(m_folder);
}

void FormDlg::fillDrives()
{
    QStringList roots;
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &volume : volumes) {
        if (volume.isValid() && volume.isReady())
            roots.append(cleanFolder(volume.rootPath()));
    }
    roots.removeAll(QDir::rootPath());
    roots.removeDuplicates();
    std::sort(roots.begin(), roots.end());
    roots.prepend(QDir::rootPath());
    m_driveRoots = roots;

    const QSignalBlocker blocker(m_ui.Drive1);
    m_ui.Drive1->clear();
    for (const QString &root : std::as_const(m_driveRoots))
        m_ui.Drive1->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), QDir::toNativeSeparators(root));
    m_ui.Drive1->setCurrentIndex(-1);
}

// The drive whose root is the longest prefix of the folder.
void FormDlg::showDriveOf(const QString &folder)
{
    int best = -1;
    for (int i = 0; i < m_driveRoots.size(); ++i) {
        if (folderHolds(m_driveRoots.at(i), folder)
            && (best < 0 || m_driveRoots.at(i).size() > m_driveRoots.at(best).size()))
            best = i;
    }
    // Showing the folder's drive is no drive change: the folder set stays.
    const QSignalBlocker blocker(m_ui.Drive1);
    m_ui.Drive1->setCurrentIndex(best);
}

void FormDlg::driveChange(int index)
{
    if (index >= 0 && index < m_driveRoots.size())
        setFolder(m_driveRoots.at(index));
}

void FormDlg::fillDirList(const QStringList &subfolders)
{
    QString root = QDir::rootPath();
    for (const QString &candidate : std::as_const(m_driveRoots)) {
        if (folderHolds(candidate, m_folder) && candidate.size() > root.size())
            root = candidate;
    }

    QStringList chain;
    for (QString folder = m_folder;;) {
        chain.prepend(folder);
        const QString parent = QFileInfo(folder).path();
        if (folder == root || parent == folder)
            break;
        folder = parent;
    }

    const QSignalBlocker blocker(m_ui.Dir1);
    m_ui.Dir1->clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    for (int depth = 0; depth < chain.size(); ++depth) {
        const QString &folder = chain.at(depth);
        const QString text = depth == 0 ? QDir::toNativeSeparators(folder) : QFileInfo(folder).fileName();
        auto *item = new QListWidgetItem(openIcon, QString(2 * depth, QLatin1Char(' ')) + text, m_ui.Dir1);
        item->setData(Qt::UserRole, folder);
    }

    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QString indent(2 * int(chain.size()), QLatin1Char(' '));
    for (const QString &name : subfolders) {
        auto *item = new QListWidgetItem(closedIcon, indent + name, m_ui.Dir1);
        item->setData(Qt::UserRole, filePathInFolder(name));
    }
    m_ui.Dir1->setCurrentRow(int(chain.size()) - 1);
}

void FormDlg::openDirEntry(QListWidgetItem *item)
{
    if (item)
        setFolder(item->data(Qt::UserRole).toString());
}

void FormDlg::listFiles()
{
    listFolder(nullptr);
}

// File1: the ordinary, visible files that match the pattern, by name; and,
// when asked for, the folder's subfolders, hidden ones included, by name.
// One QDirIterator pass: QDir's name filters and sorting cost several times
// the listing itself in a folder of thousands of files.
void FormDlg::listFolder(QStringList *subfolders)
{
    m_files.clear();
    if (m_folder.isEmpty())
        return;
    QDir::Filters filters = QDir::Files;
    if (subfolders)
        filters |= QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden;
    // "*.*" means every file, also one without a dot in its name.
    const QString suffix = m_pattern == AllPattern ? QString() : m_pattern.mid(1);
    QDirIterator it(m_folder, filters);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString name = info.fileName();
        if (info.isDir()) {
            subfolders->append(name);
        } else if (!info.isHidden() && name.endsWith(suffix, Qt::CaseInsensitive)) {
            m_files.append(name);
        }
    }
    sortByName(m_files);
    if (subfolders)
        sortByName(*subfolders);
}

void FormDlg::filterChoice()
{
    if (m_ui.Combo1->currentIndex() == 0) {
        m_state.edit.fileFilterIndex = 0;
        m_pattern = ItemPattern;
    } else {
        m_state.edit.fileFilterIndex = 1;
        m_pattern = AllPattern;
    }
    listFiles();
    RebuildPreviewList();
}

QString FormDlg::filePathInFolder(const QString &name) const
{
    return m_folder.endsWith(QLatin1Char('/')) ? m_folder + name : m_folder + QLatin1Char('/') + name;
}

void FormDlg::RebuildPreviewList()
{
    if (m_suppressRefresh)
        return;

    ChooserRows cache;
    cache.folder = m_folder;
    cache.pattern = m_pattern;
    cache.fileNames = m_files;
    cache.built = true;
    cache.rows = ItemPreview::Rows(m_folder, m_files, m_state.messageLines);

    const QSignalBlocker blocker(m_ui.FileList);
    m_ui.FileList->clear();
    m_ui.FileList->addItems(cache.rows);
    m_state.chooserRows = cache;
}

void FormDlg::rowPick()
{
    const int row = m_ui.FileList->currentRow();
    if (row >= 0 && row < m_files.size())
        m_ui.Text1->setText(m_files.at(row));
}

void FormDlg::rowDoubleClick(QListWidgetItem *item)
{
    if (!item)
        return;
    m_ui.FileList->setCurrentItem(item);
    rowPick();
    okAction();
}

void FormDlg::okAction()
{
    const QString typed = m_ui.Text1->text();
    const QString name = FileNameOf(typed);
    if (name.isEmpty()) {
        m_dialogs.notice(wrongFileName());
        return;
    }

    const QString separator = QDir::separator();
    const QString folder = QDir::toNativeSeparators(m_folder);
    const QString base = folder.endsWith(separator) ? folder : folder + separator;
    QString path;
    if (typed.size() > name.size())
        path = QDir::isAbsolutePath(typed) ? typed : base + typed;
    else
        path = base + name;

    if (!path.contains(QLatin1Char('.')))
        path += QStringLiteral(".pro");

    // The system refuses a name with a NUL in it.
    if (path.contains(QChar(0))) {
        m_dialogs.notice(wrongFileName());
        return;
    }

    const QFileInfo info(path);
    const bool saving = m_state.edit.chooserMode == QLatin1String("Save");
    if (saving) {
        // A hidden file would be lost as surely as a visible one, so it is
        // asked about too.
        if (info.isFile()) {
            const Dialogs::Answer answer =
                m_dialogs.question(QStringLiteral("File already exist, overwrite it?"), windowTitle());
            if (answer != Dialogs::Answer::Yes)
                return;
        }
    } else {
        if (!info.isFile() || info.isHidden()) {
            m_dialogs.notice(QStringLiteral("File not Found!"));
            return;
        }
        const std::optional<QString> preview = ItemPreview::PreviewItemName(path, m_state.messageLines);
        if (!preview) {
            m_dialogs.notice(wrongFileName());
            return;
        }
        if (*preview == ItemPreview::notItemFile()) {
            m_dialogs.notice(RecordNotices::notItemFile());
            return;
        }
    }

    m_state.edit.currentPath = path;
    accept();
}

void FormDlg::cancel()
{
    m_state.edit.currentPath = m_state.edit.previousPath;
    reject();
}

void FormDlg::keyPressEvent(QKeyEvent *event)
{
    // Escape is bound to no button.
    if (event->key() == Qt::Key_Escape) {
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
