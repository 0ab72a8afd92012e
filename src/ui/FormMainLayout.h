#pragma once

#include "record/ControlId.h"

#include <QFont>
#include <QList>
#include <QString>
#include <array>

class BoundedLineEdit;
class DescriptionEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;
class TagComboBox;

// The controls of the main window and their places; no behaviour. The
// controls that show a record are also kept by their ControlId, whose name is
// their objectName.
class FormMainLayout
{
public:
    // Text from pro_item.msg is drawn with messageText (a QFont::StyleStrategy).
    void setupUi(QWidget *form, QFont::StyleStrategy messageText = QFont::PreferNoShaping);

    QPushButton *CommandLoad = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandSaveAs = nullptr;
    QPushButton *CommandReset = nullptr;
    QPushButton *CommandAbout = nullptr;
    QPushButton *CommandExit = nullptr;
    QLabel *Note = nullptr; // "ALWAYS BUCKUP FIRST"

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
    std::array<QGroupBox *, 7> FrameAdv{}; // objectNames FrameAdv0 .. FrameAdv6

    // The 45 numeric text boxes, each with its key flag in the "keyFlag"
    // property (1 minus refused, 2 minus allowed); WReloadAp is not among them.
    QList<BoundedLineEdit *> numericBoxes;
    // The 13 drop-down lists in the order they are filled.
    QList<TagComboBox *> choiceLists;

    // Every control of the record by its id, and typed: null when the
    // control is of another kind.
    std::array<QWidget *, ControlCount> controls{};
    BoundedLineEdit *box(ControlId id) const;
    TagComboBox *list(ControlId id) const;
    QLabel *caption(ControlId id) const;
};
