#pragma once

#include <QString>
#include <QtGlobal>

// Which file a path names, and in which state: the device and inode of the
// file that the path leads to (links followed), its size and modification
// time, and whether the path itself is a symbolic link. Two identities are
// equal only when all of these are, so a file rewritten in place, replaced by
// another one or by a link to it compares unequal to the one taken before.
class FileIdentity
{
public:
    // Names no file: nothing could be found at the path.
    FileIdentity() = default;
    FileIdentity(quint64 device, quint64 inode, qint64 size, qint64 modifiedNs, bool symLink)
        : m_valid(true), m_device(device), m_inode(inode), m_size(size), m_modifiedNs(modifiedNs), m_symLink(symLink)
    {
    }

    // What the path names now; invalid when it leads to nothing (missing, a
    // dangling link, a link loop).
    static FileIdentity of(const QString &path);
#ifndef Q_OS_WIN
    // The file open as fd, which was opened through path.
    static FileIdentity ofOpenFile(int fd, const QString &path);
#endif

    bool isValid() const { return m_valid; }
    // Zero on systems that give no device and inode numbers (Windows).
    quint64 device() const { return m_device; }
    quint64 inode() const { return m_inode; }
    qint64 size() const { return m_size; }
    // Nanoseconds since 1970.
    qint64 modifiedNs() const { return m_modifiedNs; }
    bool isSymLink() const { return m_symLink; }

    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;

private:
    bool m_valid = false;
    quint64 m_device = 0;
    quint64 m_inode = 0;
    qint64 m_size = 0;
    qint64 m_modifiedNs = 0;
    bool m_symLink = false;
};
