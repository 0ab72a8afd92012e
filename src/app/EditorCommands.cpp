/*
 * Carries out the main window's buttons (Open, Save, Save As, Reset and About) on the shared
 * AppState. Opening runs showChooser, then openChosen, then OpenRecord or openArchivedRecord, then
 * showOpenedRecord, which fills the window through the RecordBinder and clears the dirty flags. A
 * failed open puts back the previous buffer, item type and window. Saving runs SaveAll, which
 * writes pro_item.msg when texts are dirty and the item file when the record is dirty, each from a
 * copy that replaces the state only once its write succeeds. Save As into the game's item folder
 * may first offer, through NewGameItem, to add the file to the game as a new item, and then
 * reloads the game's lists.
 */
#include "app/EditorCommands.h"

#include "app/AppState.h"
#include "app/FailureNotice.h"
#include "app/GameFolder.h"
#include "binding/ChoiceLists.h"
#include "binding/InputRules.h"
#include "catalogues/DefaultAmmo.h"
#include "catalogues/NewGameItem.h"
#include "chooser/ChooserPath.h"
#include "chooser/ChooserSession.h"
#include "core/FileIdentity.h"
#include "core/FileReport.h"
#include "core/PathBytes.h"
#include "messages/MessageFile.h"
#include "record/ProtoFile.h"
#include "record/RecordNotices.h"
#include "ui/Dialogs.h"
#include "ui/FormAbout.h"
#include "ui/FormDlg.h"
#include "ui/FormMain.h"
#include "ui/ProgramInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include <utility>

