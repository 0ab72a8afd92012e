#include "messages/CodePage.h"

#include <QStringDecoder>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

struct LanguagePage
{
    const char *language;
    const char *page;
};

// The ANSI code page Windows uses for each language; every other is 1252.
constexpr LanguagePage languagePages[] = {
    {"cs", "windows-1250"}, {"hu", "windows-1250"}, {"pl", "windows-1250"}, {"ro", "windows-1250"},
    {"sk", "windows-1250"}, {"sl", "windows-1250"}, {"hr", "windows-1250"}, {"sq", "windows-1250"},
    {"bs", "windows-1250"}, {"ru", "windows-1251"}, {"uk", "windows-1251"}, {"be", "windows-1251"},
    {"bg", "windows-1251"}, {"mk", "windows-1251"}, {"kk", "windows-1251"}, {"el", "windows-1253"},
    {"tr", "windows-1254"}, {"az", "windows-1254"}, {"he", "windows-1255"}, {"ar", "windows-1256"},
    {"fa", "windows-1256"}, {"ur", "windows-1256"}, {"et", "windows-1257"}, {"lt", "windows-1257"},
    {"lv", "windows-1257"}, {"vi", "windows-1258"}, {"th", "windows-874"},
};

} // namespace

QString CodePage::nameForLocale(const QString &locale)
{
    // The language is what comes before the first "_", "." or "@".
    qsizetype end = 0;
    while (end < locale.size() && locale[end] != u'_' && locale[end] != u'.' && locale[end] != u'@')
        ++end;
    const QString language = locale.left(end).toLower();
    const QString modifier = locale.contains(u'@') ? locale.mid(locale.indexOf(u'@') + 1).toLower() : QString();

    // Serbian is written in both scripts; Windows picks by the script.
    if (language == u"sr")
        return modifier.startsWith(u"latin") ? QStringLiteral("windows-1250") : QStringLiteral("windows-1251");
    for (const LanguagePage &entry : languagePages) {
        if (language == QLatin1StringView(entry.language))
            return QString::fromLatin1(entry.page);
    }
    return QStringLiteral("windows-1252");
}

QStringList CodePage::knownNames()
{
    QStringList names = {QStringLiteral("windows-874")};
    for (int page = 1250; page <= 1258; ++page)
        names.append(QStringLiteral("windows-%1").arg(page));
    return names;
}

std::optional<CodePage> CodePage::known(const QString &name)
{
    // Spelt as other tools spell them too: "cp1251", "1251".
    QString number = name.toLower();
    for (const QLatin1StringView prefix : {QLatin1StringView("windows-"), QLatin1StringView("cp")}) {
        if (number.startsWith(prefix)) {
            number.remove(0, prefix.size());
            break;
        }
    }
    const QString canonical = QStringLiteral("windows-") + number;
    if (!knownNames().contains(canonical))
        return std::nullopt;
    return named(canonical);
}

CodePage CodePage::forLocale()
{
#ifdef Q_OS_WIN
    return named(QStringLiteral("windows-%1").arg(GetACP()));
#else
    for (const char *variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return named(nameForLocale(value));
    }
    return windows1252();
#endif
}

// windows-1252 is the code page of most users and the default: it is built
// in, so reading the message file needs no converter. Its bytes 0x80 to 0x9F;
// the five it leaves undefined stand for the C1 controls of the same value,
// as Windows decodes them.
constexpr char16_t windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

CodePage CodePage::windows1252()
{
    static const CodePage page = [] {
        QString decoded(256, Qt::Uninitialized);
        for (int byte = 0; byte < 256; ++byte)
            decoded[byte] = QChar(byte >= 0x80 && byte < 0xA0 ? windows1252High[byte - 0x80] : char16_t(byte));
        return fromTable(QStringLiteral("windows-1252"), decoded);
    }();
    return page;
}

CodePage CodePage::named(const QString &name)
{
    if (name == u"windows-1252")
        return windows1252();
    QByteArray all(256, '\0');
    for (int byte = 0; byte < 256; ++byte)
        all[byte] = char(byte);
    QStringDecoder decoder(name.toLatin1().constData());
    if (!decoder.isValid())
        return windows1252();
    const QString decoded = decoder.decode(all);
    if (decoded.size() != 256)
        return windows1252();
    return fromTable(name, decoded);
}

// Private-use characters U+F700 to U+F7FF stand for undefined bytes.
constexpr char16_t undefinedByteBase = 0xF700;

CodePage CodePage::fromTable(const QString &name, const QString &decoded)
{
    CodePage page;
    page.m_name = name;
    for (int byte = 0; byte < 256; ++byte) {
        char16_t unit = decoded.at(byte).unicode();
        // A byte the code page leaves undefined stands for a private-use
        // character of its own, so that a text holding it is written back
        // with the same byte; a typed U+FFFD stays outside the code page.
        if (unit == 0xFFFD)
            unit = char16_t(undefinedByteBase + byte);
        page.m_toUnicode[std::size_t(byte)] = unit;
        if (!page.m_fromUnicode.contains(unit))
            page.m_fromUnicode.insert(unit, char(byte));
    }
    return page;
}

QString CodePage::decode(QByteArrayView bytes) const
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(m_toUnicode[quint8(bytes[i])]);
    return text;
}

QByteArray CodePage::encode(QStringView text) const
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            bytes.append('?'); // one character outside the code page
            ++i;
            continue;
        }
        const auto found = m_fromUnicode.constFind(ch.unicode());
        bytes.append(found == m_fromUnicode.cend() ? '?' : found.value());
    }
    return bytes;
}
