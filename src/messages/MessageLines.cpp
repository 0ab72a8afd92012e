#include "messages/MessageLines.h"

#include <algorithm>

namespace {

// Calls found(start, length, followedByEmptyField) for every "{digits}" or
// "{-digits}" group in text. Every occurrence of a key of that shape in a line
// is one of these groups, so indexing them answers "contains" exactly.
template <typename Found>
void forEachNumberGroup(QStringView text, Found found)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (text[i] != u'{')
            continue;
        qsizetype j = i + 1;
        if (j < size && text[j] == u'-')
            ++j;
        const qsizetype digitsStart = j;
        while (j < size && text[j] >= u'0' && text[j] <= u'9')
            ++j;
        if (j == digitsStart || j >= size || text[j] != u'}')
            continue;
        const qsizetype length = j - i + 1;
        const bool emptyField = text.sliced(i + length).startsWith(u"{}{");
        found(i, length, emptyField);
    }
}

bool isIndexedKey(QStringView key)
{
    bool whole = false;
    forEachNumberGroup(key, [&](qsizetype start, qsizetype length, bool emptyField) {
        if (start != 0)
            return;
        whole = length == key.size() || (emptyField && length + 3 == key.size());
    });
    return whole;
}

const QString emptyFieldSuffix = QStringLiteral("{}{");

} // namespace

std::optional<MessageLines> MessageLines::fromBytes(const QByteArray &bytes, const CodePage &codePage)
{
    MessageLines lines;
    lines.m_codePage = codePage;
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] != '\r' && data[i] != '\n')
            continue;
        if (lines.count() == MaxLines)
            return std::nullopt;
        lines.append(bytes.mid(start, i - start));
        if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < size) {
        if (lines.count() == MaxLines)
            return std::nullopt;
        lines.append(bytes.mid(start));
    }
    return lines;
}

QByteArray MessageLines::toBytes() const
{
    qsizetype total = 0;
    for (const Line &line : m_lines)
        total += line.raw.size() + 2;
    QByteArray bytes;
    bytes.reserve(total);
    for (const Line &line : m_lines) {
        bytes.append(line.raw);
        bytes.append("\r\n", 2);
    }
    return bytes;
}

void MessageLines::append(const QByteArray &raw)
{
    m_lines.append(Line{raw, m_codePage.decode(raw)});
    indexLine(count() - 1, true);
}

void MessageLines::replace(int index, const QString &text)
{
    indexLine(index, false);
    Line &line = m_lines[index];
    line.raw = m_codePage.encode(text);
    // What the file will hold, so a later lookup shows what a reread would.
    line.text = m_codePage.decode(line.raw);
    indexLine(index, true);
}

void MessageLines::indexLine(int index, bool add)
{
    const QString &text = m_lines.at(index).text;
    auto update = [&](const QString &key) {
        QList<int> &where = m_keyIndex[key];
        const auto at = std::lower_bound(where.begin(), where.end(), index);
        const bool present = at != where.end() && *at == index;
        if (add && !present)
            where.insert(at, index);
        else if (!add && present)
            where.erase(at);
        if (where.isEmpty())
            m_keyIndex.remove(key);
    };
    forEachNumberGroup(text, [&](qsizetype start, qsizetype length, bool emptyField) {
        const QString key = text.mid(start, length);
        update(key);
        if (emptyField)
            update(key + emptyFieldSuffix);
    });
}

const QList<int> *MessageLines::linesFor(QStringView key) const
{
    const auto found = m_keyIndex.constFind(key.toString());
    return found == m_keyIndex.cend() ? nullptr : &found.value();
}

int MessageLines::firstLineContaining(QStringView key) const
{
    if (isIndexedKey(key)) {
        const QList<int> *where = linesFor(key);
        return where ? where->first() : -1;
    }
    for (int i = 0; i < count(); ++i) {
        if (text(i).contains(key))
            return i;
    }
    return -1;
}

int MessageLines::lastLineContaining(QStringView key) const
{
    if (isIndexedKey(key)) {
        const QList<int> *where = linesFor(key);
        return where ? where->last() : -1;
    }
    for (int i = count() - 1; i >= 0; --i) {
        if (text(i).contains(key))
            return i;
    }
    return -1;
}
