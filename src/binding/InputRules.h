#pragma once

#include "ui/KeyFlag.h"

#include <functional>

// Takes a character key for a numeric text box: digits, Backspace and Enter
// always, the minus sign only with KeyFlag::MinusAllowed. Returns the key when
// it is taken, after calling proEnableSave, and 0 when it is refused.
qint16 FilterNumericKey(qint16 key, quint8 flag, const std::function<void()> &proEnableSave);
