#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <QHash>

#include <array>
#include <optional>

// The system's 8-bit code page. Every byte decodes to exactly one character;
// a character that the code page cannot hold encodes as "?".
class CodePage
{
public:
    // The Windows ANSI code page for the user's locale (LC_ALL, else LC_CTYPE,
    // else LANG), as Windows would choose it; windows-1252 for C and POSIX.
    static CodePage forLocale();
    // A code page by its name ("windows-1252"); windows-1252 when unknown.
    static CodePage named(const QString &name);
    static CodePage windows1252();
    // The code pages a locale can lead to, by name: windows-874 and
    // windows-1250 to windows-1258.
    static QStringList knownNames();
    // One of those by its name; nullopt for any other name.
    static std::optional<CodePage> known(const QString &name);
    // The code page name for a locale text such as "pl_PL.UTF-8" or "sr_RS@latin".
    static QString nameForLocale(const QString &locale);

    QString name() const { return m_name; }
    QString decode(QByteArrayView bytes) const;
    QByteArray encode(QStringView text) const;

private:
    static CodePage fromTable(const QString &name, const QString &decoded);

    QString m_name;
    std::array<char16_t, 256> m_toUnicode{};
    QHash<char16_t, char> m_fromUnicode;
};
