#include "core/SafeFileWriter.h"

// Whole in its #if: the build takes every file in src/core, and the other
// systems' writer is SafeFileWriterPosix.cpp.
#ifdef Q_OS_WIN

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The file's own mode bits. Qt adds "user" bits that say what this process
// may do; they say nothing about the file.
constexpr QFile::Permissions modeBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
    | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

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

Result<void> SafeFileWriter::check(const QString &path)
{
    const auto failed = [&](Failure::Step step, const QString &reason) { return Failure::ofFile(path, step, reason); };
    const QFileInfo old(path);
    if (old.exists() && !old.isFile())
        return failed(Failure::Step::Type, QStringLiteral("not a regular file"));
    // Renaming over a read-only file would succeed where writing it would
    // not; refuse it, as the file's owner asked.
    if (isReadOnly(path))
        return failed(Failure::Step::Permissions, QStringLiteral("the file is read-only"));
    if (!QFileInfo(old.absolutePath()).isWritable())
        return failed(Failure::Step::Create, QStringLiteral("the folder is read-only"));
    return {};
}

Result<void> SafeFileWriter::replace(const QString &path, const QByteArray &content, FileIdentity *written)
{
    const auto failed = [&](Failure::Step step, const QString &reason) { return Failure::ofFile(path, step, reason); };
    const QFileInfo old(path);
    if (Result<void> checked = check(path); !checked)
        return checked;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(Failure::Step::Create, file.errorString());
    if (old.exists())
        file.setPermissions(old.permissions() & modeBits);
    // QSaveFile::commit() misses a buffered write that fails only when it is
    // flushed (a full disk); flush here, where the failure is seen.
    if (file.write(content) != content.size() || !file.flush()) {
        const Failure failure = failed(Failure::Step::Write, file.errorString());
        file.cancelWriting();
        file.commit();
        return failure;
    }
    if (!file.commit())
        return failed(Failure::Step::Rename, file.errorString());
    if (written)
        *written = FileIdentity::of(path);
    return {};
}

#endif // Q_OS_WIN
