/*
 * Formats each file failure, and each property a save could not keep, as one line on standard
 * error that starts with "protowright:". Every public method fills one QString template and hands
 * it to writeLine, which encodes the text with TerminalText::line and writes it in one call. Paths
 * are shown with native separators, and step names come from Failure::stepName. systemReason and
 * kindOf build the reason text that callers put into these lines.
 */
#include "core/FileReport.h"
#include "core/TerminalText.h"

#include <QDir>

#include <cstdio>
#include <cstring>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

void writeLine(const QString &line)
{
    // One write per line, so that lines of a failed load and a failed save
    // never interleave.
    const QByteArray bytes = TerminalText::line(line);
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    // The flush sends the line out at once, whatever buffering stderr has been given.
    std::fflush(stderr);
}

} // namespace

void FileReport::report(const Failure &failure, FileAction action)
{
    // The multi-argument arg() replaces %1 to %4 in one pass, so a "%2" inside a path or reason is
    // printed as it is and not replaced again.
    writeLine(QStringLiteral("protowright: can not %1 %2: %3: %4")
                  .arg(action == FileAction::Load ? QLatin1StringView("load") : QLatin1StringView("save"),
                       QDir::toNativeSeparators(failure.path), QLatin1StringView(Failure::stepName(failure.step)),
                       failure.reason));
}

void FileReport::archiveSkipped(const Failure &failure)
{
    writeLine(QStringLiteral("protowright: skipped archive %1: %2: %3")
                  .arg(QDir::toNativeSeparators(failure.path), QLatin1StringView(Failure::stepName(failure.step)),
                       failure.reason));
}

void FileReport::changedOnDisk(const QString &path, const QString &what)
{
    writeLine(QStringLiteral("protowright: %1 changed on disk since it was read; %2")
                  .arg(QDir::toNativeSeparators(path), what));
}

void FileReport::noUsableLine(const QString &path, const QString &meaning)
{
    writeLine(QStringLiteral("protowright: %1 holds no usable line: %2").arg(QDir::toNativeSeparators(path), meaning));
}

void FileReport::notKept(const QString &path, const QString &what, const QString &reason)
{
    writeLine(
        QStringLiteral("protowright: saved %1 without its %2: %3").arg(QDir::toNativeSeparators(path), what, reason));
}

QString FileReport::systemReason(int error)
{
    // strerror gives text in the locale's encoding, hence fromLocal8Bit.
    return QString::fromLocal8Bit(std::strerror(error));
}

QString FileReport::kindOf(unsigned mode)
{
#ifndef Q_OS_WIN
    // S_ISLNK can only match a mode taken with lstat, since stat and fstat follow links.
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(mode))
        return QStringLiteral("a character device");
    if (S_ISBLK(mode))
        return QStringLiteral("a block device");
    if (S_ISLNK(mode))
        return QStringLiteral("a symbolic link");
#else
    Q_UNUSED(mode);
#endif
    // Any mode that no test matches ends here, and so does every mode on Windows, where no test is
    // made.
    return QStringLiteral("no regular file");
}
