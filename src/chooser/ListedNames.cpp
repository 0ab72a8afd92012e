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

void ListedNames::append(QByteArrayView bytes)
{
    const qsizetype start = m_bytes.size();
    m_starts.append(quint32(start));
    // One copy with its NUL; resize keeps growing the room geometrically.
    if (m_bytes.capacity() < start + bytes.size() + 1)
        m_bytes.reserve(std::max<qsizetype>(2 * m_bytes.capacity(), start + bytes.size() + 1));
    m_bytes.resize(start + bytes.size() + 1);
    char *to = m_bytes.data() + start;
    std::memcpy(to, bytes.data(), std::size_t(bytes.size()));
    to[bytes.size()] = '\0';
    if (m_sorted)
        m_order.append(quint32(m_starts.size() - 1));
}

void ListedNames::squeeze()
{
    m_bytes.squeeze();
    m_starts.squeeze();
    m_order.squeeze();
}

QByteArrayView ListedNames::bytes(qsizetype k) const
{
    const qsizetype index = indexOf(k);
    const qsizetype start = m_starts.at(index);
    const qsizetype end = index + 1 < m_starts.size() ? qsizetype(m_starts.at(index + 1)) : m_bytes.size();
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
    const bool ascii = std::none_of(m_bytes.cbegin(), m_bytes.cend(), [](char c) { return quint8(c) >= 0x80; });
    if (ascii) {
        // Letter case of ASCII alone: compared as bytes, the lower-cased
        // names and then the names order exactly as their texts would.
        QByteArray lowered = m_bytes.toLower();
        const auto view = [this](const QByteArray &all, quint32 index) {
            const qsizetype start = m_starts.at(index);
            const qsizetype end = index + 1 < quint32(m_starts.size()) ? qsizetype(m_starts.at(index + 1)) : all.size();
            return QByteArrayView(all.constData() + start, end - start - 1);
        };
        std::sort(order.begin(), order.end(), [&](quint32 a, quint32 b) {
            const int byLower = view(lowered, a).compare(view(lowered, b));
            // compare() orders by bytes, not by letter case: the default.
            if (byLower != 0)
                return byLower < 0;
            return view(m_bytes, a) < view(m_bytes, b);
        });
    } else {
        std::vector<std::pair<QString, QString>> keyed;
        keyed.reserve(order.size());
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
    if (a.size() != b.size())
        return false;
    for (qsizetype k = 0; k < a.size(); ++k) {
        if (a.bytes(k) != b.bytes(k))
            return false;
    }
    return true;
}
