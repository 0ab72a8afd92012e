#pragma once

#include <QtGlobal>

// What a numeric text box's key filter takes besides digits, Backspace and Enter.
enum class KeyFlag : quint8 {
    None = 0, // no key filter
    MinusRefused = 1,
    MinusAllowed = 2,
};
