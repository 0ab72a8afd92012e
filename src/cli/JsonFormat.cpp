#include "cli/JsonFormat.h"

#include "core/FileNameBytes.h"

void JsonFormat::appendString(QByteArray &out, const QString &text)
{
    appendString(out, QByteArrayView(text.toUtf8()));
}

void JsonFormat::appendString(QByteArray &out, QByteArrayView utf8)
{
    out += '"';
    appendEscaped(out, utf8);
    out += '"';
}

void JsonFormat::appendEscaped(QByteArray &out, QByteArrayView utf8, Quotes quotes)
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
        if ((c == '"' || c == '\\') && quotes == Quotes::Escaped) {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            code(byte);
        } else if (byte == 0xc2 && i + 1 < utf8.size() && quint8(utf8[i + 1]) >= 0x80 && quint8(utf8[i + 1]) < 0xa0) {
            // A C1 control in UTF-8: CSI and OSC among them.
            code(quint8(utf8[++i]));
        } else {
            out += c;
        }
    }
}

QByteArray JsonFormat::escaped(QByteArrayView utf8, Quotes quotes)
{
    QByteArray out;
    out.reserve(utf8.size());
    appendEscaped(out, utf8, quotes);
    return out;
}

void JsonFormat::append(QByteArray &out, const QString &file, QByteArrayView fingerprint, const ItemView &view)
{
    out += "{\"file\":";
    appendString(out, FileNameBytes::displayText(file));
    out += ",\"fingerprint\":";
    appendString(out, fingerprint);
    out += ",\"id\":" + QByteArray::number(view.itemNumber());
    out += ",\"type\":" + QByteArray::number(codeOf(view.kind()));
    out += ",\"typeName\":\"";
    out += itemKindName(view.kind());
    out += '"';
    if (const std::optional<ItemTexts> &texts = view.texts()) {
        out += ",\"name\":";
        appendString(out, texts->name);
        out += ",\"description\":";
        if (texts->hasDescription)
            appendString(out, texts->description);
        else
            out += "null";
    }
    out += ",\"fields\":{";
    bool first = true;
    for (const ItemView::Field &field : view.fields()) {
        if (!first)
            out += ',';
        first = false;
        out += '"';
        out += designName(field.field);
        out += "\":{\"value\":" + QByteArray::number(field.stored);
        if (field.isList) {
            out += ",\"entry\":";
            if (field.entry >= 0)
                appendString(out, QByteArrayView(view.entryText(field)));
            else
                out += "null";
        }
        out += '}';
    }
    out += "}}\n";
}
