#pragma once

#include "core/Failure.h"
#include "core/FileIdentity.h"
#include "record/ProtoBuffer.h"

#include <QString>

// Reads the whole file into the buffer; only a regular file is read (links
// followed), and the read never waits for a FIFO or a device. On failure the
// line on standard error is written, the buffer is left as it was and the
// failure returned. On success identity, when given, becomes that of the
// file read.
Result<void> ReadProtoFile(const QString &path, ProtoBuffer &buffer, FileIdentity *identity = nullptr);

// The longest item file that is opened.
inline constexpr qint64 MaxRecordSize = 8000;

// Replaces the file at path with exactly the buffer's bytes, atomically (see
// SafeFileWriter). On failure, a read-only target or one that is no regular
// file included, the line on standard error is written, the file on disk is
// unchanged and the failure returned. On success written, when given,
// becomes the identity of the new file.
Result<void> WriteProtoFile(const QString &path, const ProtoBuffer &buffer, FileIdentity *written = nullptr);
