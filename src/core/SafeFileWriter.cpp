#include "core/SafeFileWriter.h"

#include <QFileInfo>
#include <QSaveFile>

bool SafeFileWriter::isReadOnly(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    constexpr QFile::Permissions anyWrite =
        QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(content) != content.size()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}
