#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// Whether anything in a folder's list of entries may have changed since the
// watch was started: the kernel says so (inotify), so that a reopening of
// the chooser need not list again a folder that nothing has touched. Only
// the entries are watched (created, removed, renamed, their attributes),
// not what the files hold.
class FolderWatch
{
public:
    // A watch started before the folder is listed covers every change the
    // listing could miss. Null where no watch can be trusted: not on Linux,
    // no inotify instance left, or a file system whose changes may be made
    // elsewhere than through this machine's kernel (network and user-space
    // file systems), which inotify does not see.
    static std::shared_ptr<FolderWatch> start(const QString &folder);

    ~FolderWatch();
    FolderWatch(const FolderWatch &) = delete;
    FolderWatch &operator=(const FolderWatch &) = delete;

    // False once any change was reported, or when the path now leads to
    // another folder (or none); it stays false.
    bool unchanged() const;

private:
    FolderWatch(int fd, QByteArray path, quint64 device, quint64 inode);

    // Used on Linux only; elsewhere no watch is made.
    [[maybe_unused]] int m_fd;
    [[maybe_unused]] QByteArray m_path; // as handed to the system
    [[maybe_unused]] quint64 m_device;
    [[maybe_unused]] quint64 m_inode;
    [[maybe_unused]] mutable bool m_changed = false;
};
