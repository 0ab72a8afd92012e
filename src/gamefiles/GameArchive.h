#pragma once

#include "core/Failure.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// One of the game's archive files (master.dat, patch000.dat), read-only.
//
// The file ends with the size of its directory and the size of the whole
// file (unsigned 32-bit little-endian, as every number here). The directory
// lies right before those eight bytes: the number of entries, then per entry
// the name's length, the name ("\" between folders), one byte (1: a zlib
// stream, 0: stored), the real size, the size in the archive and the offset
// from the start of the file.
//
// Nothing in the file is trusted. Opening reads the tail and the directory
// only, and refuses a directory that does not fit; the directory's bytes are
// kept as read, with the offset of each entry beside them, so the index
// costs 21 bytes an entry beyond its name. An entry's content is read when
// asked for, and checked then: a broken entry fails alone.
class GameArchive
{
public:
    // Larger directories are refused: a game's hold a few MiB.
    static constexpr qint64 MaxDirectorySize = qint64(256) * 1024 * 1024;
    // Longer names are refused: a game's hold a few dozen bytes.
    static constexpr quint32 MaxNameLength = 1024;

    // The failure names the archive.
    static Result<GameArchive> open(const QString &path);

    const QString &path() const { return m_path; }
    qsizetype count() const { return qsizetype(m_entries.size()); }

    // The name as stored, "\" between folders.
    QByteArrayView storedName(qsizetype entry) const;
    // The name with "/" between folders, its bytes carried by FileNameBytes.
    QString name(qsizetype entry) const;
    quint32 realSize(qsizetype entry) const;
    bool isPacked(qsizetype entry) const;

    // The entry named path ("/" or "\" between folders), letter case aside;
    // -1 when none is. An exact name wins; among names that differ from it in
    // letter case only, the first in byte order ("ART" before "Art" before
    // "art"), and of equal names the first in the directory.
    qsizetype find(QByteArrayView path) const;

    // Every entry in the order of its name letter case aside (compareFolded),
    // then in byte order, then in the directory's: the entry that find()
    // takes for a name comes first among those that differ from it in
    // letter case only.
    std::vector<quint32> sortedEntries() const;

    // Names compared as find() matches them: the letters A to Z as a to z,
    // "\" as "/", every other byte as itself, bytes unsigned.
    static int compareFolded(QByteArrayView a, QByteArrayView b);

    // The entry's content, refused when it is larger than maxSize. Each read
    // opens the file anew, and refuses it when it changed size since open().
    // The failure names the archive; the caller names the entry.
    Result<QByteArray> read(qsizetype entry, qint64 maxSize) const;

    // Up to count of the entry's first bytes into bytes, for a preview that
    // needs no more: how many were read, or -1 when the entry cannot be read.
    // Only the start of a packed entry is read and unpacked.
    qsizetype readStart(qsizetype entry, char *bytes, qsizetype count) const;

    // readStart() for many entries of one archive: the file is opened once,
    // and one unpacker serves them all.
    class StartReader
    {
    public:
        explicit StartReader(const GameArchive &archive);
        ~StartReader();
        StartReader(const StartReader &) = delete;
        StartReader &operator=(const StartReader &) = delete;
        qsizetype read(qsizetype entry, char *bytes, qsizetype count);

    private:
        struct Open;
        const GameArchive &m_archive;
        std::unique_ptr<Open> m_open; // null until the first read; its failure stays
        bool m_failed = false;
    };

    // The memory the index holds, its names included.
    qint64 indexBytes() const;

private:
    struct Fields
    {
        bool packed;
        quint32 realSize;
        quint32 packedSize;
        quint32 offset;
    };
    Fields fieldsOf(qsizetype entry) const;

    QString m_path;
    qint64 m_fileSize = 0;
    qint64 m_directoryStart = 0;
    QByteArray m_directory;         // the directory as read, the count first
    std::vector<quint32> m_entries; // where each entry starts in m_directory
};
