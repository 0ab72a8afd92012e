#pragma once

// Runs a step that might block (an open of a FIFO, a stat on a volume that
// does not answer) in a child process, so that a block fails the test
// instead of hanging it. Header-only, for the core tests.

#include <QByteArray>

#include <functional>
#include <optional>

#ifndef Q_OS_WIN
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#endif

namespace Watchdog {

// What work returned, or nullopt when the child did not finish within
// milliseconds (it is killed) or died.
inline std::optional<QByteArray> runBounded(const std::function<QByteArray()> &work, int milliseconds = 10000)
{
#ifdef Q_OS_WIN
    Q_UNUSED(milliseconds);
    return work();
#else
    int fds[2];
    if (::pipe(fds) != 0)
        return std::nullopt;
    const pid_t pid = ::fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        ::close(fds[0]);
        const QByteArray out = work();
        qsizetype written = 0;
        while (written < out.size()) {
            const ssize_t n = ::write(fds[1], out.constData() + written, std::size_t(out.size() - written));
            if (n <= 0)
                ::_exit(2);
            written += n;
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    QByteArray out;
    bool finished = false;
    for (;;) {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        const long elapsed = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        if (elapsed >= milliseconds)
            break;
        pollfd readable{fds[0], POLLIN, 0};
        const int ready = ::poll(&readable, 1, int(milliseconds - elapsed));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char buffer[4096];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            finished = n == 0;
            break;
        }
        out.append(buffer, n);
    }
    ::close(fds[0]);
    if (!finished)
        ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!finished || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return out;
#endif
}

} // namespace Watchdog
