#include "record/ProtoFile.h"

#include "core/FileReport.h"
#include "core/RegularFile.h"
#include "core/SafeFileWriter.h"

#include <QDir>

bool ReadProtoFile(const QString &path, ProtoBuffer &buffer, Notifier &notifier, FileIdentity *identity)
{
    // The size limit of item files is the command's to enforce, before it
    // reads; this reads whatever regular file it is given.
    RegularFile::Failure failure;
    FileIdentity read;
    std::optional<QByteArray> bytes = RegularFile::read(path, RegularFile::NoLimit, failure, &read);
    if (!bytes) {
        FileReport::loadFailed(path, failure.step, failure.reason);
        notifier.notice(QStringLiteral("Can not load ") + QDir::toNativeSeparators(path) + QStringLiteral(" !"),
                        QStringLiteral("Load Error"));
        return false;
    }
    // Only a complete read replaces the open record.
    buffer.assign(std::move(*bytes));
    if (identity)
        *identity = read;
    return true;
}

bool WriteProtoFile(const QString &path, const ProtoBuffer &buffer, Notifier &notifier, FileIdentity *written)
{
    if (!SafeFileWriter::replace(path, buffer.bytes(), written)) {
        notifier.notice(QStringLiteral("Can not save ") + QDir::toNativeSeparators(path) + QStringLiteral(" !"),
                        QStringLiteral("Save Error"));
        return false;
    }
    return true;
}
