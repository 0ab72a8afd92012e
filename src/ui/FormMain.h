#pragma once

#include "record/FieldId.h"
#include "record/ItemKind.h"
#include "ui/FormMainLayout.h"
#include "ui/NumericKeyFilter.h"

#include <QFont>
#include <QWidget>

#include <optional>

class TagComboBox;

// What the user did to a control of the record's fields.
enum class ControlEdit {
    KeyTaken,   // a numeric box took a character key
    TextEdited, // a numeric box's text changed by the user's hand
    Picked,     // a list's selection changed, by a pick or from code
};

// The editor's main window: its controls, and the window operations that show
// and hide them. It tells of the user's edits by signals and keeps no
// editing state of its own.
class FormMain : public QWidget
{
    Q_OBJECT

public:
    // Text from pro_item.msg is drawn with messageText.
    explicit FormMain(QFont::StyleStrategy messageText = QFont::PreferNoShaping, QWidget *parent = nullptr);

    // The rule that decides which keys the numeric boxes take; it refuses
    // keys and nothing else.
    void setNumericKeyRule(NumericKeyFilter::Rule rule) { m_keyRule = std::move(rule); }

    void setSaveButtonsEnabled(bool enabled);

    // The window without a record, and with a record of the given type.
    void DisableFrame();
    void EnableFrame(ItemKind kind);

    FormMainLayout ui;

signals:
    // Something happened to a record field's control; whether it marks the
    // record is the editor's to decide.
    void edited(FieldId field, ControlEdit edit);
    // A change of the name or description text, by the user or the program.
    void textChanged();

private:
    // Gives the controls of a frame, as it is built, their behaviour.
    void connectControls(std::optional<ItemKind> frame);

    NumericKeyFilter::Rule m_keyRule;
    NumericKeyFilter *m_keyFilter = nullptr;
};
