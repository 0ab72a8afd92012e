#include "cli/Console.h"

#include "cli/CommandLine.h"
#include "core/FileNameBytes.h"
#include "core/FileReport.h"
#include "core/TerminalText.h"

#include <cerrno>
#include <csignal>
#include <cstdio>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

int outputError = 0; // errno of the first failed write; 0 while none failed
bool outputErrorSaid = false;

void noteOutputError()
{
    if (outputError == 0)
        outputError = errno != 0 ? errno : EIO;
}

} // namespace

void Console::guardStandardStreams()
{
#ifndef Q_OS_WIN
    // A descriptor the shell closed (">&-") would be the next file opened,
    // and output would land in it. Read-only /dev/null makes every write
    // fail with EBADF instead.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            const int opened = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
            if (opened >= 0 && opened != fd) {
                ::dup2(opened, fd);
                ::close(opened);
            }
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

void Console::out(QByteArrayView bytes)
{
    if (outputError != 0 || bytes.isEmpty())
        return;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, std::size_t(bytes.size()), stdout) != std::size_t(bytes.size()))
        noteOutputError();
}

void Console::error(const QString &line)
{
    // Escaped bytes of a file name go out as the bytes they stand for; a
    // control that a file or its name holds goes out escaped.
    const QByteArray bytes = TerminalText::line(line);
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

namespace {

bool isTerminal([[maybe_unused]] int fd)
{
#ifndef Q_OS_WIN
    return ::isatty(fd) == 1;
#else
    return false;
#endif
}

} // namespace

bool Console::outputIsTerminal()
{
    return isTerminal(1);
}

bool Console::errorIsTerminal()
{
    return isTerminal(2);
}

bool Console::outputFailed()
{
    return outputError != 0;
}

bool Console::finish()
{
    if (outputError == 0) {
        errno = 0;
        if (std::fflush(stdout) != 0 || std::ferror(stdout))
            noteOutputError();
    }
    if (outputError == 0)
        return true;
    if (!outputErrorSaid && outputError != EPIPE)
        error(CommandLine::programName() + QStringLiteral(": standard output: ")
              + FileReport::systemReason(outputError));
    outputErrorSaid = true;
    return false;
}
