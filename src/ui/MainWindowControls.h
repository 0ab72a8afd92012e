#pragma once

#include "record/FieldId.h"
#include "record/ItemKind.h"
#include "ui/KeyFlag.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <span>

// The text boxes, caption fields and lists of the main window as constant
// data, one row per control in the order of their frames and rows. The window
// is built from this table, and code that needs a control's limit, key flag
// or label reads it here rather than keeping its own copy.
class MainWindowControls
{
public:
    enum class Kind {
        NumericBox,     // digits only, centred
        TextBox,        // free text, left-aligned
        DescriptionBox, // several rows with a vertical scroll bar
        CaptionLabel,   // a bordered caption that the program fills
        List            // a drop-down list that takes no typing
    };

    struct Control
    {
        FieldId id;                    // its name is the widget's objectName
        std::optional<ItemKind> panel; // the type's panel; nullopt: the base frame
        int row;                       // row in its frame, from 1
        int labelColumn;               // grid column where the label starts; it reaches up to the control
        int column;                    // grid column of the control
        int columnSpan;
        const char *label; // empty for the drug amounts, which stand under column headings
        Kind kind;
        int lengthLimit; // 0 where there is none
        const char *toolTip;
        KeyFlag keyFlag;
        bool percentAfter;
        bool neverVisible;
    };

    static std::span<const Control> controls();
    static const Control *find(FieldId id);
    static const Control *find(QStringView objectName);

    // The headings above the three amount columns of the drug panel.
    static QStringList drugColumnHeadings();

    // The note that stands alone in a panel without fields; empty for the others.
    static QString panelNote(ItemKind panel);
};
