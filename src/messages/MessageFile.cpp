#include "messages/MessageFile.h"

#include "core/SafeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString MessageFile::pathIn(const QString &folder)
{
    return QDir::toNativeSeparators(QDir(folder).filePath(fileName()));
}

bool ReadMessageFile(const QString &folder, const CodePage &codePage, MessageLines &lines, Notifier &notifier)
{
    const QString path = MessageFile::pathIn(folder);
    std::optional<MessageLines> read;
    QFile file(path);
    if (QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError)
            read = MessageLines::fromBytes(bytes, codePage);
        file.close();
    }
    if (!read) {
        notifier.notice(QStringLiteral("Can not load ") + path + QStringLiteral(" !"), QStringLiteral("Load Error"));
        return false;
    }
    lines = std::move(*read);
    return true;
}

bool WriteMessageFile(const QString &folder, const MessageLines &lines, Notifier &notifier)
{
    const QString path = MessageFile::pathIn(folder);
    if (!SafeFileWriter::replace(path, lines.toBytes())) {
        notifier.notice(QStringLiteral("Can not save ") + path + QStringLiteral(" !"), QStringLiteral("Save Error"));
        return false;
    }
    return true;
}
