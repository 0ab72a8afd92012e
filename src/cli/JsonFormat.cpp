#include "cli/JsonFormat.h"

void JsonFormat::appendString(QByteArray &out, const QString &text)
{
    appendString(out, QByteArrayView(text.toUtf8()));
}

void JsonFormat::appendString(QByteArray &out, QByteArrayView utf8)
{
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (const auto byte = static_cast<unsigned char>(c); byte < 0x20) {
                out += "\\u00";
                out += hex[byte >> 4];
                out += hex[byte & 0x0f];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void JsonFormat::append(QByteArray &out, const QString &file, const ItemView &view)
{
    out += "{\"file\":";
    appendString(out, file);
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
