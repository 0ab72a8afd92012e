/*
 * Two small rules for record controls: which typed characters a numeric box accepts, and which
 * edits count as changing the record.
 */
#include "binding/InputRules.h"

#include "ui/TagComboBox.h"

qint16 FilterNumericKey(qint16 key, quint8 flag)
{
    constexpr qint16 minus = 45;
    constexpr qint16 backspace = 8;
    constexpr qint16 enter = 13;

    bool taken = false;
    if (key == minus)
        taken = flag != quint8(KeyFlag::MinusRefused);
    else
        taken = (key >= u'0' && key <= u'9') || key == backspace || key == enter;
    return taken ? key : qint16(0);
}

bool marksRecord(ControlEdit edit, const TagComboBox *list)
{
    switch (edit) {
    case ControlEdit::KeyTaken:
    case ControlEdit::TextEdited:
        return true;
    case ControlEdit::Picked: {
        if (!list)
            return false;
        bool isNumber = false;
        const qint16 shown = list->tag().toShort(&isNumber);
        // For example, a Tag of "3" marks only a pick of another row than 3; a Tag that is no
        // number marks every pick.
        return !isNumber || list->currentIndex() != shown;
    }
    }
    return false;
}
