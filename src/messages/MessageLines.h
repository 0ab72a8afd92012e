#pragma once

#include "messages/CodePage.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The lines of pro_item.msg in file order. Each line keeps the bytes it was
// read from beside its text, so a line that is never replaced is written back
// byte for byte whatever its bytes are.
//
// The lines are indexed once by every "{digits}" group they contain (and by
// those followed directly by "{}{"), so that the first and the last line that
// contains a key is found without scanning the file.
class MessageLines
{
public:
    static constexpr int MaxLines = 32766;

    MessageLines() = default;

    // Splits at CR LF, lone CR and lone LF. nullopt when there are more than
    // MaxLines lines.
    static std::optional<MessageLines> fromBytes(const QByteArray &bytes, const CodePage &codePage);

    // Every line followed by CR LF; lines that were not replaced as read.
    QByteArray toBytes() const;

    int count() const { return int(m_lines.size()); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    // Lines are numbered from 0 here.
    const QString &text(int index) const { return m_lines.at(index).text; }
    const QByteArray &raw(int index) const { return m_lines.at(index).raw; }
    const CodePage &codePage() const { return m_codePage; }

    // The first (last) line that contains key anywhere, -1 when none does.
    // Keys of the form "{" + optional "-" + digits + "}", optionally followed
    // by "{}{", are answered from the index; any other key is searched for.
    int firstLineContaining(QStringView key) const;
    int lastLineContaining(QStringView key) const;

    // Replaces one line whole; its bytes become the text in the code page.
    void replace(int index, const QString &text);

    // Appends a line, as reading does.
    void append(const QByteArray &raw);

private:
    struct Line
    {
        QByteArray raw;
        QString text;
    };

    void indexLine(int index, bool add);
    const QList<int> *linesFor(QStringView key) const;

    CodePage m_codePage = CodePage::named(QStringLiteral("windows-1252"));
    QList<Line> m_lines;
    // Key text -> ascending line indexes that contain it.
    QHash<QString, QList<int>> m_keyIndex;
};
