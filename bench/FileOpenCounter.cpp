/*
 * Counts the files opened in one folder through a non-blocking inotify descriptor. The constructor
 * sets the watch, take() drains the events queued since the previous call, and the destructor
 * closes the descriptor.
 */
#include "FileOpenCounter.h"

#include <QFile>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

FileOpenCounter::FileOpenCounter(const QString &folder)
{
    // Non-blocking, so take() reads only what is queued and stops when the queue is empty. If
    // either call fails, m_watch stays negative and take() returns -1.
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd >= 0)
        m_watch = inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN);
}

FileOpenCounter::~FileOpenCounter()
{
    if (m_fd >= 0)
        close(m_fd);
}

long long FileOpenCounter::take()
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
            // Each event is its header followed by len bytes of name, so the next event starts
            // that far on.
            at += ssize_t(sizeof(inotify_event) + event.len);
        }
    }
    return lost ? -1 : opened;
}
