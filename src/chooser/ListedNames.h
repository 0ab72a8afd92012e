#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// The names of a folder's listed files, compactly: their bytes, each followed
// by a NUL so that it can be handed to the system as it is, in one buffer in
// the order the folder gave them, and the order of the list once sorted. A
// name becomes text (FileNameBytes) only when asked for; a folder of
// thousands of files would otherwise keep a string for each.
// Where a listed name comes from: a folder on disk, or an entry of one of
// the game's archives (by the archive's index in the game's files).
struct ListedOrigin
{
    qint16 archive = -1; // -1: the folder
    quint32 entry = 0;
    friend bool operator==(const ListedOrigin &, const ListedOrigin &) = default;
};

class ListedNames
{
public:
    using Origin = ListedOrigin;

    ListedNames() = default;
    // The names given, in that order (for tests and callers that have text).
    static ListedNames of(const QStringList &names);

    // Adds a name as the system gave it (no NUL in it). regular: the folder
    // said the entry is a regular file itself (not a link), so that reading
    // it need not ask the system its type again.
    void append(QByteArrayView bytes, bool regular = false, Origin origin = {});
    // Gives back the room that appending left over.
    void squeeze();

    qsizetype size() const { return m_starts.size(); }
    bool isEmpty() const { return m_starts.isEmpty(); }

    // Entry k of the list: in list order once sorted, else as appended.
    QByteArrayView bytes(qsizetype k) const;
    const char *nameData(qsizetype k) const { return m_bytes.constData() + startOf(indexOf(k)); }
    // Whether the folder listed entry k as a regular file itself.
    bool isListedRegular(qsizetype k) const { return (m_starts.at(indexOf(k)) & RegularFlag) != 0; }
    Origin origin(qsizetype k) const { return m_origins.isEmpty() ? Origin{} : m_origins.at(indexOf(k)); }
    // The entries k of this list, in that order, as a sorted list.
    ListedNames subset(const QList<qsizetype> &entries) const;
    // The name as text, carrying bytes that are not UTF-8 (FileNameBytes).
    QString name(qsizetype k) const;
    QStringList toStringList() const;

    // Orders the list by name without regard to letter case; names that
    // differ only in case in a fixed order. Does nothing when sorted.
    void sortByName();
    bool isSorted() const { return m_sorted; }

    // The same names from the same places; in the same order when both are
    // sorted or neither is.
    friend bool operator==(const ListedNames &a, const ListedNames &b);
    // Whether the folder gave the very same names in the very same order:
    // then the list that sorting either gives is the same too.
    bool sameAsListed(const ListedNames &other) const
    {
        return m_bytes == other.m_bytes && m_origins == other.m_origins;
    }

private:
    static constexpr quint32 RegularFlag = 0x80000000u; // in m_starts
    qsizetype indexOf(qsizetype k) const { return m_sorted ? qsizetype(m_order.at(k)) : k; }
    qsizetype startOf(qsizetype index) const { return qsizetype(m_starts.at(index) & ~RegularFlag); }

    QByteArray m_bytes;      // every name and a NUL after it, as appended
    QList<quint32> m_starts; // where each name begins in m_bytes, as appended, and RegularFlag
    QList<quint32> m_order;  // entry k of the sorted list is name m_order[k]
    QList<Origin> m_origins; // as appended; empty while every name is from the folder
    bool m_sorted = false;
};
