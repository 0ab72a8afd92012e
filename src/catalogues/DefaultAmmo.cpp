#include "catalogues/DefaultAmmo.h"

#include <QString>

#include <algorithm>

namespace {

// The name message numbers of the ammunition items. The commas on both ends
// let a number match only whole: 340 and 13400 are not 3400.
constexpr QByteArrayView ammoNameNumbers(",3400,11100,3100,35700,3000,2900,3300,35800,35900,3600,3500,36300,36000,"
                                         "12100,16300,1400,3200,38200,36200,36100,3900,27400,3700,9500,3800,");

// Whether "," + num + "," occurs in the list above. Every line is tested, so
// the plain case, a number of digits alone, is looked up among the list's
// numbers instead of searching the list's text.
bool isAmmoNameNumber(QByteArrayView num)
{
    static const QList<int> sorted = [] {
        QList<int> numbers;
        int number = 0;
        for (char c : ammoNameNumbers.sliced(1)) {
            if (c == ',') {
                numbers.append(number);
                number = 0;
            } else {
                number = number * 10 + (c - '0');
            }
        }
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }();

    bool digitsOnly = true;
    int value = 0;
    for (char c : num) {
        if (c == ',')
            digitsOnly = false;
        else if (c < '0' || c > '9')
            return false;
        else if (num.size() <= 9)
            value = value * 10 + (c - '0');
    }
    if (digitsOnly) {
        // Written as the list writes its numbers: no leading zero, so that
        // 03400 is not 3400; more digits than an int holds match none.
        if (num.isEmpty() || num.size() > 9 || num.front() == '0')
            return false;
        return std::binary_search(sorted.begin(), sorted.end(), value);
    }
    // Digits and commas can still span several numbers of the list.
    const QByteArray wanted = ',' + num.toByteArray() + ',';
    return ammoNameNumbers.indexOf(wanted) >= 0;
}

// The value of the leading decimal digits, as the game reads a number.
int leadingNumber(QByteArrayView text)
{
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

AmmoEntry noDefaultAmmo()
{
    return {QStringLiteral("None"), -1};
}

std::optional<QList<AmmoEntry>> defaultAmmoEntries(const MessageLines &lines, QString *why)
{
    const auto refused = [why](const QString &reason) {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (lines.isEmpty())
        return refused(QStringLiteral("the file holds no lines"));

    QList<AmmoEntry> entries;
    entries.append(noDefaultAmmo());

    // Every line is checked, so the test runs on the line's bytes; braces and
    // digits are the same bytes in every code page, one byte per character.
    for (int i = 0; i < lines.count(); ++i) {
        const QByteArrayView line = lines.bytes(i);
        // Positions below are 1-based, as the rules count them.
        const qsizetype k = line.indexOf('}') + 1;
        // num is the k - 2 characters after the "{"; it needs the "}" at
        // character 4 or later.
        if (k < 4)
            return refused(QStringLiteral("line %1 has no \"}\" after a number").arg(i + 1));
        const QByteArrayView num = line.sliced(1, k - 2);
        if (!isAmmoNameNumber(num))
            continue;

        // The name is cut by counting from the end of "{nnnn}{}{", not by
        // looking for the closing brace; the item data is num less its last
        // two digits.
        const std::optional<QByteArrayView> name = MessageKey::textAfter(line, k);
        if (!name)
            return refused(QStringLiteral("line %1 is too short for an ammunition name").arg(i + 1));
        entries.append({lines.codePage().decode(*name), leadingNumber(num.first(num.size() - 2))});
    }
    return entries;
}
