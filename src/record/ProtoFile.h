#pragma once

#include "core/FileIdentity.h"
#include "core/Notifier.h"
#include "record/ProtoBuffer.h"

#include <QString>

// Reads the whole file into the buffer; only a regular file is read (links
// followed), and the read never waits for a FIFO or a device. On failure
// shows "Can not load <path> !" (title "Load Error") and leaves the buffer
// as it was. On success identity, when given, becomes that of the file read.
bool ReadProtoFile(const QString &path, ProtoBuffer &buffer, Notifier &notifier, FileIdentity *identity = nullptr);

// The longest item file that is opened.
inline constexpr qint64 MaxRecordSize = 8000;

// Replaces the file at path with exactly the buffer's bytes, atomically (see
// SafeFileWriter). On failure, a read-only target or one that is no regular
// file included, shows "Can not save <path> !" (title "Save Error") and the
// file on disk is unchanged. On success written, when given, becomes the
// identity of the new file.
bool WriteProtoFile(const QString &path, const ProtoBuffer &buffer, Notifier &notifier,
                    FileIdentity *written = nullptr);
