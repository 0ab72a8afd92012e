#pragma once

#include "messages/CodePage.h"
#include "messages/MessageKey.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <limits>
#include <optional>
#include <vector>

// The lines of pro_item.msg in file order. The file's bytes are kept as read,
// and each line is a span of them, so a line that is never replaced is
// written back byte for byte whatever its bytes are. A line's text is decoded
// from its bytes when asked for.
//
// The lines are indexed by the keys they contain (with "{}{" where that
// follows it), so that the first and the last line that contains a key is
// found without scanning the file. A line holds one key as a rule; a line of
// more than MaxIndexedKeys different keys is not indexed by them but looked
// through at every lookup, so that the index stays at most a few entries a
// line whatever the file holds, and no lookup costs more than a scan of the
// lines. The index is built at the first lookup: start-up needs none.
class MessageLines
{
public:
    static constexpr int MaxLines = 32766;
    // The most keys by which one line is indexed.
    static constexpr int MaxIndexedKeys = 4;

    MessageLines() = default;

    // Splits at CR LF, lone CR and lone LF. nullopt when there are more than
    // MaxLines lines.
    static std::optional<MessageLines> fromBytes(const QByteArray &bytes, const CodePage &codePage);

    // Every line followed by CR LF; lines that were not replaced as read.
    QByteArray toBytes() const;

    int count() const { return int(m_lines.size()); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    // Lines are numbered from 0 here.
    QString text(int index) const { return m_codePage.decode(bytes(index)); }
    QByteArray raw(int index) const { return bytes(index).toByteArray(); }
    // The line's bytes, valid until the lines are next changed. Every byte
    // is one character of the text, and ASCII bytes stand for themselves in
    // every code page the editor reads.
    QByteArrayView bytes(int index) const
    {
        const Span &line = m_lines.at(index);
        return QByteArrayView(m_bytes.constData() + line.start, line.size);
    }
    const CodePage &codePage() const { return m_codePage; }

    // The first (last) line that contains the key anywhere, -1 when none
    // does. A key without "{}{" is also found where "{}{" follows it.
    int firstLineWithKey(MessageKey key) const;
    int lastLineWithKey(MessageKey key) const;

    // Replaces one line whole; its bytes become the text in the code page.
    void replace(int index, const QString &text);

    // The size of the index, built if it is not yet: its entries, and the
    // lines looked through at every lookup.
    qsizetype indexEntryCount() const;
    qsizetype scannedLineCount() const;
    // The bytes kept for the lines: the file's as read and those of
    // replaced lines, the unused among them at most as many as the used.
    qsizetype heldByteCount() const;

private:
    // Eight bytes a line: a file of the most lines keeps a quarter of a
    // megabyte of them for the whole run.
    struct Span
    {
        quint32 start;
        quint32 size;
    };
    static constexpr qsizetype MaxBytes = std::numeric_limits<quint32>::max();
    // Keeps only the bytes of the lines as they are now.
    void compactBytes();

    struct IndexEntry
    {
        MessageKey key;
        int line;

        friend bool operator<(const IndexEntry &a, const IndexEntry &b)
        {
            return a.key < b.key || (a.key == b.key && a.line < b.line);
        }
        friend bool operator==(const IndexEntry &, const IndexEntry &) = default;
    };

    void ensureIndex() const;
    // The different keys of a line, appended to keys; false (keys as they
    // were) when there are more than MaxIndexedKeys.
    bool indexedKeysOf(int index, std::vector<IndexEntry> &keys) const;
    void indexLine(int index, bool add);
    int lineWithKey(MessageKey key, bool last) const;
    bool lineContains(int index, MessageKey key) const;

    CodePage m_codePage = CodePage::windows1252();
    // The file as read, and after it the bytes of replaced lines.
    QByteArray m_bytes;
    QList<Span> m_lines;
    qsizetype m_unusedBytes = 0; // in m_bytes, of lines since replaced
    // Sorted by key, then line.
    mutable std::vector<IndexEntry> m_index;
    // The lines of more keys than are indexed, in ascending order.
    mutable std::vector<int> m_scanned;
    mutable bool m_indexed = false;
};
