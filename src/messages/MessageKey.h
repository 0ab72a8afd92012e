#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <cstring>
#include <optional>

// The shape of a line of pro_item.msg: key + "{}{" + message text + "}",
// where a key is "{" + an optional "-" + digits + "}". A key may stand
// anywhere in a line; lookups ask which lines contain it.
//
// A MessageKey is such a key, optionally with the "{}{" after it. Keys are
// equal when their texts are: leading zeros and the sign count, so {000} is
// not {0} and {-0} is not {0}. The key is packed into one number ordered by
// the digits' value, their count, the sign and last the "{}{" (bit 0), so
// that a key with and without "{}{" are neighbours in a sorted index.
class MessageKey
{
public:
    // Keys of more digits do not fit the packed number; such groups are no keys.
    static constexpr int MaxDigits = 17;

    // "{n}", n in decimal without leading zeros.
    static MessageKey ofNumber(qint32 number);
    // An item's name key "{D00}" and description key "{D01}", D the item
    // number in decimal: {1200} and {1201} for item 12, {000} and {001} for 0.
    static MessageKey itemName(qint16 itemNumber);
    static MessageKey itemDescription(qint16 itemNumber);
    // The key a whole text spells, "{}{" included when it ends so; nullopt
    // for any other text.
    static std::optional<MessageKey> parse(QStringView text);

    // Calls found(key) for every key in the line, left to right. Every
    // occurrence of a key's text in a line is one of these, so they answer
    // "contains" exactly.
    template <typename Found> static void forEachIn(QByteArrayView line, Found found);

    // The message text of a line that begins with a key of keyLength
    // characters and "{}{": the rest of the line less its last character.
    // It is cut by counting, whatever the line holds at those places; nullopt
    // when the line is shorter than keyLength + 4 characters. One byte is one
    // character in every code page the editor reads.
    static std::optional<QByteArrayView> textAfter(QByteArrayView line, qsizetype keyLength);
    // The same with this key's length, "{}{" not counted.
    std::optional<QByteArrayView> textIn(QByteArrayView line) const { return textAfter(line, groupLength()); }

    bool hasEmptyField() const { return m_packed & EmptyFieldBit; }
    MessageKey withEmptyField(bool emptyField) const
    {
        return MessageKey((m_packed & ~EmptyFieldBit) | quint64(emptyField));
    }
    // Whether the line begins with this key; a "{}{" after it does not matter.
    bool beginsLine(QByteArrayView line) const
    {
        const std::optional<MessageKey> first = keyAt(line, 0);
        return first && first->withEmptyField(false) == withEmptyField(false);
    }

    // "{1200}" or "{1200}{}{".
    QString text() const;
    // The characters of the key without "{}{".
    qsizetype groupLength() const { return 2 + qsizetype(isNegative()) + digitCount(); }

    // The index's order; a defaulted <=> sorts measurably slower.
    friend bool operator<(const MessageKey &a, const MessageKey &b) { return a.m_packed < b.m_packed; }
    friend bool operator==(const MessageKey &, const MessageKey &) = default;

private:
    static constexpr quint64 EmptyFieldBit = 1;

    // The key that begins at line[position], with "{}{" when that follows it;
    // nullopt when no key begins there.
    static std::optional<MessageKey> keyAt(QByteArrayView line, qsizetype position);
    // The same for the "{" at brace, in a line that ends at end.
    static std::optional<MessageKey> keyAfter(const char *brace, const char *end);

    explicit MessageKey(quint64 packed) : m_packed(packed) { }
    MessageKey(quint64 value, qsizetype digits, bool negative, bool emptyField)
        : m_packed(value << 7 | quint64(digits) << 2 | quint64(negative) << 1 | quint64(emptyField))
    {
    }
    static MessageKey ofItem(qint16 itemNumber, int suffix);

    quint64 value() const { return m_packed >> 7; }
    int digitCount() const { return int(m_packed >> 2 & 0x1F); }
    bool isNegative() const { return m_packed & 2; }

    quint64 m_packed;
};

// Inline: indexing the lines parses every "{" of the file.
inline std::optional<MessageKey> MessageKey::keyAt(QByteArrayView line, qsizetype position)
{
    if (position >= line.size() || line[position] != '{')
        return std::nullopt;
    return keyAfter(line.data() + position, line.data() + line.size());
}

inline std::optional<MessageKey> MessageKey::keyAfter(const char *brace, const char *end)
{
    const char *p = brace + 1;
    const bool negative = p < end && *p == '-';
    if (negative)
        ++p;
    const char *const digitsStart = p;
    quint64 value = 0;
    while (p < end && *p >= '0' && *p <= '9') {
        if (p - digitsStart < MaxDigits)
            value = value * 10 + quint64(*p - '0');
        ++p;
    }
    const qsizetype digits = p - digitsStart;
    if (digits == 0 || digits > MaxDigits || p >= end || *p != '}')
        return std::nullopt;
    const bool emptyField = end - p > 3 && p[1] == '{' && p[2] == '}' && p[3] == '{';
    return MessageKey(value, digits, negative, emptyField);
}

template <typename Found> void MessageKey::forEachIn(QByteArrayView line, Found found)
{
    if (line.isEmpty())
        return;
    const char *const end = line.data() + line.size();
    for (const char *brace = line.data(); brace < end; ++brace) {
        brace = static_cast<const char *>(std::memchr(brace, '{', std::size_t(end - brace)));
        if (!brace)
            return;
        if (const std::optional<MessageKey> key = keyAfter(brace, end))
            found(*key);
    }
}
