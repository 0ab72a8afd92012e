/*
 * Loads item files with the window's tests, writes item and message files, and checks a whole
 * batch of writes before any of them is made. Save failures go to standard error through one
 * helper, so each file is worded the same way. checkWrites first checks each path: either the
 * file's folder exists and the file may be replaced, or the missing folders above it can be made.
 * It then adds up the new sizes for each disk and compares each total with that disk's free space.
 */
#include "cli/TableFiles.h"

#include "cli/ErrorNotifier.h"
#include "core/FileIdentity.h"
#include "core/FileNameBytes.h"
#include "core/FileReport.h"
#include "core/PathBytes.h"
#include "core/SafeFileWriter.h"
#include "messages/MessageFile.h"
#include "record/ProtoFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <map>

#ifndef Q_OS_WIN
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

std::optional<ItemLoader::Item> TableFiles::loadItem(const ItemSource &source, ItemTest itemTest, QString &notice)
{
    // The notifier is local, so the notice string is the only thing the caller sees of a failure.
    ErrorNotifier kept;
    kept.keepFirstIn(&notice);
    return source.load(kept, itemTest);
}

namespace {

// False after the save message of the file on standard error.
bool saved(const QString &path, const Result<void> &written)
{
    // A success passes through unreported, and a failure is worded as a save.
    if (written)
        return true;
    ErrorNotifier notifier;
    notifier.setFile(path);
    notifier.failed(written.failure(), FileAction::Save);
    return false;
}

} // namespace

bool TableFiles::writeItem(const QString &path, const ProtoBuffer &buffer)
{
    return saved(path, WriteProtoFile(path, buffer));
}

bool TableFiles::writeMessages(const QString &path, const MessageLines &lines)
{
    return saved(path, WriteMessageFile(path, lines));
}

namespace {

using Step = Failure::Step;

// The nearest folder above path that is there (path's own when it is).
QString existingFolderOf(const QString &path)
{
    QString folder = QFileInfo(path).absolutePath();
    // Climbs one folder at a time and stops at the root even when that is missing, so the loop
    // ends. For /a/b/c.pro where only /a exists, it starts at /a/b, which is missing, and returns
    // /a.
    while (PathBytes::kindOf(folder) == PathBytes::Kind::Missing && !QDir(folder).isRoot())
        folder = QFileInfo(folder).absolutePath();
    return folder;
}

// Whether the missing folders above path can be made in the folder that is
// there.
Result<void> foldersCanBeMade(const QString &path)
{
    const QString folder = existingFolderOf(path);
    // A file or something other than a folder sits where a folder would have to be made.
    if (PathBytes::kindOf(folder) != PathBytes::Kind::Folder)
        return Failure::ofFile(path, Step::Create, folder + QStringLiteral(" is not a folder"));
#ifndef Q_OS_WIN
    // W_OK and X_OK are both needed to add entries to the folder, and AT_EACCESS tests the
    // effective ids the process would write with.
    if (::faccessat(AT_FDCWD, FileNameBytes::encodePath(folder).constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return Failure::ofFile(path, Step::Create, folder + QStringLiteral(": ") + FileReport::systemReason(errno));
#else
    if (!QFileInfo(folder).isWritable())
        return Failure::ofFile(path, Step::Create, folder + QStringLiteral(": not writable"));
#endif
    return {};
}

bool reported(const QString &path, const Result<void> &checked)
{
    // The failure goes both to FileReport and to the save line; the result is true only when
    // checked succeeded.
    if (!checked)
        FileReport::report(checked.failure(), FileAction::Save);
    return saved(path, checked);
}

} // namespace

bool TableFiles::checkWrites(const std::vector<Write> &writes)
{
    bool good = true;
    // For each disk: a folder on it for QStorageInfo, the sum of the new sizes, and the first path
    // written there, which the message names.
    struct Disk
    {
        QString folder;
        qint64 needed = 0;
        QString firstPath;
    };
    std::map<quint64, Disk> disks; // by device
    for (const Write &write : writes) {
        // A missing folder cannot hold a file to check yet, so only the folders are checked.
        const bool folderThere = PathBytes::kindOf(QFileInfo(write.path).absolutePath()) != PathBytes::Kind::Missing;
        if (!reported(write.path, folderThere ? SafeFileWriter::check(write.path) : foldersCanBeMade(write.path))) {
            good = false;
            continue;
        }
        const QString folder = existingFolderOf(write.path);
        // Writes are grouped by the device number of the nearest existing folder. On Windows that
        // number is always zero, so every write falls into a single entry measured at the first
        // write's folder.
        Disk &disk = disks[FileIdentity::of(folder).device()];
        // The first write on a device fixes the folder to measure and the path to name.
        if (disk.folder.isEmpty()) {
            disk.folder = folder;
            disk.firstPath = write.path;
        }
        disk.needed += write.size;
    }
    // Space is compared only when every path passed.
    if (!good)
        return false;
    for (const auto &[device, disk] : disks) {
        const qint64 available = QStorageInfo(disk.folder).bytesAvailable();
        // A negative value means the free space is unknown and is not counted against the write.
        // For example, writes of 600 and 500 bytes on a disk with 1000 free need 1100 and fail,
        // naming the first path.
        if (available >= 0 && available < disk.needed) {
            reported(disk.firstPath,
                     Failure::ofFile(
                         disk.firstPath, Step::Create,
                         QStringLiteral("%1 bytes to write, %2 free on its disk").arg(disk.needed).arg(available)));
            good = false;
        }
    }
    return good;
}

bool TableFiles::makeFoldersOf(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    // Succeeds when the folder is already there or makeFolders creates it.
    if (PathBytes::kindOf(folder) == PathBytes::Kind::Folder || PathBytes::makeFolders(folder))
        return true;
    return reported(path, Failure::ofFile(path, Step::Create, QStringLiteral("can not make the folder ") + folder));
}
