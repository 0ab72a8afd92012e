#include "messages/MessageLines.h"

#include <algorithm>
#include <cstring>
#include <limits>

std::optional<MessageLines> MessageLines::fromBytes(const QByteArray &bytes, const CodePage &codePage)
{
    MessageLines lines;
    lines.m_codePage = codePage;
    // The lines point into the bytes as read; no copy is made of them.
    lines.m_bytes = bytes;
    const char *const data = bytes.constData();
    const char *const end = data + bytes.size();
    const char *start = data;
    // The next LF, and the next CR before it, are each found with one memchr:
    // most lines end in CR LF, and a scan per byte would cost far more.
    while (start < end) {
        const char *lf = static_cast<const char *>(std::memchr(start, '\n', std::size_t(end - start)));
        const char *lineEnd = lf ? lf : end;
        const char *cr = static_cast<const char *>(std::memchr(start, '\r', std::size_t(lineEnd - start)));
        if (cr)
            lineEnd = cr;
        if (lineEnd == end)
            break;
        if (lines.count() == MaxLines)
            return std::nullopt;
        lines.m_lines.append(Span{start - data, lineEnd - start});
        start = lineEnd + 1;
        if (*lineEnd == '\r' && start < end && *start == '\n')
            ++start;
    }
    if (start < end) {
        if (lines.count() == MaxLines)
            return std::nullopt;
        lines.m_lines.append(Span{start - data, end - start});
    }
    return lines;
}

QByteArray MessageLines::toBytes() const
{
    qsizetype total = 0;
    for (const Span &line : m_lines)
        total += line.size + 2;
    QByteArray out;
    out.reserve(total);
    for (int i = 0; i < count(); ++i) {
        out.append(bytes(i));
        out.append("\r\n", 2);
    }
    return out;
}

void MessageLines::replace(int index, const QString &text)
{
    indexLine(index, false);
    const QByteArray raw = m_codePage.encode(text);
    // The old bytes stay where they are, unused: a save replaces two lines.
    m_lines[index] = Span{m_bytes.size(), raw.size()};
    m_bytes.append(raw);
    indexLine(index, true);
}

void MessageLines::ensureIndex() const
{
    if (m_indexed)
        return;
    m_index.clear();
    m_index.reserve(std::size_t(count()) + 16);
    for (int i = 0; i < count(); ++i)
        MessageKey::forEachIn(bytes(i), [&](MessageKey key) { m_index.push_back(IndexEntry{key, i}); });
    std::sort(m_index.begin(), m_index.end());
    // A line holding the same key twice is indexed once.
    m_index.erase(std::unique(m_index.begin(), m_index.end()), m_index.end());
    m_indexed = true;
}

void MessageLines::indexLine(int index, bool add)
{
    if (!m_indexed)
        return;
    MessageKey::forEachIn(bytes(index), [&](MessageKey key) {
        const IndexEntry entry{key, index};
        const auto at = std::lower_bound(m_index.begin(), m_index.end(), entry);
        const bool present = at != m_index.end() && *at == entry;
        if (add && !present)
            m_index.insert(at, entry);
        else if (!add && present)
            m_index.erase(at);
    });
}

int MessageLines::lineWithKey(MessageKey key, bool last) const
{
    ensureIndex();
    // The lowest (highest) line with exactly this key; entries are sorted by
    // key, then line.
    const auto lineOf = [&](MessageKey wanted) {
        const auto lower = std::lower_bound(m_index.begin(), m_index.end(), IndexEntry{wanted, -1});
        if (lower == m_index.end() || lower->key != wanted)
            return -1;
        if (!last)
            return lower->line;
        const auto upper =
            std::upper_bound(lower, m_index.end(), IndexEntry{wanted, std::numeric_limits<int>::max()});
        return std::prev(upper)->line;
    };
    const int withField = lineOf(key.withEmptyField(true));
    if (key.hasEmptyField())
        return withField;
    // A key without "{}{" is also found where "{}{" follows it.
    const int withoutField = lineOf(key);
    if (withField < 0 || withoutField < 0)
        return std::max(withField, withoutField);
    return last ? std::max(withField, withoutField) : std::min(withField, withoutField);
}

int MessageLines::firstLineWithKey(MessageKey key) const
{
    return lineWithKey(key, false);
}

int MessageLines::lastLineWithKey(MessageKey key) const
{
    return lineWithKey(key, true);
}
