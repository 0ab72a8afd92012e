#pragma once

// A disk that can be filled: a small tmpfs mounted for one test (root only)
// and unmounted when it ends, whatever the outcome. Header-only, like the
// other core helpers.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

class SmallDisk
{
public:
    SmallDisk()
    {
        if (!m_base.isValid() || !QDir().mkdir(path())) {
            m_error = QStringLiteral("no folder to mount it on");
            return;
        }
        m_path = QFile::encodeName(path());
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

    // The disk's folder.
    QString path() const { return m_base.filePath(QStringLiteral("disk")); }
    bool mounted() const { return m_mounted; }
    // Why a test that needs the disk cannot run.
    QString skipReason() const
    {
        return QStringLiteral("a full disk needs a small tmpfs, and mounting one failed: ") + m_error;
    }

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

    QString fillerPath() const { return QDir(path()).filePath(QStringLiteral("filler")); }

private:
    QTemporaryDir m_base;
    QByteArray m_path;
    bool m_mounted = false;
    QString m_error;
};

// Everything in a folder, hidden files included: a failed save must leave
// nothing behind, not even a temporary file.
inline QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}
