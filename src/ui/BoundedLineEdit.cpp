#include "ui/BoundedLineEdit.h"

#include <algorithm>

BoundedLineEdit::BoundedLineEdit(int lengthLimit, QWidget *parent) : QLineEdit(parent), m_limit(lengthLimit)
{
    setMaxLength(m_limit);
    // Once the user has brought a longer text within the limit, the limit holds.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) { fitLimitTo(int(text.size())); });
}

void BoundedLineEdit::setProgramText(const QString &text)
{
    fitLimitTo(int(text.size()));
    setText(text);
}

void BoundedLineEdit::fitLimitTo(int length)
{
    const int limit = std::max(m_limit, length);
    if (limit == maxLength())
        return;
    // setMaxLength puts the text in again, which moves the cursor to the end.
    const int cursor = cursorPosition();
    setMaxLength(limit);
    setCursorPosition(cursor);
}
