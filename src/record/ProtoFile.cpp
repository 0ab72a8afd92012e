#include "record/ProtoFile.h"

#include "core/FileReport.h"
#include "core/RegularFile.h"
#include "core/SafeFileWriter.h"

Result<void> ReadProtoFile(const QString &path, ProtoBuffer &buffer, FileIdentity *identity)
{
    // The size limit of item files is the command's to enforce, before it
    // reads; this reads whatever regular file it is given.
    FileIdentity read;
    Result<QByteArray> bytes = RegularFile::read(path, RegularFile::NoLimit, &read);
    if (!bytes) {
        FileReport::report(bytes.failure(), FileAction::Load);
        return bytes.failure();
    }
    // Only a complete read replaces the open record.
    buffer.assign(std::move(*bytes));
    if (identity)
        *identity = read;
    return {};
}

Result<void> WriteProtoFile(const QString &path, const ProtoBuffer &buffer, FileIdentity *written)
{
    Result<void> replaced = SafeFileWriter::replace(path, buffer.bytes(), written);
    if (!replaced)
        FileReport::report(replaced.failure(), FileAction::Save);
    return replaced;
}
