#pragma once

#include <QValidator>

// Keeps a one-line text box on one line: a line break that arrives in it (a
// paste or a drop) becomes a blank, as in the description box. The name box
// needs this because its text is written into one line of pro_item.msg.
class OneLineValidator : public QValidator
{
    Q_OBJECT

public:
    explicit OneLineValidator(QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;

    // The text with every line break made a blank; CR LF gives one blank.
    static QString withoutLineBreaks(const QString &text);
};
