#pragma once

#include <QObject>

#include <functional>

// Sits in front of a numeric text box and hands every key that produces a
// character to the rule, with the box's "keyFlag" property; a key the rule
// does not take never reaches the box. Keys without a character (Tab and
// Delete count among them) go straight to the box, except the clipboard and
// undo shortcuts and the middle-button paste, which the rule could not see.
class NumericKeyFilter : public QObject
{
    Q_OBJECT

public:
    // True when the key is taken.
    using Rule = std::function<bool(qint16 key, quint8 flag)>;

    explicit NumericKeyFilter(Rule rule, QObject *parent = nullptr);

signals:
    // Once for every character the rule took, before the box gets it.
    void keyTaken(QObject *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Rule m_rule;
};
