#include "chooser/FolderWatch.h"

#include "core/FileNameBytes.h"

#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#endif

#include <utility>

#ifdef Q_OS_LINUX
namespace {

// File systems whose every change passes through this kernel, so that inotify
// reports it. Network, cluster and user-space file systems are left out:
// another machine or process may change them unseen.
bool changesPassThroughKernel(long type)
{
    switch (static_cast<unsigned long>(type)) {
    case 0xEF53:     // ext2, ext3, ext4
    case 0x58465342: // xfs
    case 0x9123683E: // btrfs
    case 0x01021994: // tmpfs
    case 0xF2F52010: // f2fs
    case 0x4D44:     // vfat, msdos
    case 0x2011BAB0: // exfat
    case 0x5346544E: // ntfs3
    case 0x794C7630: // overlay
        return true;
    default:
        return false;
    }
}

} // namespace
#endif

FolderWatch::FolderWatch(int fd, QByteArray path, quint64 device, quint64 inode)
    : m_fd(fd), m_path(std::move(path)), m_device(device), m_inode(inode)
{
}

FolderWatch::~FolderWatch()
{
#ifdef Q_OS_LINUX
    ::close(m_fd);
#endif
}

std::shared_ptr<FolderWatch> FolderWatch::start(const QString &folder)
{
#ifdef Q_OS_LINUX
    const QByteArray path = FileNameBytes::encodePath(folder);
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return nullptr;
    constexpr uint32_t entryChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB;
    constexpr uint32_t folderChanges = IN_DELETE_SELF | IN_MOVE_SELF;
    struct stat status
    { };
    struct statfs fileSystem
    { };
    // The folder's identity is taken after the watch is in place: a folder
    // put at the path between the two is reported as a move or removal.
    if (::inotify_add_watch(fd, path.constData(), entryChanges | folderChanges | IN_ONLYDIR) < 0
        || ::stat(path.constData(), &status) != 0 || ::statfs(path.constData(), &fileSystem) != 0
        || !changesPassThroughKernel(fileSystem.f_type)) {
        ::close(fd);
        return nullptr;
    }
    return std::shared_ptr<FolderWatch>(new FolderWatch(fd, path, quint64(status.st_dev), quint64(status.st_ino)));
#else
    Q_UNUSED(folder);
    return nullptr;
#endif
}

bool FolderWatch::unchanged() const
{
#ifdef Q_OS_LINUX
    if (m_changed)
        return false;
    // Any event counts, the queue's overflow and the watch's removal included.
    alignas(struct inotify_event) char events[4096];
    const ssize_t got = ::read(m_fd, events, sizeof events);
    if (got != 0 && !(got < 0 && errno == EAGAIN)) {
        m_changed = true;
        return false;
    }
    // Nothing happened in the folder, but the path may now lead elsewhere: a
    // link on the way changed, or a file system was mounted on it.
    struct stat status
    { };
    if (::stat(m_path.constData(), &status) != 0 || quint64(status.st_dev) != m_device
        || quint64(status.st_ino) != m_inode) {
        m_changed = true;
        return false;
    }
    return true;
#else
    return false;
#endif
}
