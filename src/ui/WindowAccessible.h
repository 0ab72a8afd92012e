#pragma once

#include <QAccessibleWidget>

// What assistive technology is told about a top-level window that is a plain
// QWidget: Qt reports such a widget as a client area ("filler" to AT-SPI),
// not as the window ("frame") that it is.
class WindowAccessible : public QAccessibleWidget
{
public:
    explicit WindowAccessible(QWidget *window);

    // Has Qt use this interface for every top-level FormMain; once is enough.
    static void install();

private:
    static QAccessibleInterface *factory(const QString &className, QObject *object);
};
