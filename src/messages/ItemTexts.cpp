#include "messages/ItemTexts.h"

namespace {

const QString emptyField = QStringLiteral("{}{");

QString keyFor(qint16 itemNumber, const char *suffix)
{
    return u'{' + QString::number(itemNumber) + QLatin1StringView(suffix) + u'}';
}

// The message text of a line that begins with key, "{}{" and ends with "}".
// nullopt when the line is too short to hold them.
std::optional<QString> textAfter(const QString &line, const QString &key)
{
    const qsizetype length = line.size() - key.size() - 4;
    if (length < 0)
        return std::nullopt;
    return line.mid(key.size() + 3, length);
}

} // namespace

QString NameKey(qint16 itemNumber)
{
    return keyFor(itemNumber, "00");
}

QString DescriptionKey(qint16 itemNumber)
{
    return keyFor(itemNumber, "01");
}

std::optional<ItemTexts> LookupItemTexts(const MessageLines &lines, qint16 itemNumber)
{
    ItemTexts texts;
    texts.description = QStringLiteral("none");

    const QString nameKey = NameKey(itemNumber);
    const int nameLine = lines.firstLineContaining(nameKey);
    if (nameLine < 0)
        return texts;
    const std::optional<QString> name = textAfter(lines.text(nameLine), nameKey);
    if (!name)
        return std::nullopt;
    texts.name = *name;

    // The description is only looked for right after the name.
    const int candidate = nameLine + 1;
    const QString descriptionKey = DescriptionKey(itemNumber);
    if (candidate < lines.count() && lines.text(candidate).startsWith(descriptionKey)) {
        const std::optional<QString> description = textAfter(lines.text(candidate), descriptionKey);
        if (!description)
            return std::nullopt;
        texts.description = *description;
        texts.hasDescription = true;
    }
    return texts;
}

void StoreNameAndDescription(MessageLines &lines, qint16 itemNumber, const QString &name,
                             bool descriptionEnabled, const QString &description)
{
    const QString nameKey = NameKey(itemNumber) + emptyField;
    const int nameLine = lines.firstLineContaining(nameKey);
    if (nameLine >= 0)
        lines.replace(nameLine, nameKey + name + u'}');

    if (!descriptionEnabled)
        return;
    const QString descriptionKey = DescriptionKey(itemNumber) + emptyField;
    const int descriptionLine = lines.firstLineContaining(descriptionKey);
    if (descriptionLine >= 0)
        lines.replace(descriptionLine, descriptionKey + description + u'}');
}
