#include "ui/OneLineValidator.h"

#include <algorithm>

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

} // namespace

OneLineValidator::OneLineValidator(QObject *parent) : QValidator(parent)
{
}

QString OneLineValidator::withoutLineBreaks(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // CR LF is one break and gives one blank.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            continue;
        result.append(isLineBreak(c) ? QChar(u' ') : c);
    }
    return result;
}

QValidator::State OneLineValidator::validate(QString &input, int &pos) const
{
    if (std::none_of(input.cbegin(), input.cend(), isLineBreak))
        return Acceptable;
    // The cursor keeps its place: each CR LF that starts before it becomes one
    // character.
    int crLfBefore = 0;
    for (qsizetype i = 0; i < pos && i + 1 < input.size(); ++i) {
        if (input.at(i) == u'\r' && input.at(i + 1) == u'\n')
            ++crLfBefore;
    }
    input = withoutLineBreaks(input);
    pos -= crLfBefore;
    return Acceptable;
}
