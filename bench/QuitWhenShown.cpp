#include "QuitWhenShown.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

bool QuitWhenShown::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_quitting && event->type() == QEvent::Expose) {
        const auto *window = qobject_cast<QWindow *>(watched);
        const QWidgetList widgets = QApplication::topLevelWidgets();
        for (const QWidget *widget : widgets) {
            if (window && widget->windowHandle() == window && widget->windowType() == Qt::Window) {
                m_quitting = true;
                // Queued, so the window is painted before the program ends.
                QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
                break;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

namespace {
void installQuitWhenShown()
{
    qApp->installEventFilter(new QuitWhenShown(qApp));
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(installQuitWhenShown)
