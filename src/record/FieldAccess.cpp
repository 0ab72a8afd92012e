#include "record/FieldAccess.h"

namespace {

// Fields ending below this byte are never read or written; bytes 0..2 are
// reached only as the high bytes of a longer field.
constexpr int FirstAddressableByte = 3;

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

qint16 toSigned16(quint32 value)
{
    return qint16(quint16(value & 0xFFFFu));
}

} // namespace

int parseOffsetText(QStringView offsetText)
{
    if (offsetText.isEmpty())
        return -1;
    // Anything past 0xFFFFFF lies far beyond any record; refusing it keeps
    // the sum below from overflowing.
    constexpr int limit = 0xFFFFFF;
    int value = 0;
    for (const QChar c : offsetText) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
        if (value > limit)
            return -1;
    }
    return value;
}

qint16 GetField(const ProtoBuffer &buffer, int lastByte, int width)
{
    if (lastByte < FirstAddressableByte || lastByte >= buffer.size())
        return 0;

    switch (width) {
    case 1:
        return qint16(buffer.at(lastByte));
    case 2:
        return toSigned16(quint32(buffer.at(lastByte - 1)) << 8 | buffer.at(lastByte));
    case 4: {
        quint32 v = 0;
        for (int i = lastByte - 3; i <= lastByte; ++i)
            v = v << 8 | buffer.at(i);
        // 00 00 xx xx is read as 16 bits, FF FF 80 00.. as 32 bits: both
        // forms of a negative value read back the same.
        if (v <= 0xFFFFu || v >= 0xFFFF8000u)
            return toSigned16(v);
        throw FieldError(FieldError::Kind::Overflow);
    }
    default:
        return 0;
    }
}

qint16 GetField(const ProtoBuffer &buffer, QStringView offsetText, int width)
{
    return GetField(buffer, parseOffsetText(offsetText), width);
}

void SetField(ProtoBuffer &buffer, int lastByte, int width, qint16 value)
{
    if (lastByte < FirstAddressableByte)
        return;
    if (width < 1 || width > 4)
        return;
    if (width == 1 && (value < 0 || value > 255))
        throw FieldError(FieldError::Kind::Overflow);
    if (lastByte >= buffer.size())
        throw FieldError(FieldError::Kind::OutOfRange);

    const auto bits = quint16(value);
    const auto low = quint8(bits & 0xFFu);
    const auto high = quint8(bits >> 8);

    if (width == 1) {
        buffer.setAt(lastByte, low);
        return;
    }

    quint8 top = 0x00;
    if (width == 4 && value < 0) {
        // A negative value already held as 00 00 hi lo is kept as the file
        // had it; any other negative value gets the game's FF FF form.
        if (buffer.at(lastByte - 3) == 0x00 && buffer.at(lastByte - 2) == 0x00 && buffer.at(lastByte - 1) == high
            && buffer.at(lastByte) == low)
            return;
        top = 0xFF;
    }

    buffer.setAt(lastByte, low);
    buffer.setAt(lastByte - 1, high);
    if (width >= 3)
        buffer.setAt(lastByte - 2, top);
    if (width == 4)
        buffer.setAt(lastByte - 3, top);
}

void SetField(ProtoBuffer &buffer, QStringView offsetText, int width, qint16 value)
{
    SetField(buffer, parseOffsetText(offsetText), width, value);
}
