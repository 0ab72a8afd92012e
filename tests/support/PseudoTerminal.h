#pragma once

// A terminal for a program under test to write to, for what it does only
// when a stream is a terminal; read back what reached it.

#include <QByteArray>
#include <QString>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

class PseudoTerminal
{
public:
    PseudoTerminal()
    {
        m_fd = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_fd >= 0 && (::grantpt(m_fd) != 0 || ::unlockpt(m_fd) != 0)) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~PseudoTerminal()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // The path to give the program as its stream (QProcess::setStandard...File).
    QString path() const { return QString::fromLocal8Bit(::ptsname(m_fd)); }

    // Everything written to the terminal so far.
    QByteArray shown() const
    {
        QByteArray bytes;
        if (::fcntl(m_fd, F_SETFL, O_NONBLOCK) != 0)
            return bytes;
        char chunk[4096];
        for (ssize_t got; (got = ::read(m_fd, chunk, sizeof chunk)) > 0;)
            bytes.append(chunk, got);
        return bytes;
    }

private:
    int m_fd = -1;
};
