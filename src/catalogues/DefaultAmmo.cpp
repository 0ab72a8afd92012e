#include "catalogues/DefaultAmmo.h"

#include <QString>

namespace {

// The name message numbers of the ammunition items. The commas on both ends
// let a number match only whole: 340 and 13400 are not 3400.
constexpr QLatin1String ammoNameNumbers(
    ",3400,11100,3100,35700,3000,2900,3300,35800,35900,3600,3500,36300,36000,"
    "12100,16300,1400,3200,38200,36200,36100,3900,27400,3700,9500,3800,");

// The value of the leading decimal digits, as the game reads a number.
int leadingNumber(QStringView text)
{
    int value = 0;
    for (QChar c : text) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            break;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

std::optional<QList<AmmoEntry>> DefaultAmmoEntries(const MessageLines &lines)
{
    if (lines.isEmpty())
        return std::nullopt;

    QList<AmmoEntry> entries;
    entries.append({QStringLiteral("None"), -1});

    for (int i = 0; i < lines.count(); ++i) {
        const QString &line = lines.text(i);
        // Positions below are 1-based, as the rules count them.
        const qsizetype k = line.indexOf(u'}') + 1;
        // num is the k - 2 characters after the "{", head is num less its
        // last two digits; both need the "}" at character 4 or later.
        if (k < 4)
            return std::nullopt;
        const QStringView num = QStringView(line).mid(1, k - 2);
        const QStringView head = num.first(num.size() - 2);

        QString wanted;
        wanted += u',';
        wanted += num;
        wanted += u',';
        if (!ammoNameNumbers.contains(wanted))
            continue;

        // The name is cut by counting from the end of "{nnnn}{}{", not by
        // looking for the closing brace.
        const qsizetype start = head.size() + 8;
        const qsizetype n = line.size() - start;
        if (n < 0)
            return std::nullopt;
        entries.append({line.mid(start - 1, n), leadingNumber(head)});
    }
    return entries;
}
