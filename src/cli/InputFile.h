#pragma once

#include "core/Failure.h"

#include <QByteArray>
#include <QString>

// What a command reads whole from a path it is given, or from standard
// input for "-": a table, a list of files. Bounded as every file the
// programs read, so that /dev/zero or an endless pipe cannot take all the
// memory; a path must lead to a regular file.
namespace InputFile {

Result<QByteArray> read(const QString &source, qint64 maxSize);

} // namespace InputFile
