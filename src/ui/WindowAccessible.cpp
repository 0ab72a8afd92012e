/*
 * Installs, once per process, a factory that Qt asks for accessibility interfaces by class name.
 * It gives each top-level FormMain widget a QAccessibleWidget with the Window role. For any other
 * class, or for a FormMain that is not a window, it returns null, and Qt's own interfaces are
 * used.
 */
#include "ui/WindowAccessible.h"

#include <QWidget>

WindowAccessible::WindowAccessible(QWidget *window) : QAccessibleWidget(window, QAccessible::Window)
{
}

void WindowAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(&WindowAccessible::factory);
        return true;
    }();
    Q_UNUSED(installed);
}

QAccessibleInterface *WindowAccessible::factory(const QString &className, QObject *object)
{
    if (className != QLatin1String("FormMain"))
        return nullptr;
    auto *widget = qobject_cast<QWidget *>(object);
    return widget && widget->isWindow() ? new WindowAccessible(widget) : nullptr;
}
