#include "core/TerminalText.h"

#include "core/FileNameBytes.h"

namespace {

bool isControl(QByteArrayView utf8, qsizetype i)
{
    const auto byte = quint8(utf8[i]);
    return byte < 0x20 || byte == 0x7f
        || (byte == 0xc2 && i + 1 < utf8.size() && quint8(utf8[i + 1]) >= 0x80 && quint8(utf8[i + 1]) < 0xa0);
}

// Whether a backslash followed by this would read as an escape, or stand
// before one.
bool escapeFollows(QByteArrayView utf8, qsizetype next)
{
    if (next >= utf8.size())
        return false;
    const char c = utf8[next];
    return c == 'n' || c == 'r' || c == 't' || c == 'u' || c == '\\' || c == '"' || isControl(utf8, next);
}

} // namespace

void TerminalText::append(QByteArray &out, QByteArrayView utf8, Quotes quotes)
{
    static constexpr char hex[] = "0123456789abcdef";
    const auto code = [&out](quint8 byte) {
        out += "\\u00";
        out += hex[byte >> 4];
        out += hex[byte & 0x0f];
    };
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' && quotes == Quotes::Escaped) {
            out += "\\\"";
        } else if (c == '\\' && (quotes == Quotes::Escaped || escapeFollows(utf8, i + 1))) {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (isControl(utf8, i)) {
            // A C1 control is two bytes in UTF-8: CSI and OSC among them.
            code(byte == 0xc2 ? quint8(utf8[++i]) : byte);
        } else {
            out += c;
        }
    }
}

QByteArray TerminalText::escaped(QByteArrayView utf8, Quotes quotes)
{
    QByteArray out;
    out.reserve(utf8.size());
    append(out, utf8, quotes);
    return out;
}

QByteArray TerminalText::line(const QString &text)
{
    return escaped(FileNameBytes::encodePath(text), Quotes::Kept) + '\n';
}
