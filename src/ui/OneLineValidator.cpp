#include "ui/OneLineValidator.h"

#include <algorithm>

OneLineValidator::OneLineValidator(QObject *parent) : QValidator(parent)
{
}

QValidator::State OneLineValidator::validate(QString &input, int &pos) const
{
    const auto isBreak = [](QChar c) {
        return c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    };
    if (std::none_of(input.cbegin(), input.cend(), isBreak))
        return Acceptable;

    // CR LF is one break and gives one blank; the cursor keeps its place.
    QString result;
    result.reserve(input.size());
    int newPos = pos;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        if (c == u'\r' && i + 1 < input.size() && input.at(i + 1) == u'\n') {
            if (i < pos)
                --newPos;
            continue;
        }
        result.append(isBreak(c) ? QChar(u' ') : c);
    }
    input = result;
    pos = newPos;
    return Acceptable;
}
