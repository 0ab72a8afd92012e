#include "core/SafeFileWriter.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

// The file's own mode bits. Qt adds "user" bits that say what this process
// may do; for root they are always read and write, so they say nothing
// about the file.
constexpr QFile::Permissions modeBits =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup
    | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

} // namespace

bool SafeFileWriter::isReadOnly(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    constexpr QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (!(info.permissions() & anyWrite))
        return true;
    return !info.isWritable();
}

bool SafeFileWriter::replace(const QString &path, const QByteArray &content)
{
    // Renaming over a read-only file would succeed where writing it would
    // not; refuse it, as the file's owner asked.
    if (isReadOnly(path))
        return false;
    const QFileInfo old(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // QSaveFile copies the permissions with the user bits folded into the
    // owner's, which turns a root-saved 0200 file into 0600; set them exactly.
    // Best effort, as QSaveFile's own copy: some file systems (FAT) refuse
    // modes, and the content matters more.
    if (old.exists())
        file.setPermissions(old.permissions() & modeBits);
    // QSaveFile::commit() misses a buffered write that fails only when it is
    // flushed (a full disk) and would move the cut-short copy over the old
    // file; flush here, where the failure is seen.
    if (file.write(content) != content.size() || !file.flush()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}
