#include "messages/MessageLines.h"

#include <algorithm>
#include <cstring>

namespace {

// More digits than this do not fit the index; such keys are searched for.
// 10^17 takes 57 bits, leaving 7 for the count, the sign and "{}{".
constexpr int MaxIndexedDigits = 17;
constexpr quint64 EmptyFieldBit = 1;

quint64 packedKey(quint64 value, qsizetype digits, bool negative, bool emptyField)
{
    return value << 7 | quint64(digits) << 2 | quint64(negative) << 1 | quint64(emptyField);
}

template <typename Char>
bool isDigit(Char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

// Calls found(key) for every "{digits}" or "{-digits}" group in the line.
// Every occurrence of a key of that shape in a line is one of these groups,
// so indexing them answers "contains" exactly.
template <typename Found>
void MessageLines::forEachGroup(QByteArrayView line, Found found)
{
    if (line.isEmpty())
        return;
    const char *const end = line.data() + line.size();
    for (const char *open = line.data(); open < end; ++open) {
        open = static_cast<const char *>(std::memchr(open, '{', std::size_t(end - open)));
        if (!open)
            return;
        const char *p = open + 1;
        const bool negative = p < end && *p == '-';
        if (negative)
            ++p;
        const char *const digitsStart = p;
        quint64 value = 0;
        while (p < end && isDigit(*p)) {
            if (p - digitsStart < MaxIndexedDigits)
                value = value * 10 + quint64(*p - '0');
            ++p;
        }
        const qsizetype digits = p - digitsStart;
        if (digits == 0 || digits > MaxIndexedDigits || p >= end || *p != '}')
            continue;
        const bool emptyField = end - p > 3 && p[1] == '{' && p[2] == '}' && p[3] == '{';
        found(packedKey(value, digits, negative, emptyField));
    }
}

std::optional<MessageLines::GroupKey> MessageLines::keyOf(QStringView key)
{
    if (key.isEmpty() || key[0] != u'{')
        return std::nullopt;
    qsizetype j = 1;
    const bool negative = j < key.size() && key[j] == u'-';
    if (negative)
        ++j;
    const qsizetype digitsStart = j;
    quint64 value = 0;
    while (j < key.size() && isDigit(key[j].unicode())) {
        if (j - digitsStart < MaxIndexedDigits)
            value = value * 10 + quint64(key[j].unicode() - u'0');
        ++j;
    }
    const qsizetype digits = j - digitsStart;
    if (digits == 0 || digits > MaxIndexedDigits || j >= key.size() || key[j] != u'}')
        return std::nullopt;
    const QStringView rest = key.sliced(j + 1);
    if (rest.isEmpty())
        return packedKey(value, digits, negative, false);
    if (rest == u"{}{")
        return packedKey(value, digits, negative, true);
    return std::nullopt;
}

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

void MessageLines::append(const QByteArray &raw)
{
    m_lines.append(Span{m_bytes.size(), raw.size()});
    m_bytes.append(raw);
    indexLine(count() - 1, true);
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
        forEachGroup(bytes(i), [&](GroupKey key) { m_index.push_back(IndexEntry{key, i}); });
    std::sort(m_index.begin(), m_index.end());
    // A line holding the same group twice is indexed once.
    m_index.erase(std::unique(m_index.begin(), m_index.end()), m_index.end());
    m_indexed = true;
}

void MessageLines::indexLine(int index, bool add)
{
    if (!m_indexed)
        return;
    forEachGroup(bytes(index), [&](GroupKey key) {
        const IndexEntry entry{key, index};
        const auto at = std::lower_bound(m_index.begin(), m_index.end(), entry);
        const bool present = at != m_index.end() && *at == entry;
        if (add && !present)
            m_index.insert(at, entry);
        else if (!add && present)
            m_index.erase(at);
    });
}

int MessageLines::indexedLine(GroupKey key, bool last) const
{
    ensureIndex();
    // Entries are sorted by key, so a key without "{}{" and the same key with
    // it are neighbours; each range is in line order.
    const GroupKey from = key;
    const GroupKey to = key | EmptyFieldBit;
    int found = -1;
    for (GroupKey wanted = from; wanted <= to; ++wanted) {
        const auto lower = std::lower_bound(m_index.begin(), m_index.end(), IndexEntry{wanted, -1});
        if (lower == m_index.end() || lower->key != wanted)
            continue;
        int line = lower->line;
        if (last) {
            const auto upper = std::lower_bound(lower, m_index.end(), IndexEntry{wanted + 1, -1});
            line = std::prev(upper)->line;
        }
        if (found < 0 || (last ? line > found : line < found))
            found = line;
    }
    return found;
}

int MessageLines::firstLineContaining(QStringView key) const
{
    if (const std::optional<GroupKey> group = keyOf(key))
        return indexedLine(*group, false);
    for (int i = 0; i < count(); ++i) {
        if (text(i).contains(key))
            return i;
    }
    return -1;
}

int MessageLines::lastLineContaining(QStringView key) const
{
    if (const std::optional<GroupKey> group = keyOf(key))
        return indexedLine(*group, true);
    for (int i = count() - 1; i >= 0; --i) {
        if (text(i).contains(key))
            return i;
    }
    return -1;
}
