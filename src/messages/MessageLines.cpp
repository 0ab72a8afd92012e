#include "messages/MessageLines.h"

#include <algorithm>
#include <cstring>
#include <limits>

std::optional<MessageLines> MessageLines::fromBytes(const QByteArray &bytes, const CodePage &codePage)
{
    MessageLines lines;
    // Unreachable through the load, whose files are far smaller.
    if (bytes.size() > MaxBytes)
        return std::nullopt;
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
        lines.m_lines.append(Span{quint32(start - data), quint32(lineEnd - start)});
        start = lineEnd + 1;
        if (*lineEnd == '\r' && start < end && *start == '\n')
            ++start;
    }
    if (start < end) {
        if (lines.count() == MaxLines)
            return std::nullopt;
        lines.m_lines.append(Span{quint32(start - data), quint32(end - start)});
    }
    lines.m_lines.squeeze();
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
    // The old bytes stay where they are, unused, until they outweigh the
    // lines in use: a save replaces two lines, and copying the file's bytes
    // at every save would cost more than keeping them.
    m_unusedBytes += m_lines.at(index).size;
    if (m_bytes.size() + raw.size() > MaxBytes)
        compactBytes();
    m_lines[index] = Span{quint32(m_bytes.size()), quint32(raw.size())};
    m_bytes.append(raw);
    if (2 * m_unusedBytes > m_bytes.size())
        compactBytes();
    indexLine(index, true);
}

void MessageLines::compactBytes()
{
    QByteArray kept;
    kept.reserve(m_bytes.size() - m_unusedBytes);
    for (Span &line : m_lines) {
        const quint32 start = quint32(kept.size());
        kept.append(m_bytes.constData() + line.start, line.size);
        line.start = start;
    }
    m_bytes = kept;
    m_unusedBytes = 0;
}

qsizetype MessageLines::heldByteCount() const
{
    return m_bytes.size();
}

bool MessageLines::indexedKeysOf(int index, std::vector<IndexEntry> &keys) const
{
    const auto first = std::ptrdiff_t(keys.size());
    bool crowded = false;
    MessageKey::forEachIn(bytes(index), [&](MessageKey key) {
        const IndexEntry entry{key, index};
        if (crowded || std::find(keys.begin() + first, keys.end(), entry) != keys.end())
            return;
        if (std::ptrdiff_t(keys.size()) - first == MaxIndexedKeys)
            crowded = true;
        else
            keys.push_back(entry);
    });
    if (crowded)
        keys.erase(keys.begin() + first, keys.end());
    return !crowded;
}

void MessageLines::ensureIndex() const
{
    if (m_indexed)
        return;
    m_index.clear();
    m_scanned.clear();
    m_index.reserve(std::size_t(count()) + 16);
    for (int i = 0; i < count(); ++i) {
        if (!indexedKeysOf(i, m_index))
            m_scanned.push_back(i);
    }
    std::sort(m_index.begin(), m_index.end());
    m_indexed = true;
}

void MessageLines::indexLine(int index, bool add)
{
    if (!m_indexed)
        return;
    std::vector<IndexEntry> keys;
    if (!indexedKeysOf(index, keys)) {
        const auto at = std::lower_bound(m_scanned.begin(), m_scanned.end(), index);
        const bool present = at != m_scanned.end() && *at == index;
        if (add && !present)
            m_scanned.insert(at, index);
        else if (!add && present)
            m_scanned.erase(at);
        return;
    }
    for (const IndexEntry &entry : keys) {
        const auto at = std::lower_bound(m_index.begin(), m_index.end(), entry);
        const bool present = at != m_index.end() && *at == entry;
        if (add && !present)
            m_index.insert(at, entry);
        else if (!add && present)
            m_index.erase(at);
    }
}

bool MessageLines::lineContains(int index, MessageKey key) const
{
    const MessageKey withField = key.withEmptyField(true);
    bool found = false;
    MessageKey::forEachIn(bytes(index), [&](MessageKey inLine) {
        // A key without "{}{" is also found where "{}{" follows it.
        if (inLine == key || inLine == withField)
            found = true;
    });
    return found;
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
        const auto upper = std::upper_bound(lower, m_index.end(), IndexEntry{wanted, std::numeric_limits<int>::max()});
        return std::prev(upper)->line;
    };
    int found = lineOf(key.withEmptyField(true));
    if (!key.hasEmptyField()) {
        // A key without "{}{" is also found where "{}{" follows it.
        const int withoutField = lineOf(key);
        if (found < 0 || withoutField < 0)
            found = std::max(found, withoutField);
        else
            found = last ? std::max(found, withoutField) : std::min(found, withoutField);
    }
    // Lines that are not indexed by their keys can only come before (after)
    // the indexed answer.
    if (!last) {
        for (const int line : m_scanned) {
            if (found >= 0 && line > found)
                break;
            if (lineContains(line, key))
                return line;
        }
    } else {
        for (auto line = m_scanned.rbegin(); line != m_scanned.rend(); ++line) {
            if (found >= 0 && *line < found)
                break;
            if (lineContains(*line, key))
                return *line;
        }
    }
    return found;
}

qsizetype MessageLines::indexEntryCount() const
{
    ensureIndex();
    return qsizetype(m_index.size());
}

qsizetype MessageLines::scannedLineCount() const
{
    ensureIndex();
    return qsizetype(m_scanned.size());
}

int MessageLines::firstLineWithKey(MessageKey key) const
{
    return lineWithKey(key, false);
}

int MessageLines::lastLineWithKey(MessageKey key) const
{
    return lineWithKey(key, true);
}
