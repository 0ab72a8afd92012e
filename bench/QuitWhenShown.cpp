#include "QuitWhenShown.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace {

// Tells the launcher the moment the window was shown, on the descriptor it
// passes in PW_SHOWN_FD.
void sayShown()
{
    bool ok = false;
    const int fd = qEnvironmentVariableIntValue("PW_SHOWN_FD", &ok);
    if (!ok)
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char text[32];
    const int length =
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    if (length > 0 && write(fd, text, std::size_t(length)) != length)
        std::perror("PW_SHOWN_FD");
    close(fd);
}

} // namespace

bool QuitWhenShown::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_quitting && event->type() == QEvent::Expose) {
        const auto *window = qobject_cast<QWindow *>(watched);
        const QWidgetList widgets = QApplication::topLevelWidgets();
        for (const QWidget *widget : widgets) {
            if (window && widget->windowHandle() == window && widget->windowType() == Qt::Window) {
                m_quitting = true;
                // Queued, so the window is painted before the time is taken
                // and the program ends.
                QMetaObject::invokeMethod(
                    qApp,
                    [] {
                        sayShown();
                        QCoreApplication::quit();
                    },
                    Qt::QueuedConnection);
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
