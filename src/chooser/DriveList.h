#pragma once

#include <QString>
#include <QStringList>

// The drives the chooser offers: the root folders of the mounted volumes,
// the system's root first.
class DriveList
{
public:
    // The volumes mounted now that are valid and ready.
    static DriveList mounted();

    DriveList() = default;
    // Roots in Qt's form ("/" separators), in the order the drive list shows.
    explicit DriveList(const QStringList &roots) : m_roots(roots) {}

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
