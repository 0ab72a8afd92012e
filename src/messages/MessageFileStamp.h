#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <cstddef>

// What pro_item.msg was when the editor last read or wrote it: its size,
// modification time and a hash of its bytes. The time tells quickly that
// the file is as it was; the hash tells a file that was only touched (new
// time, same bytes) from one that was changed.
class MessageFileStamp
{
public:
    // Stamps no file.
    MessageFileStamp() = default;
    MessageFileStamp(qint64 size, qint64 modifiedNs, std::size_t contentHash)
        : m_valid(true), m_size(size), m_modifiedNs(modifiedNs), m_contentHash(contentHash)
    {
    }

    // The hash of a file's bytes. Fast (about 0.2 ms a megabyte): it is taken
    // of every file read at start-up.
    static std::size_t hashOf(QByteArrayView bytes);

    bool isValid() const { return m_valid; }
    qint64 size() const { return m_size; }
    // Nanoseconds since 1970.
    qint64 modifiedNs() const { return m_modifiedNs; }
    std::size_t contentHash() const { return m_contentHash; }

    friend bool operator==(const MessageFileStamp &, const MessageFileStamp &) = default;

private:
    bool m_valid = false;
    qint64 m_size = 0;
    qint64 m_modifiedNs = 0;
    std::size_t m_contentHash = 0;
};
