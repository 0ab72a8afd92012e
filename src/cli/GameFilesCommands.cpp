#include "cli/GameFilesCommands.h"

#include "cli/Console.h"
#include "core/FileNameBytes.h"
#include "core/FileReport.h"
#include "core/PathBytes.h"
#include "core/TerminalText.h"
#include "gamefiles/GameFiles.h"
#include "messages/MessageFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

void failed(const QString &given, const QString &why)
{
    Console::error(given + QStringLiteral(": ") + why);
}

// A new file only: an existing one, made meanwhile, is left alone. A file
// cut short (a full disk) is removed.
bool writeNew(const QString &path, const QByteArray &bytes, QString &why)
{
    if (!PathBytes::makeFolders(QFileInfo(path).absolutePath())) {
        why = QStringLiteral("can not make the folder of ") + path;
        return false;
    }
#ifdef Q_OS_WIN
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        why = QStringLiteral("can not write ") + path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        why = QStringLiteral("can not write ") + path + QStringLiteral(": ") + file.errorString();
        file.close();
        file.remove();
        return false;
    }
    return true;
#else
    // Opened by its bytes: the path need not be UTF-8. Written by the
    // descriptor: QFile loses the reason of a write cut short.
    const QByteArray encoded = FileNameBytes::encodePath(path);
    const int fd = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        why = QStringLiteral("can not write ") + path + QStringLiteral(": ") + FileReport::systemReason(errno);
        return false;
    }
    int error = 0;
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, std::size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n == 0 ? EIO : errno;
            break;
        }
        data += n;
        left -= n;
    }
    // A file system may tell of a failed write only on closing.
    if (::close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    if (error != 0) {
        ::unlink(encoded.constData());
        why = QStringLiteral("can not write ") + path + QStringLiteral(": ") + FileReport::systemReason(error);
        return false;
    }
    return true;
#endif
}

// The path of the file really written, every link resolved: a folder of
// the game may be a link to anywhere.
QString writtenPath(const QString &path)
{
#ifdef Q_OS_WIN
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? path : QDir::toNativeSeparators(resolved);
#else
    char *resolved = ::realpath(FileNameBytes::encodePath(path).constData(), nullptr);
    if (!resolved)
        return path;
    const QString text = FileNameBytes::decodePath(resolved);
    std::free(resolved);
    return text;
#endif
}

// Standard output is written in chunks of about this size.
constexpr qsizetype OutputChunk = 64 * 1024;

} // namespace

int GameFilesCommands::extract(const CommandLine &line)
{
    const GameFiles files = GameFiles::open(line.dataFolder);
    bool allDone = true;
    // Every path is extracted even when standard output fails part way; the
    // files written are then said on standard error.
    QStringList written;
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
        // pro_item.msg has a limit of its own, wherever it lies; a name that
        // merely ends so does not.
        const bool messages = relative->section(u'/', -1).compare(MessageFile::fileName(), Qt::CaseInsensitive) == 0;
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
        const QString real = writtenPath(target);
        written.append(real);
        Console::out(TerminalText::line(real));
    }
    if (!Console::finish()) {
        for (const QString &file : written)
            Console::error(file + QStringLiteral(": written"));
        return CommandLine::OutputFailed;
    }
    return allDone ? CommandLine::Success : CommandLine::Failed;
}

int GameFilesCommands::list(const CommandLine &line)
{
    std::optional<QRegularExpression> pattern;
    if (!line.files.isEmpty()) {
        QString wildcard = line.files.first();
        wildcard.replace(u'\\', u'/');
        pattern = QRegularExpression::fromWildcard(wildcard, Qt::CaseInsensitive);
        // Refused before it is used: each match would warn again.
        if (!pattern->isValid()) {
            Console::error(CommandLine::programName() + QStringLiteral(": ls: not a pattern: ") + line.files.first());
            return CommandLine::UsageError;
        }
    }
    const GameFiles files = GameFiles::open(line.dataFolder);
    // Out while listing: a game of millions of entries is never held as
    // text.
    QByteArray out;
    bool any = false;
    files.list([&](const GameFiles::Listed &file) {
        if (pattern && !pattern->match(file.path).hasMatch())
            return true;
        // The tab parts the name from its source: a tab in a name is escaped.
        TerminalText::append(out, FileNameBytes::encodePath(file.path), TerminalText::Quotes::Kept);
        out += '\t';
        out += TerminalText::line(files.sourceName(file.found));
        any = true;
        if (out.size() >= OutputChunk) {
            Console::out(out);
            out.clear();
        }
        return !Console::outputFailed();
    });
    Console::out(out);
    if (!any && pattern)
        Console::error(QStringLiteral("ls: nothing matches ") + line.files.first());
    if (!Console::finish())
        return CommandLine::OutputFailed;
    return any || !pattern ? CommandLine::Success : CommandLine::Failed;
}