// The commands are children of the form, so Qt deletes them with the window.
EditorCommands::EditorCommands(AppState &state, FormMain &form, Dialogs &dialogs)
    : QObject(&form), m_state(state), m_form(form), m_dialogs(dialogs),
      m_binder(state.protoBuffer, state.messageLines, state.lists, state.edit.ItemType, form.ui, dialogs)
{
    // A key passes the numeric fields only when FilterNumericKey returns nonzero for it.
    form.setNumericKeyRule([](qint16 key, quint8 flag) { return FilterNumericKey(key, flag) != 0; });
    connect(&form, &FormMain::edited, this, [this](FieldId field, ControlEdit edit) {
        // An edit enables saving only when marksRecord says that this kind of edit, on this
        // field's list, changes the record.
        if (marksRecord(edit, m_form.ui.list(field)))
            ProEnableSave();
    });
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
    // The chooser starts from the current file and the last filter, and tests names against the
    // game's item numbers and files.
    ChooserSession session({mode, edit.currentPath, m_state.programFolder, edit.fileFilterIndex,
                            m_state.game.itemTest(), m_state.gameFiles},
                           m_state.chooserRows, m_state.messageLines);
    FormDlg chooser(session, m_state.codePage.name(), m_dialogs, &m_form);
    m_dialogs.runModal(chooser);

    // The filter is kept however the chooser ended, so the next chooser starts with it.
    edit.fileFilterIndex = session.filterIndex();
    // Cleared first, so an archive entry from an earlier choice can never be taken for a later
    // loose file.
    m_chosenArchived.reset();
    switch (session.ending()) {
    case ChooserSession::Ending::Accepted:
        edit.currentPath = session.acceptedPath();
        m_chosenArchived = session.acceptedArchived();
        break;
    case ChooserSession::Ending::Cancelled:
        // previousPath was set to currentPath above, so callers see no choice.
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
    // Both flags are cleared together, and the save buttons go off, so the buttons stay on while
    // either part is unsaved.
    m_state.edit.textDirty = false;
    m_state.edit.recordDirty = false;
    m_form.setSaveButtonsEnabled(false);
}

void EditorCommands::EnableFrame()
{
    // An item type code that itemKindFromCode does not know leaves the frames as they are.
    if (const std::optional<ItemKind> kind = itemKindFromCode(m_state.edit.ItemType))
        m_form.EnableFrame(*kind);
}

void EditorCommands::onTextChanged()
{
    // Text changes raised while a record is shown come from filling the window, not from the user.
    if (!m_state.edit.loadingRecord)
        MsgEnableSave();
}

bool EditorCommands::OpenRecord(const QString &path)
{
    FileIdentity identity;
    // The file's identity as it was read is taken with the bytes, so that mayOverwriteRecordFile
    // can later tell whether another program has changed it.
    if (const Result<void> read = ReadProtoFile(path, m_state.protoBuffer, &identity); !read) {
        showFailure(m_dialogs, read.failure(), FileAction::Load);
        return false;
    }
    // If showing fails, recordPath and the rest of the record's state still describe the previous
    // record.
    if (!showOpenedRecord())
        return false;
    m_state.recordPath = path;
    m_state.recordFile = identity;
    m_state.recordArchive.clear();
    showRecordSource();
    return true;
}

bool EditorCommands::openArchivedRecord(const GameFiles::Found &found, const QString &path)
{
    const GameFiles &game = *m_state.gameFiles;
    // The read is capped at MaxRecordSize, the same limit that openChosen applies to loose files.
    Result<QByteArray> bytes = game.read(found, MaxRecordSize);
    if (!bytes) {
        Failure failure = bytes.failure();
        // The failure names the archive entry, since the loose path holds nothing yet.
        failure.path = game.displayName(found);
        showFailure(m_dialogs, failure, FileAction::Load);
        return false;
    }
    m_state.protoBuffer.assign(std::move(*bytes));
    if (!showOpenedRecord())
        return false;
    // No loose copy yet: a save makes one, and asks first if another
    // program has made one since.
    m_state.recordPath = path;
    // The identity of whatever is at the loose path now, so a copy that another program makes
    // there later no longer compares equal.
    m_state.recordFile = FileIdentity::of(path);
    m_state.recordArchive = game.sourceName(found);
    showRecordSource();
    return true;
}

void EditorCommands::showRecordSource()
{
    if (!m_state.gameFiles || m_state.recordPath.isEmpty())
        return;
    const QFileInfo file(m_state.recordPath);
    // A loose file shows its folder and an archived one shows its archive's name, for example
    // "<title> - knife.pro (master.dat)".
    const QString where =
        m_state.recordArchive.isEmpty() ? QDir::toNativeSeparators(file.absolutePath()) : m_state.recordArchive;
    m_form.setWindowTitle(QStringLiteral("%1 - %2 (%3)").arg(ProgramInfo::title(), file.fileName(), where));
}

void EditorCommands::addItemPictures()
{
    // The picture binder is made once, and only when a game's files are open.
    if (!m_pictures && m_state.gameFiles)
        m_pictures = std::make_unique<PictureBinder>(m_state.gameFiles, m_state.lists, m_form.ui, &m_form);
}

void EditorCommands::showPictures()
{
    if (m_pictures)
        m_pictures->showSelected();
}

bool EditorCommands::showOpenedRecord()
{
    // Set around the show so that textChanged does not mark texts dirty; the flags and frames
    // change only when the show succeeds.
    m_state.edit.loadingRecord = true;
    const bool shown = m_binder.ShowRecord();
    showPictures();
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
    // The overwrite question comes before any write, so answering No leaves both files unwritten.
    if (edit.recordDirty && !mayOverwriteRecordFile())
        return false;
    if (edit.textDirty) {
        const QString path = m_state.messageFilePath();
        Result<MessageLines> lines = currentMessageLines(path);
        if (!lines) {
            // The file as it is now could not be read: nothing is saved into it.
            showFailure(m_dialogs, lines.failure(), FileAction::Save);
            return false;
        }
        // The window's name and description go into the lines read just above, not into the
        // state's copy.
        m_binder.storeTexts(*lines);
        MessageFileStamp stamp = m_state.messageStamp;
        // The loose copy of an archive's file goes where the game reads first.
        if (m_state.messageInArchive)
            PathBytes::makeFolders(QFileInfo(path).absolutePath());
        if (const Result<void> written = WriteMessageFile(path, *lines, &stamp); !written) {
            showFailure(m_dialogs, written.failure(), FileAction::Save);
            return false;
        }
        m_state.messageLines = std::move(*lines);
        m_state.messageStamp = stamp;
        m_state.messageInArchive = false;
        // Texts written stay saved even if the record step below fails; that return leaves the
        // save buttons on, because callers call DisableSave only on success.
        edit.textDirty = false;
    }
    if (edit.recordDirty) {
        ProtoBuffer buffer = m_state.protoBuffer;
        // A false here stops the save with the state's buffer untouched.
        if (!m_binder.StoreRecord(buffer))
            return false;
        // The game's item folder is made by the first save into it.
        if (m_state.gameFiles
            && QDir::cleanPath(QFileInfo(edit.currentPath).absolutePath())
                == QDir::cleanPath(QDir::fromNativeSeparators(m_state.gameItemFolder())))
            PathBytes::makeFolders(QFileInfo(edit.currentPath).absolutePath());
        FileIdentity written;
        if (const Result<void> saved = WriteProtoFile(edit.currentPath, buffer, &written); !saved) {
            showFailure(m_dialogs, saved.failure(), FileAction::Save);
            return false;
        }
        m_state.protoBuffer = std::move(buffer);
        m_state.recordPath = edit.currentPath;
        m_state.recordFile = written;
        m_state.recordArchive.clear();
        showRecordSource();
        m_binder.markSaved();
        edit.recordDirty = false;
    }
    return true;
}

Result<MessageLines> EditorCommands::currentMessageLines(const QString &path) const
{
    // Unchanged since it was last read or written: the lines in memory are current.
    if (isMessageFileUnchanged(path, m_state.messageStamp))
        return m_state.messageLines;
    // Read from an archive, which never changes under the editor; a loose
    // copy made since is read as a changed file.
    if (m_state.messageInArchive && !FileIdentity::of(path).isValid())
        return m_state.messageLines;
    // Another program changed the file since it was read: the names go into
    // the file as it is now, read by the start-up rules, so that its changes
    // are kept.
    FileReport::changedOnDisk(path, QStringLiteral("saving into the file as it is now"));
    // Read again with the current code page, then held to the same default-ammo rule as at
    // start-up; a file that breaks it is reported and nothing is saved into it.
    Result<MessageLines> fresh = loadMessageFile(path, m_state.codePage);
    if (fresh && !defaultAmmoEntries(*fresh)) {
        const Failure broken =
            Failure::ofFile(path, Failure::Step::Lines, QStringLiteral("its lines break the rules of start-up"));
        FileReport::report(broken, FileAction::Save);
        return broken;
    }
    return fresh;
}

bool EditorCommands::mayOverwriteRecordFile()
{
    const QString &path = m_state.edit.currentPath;
    // Save As to another file was asked about in the chooser.
    if (path != m_state.recordPath || FileIdentity::of(path) == m_state.recordFile)
        return true;
    return m_dialogs.confirm(QStringLiteral("The file was changed by another program. Overwrite it?"))
        == Dialogs::Answer::Yes;
}

void EditorCommands::Open()
{
    EditState &edit = m_state.edit;
    // Either unsaved part counts. Yes saves first and stops the open if the save fails; No lets
    // the chosen record replace the edits.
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
    // An unchanged path means the chooser was cancelled or closed, so the record stays.
    if (edit.currentPath == edit.previousPath)
        return;
    openChosen();
}

bool EditorCommands::openGiven(const QString &path)
{
    // The chooser's OK action on the name typed in the file's folder: the
    // same refusals with the same messages.
    const QFileInfo info(path);
    // Checked against the file's own folder, so a path given on the command line or by
    // NewGameItem's plan is refused exactly as a name typed in the chooser would be.
    const ChooserPath::Result result =
        ChooserPath::check(info.absolutePath(), QDir::toNativeSeparators(info.absoluteFilePath()), ChooserMode::Open,
                           m_state.messageLines, m_state.game.itemTest());
    if (result.outcome != ChooserPath::Outcome::Accept) {
        m_dialogs.notice(ChooserPath::message(result.outcome));
        return false;
    }
    EditState &edit = m_state.edit;
    edit.chooserMode = ChooserMode::Open;
    // previousPath is set as showChooser sets it, so that openChosen can fall back to it on
    // failure.
    edit.previousPath = edit.currentPath;
    edit.currentPath = result.path;
    return openChosen();
}

bool EditorCommands::openChosen()
{
    EditState &edit = m_state.edit;
    // Taken and cleared at once, so an archive choice is used by one open only.
    const std::optional<GameFiles::Found> archived = std::exchange(m_chosenArchived, std::nullopt);
    // A file that vanished since it was chosen has no size here and fails to
    // load below, as a failed open.
    const qint64 size = archived
        ? qint64(m_state.gameFiles->archives()[std::size_t(archived->archive)].realSize(archived->entry))
        : FileIdentity::of(edit.currentPath).size();
    // A file larger than MaxRecordSize is refused before anything is read, and the previous path
    // comes back.
    if (size > MaxRecordSize) {
        m_dialogs.notice(RecordNotices::tooBig());
        edit.currentPath = edit.previousPath;
        return false;
    }

    // A refused file must leave no trace: neither its bytes in the buffer that
    // Save writes to the previous file, nor its values in the window.
    const ProtoBuffer previousBuffer = m_state.protoBuffer;
    const qint16 previousType = edit.ItemType;
    const RecordBinder::Snapshot previousWindow = m_binder.capture();

    // Set for the whole open, including the restore that follows a failure.
    edit.loadingRecord = true;
    const bool opened = archived ? openArchivedRecord(*archived, edit.currentPath) : OpenRecord(edit.currentPath);
    if (!opened) {
        edit.currentPath = edit.previousPath;
        m_state.protoBuffer = previousBuffer;
        edit.ItemType = previousType;
        m_binder.restore(previousWindow);
        showPictures();
    }
    edit.loadingRecord = false;
    return opened;
}

void EditorCommands::Save()
{
    // The buttons go off only when every dirty part was written.
    if (SaveAll())
        DisableSave();
}

void EditorCommands::SaveAs()
{
    EditState &edit = m_state.edit;
    showChooser(ChooserMode::Save);
    if (edit.currentPath == edit.previousPath)
        return;
    // Added has already opened the new item; Stopped abandons the new name.
    switch (offerNewGameItem()) {
    case NewItemOffer::Added:
        return;
    case NewItemOffer::Stopped:
        edit.currentPath = edit.previousPath;
        return;
    case NewItemOffer::NotMade:
    case NewItemOffer::Declined:
        break;
    }
    if (SaveAll())
        DisableSave();
    else
        edit.currentPath = edit.previousPath;
}

EditorCommands::NewItemOffer EditorCommands::offerNewGameItem()
{
    EditState &edit = m_state.edit;
    // The offer is made only with a game, only for a file in the game's item folder, and only for
    // a name that the game does not already list.
    if (!m_state.gameFiles)
        return NewItemOffer::NotMade;
    const QFileInfo chosen(edit.currentPath);
    if (QDir::cleanPath(chosen.absolutePath()) != QDir::cleanPath(QDir::fromNativeSeparators(m_state.gameItemFolder()))
        || NewGameItem::isListed(*m_state.gameFiles, chosen.fileName(), m_state.codePage))
        return NewItemOffer::NotMade;

    // The window's values go into a copy, so the state's buffer is unchanged if the offer stops or
    // is declined.
    ProtoBuffer record = m_state.protoBuffer;
    if (!m_binder.StoreRecord(record))
        return NewItemOffer::Stopped;
    const NewGameItem::Request request{record.bytes(), m_binder.nameShown(), m_binder.descriptionShown(),
                                       chosen.fileName()};
    // The plan works out the new item's number from the game's files and pro_item.msg before
    // anything is written; a failed plan is both logged and shown.
    const Result<NewGameItem::Plan> plan =
        NewGameItem::plan(*m_state.gameFiles, m_state.messageFilePath(), m_state.codePage, request);
    if (!plan) {
        FileReport::report(plan.failure(), FileAction::Save);
        m_dialogs.notice(
            QStringLiteral("Can not add %1 to the game: %2.").arg(chosen.fileName(), plan.failure().reason));
        return NewItemOffer::Stopped;
    }
    switch (
        m_dialogs.question(QStringLiteral("Add %1 to the game as item %2?").arg(chosen.fileName()).arg(plan->number),
                           ProgramInfo::title())) {
    case Dialogs::Answer::No:
        return NewItemOffer::Declined;
    case Dialogs::Answer::Cancel:
        return NewItemOffer::Stopped;
    case Dialogs::Answer::Yes:
        break;
    }
    if (const Result<void> added = NewGameItem::commit(*plan); !added) {
        FileReport::report(added.failure(), FileAction::Save);
        showFailure(m_dialogs, added.failure(), FileAction::Save);
        return NewItemOffer::Stopped;
    }
    // The window's edits went into the new item: it is the record now.
    edit.currentPath = edit.previousPath;
    DisableSave();
    reloadGame();
    openGiven(plan->itemPath);
    return NewItemOffer::Added;
}

void EditorCommands::reloadGame()
{
    MessageFileStamp stamp;
    // Each part is replaced only when it loads; a failed load keeps what was there before.
    if (Result<MessageLines> lines = loadMessageFile(m_state.messageFilePath(), m_state.codePage, &stamp)) {
        m_state.messageLines = std::move(*lines);
        m_state.messageStamp = stamp;
        m_state.messageInArchive = false;
    }
    if (Result<GameData> game = GameData::load(*m_state.gameFiles, m_state.codePage))
        m_state.game = std::move(*game);
    // The drop-down lists are filled again from the frames and lines just loaded.
    FillChoiceLists(m_form.ui, m_state.game.frames(), m_state.messageLines, m_state.lists, m_dialogs);
    m_state.lists.setShowsUnlistedValues(m_state.game.showsUnlistedValues());
}

void EditorCommands::Reset()
{
    // The record is shown again from the buffer, dropping unsaved window edits; DisableSave comes
    // after, so the flags set by text-change signals during the show are cleared too.
    m_binder.ShowRecord();
    showPictures();
    DisableSave();
}

void EditorCommands::About()
{
    FormAbout about(&m_form);
    // The game folder line appears only when a data folder is in use, and its note depends on
    // whether the folder came from the remembered setting or from --data.
    if (!m_state.dataFolder.isEmpty())
        about.showGameFolder(
            m_state.dataFolder,
            m_state.gameFolderRemembered
                ? QStringLiteral("Chosen at the first start and remembered (gameFolder in %1): delete that setting to "
                                 "be asked again, or start with --data DIR for one start.")
                      .arg(GameFolder::settingsPath())
                : QStringLiteral("Named with --data; without it, a start from the menu uses the folder it "
                                 "remembers."));
    m_dialogs.runModal(about);
}
