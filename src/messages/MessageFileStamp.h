#pragma once

#include "core/FileIdentity.h"

#include <QByteArrayView>
#include <QtGlobal>

#include <cstddef>

// What pro_item.msg was when the editor last read or wrote it: the file
// (device and inode), its size, modification and status change times, and a
// hash of its bytes. When all of the former are as they were, the file is
// the same without reading it; otherwise the hash tells a file that was only
// touched or copied (same bytes) from one that was changed, even one whose
// modification time was set back (no program can set back the status change
// time).
class MessageFileStamp
{
public:
    // Stamps no file.
    MessageFileStamp() = default;
    // The file as it was when size bytes of it hashing to contentHash were
    // read or written.
    MessageFileStamp(const FileIdentity &file, qint64 size, std::size_t contentHash)
        : m_file(file), m_size(size), m_contentHash(contentHash)
    {
    }

    // The hash of a file's bytes. Fast (0.05 to 0.2 ms a megabyte): it is
    // taken of the file read at start-up.
    static std::size_t hashOf(QByteArrayView bytes);

    // Whether the file is the stamped one without a look at its bytes.
    bool matchesWithoutReading(const FileIdentity &file) const
    {
        // Not FileIdentity's equality: the path may have become a link to the
        // same file, and a new status change time is a change here.
        return m_file.isValid() && file.isValid() && file.device() == m_file.device() && file.inode() == m_file.inode()
            && file.size() == m_size && file.modifiedNs() == m_file.modifiedNs()
            && file.statusChangedNs() == m_file.statusChangedNs();
    }

    bool isValid() const { return m_file.isValid(); }
    // The size of the bytes read or written.
    qint64 size() const { return m_size; }
    // Nanoseconds since 1970.
    qint64 modifiedNs() const { return m_file.modifiedNs(); }
    std::size_t contentHash() const { return m_contentHash; }

private:
    FileIdentity m_file;
    qint64 m_size = 0;
    std::size_t m_contentHash = 0;
};
