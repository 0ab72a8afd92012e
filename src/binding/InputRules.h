#pragma once

#include "ui/FormMain.h"
#include "ui/KeyFlag.h"

class TagComboBox;

// Takes a character key for a numeric text box: digits, Backspace and Enter
// always, the minus sign only with KeyFlag::MinusAllowed. Returns the key when
// it is taken and 0 when it is refused.
qint16 FilterNumericKey(qint16 key, quint8 flag);

// Whether the user's edit of a record field's control marks the record
// changed: every key a numeric box takes (Backspace and Enter too, whatever
// the text does), every change of a box's text by hand, and a list's
// selection that differs from the position its Tag holds (any, when the Tag
// holds no number: no position was shown for the open record).
bool marksRecord(ControlEdit edit, const TagComboBox *list);
