#pragma once

// A disk that can be filled: a small tmpfs mounted for one test (root only)
// and unmounted when it ends, whatever the outcome. Header-only, like the
// other core helpers.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

class SmallDisk
{
public:
    explicit SmallDisk(const QString &path) : m_path(QFile::encodeName(path))
    {
        if (::mount("tmpfs", m_path.constData(), "tmpfs", 0, "size=64k,mode=0755") == 0)
            m_mounted = true;
        else
            m_error = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_path.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    QString error() const { return m_error; }

    // Fills the disk with a file named filler until not one byte more fits,
    // then frees the last freeBytes of it again.
    bool fill(qint64 freeBytes = 0) const
    {
        QFile filler(fillerPath());
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray chunk(4096, 'f');
        while (filler.write(chunk) == chunk.size()) {
        }
        if (filler.write("f", 1) != -1)
            return false;
        return freeBytes == 0 || filler.resize(filler.size() - freeBytes);
    }

    QString fillerPath() const { return QDir(QFile::decodeName(m_path)).filePath(QStringLiteral("filler")); }

private:
    QByteArray m_path;
    bool m_mounted = false;
    QString m_error;
};

// Everything in a folder, hidden files included: a failed save must leave
// nothing behind, not even a temporary file.
inline QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                  QDir::Name);
}
