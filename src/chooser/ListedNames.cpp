/*
 * Keeps a folder's listed names in one byte buffer, each name followed by a NUL. Each name's
 * offset shares one word with the regular-file flag. Every accessor goes through indexOf: before
 * sorting, k is the appended index, and afterwards m_order maps list position k to the appended
 * name. Origins are stored only once a name does not come from the folder.
 */
#include "chooser/ListedNames.h"

#include "core/FileNameBytes.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <utility>
#include <vector>

ListedNames ListedNames::of(const QStringList &names)
{
    ListedNames listed;
    for (const QString &name : names)
        listed.append(FileNameBytes::encodePath(name));
    return listed;
}

void ListedNames::append(QByteArrayView bytes, bool regular, Origin origin)
{
    // Origins are kept from the first name that is not the folder's on.
    if (origin != Origin{} || !m_origins.isEmpty()) {
        // Earlier names are padded with default origins. Two folder names followed by an archive
        // name give [{}, {}, archive].
        m_origins.resize(m_starts.size());
        m_origins.append(origin);
    }
    const qsizetype start = m_bytes.size();
    // The offset and RegularFlag share one word, and startOf masks the flag off.
    m_starts.append(quint32(start) | (regular ? RegularFlag : 0u));
    // One copy with its NUL; resize keeps growing the room geometrically.
    if (m_bytes.capacity() < start + bytes.size() + 1)
        m_bytes.reserve(std::max<qsizetype>(2 * m_bytes.capacity(), start + bytes.size() + 1));
    m_bytes.resize(start + bytes.size() + 1);
    char *to = m_bytes.data() + start;
    std::memcpy(to, bytes.data(), std::size_t(bytes.size()));
    to[bytes.size()] = '\0';
    // A list that is already sorted (from subset) puts each new name at the end of its order.
    if (m_sorted)
        m_order.append(quint32(m_starts.size() - 1));
}

void ListedNames::squeeze()
{
    m_bytes.squeeze();
    m_starts.squeeze();
    m_order.squeeze();
    m_origins.squeeze();
}

ListedNames ListedNames::subset(const QList<qsizetype> &entries) const
{
    ListedNames part;
    // Marking the list sorted first keeps the entries in the order given, and sortByName then
    // leaves them alone.
    part.m_sorted = true;
    for (const qsizetype k : entries)
        part.append(bytes(k), isListedRegular(k), origin(k));
    return part;
}

QByteArrayView ListedNames::bytes(qsizetype k) const
{
    const qsizetype index = indexOf(k);
    const qsizetype start = startOf(index);
    // A name ends where the next one starts, less its NUL. In "ab\0cde\0", name 0 runs from 0 to
    // 3, so its size is 2.
    const qsizetype end = index + 1 < m_starts.size() ? startOf(index + 1) : m_bytes.size();
    return QByteArrayView(m_bytes.constData() + start, end - start - 1);
}

QString ListedNames::name(qsizetype k) const
{
    return FileNameBytes::decodePath(bytes(k));
}

QStringList ListedNames::toStringList() const
{
    QStringList names;
    names.reserve(size());
    for (qsizetype k = 0; k < size(); ++k)
        names.append(name(k));
    return names;
}

void ListedNames::sortByName()
{
    if (m_sorted)
        return;
    std::vector<quint32> order(static_cast<std::size_t>(m_starts.size()));
    std::iota(order.begin(), order.end(), quint32(0));
    // One byte of 0x80 or above anywhere in the buffer sends every name down the text path.
    const bool ascii = std::none_of(m_bytes.cbegin(), m_bytes.cend(), [](char c) { return quint8(c) >= 0x80; });
    if (ascii) {
        // Letter case of ASCII alone: compared as bytes, the lower-cased
        // names and then the names order exactly as their texts would. The
        // first 16 lower-cased bytes of each, as two numbers, decide most
        // comparisons of a folder of thousands without touching the names.
        const QByteArray lowered = m_bytes.toLower();
        struct Keyed
        {
            quint64 high;
            quint64 low;
            quint32 index;
        };
        std::vector<Keyed> keyed;
        keyed.reserve(order.size());
        const auto view = [this](const QByteArray &all, quint32 index) {
            const qsizetype start = startOf(index);
            const qsizetype end = index + 1 < quint32(m_starts.size()) ? startOf(index + 1) : all.size();
            return QByteArrayView(all.constData() + start, end - start - 1);
        };
        for (const quint32 index : order) {
            const QByteArrayView name = view(lowered, index);
            quint64 part[2] = {0, 0};
            // Missing bytes count as 0, below every byte of a name: a
            // shorter name comes first, as it does compared whole.
            for (qsizetype i = 0; i < std::min<qsizetype>(name.size(), 16); ++i)
                part[i / 8] |= quint64(quint8(name[i])) << (8 * (7 - i % 8));
            keyed.push_back({part[0], part[1], index});
        }
        std::sort(keyed.begin(), keyed.end(), [&](const Keyed &a, const Keyed &b) {
            if (a.high != b.high)
                return a.high < b.high;
            if (a.low != b.low)
                return a.low < b.low;
            // When the first 16 bytes tie, the whole lowered names decide, and then the original
            // bytes: "Ab" comes before "ab" because 'A' is below 'a'.
            const int byLower = view(lowered, a.index).compare(view(lowered, b.index));
            if (byLower != 0)
                return byLower < 0;
            return view(m_bytes, a.index) < view(m_bytes, b.index);
        });
        for (std::size_t i = 0; i < keyed.size(); ++i)
            order[i] = keyed[i].index;
    } else {
        std::vector<std::pair<QString, QString>> keyed;
        keyed.reserve(order.size());
        // Nothing is sorted yet, so bytes(i) is name i as appended, which matches the indices in
        // order.
        for (qsizetype i = 0; i < size(); ++i) {
            QString text = FileNameBytes::decodePath(bytes(i));
            keyed.emplace_back(text.toLower(), std::move(text));
        }
        std::sort(order.begin(), order.end(), [&](quint32 a, quint32 b) { return keyed[a] < keyed[b]; });
    }
    m_order = QList<quint32>(order.begin(), order.end());
    m_sorted = true;
}

bool operator==(const ListedNames &a, const ListedNames &b)
{
    // Entries are compared in list order through bytes(k), so sorted and unsorted lists compare by
    // different orders.
    if (a.size() != b.size())
        return false;
    for (qsizetype k = 0; k < a.size(); ++k) {
        if (a.bytes(k) != b.bytes(k) || a.origin(k) != b.origin(k))
            return false;
    }
    return true;
}
