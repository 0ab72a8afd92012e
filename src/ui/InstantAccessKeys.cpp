#include "ui/InstantAccessKeys.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPointer>
#include <QShortcutEvent>

bool InstantAccessKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Shortcut)
        return QObject::eventFilter(watched, event);
    auto *button = qobject_cast<QAbstractButton *>(watched);
    // An ambiguous key (two buttons share it) moves the focus between them,
    // as Qt does; only a key that names one button presses it.
    if (!button || !button->isEnabled() || static_cast<QShortcutEvent *>(event)->isAmbiguous())
        return QObject::eventFilter(watched, event);
    QPointer<QAbstractButton> guard(button);
    button->setFocus(Qt::ShortcutFocusReason);
    button->setDown(true);
    button->click();
    // The command may have closed the window and its buttons with it.
    if (guard)
        guard->setDown(false);
    return true;
}
