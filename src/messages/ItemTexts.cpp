/*
 * Reads and writes an item's name and description lines. MessageKey builds each key from the item
 * number and cuts the text out of a line, and lookups decode that text with the lines' code page.
 */
#include "messages/ItemTexts.h"

QString nameKey(qint16 itemNumber)
{
    return MessageKey::itemName(itemNumber).text();
}

QString descriptionKey(qint16 itemNumber)
{
    return MessageKey::itemDescription(itemNumber).text();
}

std::optional<ItemTexts> lookupItemTexts(const MessageLines &lines, qint16 itemNumber)
{
    // A record with no name line keeps this "none" description and an empty name.
    ItemTexts texts;
    texts.description = QStringLiteral("none");

    const MessageKey nameKey = MessageKey::itemName(itemNumber);
    const int nameLine = lines.firstLineWithKey(nameKey);
    if (nameLine < 0)
        return texts;
    const std::optional<QByteArrayView> name = nameKey.textIn(lines.bytes(nameLine));
    if (!name)
        return std::nullopt;
    texts.name = lines.codePage().decode(*name);

    // The description is only looked for right after the name.
    const int candidate = nameLine + 1;
    const MessageKey descriptionKey = MessageKey::itemDescription(itemNumber);
    // A description line anywhere else in the file is ignored. beginsLine accepts the key with or
    // without the "{}{" after it.
    if (candidate < lines.count() && descriptionKey.beginsLine(lines.bytes(candidate))) {
        const std::optional<QByteArrayView> description = descriptionKey.textIn(lines.bytes(candidate));
        if (!description)
            return std::nullopt;
        texts.description = lines.codePage().decode(*description);
        texts.hasDescription = true;
    }
    return texts;
}

void StoreNameAndDescription(MessageLines &lines, qint16 itemNumber, const QString &name, bool descriptionEnabled,
                             const QString &description)
{
    // The key is sought with "{}{" after it, so a line holding "{1200}" without that field stays
    // untouched. For item 12 the new line is "{1200}{}{" + name + "}".
    const MessageKey nameKey = MessageKey::itemName(itemNumber).withEmptyField(true);
    const int nameLine = lines.firstLineWithKey(nameKey);
    if (nameLine >= 0)
        lines.replace(nameLine, nameKey.text() + name + u'}');

    if (!descriptionEnabled)
        return;
    const MessageKey descriptionKey = MessageKey::itemDescription(itemNumber).withEmptyField(true);
    const int descriptionLine = lines.firstLineWithKey(descriptionKey);
    if (descriptionLine >= 0)
        lines.replace(descriptionLine, descriptionKey.text() + description + u'}');
}
