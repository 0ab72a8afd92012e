#pragma once

#include <QObject>

// Makes a button's access key (Alt+O) press it at once. Qt answers the key
// with the button's animated click, which runs the command only after a
// tenth of a second: the keyboard was slower than the mouse. The button
// shows as pressed while its command runs. Installed on the application, it
// serves every window.
class InstantAccessKeys : public QObject
{
    Q_OBJECT

public:
    explicit InstantAccessKeys(QObject *parent = nullptr) : QObject(parent) { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
