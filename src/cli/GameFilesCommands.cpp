#include "cli/GameFilesCommands.h"

#include "cli/Console.h"
#include "core/FileNameBytes.h"
#include "core/FileReport.h"
#include "core/PathBytes.h"
#include "gamefiles/GameFiles.h"
#include "messages/MessageFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#ifndef Q_OS_WIN
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

void failed(const QString &given, const QString &why)
{
    Console::error(given + QStringLiteral(": ") + why);
}

// A new file only: an existing one, made meanwhile, is left alone.
bool writeNew(const QString &path, const QByteArray &bytes, QString &why)
{
    if (!PathBytes::makeFolders(QFileInfo(path).absolutePath())) {
        why = QStringLiteral("can not make the folder of ") + path;
        return false;
    }
    QFile file;
#ifdef Q_OS_WIN
    file.setFileName(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        why = QStringLiteral("can not write ") + path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    const auto removeNew = [&file] { file.remove(); };
#else
    // Opened by its bytes: the path need not be UTF-8.
    const QByteArray encoded = FileNameBytes::encodePath(path);
    const int fd = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        why = QStringLiteral("can not write ") + path + QStringLiteral(": ") + FileReport::systemReason(errno);
        return false;
    }
    const auto removeNew = [&file, &encoded] {
        file.close();
        ::unlink(encoded.constData());
    };
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(encoded.constData());
        why = QStringLiteral("can not write ") + path + QStringLiteral(": ") + file.errorString();
        return false;
    }
#endif
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        why = QStringLiteral("can not write ") + path + QStringLiteral(": ") + file.errorString();
        removeNew();
        return false;
    }
    return true;
}

} // namespace

int GameFilesCommands::extract(const CommandLine &line)
{
    const GameFiles files = GameFiles::open(line.dataFolder);
    bool allDone = true;
    for (const QString &given : line.files) {
        QString why;
        const std::optional<QString> relative = GameFiles::relativePath(given, why);
        if (!relative) {
            failed(given, QStringLiteral("not a path in the game: ") + why);
            allDone = false;
            continue;
        }
        const GameFiles::Found found = files.find(*relative);
        if (found.where == GameFiles::Found::Where::Loose) {
            failed(given, QStringLiteral("a loose file is there already: ") + found.loosePath);
            allDone = false;
            continue;
        }
        if (found.where == GameFiles::Found::Where::Nowhere) {
            failed(given, QStringLiteral("the game has no such file"));
            allDone = false;
            continue;
        }
        const bool messages = relative->endsWith(MessageFile::fileName(), Qt::CaseInsensitive);
        const Result<QByteArray> bytes =
            files.read(found, messages ? MessageFile::MaxFileSize : GameFiles::MaxFileSize);
        if (!bytes) {
            failed(given, QStringLiteral("can not read ") + files.displayName(found));
            allDone = false;
            continue;
        }
        const QString target = files.loosePathFor(*relative);
        if (!writeNew(target, *bytes, why)) {
            failed(given, why);
            allDone = false;
            continue;
        }
        Console::out(target.toUtf8() + '\n');
    }
    if (!Console::finish())
        return CommandLine::OutputFailed;
    return allDone ? CommandLine::Success : CommandLine::Failed;
}

int GameFilesCommands::list(const CommandLine &line)
{
    const GameFiles files = GameFiles::open(line.dataFolder);
    std::optional<QRegularExpression> pattern;
    if (!line.files.isEmpty()) {
        QString wildcard = line.files.first();
        wildcard.replace(u'\\', u'/');
        pattern = QRegularExpression::fromWildcard(wildcard, Qt::CaseInsensitive);
    }
    QByteArray out;
    bool any = false;
    for (const GameFiles::Listed &file : files.list()) {
        if (pattern && !pattern->match(file.path).hasMatch())
            continue;
        out += file.path.toUtf8() + '\t' + files.sourceName(file.found).toUtf8() + '\n';
        any = true;
    }
    Console::out(out);
    if (!any && pattern)
        Console::error(QStringLiteral("ls: nothing matches ") + line.files.first());
    if (!Console::finish())
        return CommandLine::OutputFailed;
    return any || !pattern ? CommandLine::Success : CommandLine::Failed;
}
