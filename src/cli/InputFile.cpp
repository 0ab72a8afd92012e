/*
 * Reads a path through RegularFile, or reads standard input in 64 KiB chunks until a short read.
 */
#include "cli/InputFile.h"

#include "core/RegularFile.h"

#include <cstdio>

Result<QByteArray> InputFile::read(const QString &source, qint64 maxSize)
{
    if (source != u"-")
        return RegularFile::read(source, maxSize);
    QByteArray bytes;
    char chunk[65536];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, stdin);
        // Checked before appending, so no more than maxSize bytes are held. With maxSize 100000,
        // the second full chunk brings the total to 131072 and fails.
        if (bytes.size() + qint64(got) > maxSize)
            return Failure::ofFile(source, Failure::Step::Size,
                                   QStringLiteral("larger than the limit of %1 bytes").arg(maxSize));
        bytes.append(chunk, qsizetype(got));
        // A short read is end of input or an error; ferror tells them apart.
        if (got < sizeof chunk) {
            if (std::ferror(stdin))
                return Failure::ofFile(source, Failure::Step::Read, QStringLiteral("read error"));
            return bytes;
        }
    }
}
