#pragma once

#include <QObject>

// Ends a program once its main window is on screen: the first top-level
// window of the plain window type (not the splash, which is a tool window)
// that gets exposed. Linked into a program, it installs itself when the
// program's QApplication is made, so the program's own main() runs unchanged.
class QuitWhenShown : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_quitting = false;
};
