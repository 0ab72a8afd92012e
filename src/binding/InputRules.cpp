#include "binding/InputRules.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>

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
    // On X11 the middle button pastes the selection into a line edit.
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
         || event->type() == QEvent::MouseButtonDblClick)
        && static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton)
        return true;
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const QString text = key->text();
    // X11 gives Tab "\t" and Delete "\x7f", but they move the focus and edit
    // in place: no character for the filter.
    const bool noCharacter = text.isEmpty() || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab
        || key->key() == Qt::Key_Delete;
    if (noCharacter) {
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
