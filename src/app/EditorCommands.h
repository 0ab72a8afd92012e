#pragma once

#include "binding/PictureBinder.h"
#include "binding/RecordBinder.h"
#include "chooser/ChooserMode.h"
#include "gamefiles/GameFiles.h"
#include "messages/MessageLines.h"

#include <memory>
#include <optional>

#include <QObject>
#include <QString>

struct AppState;
class Dialogs;
class FormMain;

// The commands behind the main window's buttons (Open, Save, Save As, Reset,
// About), the operations they share, and the change marks. It owns the
// binder between the record and the window and answers the window's edits.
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

    // Reads an item file into ProtoBuffer and shows it as showOpenedRecord does.
    bool OpenRecord(const QString &path);
    // The same for an item file in one of the game's archives, whose loose
    // copy would be at path.
    bool openArchivedRecord(const GameFiles::Found &found, const QString &path);
    bool SaveAll();

    // Opens the item file at path as if it had been chosen in the chooser in
    // Open mode: the OK action's checks and messages, then what Open does
    // with a chosen path. The chooser then starts in its folder.
    bool openGiven(const QString &path);
    // What Open does with the path the chooser accepted (currentPath): the
    // size limit, then reading and showing it. A refused file leaves the
    // record, the window and currentPath as they were.
    bool openChosen();

    // Shows ProtoBuffer as a freshly opened record: no change is marked while
    // it is shown, and on success the marks are cleared and its panel shown.
    bool showOpenedRecord();

    // Marks the record (the message text) changed; enables Save, Save As, Reset.
    void ProEnableSave();
    void MsgEnableSave();
    // Clears both marks; disables Save, Save As, Reset.
    void DisableSave();
    // The window with the record of the type ItemType.
    void EnableFrame();

    RecordBinder &binder() { return m_binder; }

    // With a game's files: the item's pictures in the window, following the
    // frame lists. Called by start-up once the lists are filled.
    void addItemPictures();
    PictureBinder *pictures() { return m_pictures.get(); }

private:
    void showChooser(ChooserMode mode);
    // With a game, the window's title names the open file and where it is.
    void showRecordSource();
    // Save As into the game's item folder under a name its item list does
    // not hold: whether to add the record to the game as a new item.
    enum class NewItemOffer { NotMade, Declined, Added, Stopped };
    NewItemOffer offerNewGameItem();
    // After an item was added: the lists and names read again.
    void reloadGame();
    // The lines to put the name and description into: the editor's own when
    // pro_item.msg is as last read or written, else the file as it is now;
    // the failure when that cannot be read by the start-up rules.
    Result<MessageLines> currentMessageLines(const QString &path) const;
    // False when the open item file was changed or replaced by another
    // program since it was read or saved, and the user does not want it
    // overwritten.
    bool mayOverwriteRecordFile();
    void onTextChanged();

    AppState &m_state;
    FormMain &m_form;
    Dialogs &m_dialogs;
    RecordBinder m_binder;
    std::unique_ptr<PictureBinder> m_pictures;
    // The archived file the chooser accepted, for openChosen().
    std::optional<GameFiles::Found> m_chosenArchived;
    // Shows the pictures of the lists' selections, when there are pictures.
    void showPictures();
};
