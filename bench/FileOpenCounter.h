#pragma once

#include <QString>

// Counts the files of one folder that are opened, by anyone, while it
// watches (inotify). Opening the folder itself to list it is not counted.
class FileOpenCounter
{
public:
    explicit FileOpenCounter(const QString &folder);
    ~FileOpenCounter();
    FileOpenCounter(const FileOpenCounter &) = delete;
    FileOpenCounter &operator=(const FileOpenCounter &) = delete;

    bool isValid() const { return m_watch >= 0; }

    // The files opened since the last call; -1 when the count is lost
    // (the kernel's event queue overflowed) or the watch failed.
    long long take();

private:
    int m_fd = -1;
    int m_watch = -1;
};
