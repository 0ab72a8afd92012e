#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The drives the chooser offers: the root folders of the mounted volumes,
// the system's root first.
class DriveList
{
public:
    // The volumes mounted now, from the system's mount table alone: no volume
    // is asked anything, so a share whose server hangs cannot stop the
    // chooser from opening.
    static DriveList mounted();

    // The roots listed by a Linux mount table (the text of
    // /proc/self/mountinfo), "/" first and the rest sorted. Left out are the
    // kernel's own file systems: mount points at or below /dev, /proc, /sys,
    // /run, /var/run and /var/lock, the "rootfs" type, and any volume whose
    // source names neither a device nor a share (does not begin with "/"),
    // tmpfs excepted. These are the volumes that were never offered as valid
    // and ready.
    static QStringList rootsOfMountTable(QByteArrayView mountInfo);

    DriveList() = default;
    // Roots in Qt's form ("/" separators), in the order the drive list shows.
    explicit DriveList(const QStringList &roots) : m_roots(roots) { }

    const QStringList &roots() const { return m_roots; }

    // The drive whose root is the longest prefix of the folder; -1 when none.
    int driveOf(const QString &folder) const;
    // The root of that drive; the system's root when no drive holds the folder.
    QString rootOf(const QString &folder) const;

    // Whether folder is root or lies below it.
    static bool holds(const QString &root, const QString &folder);

private:
    QStringList m_roots;
};
