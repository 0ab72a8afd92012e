#pragma once

#include <QByteArray>

// The open item file, byte for byte. Its length never changes while a record
// is open: field writes replace bytes in place.
class ProtoBuffer
{
public:
    ProtoBuffer() = default;
    explicit ProtoBuffer(QByteArray bytes) : m_bytes(std::move(bytes)) { }

    int size() const { return int(m_bytes.size()); }
    bool isEmpty() const { return m_bytes.isEmpty(); }
    const QByteArray &bytes() const { return m_bytes; }

    quint8 at(int offset) const { return quint8(m_bytes.at(offset)); }
    void setAt(int offset, quint8 value) { m_bytes[offset] = char(value); }

    // Replaces the whole content, as opening a file does.
    void assign(QByteArray bytes) { m_bytes = std::move(bytes); }

    friend bool operator==(const ProtoBuffer &, const ProtoBuffer &) = default;

private:
    QByteArray m_bytes;
};
