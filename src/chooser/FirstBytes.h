#pragma once

#include <QByteArray>

#include <optional>

// The first bytes of a file named by its raw bytes, read without waiting: the
// file is opened non-blocking and read only when it is a regular file after
// following links, so a FIFO, a device or a socket behind a name gives
// nothing instead of freezing the chooser.
class FirstBytes
{
public:
    static constexpr int Count = 8;

    // The file at path; nullopt when it cannot be opened, is not a regular
    // file, or cannot be read.
    static std::optional<QByteArray> read(const QByteArray &path);
#ifndef Q_OS_WIN
    // The same for a name inside an open folder.
    static std::optional<QByteArray> readAt(int folderFd, const QByteArray &name);
#endif
};
