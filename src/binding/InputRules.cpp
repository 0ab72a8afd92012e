#include "binding/InputRules.h"

qint16 FilterNumericKey(qint16 key, quint8 flag, const std::function<void()> &proEnableSave)
{
    constexpr qint16 minus = 45;
    constexpr qint16 backspace = 8;
    constexpr qint16 enter = 13;

    bool taken = false;
    if (key == minus)
        taken = flag != quint8(KeyFlag::MinusRefused);
    else
        taken = (key >= u'0' && key <= u'9') || key == backspace || key == enter;
    if (!taken)
        return 0;
    proEnableSave();
    return key;
}
