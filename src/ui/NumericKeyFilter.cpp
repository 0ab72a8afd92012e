#include "ui/NumericKeyFilter.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>

NumericKeyFilter::NumericKeyFilter(Rule rule, QObject *parent) : QObject(parent), m_rule(std::move(rule))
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
    const bool noCharacter =
        text.isEmpty() || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Delete;
    if (noCharacter) {
        return key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Undo)
            || key->matches(QKeySequence::Redo);
    }
    const auto flag = quint8(watched->property("keyFlag").toInt());
    for (const QChar ch : text) {
        if (!m_rule(qint16(ch.unicode()), flag))
            return true;
        emit keyTaken(watched);
    }
    return false;
}
