#include "binding/InputRules.h"

#include <QKeyEvent>
#include <QKeySequence>

qint16 FilterNumericKey(qint16 key, quint8 flag, const std::function<void()> &proEnableSave)
{
    constexpr qint16 minus = 45;
    constexpr qint16 backspace = 8;
    constexpr qint16 enter = 13;

    bool taken = false;
    if (key == minus)
        taken = flag != MinusRefused;
    else
        taken = (key >= u'0' && key <= u'9') || key == backspace || key == enter;
    if (!taken)
        return 0;
    proEnableSave();
    return key;
}

NumericKeyFilter::NumericKeyFilter(std::function<void()> proEnableSave, QObject *parent)
    : QObject(parent), m_proEnableSave(std::move(proEnableSave))
{
}

bool NumericKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const QString text = key->text();
    if (text.isEmpty()) {
        return key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut)
            || key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo);
    }
    const auto flag = quint8(watched->property("keyFlag").toInt());
    for (const QChar ch : text) {
        if (FilterNumericKey(qint16(ch.unicode()), flag, m_proEnableSave) == 0)
            return true;
    }
    return false;
}
