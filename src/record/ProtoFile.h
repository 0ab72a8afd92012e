#pragma once

#include "core/Notifier.h"
#include "record/ProtoBuffer.h"

#include <QString>

// The longest item file that is opened.
inline constexpr qint64 MaxRecordSize = 8000;

// Reads the whole file into the buffer. On failure shows
// "Can not load <path> !" (title "Load Error") and leaves the buffer as it was.
bool ReadProtoFile(const QString &path, ProtoBuffer &buffer, Notifier &notifier);

// Replaces the file at path with exactly the buffer's bytes, atomically.
// On failure, a read-only target included, shows "Can not save <path> !"
// (title "Save Error") and the file on disk is unchanged.
bool WriteProtoFile(const QString &path, const ProtoBuffer &buffer, Notifier &notifier);
