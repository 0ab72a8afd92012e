/*
 * Writes one shown record as a single JSON line. Free text goes through appendString, which quotes
 * it and escapes it as TerminalText does; the kind name is written between plain quotes, and
 * numbers go unquoted. Name and description appear only when the view has texts. A missing
 * description and a list field without an entry become null, while a field that is not a list
 * carries no "entry" key.
 */
#include "cli/JsonFormat.h"

#include "core/FileNameBytes.h"
#include "core/TerminalText.h"

void JsonFormat::appendString(QByteArray &out, const QString &text)
{
    appendString(out, QByteArrayView(text.toUtf8()));
}

void JsonFormat::appendString(QByteArray &out, QByteArrayView utf8)
{
    out += '"';
    TerminalText::append(out, utf8);
    out += '"';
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
    // first decides the comma, so no comma comes before the first field's object.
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
