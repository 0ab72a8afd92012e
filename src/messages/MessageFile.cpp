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

std::optional<MessageLines> LoadMessageFile(const QString &path, const CodePage &codePage, MessageFileStamp *stamp)
{
    RegularFile::Failure failure;
    FileIdentity identity;
    const std::optional<QByteArray> bytes = RegularFile::read(path, MessageFile::MaxFileSize, failure, &identity);
    if (!bytes) {
        FileReport::loadFailed(path, failure.step, failure.reason);
        return std::nullopt;
    }
    std::optional<MessageLines> lines = MessageLinesOf(*bytes, codePage, path);
    if (!lines)
        return std::nullopt;
    if (stamp)
        *stamp = MessageFileStamp(identity, bytes->size(), MessageFileStamp::hashOf(*bytes));
    return lines;
}

std::optional<MessageLines> MessageLinesOf(const QByteArray &bytes, const CodePage &codePage, const QString &name)
{
    std::optional<MessageLines> lines;
    try {
        lines = MessageLines::fromBytes(bytes, codePage);
    } catch (const std::bad_alloc &) {
        FileReport::loadFailed(name, "lines", QStringLiteral("not enough memory"));
        return std::nullopt;
    }
    if (!lines)
        FileReport::loadFailed(name, "lines", QStringLiteral("more than %1 lines").arg(MessageLines::MaxLines));
    return lines;
}

bool ReadMessageFile(const QString &path, const CodePage &codePage, MessageLines &lines, Notifier &notifier,
                     MessageFileStamp *stamp)
{
    return AcceptMessageFile(path, LoadMessageFile(path, codePage, stamp), lines, notifier);
}

bool AcceptMessageFile(const QString &path, std::optional<MessageLines> read, MessageLines &lines, Notifier &notifier)
{
    if (!read) {
        notifier.notice(QStringLiteral("Can not load ") + QDir::toNativeSeparators(path) + QStringLiteral(" !"),
                        QStringLiteral("Load Error"));
        return false;
    }
    lines = std::move(*read);
    return true;
}

bool WriteMessageFile(const QString &path, const MessageLines &lines, Notifier &notifier, MessageFileStamp *stamp)
{
    const QByteArray bytes = lines.toBytes();
    FileIdentity written;
    if (!SafeFileWriter::replace(path, bytes, &written)) {
        notifier.notice(QStringLiteral("Can not save ") + QDir::toNativeSeparators(path) + QStringLiteral(" !"),
                        QStringLiteral("Save Error"));
        return false;
    }
    if (stamp)
        *stamp = MessageFileStamp(written, bytes.size(), MessageFileStamp::hashOf(bytes));
    return true;
}

bool IsMessageFileUnchanged(const QString &path, const MessageFileStamp &stamp)
{
    if (!stamp.isValid())
        return false;
    const FileIdentity now = FileIdentity::of(path);
    if (!now.isValid() || now.size() != stamp.size())
        return false;
    if (stamp.matchesWithoutReading(now))
        return true;
    RegularFile::Failure failure;
    const std::optional<QByteArray> bytes = RegularFile::read(path, MessageFile::MaxFileSize, failure);
    return bytes && bytes->size() == stamp.size() && MessageFileStamp::hashOf(*bytes) == stamp.contentHash();
}
