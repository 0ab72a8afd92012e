/*
 * Reads pro_item.msg into MessageLines, writes it back whole, and uses MessageFileStamp to tell
 * whether the file on disk is still the one last read or written. Loading runs from
 * RegularFile::read through messageLinesOf. Each failure is reported with FileReport before it is
 * returned, except in messageLinesOf, which leaves reporting to its callers.
 */
#include "messages/MessageFile.h"

#include "core/FileIdentity.h"
#include "core/FileReport.h"
#include "core/RegularFile.h"
#include "core/SafeFileWriter.h"

#include <QDir>

#include <new>

QString MessageFile::pathIn(const QString &folder)
{
    return QDir::toNativeSeparators(QDir(folder).filePath(fileName()));
}

Result<MessageLines> messageLinesOf(const QByteArray &bytes, const CodePage &codePage, const QString &path)
{
    const auto failed = [&](const QString &reason) { return Failure::ofFile(path, Failure::Step::Lines, reason); };
    std::optional<MessageLines> lines;
    // fromBytes may throw bad_alloc on a large file. That is turned into a failure that names the
    // path instead of ending the program.
    try {
        lines = MessageLines::fromBytes(bytes, codePage);
    } catch (const std::bad_alloc &) {
        return failed(QStringLiteral("not enough memory"));
    }
    // An empty optional from fromBytes means the line count went past MaxLines.
    if (!lines)
        return failed(QStringLiteral("more than %1 lines").arg(MessageLines::MaxLines));
    return std::move(*lines);
}

Result<MessageLines> loadMessageFile(const QString &path, const CodePage &codePage, MessageFileStamp *stamp)
{
    FileIdentity identity;
    const Result<QByteArray> bytes = RegularFile::read(path, MessageFile::MaxFileSize, &identity);
    if (!bytes) {
        FileReport::report(bytes.failure(), FileAction::Load);
        return bytes.failure();
    }
    Result<MessageLines> lines = messageLinesOf(*bytes, codePage, path);
    if (!lines) {
        FileReport::report(lines.failure(), FileAction::Load);
        return lines;
    }
    // The stamp uses the identity taken while the bytes were read, so a change made after the read
    // later shows as a difference.
    if (stamp)
        *stamp = MessageFileStamp(identity, bytes->size(), MessageFileStamp::hashOf(*bytes));
    return lines;
}

Result<void> ReadMessageFile(const QString &path, const CodePage &codePage, MessageLines &lines,
                             MessageFileStamp *stamp)
{
    // Loading into a local stamp leaves the caller's lines and stamp untouched until the whole
    // load has succeeded.
    MessageFileStamp read;
    Result<MessageLines> loaded = loadMessageFile(path, codePage, &read);
    if (!loaded)
        return loaded.failure();
    lines = std::move(*loaded);
    if (stamp)
        *stamp = read;
    return {};
}

Result<void> WriteMessageFile(const QString &path, const MessageLines &lines, MessageFileStamp *stamp)
{
    const QByteArray bytes = lines.toBytes();
    FileIdentity written;
    if (Result<void> replaced = SafeFileWriter::replace(path, bytes, &written); !replaced) {
        FileReport::report(replaced.failure(), FileAction::Save);
        return replaced;
    }
    if (stamp)
        *stamp = MessageFileStamp(written, bytes.size(), MessageFileStamp::hashOf(bytes));
    return {};
}

bool isMessageFileUnchanged(const QString &path, const MessageFileStamp &stamp)
{
    if (!stamp.isValid())
        return false;
    const FileIdentity now = FileIdentity::of(path);
    // A different size is answered without reading the file.
    if (!now.isValid() || now.size() != stamp.size())
        return false;
    if (stamp.matchesWithoutReading(now))
        return true;
    const Result<QByteArray> bytes = RegularFile::read(path, MessageFile::MaxFileSize);
    return bytes && bytes->size() == stamp.size() && MessageFileStamp::hashOf(*bytes) == stamp.contentHash();
}
