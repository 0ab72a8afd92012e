#pragma once

#include <QObject>

#include <functional>

// Key flags of the numeric text boxes.
inline constexpr quint8 MinusRefused = 1;
inline constexpr quint8 MinusAllowed = 2;

// Takes a character key for a numeric text box: digits, Backspace and Enter
// always, the minus sign only with MinusAllowed. Returns the key when it is
// taken, after calling proEnableSave, and 0 when it is refused.
qint16 FilterNumericKey(qint16 key, quint8 flag, const std::function<void()> &proEnableSave);

// Sits in front of a numeric text box and passes every key that produces a
// character through FilterNumericKey with the box's "keyFlag" property.
// Keys without a character (Tab and Delete count among them) go straight to
// the box, except the clipboard and undo shortcuts and the middle-button
// paste, which would change the text without marking the record.
class NumericKeyFilter : public QObject
{
    Q_OBJECT

public:
    NumericKeyFilter(std::function<void()> proEnableSave, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_proEnableSave;
};
