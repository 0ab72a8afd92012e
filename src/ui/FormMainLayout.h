#pragma once

#include "record/FieldId.h"
#include "record/ItemKind.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class BoundedLineEdit;
class DescriptionEdit;
class ItemPictureView;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;
class TagComboBox;

// The controls of the main window and their places; no behaviour. The
// controls that show a record are also kept by their FieldId, whose name is
// their objectName.
//
// The seven type panels are empty frames until a panel is first asked for:
// building their controls took a fifth of start-up, and a run shows few
// types. A panel is built while hidden, exactly as it would have been at
// start-up, so that nothing tells the two apart.
class FormMainLayout
{
public:
    // Text from pro_item.msg is drawn with messageText (a QFont::StyleStrategy).
    void setupUi(QWidget *form, QFont::StyleStrategy messageText = QFont::PreferNoShaping);

    // The panel of a type with its controls, built now if it was not.
    QGroupBox *panel(ItemKind kind);
    bool isPanelBuilt(ItemKind kind) const { return m_built[std::size_t(codeOf(kind))]; }

    // Called when the controls of a frame have been built: the base frame's
    // (nullopt) within setupUi, a panel's when it is first asked for. Set it
    // before setupUi.
    std::function<void(std::optional<ItemKind> frame)> controlsBuilt;

    // The item's two pictures, in the right column under the note; only a
    // window on a game's files has them, so that without one the window is
    // the design's.
    void addItemPictures(QWidget *form);

    // Puts entries into a list, now or, for a list of a panel not built yet,
    // when the panel is built. itemData is empty or holds one per entry.
    void setListEntries(FieldId id, const QStringList &texts, const QList<int> &itemData);

    QPushButton *CommandLoad = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandSaveAs = nullptr;
    QPushButton *CommandReset = nullptr;
    QPushButton *CommandAbout = nullptr;
    QPushButton *CommandExit = nullptr;
    QLabel *Note = nullptr; // "ALWAYS BUCKUP FIRST"
    // Null until addItemPictures.
    ItemPictureView *InvenPicture = nullptr;
    ItemPictureView *GroundPicture = nullptr;

    QGroupBox *FrameBase = nullptr;
    QLabel *BaseID = nullptr;
    QLabel *BaseType = nullptr;
    BoundedLineEdit *BaseWeight = nullptr;
    BoundedLineEdit *BaseName = nullptr;
    BoundedLineEdit *BasePrice = nullptr;
    DescriptionEdit *BaseDes = nullptr;
    TagComboBox *BaseInven = nullptr;
    TagComboBox *BaseGround = nullptr;

    QFrame *EtchedLine = nullptr;
    QGroupBox *FrameEmpty = nullptr;
    // objectNames FrameAdv0 .. FrameAdv6; build one through panel() before
    // showing it.
    std::array<QGroupBox *, 7> FrameAdv{};

    // The numeric text boxes built so far (45 once every panel is), in the
    // order of the control table, each with its key flag in the "keyFlag"
    // property (1 minus refused, 2 minus allowed); WReloadAp is not among them.
    QList<BoundedLineEdit *> numericBoxes;
    // The drop-down lists built so far (13 once every panel is), in the
    // order they are filled.
    QList<TagComboBox *> choiceLists;

    // Every control of the record by its id, null until its frame is built;
    // and typed: null when the control is of another kind.
    std::array<QWidget *, FieldCount> controls{};
    BoundedLineEdit *box(FieldId id) const;
    TagComboBox *list(FieldId id) const;
    QLabel *caption(FieldId id) const;

private:
    void buildControls(std::optional<ItemKind> frame, const std::array<QGridLayout *, 2> &grids);
    void listBuiltControls();

    struct Entries
    {
        QStringList texts;
        QList<int> itemData;
    };
    std::array<Entries, FieldCount> m_waitingEntries;
    std::array<bool, 7> m_built{};
};
