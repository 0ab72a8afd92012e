#pragma once

// Game archives for tests, written with zlib: the contents first, then the
// directory, then its size and the file's size. Any number of the directory
// can be given a value of the test's own, to make broken archives.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QtEndian>

#include <zlib.h>

#include <optional>
#include <utility>

struct ArchiveEntry
{
    ArchiveEntry(QByteArray entryName, QByteArray entryContent, bool isPacked = true)
        : name(std::move(entryName)), content(std::move(entryContent)), packed(isPacked)
    {
    }

    QByteArray name; // as stored, "\" between folders
    QByteArray content;
    bool packed = true;
    // Numbers written in place of the true ones.
    std::optional<quint32> nameLength;
    std::optional<quint32> realSize;
    std::optional<quint32> packedSize;
    std::optional<quint32> offset;
    // Bytes stored in place of the packed content.
    std::optional<QByteArray> stored;
};

struct ArchiveLayout
{
    ArchiveLayout(QList<ArchiveEntry> archiveEntries) : entries(std::move(archiveEntries)) { }

    QList<ArchiveEntry> entries;
    std::optional<quint32> count;
    std::optional<quint32> directorySize;
    std::optional<quint32> fileSize;
};

inline QByteArray zlibPacked(const QByteArray &bytes)
{
    uLongf size = compressBound(uLong(bytes.size()));
    QByteArray packed(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef *>(packed.data()), &size, reinterpret_cast<const Bytef *>(bytes.constData()),
              uLong(bytes.size()), Z_BEST_COMPRESSION);
    packed.resize(qsizetype(size));
    return packed;
}

inline void appendNumber(QByteArray &bytes, quint32 value)
{
    char le[4];
    qToLittleEndian(value, le);
    bytes.append(le, 4);
}

inline QByteArray archiveBytes(const ArchiveLayout &layout)
{
    QByteArray contents;
    QByteArray directory;
    appendNumber(directory, layout.count.value_or(quint32(layout.entries.size())));
    for (const ArchiveEntry &entry : layout.entries) {
        const QByteArray stored = entry.stored.value_or(entry.packed ? zlibPacked(entry.content) : entry.content);
        const quint32 offset = quint32(contents.size());
        contents += stored;
        appendNumber(directory, entry.nameLength.value_or(quint32(entry.name.size())));
        directory += entry.name;
        directory += char(entry.packed ? 1 : 0);
        appendNumber(directory, entry.realSize.value_or(quint32(entry.content.size())));
        appendNumber(directory, entry.packedSize.value_or(quint32(stored.size())));
        appendNumber(directory, entry.offset.value_or(offset));
    }
    QByteArray bytes = contents + directory;
    appendNumber(bytes, layout.directorySize.value_or(quint32(directory.size())));
    appendNumber(bytes, layout.fileSize.value_or(quint32(bytes.size() + 4)));
    return bytes;
}

inline bool writeTestFile(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline bool writeArchive(const QString &path, const ArchiveLayout &layout)
{
    return writeTestFile(path, archiveBytes(layout));
}
