#pragma once

#include <QLineEdit>

// A one-line text box whose length limit bounds only what the user types: a
// longer text that the program puts in is shown and kept whole (QLineEdit's
// own setText would cut it to the limit).
class BoundedLineEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(int lengthLimit READ lengthLimit)

public:
    explicit BoundedLineEdit(int lengthLimit, QWidget *parent = nullptr);

    int lengthLimit() const { return m_limit; }

    // Puts a text in from the program, whole.
    void setProgramText(const QString &text);

private:
    void fitLimitTo(int length);

    int m_limit;
};
