/*
 * Builds keys from numbers, item numbers and texts, and spells a key back out as text. parse
 * reuses the byte scanner that indexes lines, so a typed key equals the same key found in a file.
 */
#include "messages/MessageKey.h"

namespace {

int decimalDigits(quint64 value)
{
    int digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}

} // namespace

MessageKey MessageKey::ofNumber(qint32 number)
{
    const auto magnitude = quint64(qAbs(qint64(number)));
    return MessageKey(magnitude, decimalDigits(magnitude), number < 0, false);
}

MessageKey MessageKey::ofItem(qint16 itemNumber, int suffix)
{
    // The item number's own digits, then two more: item 0 gives {000}.
    const auto magnitude = quint64(qAbs(qint64(itemNumber)));
    // For item 12 the magnitude is 12, the description value is 1201 and the digit count is 2 + 2
    // = 4, giving {1201}. For item 0 the count is 1 + 2 = 3, giving {000} and {001}.
    return MessageKey(magnitude * 100 + quint64(suffix), decimalDigits(magnitude) + 2, itemNumber < 0, false);
}

MessageKey MessageKey::itemName(qint16 itemNumber)
{
    return ofItem(itemNumber, 0);
}

MessageKey MessageKey::itemDescription(qint16 itemNumber)
{
    return ofItem(itemNumber, 1);
}

std::optional<MessageKey> MessageKey::parse(QStringView text)
{
    // Keys are ASCII, and lines are parsed as bytes.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].unicode() >= 0x80)
            return std::nullopt;
        bytes[i] = char(text[i].unicode());
    }
    const std::optional<MessageKey> key = keyAt(bytes, 0);
    // A key followed by "{}{" counts three more characters. A text that is no key, or one with
    // anything after those characters, makes the lengths differ.
    const qsizetype length = key ? key->groupLength() + (key->hasEmptyField() ? 3 : 0) : -1;
    if (length != text.size())
        return std::nullopt;
    return key;
}

std::optional<QByteArrayView> MessageKey::textAfter(QByteArrayView line, qsizetype keyLength)
{
    // The four characters are "{}{" and the closing "}". For "{1200}{}{Knife}", 15 characters with
    // a key length of 6, the text is 5 characters starting at position 9.
    const qsizetype length = line.size() - keyLength - 4;
    if (length < 0)
        return std::nullopt;
    return line.sliced(keyLength + 3, length);
}

QString MessageKey::text() const
{
    QString key = QStringLiteral("{");
    if (isNegative())
        key += u'-';
    // Leading zeros are the digits the value does not need.
    key += QString::number(value()).rightJustified(digitCount(), u'0');
    key += u'}';
    if (hasEmptyField())
        key += QStringLiteral("{}{");
    return key;
}
