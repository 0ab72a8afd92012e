#pragma once

// Runs a call that might block or abort in a child process of its own, which
// an alarm ends after a few seconds: a read that waits for a FIFO's writer
// then fails the test instead of hanging it, and an abort is seen as one.
// Header-only, like the other core helpers. The call must not use QVERIFY
// (the child's verdict would be lost); it returns what it saw as bytes, and
// the test compares them.

#include <QByteArray>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

struct BoundedRun
{
    // False when the child did not end by itself; signal says what ended it
    // (SIGALRM: it blocked until its time was up).
    bool finished = false;
    int signal = 0;
    // What the call returned, and what the child wrote to standard error.
    QByteArray result;
    QByteArray errors;

    // For a failure message.
    QByteArray describe() const
    {
        if (finished)
            return "finished";
        if (signal == SIGALRM)
            return "still running when the alarm ended it: it blocked or never finished";
        return "ended by signal " + QByteArray::number(signal);
    }
};

template <typename Call> BoundedRun runBounded(Call call, unsigned seconds = 10)
{
    BoundedRun run;
    int result[2];
    int errors[2];
    if (::pipe2(result, O_CLOEXEC) != 0)
        return run;
    if (::pipe2(errors, O_CLOEXEC) != 0) {
        ::close(result[0]);
        ::close(result[1]);
        return run;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(seconds);
        ::dup2(errors[1], STDERR_FILENO);
        const QByteArray bytes = call();
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t n = ::write(result[1], bytes.constData() + done, std::size_t(bytes.size() - done));
            if (n <= 0)
                ::_exit(3);
            done += n;
        }
        std::fflush(stderr);
        ::_exit(0);
    }
    ::close(result[1]);
    ::close(errors[1]);
    if (child < 0) {
        ::close(result[0]);
        ::close(errors[0]);
        return run;
    }
    // Both pipes are read as they fill, so that neither side waits on the other.
    pollfd ends[2] = {{result[0], POLLIN, 0}, {errors[0], POLLIN, 0}};
    QByteArray *into[2] = {&run.result, &run.errors};
    int open = 2;
    while (open > 0) {
        if (::poll(ends, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (ends[i].fd < 0 || !(ends[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char chunk[4096];
            const ssize_t n = ::read(ends[i].fd, chunk, sizeof chunk);
            if (n > 0) {
                into[i]->append(chunk, n);
            } else if (n == 0 || errno != EINTR) {
                ::close(ends[i].fd);
                ends[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    run.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}
