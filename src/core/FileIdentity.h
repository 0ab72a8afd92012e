#pragma once

#include <QString>
#include <QtGlobal>

// Which file a path names, and in which state: the device and inode of the
// file that the path leads to (links followed), its size and modification
// time, and whether the path itself is a symbolic link. Two identities are
// equal only when all of these are, so a file rewritten in place, replaced by
// another one or by a link to it compares unequal to the one taken before.
// The time of the last status change is kept beside them but not compared:
// a new mode or owner leaves the file the one it was.
class FileIdentity
{
public:
    // Names no file: nothing could be found at the path.
    FileIdentity() = default;
    FileIdentity(quint64 device, quint64 inode, qint64 size, qint64 modifiedNs, bool symLink,
                 qint64 statusChangedNs = 0)
        : m_valid(true), m_device(device), m_inode(inode), m_size(size), m_modifiedNs(modifiedNs),
          m_statusChangedNs(statusChangedNs), m_symLink(symLink)
    {
    }

    // What the path names now; invalid when it leads to nothing (missing, a
    // dangling link, a link loop).
    static FileIdentity of(const QString &path);
#ifndef Q_OS_WIN
    // The file open as fd, which was opened through path.
    static FileIdentity ofOpenFile(int fd, const QString &path);
#endif

    bool isValid() const
    {
        return m_valid;
    }
    // Zero on systems that give no device and inode numbers (Windows).
    quint64 device() const
    {
        return m_device;
    }
    quint64 inode() const
    {
        return m_inode;
    }
    qint64 size() const
    {
        return m_size;
    }
    // Nanoseconds since 1970.
    qint64 modifiedNs() const
    {
        return m_modifiedNs;
    }
    bool isSymLink() const
    {
        return m_symLink;
    }
    // Nanoseconds since 1970; zero where the system gives none (Windows).
    // Any write sets it, and no program can set it back.
    qint64 statusChangedNs() const
    {
        return m_statusChangedNs;
    }

    // Whether both name one file, in whatever state: the same device and
    // inode. Never on systems that give no such numbers (Windows).
    bool isSameFile(const FileIdentity &other) const
    {
        return m_valid && other.m_valid && (m_device != 0 || m_inode != 0) && m_device == other.m_device
            && m_inode == other.m_inode;
    }

    friend bool operator==(const FileIdentity &a, const FileIdentity &b)
    {
        return a.m_valid == b.m_valid && a.m_device == b.m_device && a.m_inode == b.m_inode && a.m_size == b.m_size
            && a.m_modifiedNs == b.m_modifiedNs && a.m_symLink == b.m_symLink;
    }

private:
    bool m_valid = false;
    quint64 m_device = 0;
    quint64 m_inode = 0;
    qint64 m_size = 0;
    qint64 m_modifiedNs = 0;
    qint64 m_statusChangedNs = 0;
    bool m_symLink = false;
};
