#include "chooser/DriveList.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

DriveList DriveList::mounted()
{
    QStringList roots;
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &volume : volumes) {
        if (volume.isValid() && volume.isReady())
            roots.append(QDir::cleanPath(QFileInfo(volume.rootPath()).absoluteFilePath()));
    }
    roots.removeAll(QDir::rootPath());
    roots.removeDuplicates();
    std::sort(roots.begin(), roots.end());
    roots.prepend(QDir::rootPath());
    return DriveList(roots);
}

int DriveList::driveOf(const QString &folder) const
{
    int best = -1;
    for (int i = 0; i < m_roots.size(); ++i) {
        if (holds(m_roots.at(i), folder) && (best < 0 || m_roots.at(i).size() > m_roots.at(best).size()))
            best = i;
    }
    return best;
}

QString DriveList::rootOf(const QString &folder) const
{
    QString root = QDir::rootPath();
    for (const QString &candidate : m_roots) {
        if (holds(candidate, folder) && candidate.size() > root.size())
            root = candidate;
    }
    return root;
}

bool DriveList::holds(const QString &root, const QString &folder)
{
    if (folder == root)
        return true;
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return folder.startsWith(prefix);
}
