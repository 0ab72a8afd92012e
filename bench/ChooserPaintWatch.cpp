#include "ChooserPaintWatch.h"

#include "ui/FormDlg.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

bool ChooserPaintWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (m_armed && event->type() == QEvent::Paint) {
        const auto *widget = qobject_cast<QWidget *>(watched);
        if (auto *chooser = widget ? qobject_cast<FormDlg *>(widget->window()) : nullptr) {
            m_armed = false;
            // Queued: the time is taken once the whole window has been
            // painted and handed to the screen, not when its first part starts.
            QTimer::singleShot(0, chooser, [this, chooser] {
                m_paintedAt = Clock::now();
                m_painted = true;
                chooser->reject();
            });
        }
    }
    return QObject::eventFilter(watched, event);
}
