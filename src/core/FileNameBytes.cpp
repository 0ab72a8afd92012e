/*
 * Carries file names losslessly between bytes and QString. decodePath scans the bytes and keeps
 * each run of valid UTF-8. Each invalid byte, and each byte of a character that falls in the
 * escape range, becomes one escape character. encodePath writes each escape back as its byte and
 * the text between escapes as UTF-8. displayText shows escapes as U+FFFD.
 */
#include "core/FileNameBytes.h"

#include <QFile>

namespace {

bool isEscape(char16_t c)
{
    return c >= FileNameBytes::FirstEscape && c <= FileNameBytes::LastEscape;
}

// The length of the valid UTF-8 sequence at bytes[at] and its code point;
// 0 when the byte there does not begin one.
int validSequence(QByteArrayView bytes, qsizetype at, char32_t &codePoint)
{
    const auto byte = [&](qsizetype i) { return quint8(bytes.at(i)); };
    const quint8 lead = byte(at);
    int length = 0;
    char32_t value = 0;
    char32_t lowest = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        lowest = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the bytes is invalid.
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        const quint8 next = byte(at + i);
        if ((next & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (next & 0x3F);
    }
    // Overlong forms, values past U+10FFFF and surrogates are all refused.
    if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    codePoint = value;
    return length;
}

char16_t escapeOf(quint8 byte)
{
    // Only bytes from 0x80 up reach here, because every byte below 0x80 is valid by itself. So
    // 0x80 gives U+F780 and 0xFF gives U+F7FF.
    return char16_t(FileNameBytes::FirstEscape + (byte - 0x80));
}

} // namespace

bool FileNameBytes::hasEscapes(const QString &path)
{
    for (const QChar c : path) {
        if (isEscape(c.unicode()))
            return true;
    }
    return false;
}

QByteArray FileNameBytes::encodePath(const QString &path)
{
#ifdef Q_OS_WIN
    return QFile::encodeName(path);
#else
    if (!hasEscapes(path))
        return QFile::encodeName(path);
    QByteArray bytes;
    // One UTF-16 unit takes at most three UTF-8 bytes.
    bytes.reserve(path.size() * 3);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path.at(i).unicode();
        if (!isEscape(c))
            continue;
        // The text before the escape is written as UTF-8, then the escape as its byte.
        bytes += QStringView(path).mid(runStart, i - runStart).toUtf8();
        bytes += char(0x80 + (c - FirstEscape));
        runStart = i + 1;
    }
    bytes += QStringView(path).mid(runStart).toUtf8();
    return bytes;
#endif
}

QString FileNameBytes::decodePath(QByteArrayView bytes)
{
#ifdef Q_OS_WIN
    return QFile::decodeName(bytes.toByteArray());
#else
    QString text;
    text.reserve(bytes.size());
    qsizetype runStart = 0;
    qsizetype at = 0;
    while (at < bytes.size()) {
        char32_t codePoint = 0;
        const int length = validSequence(bytes, at, codePoint);
        // Valid characters outside the escape range stay in the current run.
        if (length > 0 && !(codePoint >= FirstEscape && codePoint <= LastEscape)) {
            at += length;
            continue;
        }
        // An invalid byte, or the bytes of a character that would read as
        // escapes: each byte is carried on its own.
        text += QString::fromUtf8(bytes.sliced(runStart, at - runStart));
        const int count = length > 0 ? length : 1;
        for (int i = 0; i < count; ++i)
            text += QChar(escapeOf(quint8(bytes.at(at + i))));
        at += count;
        runStart = at;
    }
    // When no byte needed escaping, the whole name is decoded at once.
    if (runStart == 0)
        return QString::fromUtf8(bytes);
    text += QString::fromUtf8(bytes.sliced(runStart));
    return text;
#endif
}

QString FileNameBytes::displayText(const QString &path)
{
    if (!hasEscapes(path))
        return path;
    QString text = path;
    // Each escape is replaced on its own, so a name with two bad bytes shows two U+FFFD.
    for (QChar &c : text) {
        if (isEscape(c.unicode()))
            c = QChar::ReplacementCharacter;
    }
    return text;
}
