#pragma once

// Typing into the windows' boxes as the user does, key by key, so that every
// key goes through the boxes' own key handling.

#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>

// Presses each character's key: "\b" Backspace, "\r" Enter, others as typed.
inline void typeKeys(QWidget *widget, const QString &keys)
{
    for (const QChar key : keys) {
        if (key == u'\b')
            QTest::keyClick(widget, Qt::Key_Backspace);
        else if (key == u'\r')
            QTest::keyClick(widget, Qt::Key_Return);
        else
            QTest::keyClick(widget, key.toLatin1());
    }
}

// Gives the box the focus and types the keys where its cursor stands.
inline void typeInto(QWidget *box, const QString &keys)
{
    box->setFocus();
    QTest::keyClicks(box, keys);
}

// Selects the box's whole text, deletes it with Backspace and types text.
inline void retype(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}
