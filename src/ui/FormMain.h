#pragma once

#include "record/ItemKind.h"
#include "ui/FormMainLayout.h"
#include "ui/NumericKeyFilter.h"

#include <QFont>
#include <QWidget>

#include <optional>

class TagComboBox;

// The editor's main window: its controls, and the window operations that show
// and hide them. It tells of the user's edits by signals and keeps no
// editing state of its own.
class FormMain : public QWidget
{
    Q_OBJECT

public:
    // Text from pro_item.msg is drawn with messageText.
    explicit FormMain(QFont::StyleStrategy messageText = QFont::PreferNoShaping, QWidget *parent = nullptr);

    // The rule that decides which keys the numeric boxes take.
    void setNumericKeyRule(NumericKeyFilter::Rule rule) { m_keyRule = std::move(rule); }

    void setSaveButtonsEnabled(bool enabled);

    // The window without a record, and with a record of the given type.
    void DisableFrame();
    void EnableFrame(ItemKind kind);

    FormMainLayout ui;

signals:
    // A user's change of a numeric box, or a list pick that differs from the
    // list's Tag.
    void recordEdited();
    // A change of the name or description text, by the user or the program.
    void textChanged();

private:
    // Gives the controls of a frame, as it is built, their behaviour.
    void connectControls(std::optional<ItemKind> frame);
    void onListPicked(TagComboBox *list);

    NumericKeyFilter::Rule m_keyRule;
    NumericKeyFilter *m_keyFilter = nullptr;
};
