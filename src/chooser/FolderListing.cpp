#include "chooser/FolderListing.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>
#include <utility>

const QString &FolderListing::itemPattern()
{
    static const QString pattern = QStringLiteral("*.pro");
    return pattern;
}

const QString &FolderListing::allPattern()
{
    static const QString pattern = QStringLiteral("*.*");
    return pattern;
}

// One QDirIterator pass: QDir's name filters and sorting cost several times
// the listing itself in a folder of thousands of files.
FolderListing FolderListing::read(const QString &folder, const QString &pattern, bool withSubfolders)
{
    FolderListing listing;
    if (folder.isEmpty())
        return listing;
    QDir::Filters filters = QDir::Files;
    if (withSubfolders)
        filters |= QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden;
    // "*.*" means every file, also one without a dot in its name.
    const QString suffix = pattern == allPattern() ? QString() : pattern.mid(1);
    QDirIterator it(folder, filters);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString name = info.fileName();
        if (info.isDir()) {
            listing.m_subfolders.append(name);
        } else if (!info.isHidden() && name.endsWith(suffix, Qt::CaseInsensitive)) {
            listing.m_files.append(name);
        }
    }
    sortByName(listing.m_files);
    sortByName(listing.m_subfolders);
    return listing;
}

void FolderListing::sortByName(QStringList &names)
{
    QList<std::pair<QString, QString>> keyed;
    keyed.reserve(names.size());
    for (const QString &name : std::as_const(names))
        keyed.append({name.toLower(), name});
    std::sort(keyed.begin(), keyed.end());
    for (qsizetype i = 0; i < names.size(); ++i)
        names[i] = keyed.at(i).second;
}
