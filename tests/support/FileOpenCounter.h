#pragma once

// Counts the files of one folder that are opened, by anyone, while it
// watches (inotify). Opening the folder itself to list it is not counted.
// Shared by the tests and the benchmarks.

#include <QFile>
#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

class FileOpenCounter
{
public:
    explicit FileOpenCounter(const QString &folder)
    {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0)
            m_watch = inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN);
    }
    ~FileOpenCounter()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    FileOpenCounter(const FileOpenCounter &) = delete;
    FileOpenCounter &operator=(const FileOpenCounter &) = delete;

    bool isValid() const { return m_watch >= 0; }

    // The files opened since the last call; -1 when the count is lost
    // (the kernel's event queue overflowed) or the watch failed.
    long long take()
    {
        if (m_watch < 0)
            return -1;
        long long opened = 0;
        bool lost = false;
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;) {
                inotify_event event;
                std::memcpy(&event, buffer + at, sizeof event);
                if (event.mask & IN_Q_OVERFLOW)
                    lost = true;
                else if ((event.mask & IN_OPEN) && !(event.mask & IN_ISDIR))
                    ++opened;
                at += ssize_t(sizeof(inotify_event) + event.len);
            }
        }
        return lost ? -1 : opened;
    }

private:
    int m_fd = -1;
    int m_watch = -1;
};
