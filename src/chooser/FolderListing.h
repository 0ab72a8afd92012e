#pragma once

#include "chooser/FolderWatch.h"
#include "chooser/ListedNames.h"

#include <QString>
#include <QStringList>

#include <memory>

// One folder as the chooser lists it: the ordinary, visible files (regular
// files after following links) whose names match the pattern, and the
// subfolders, hidden ones included; each by name without regard to letter
// case. The files' names are kept as their bytes (ListedNames); the
// subfolders' carry their bytes as FileNameBytes gives them.
class FolderListing
{
public:
    static const QString &itemPattern(); // "*.pro"
    static const QString &allPattern();  // "*.*"

    // pattern is "*.*" (every file, also one without a dot) or "*" followed
    // by a suffix, matched without regard to letter case. A folder that
    // cannot be read lists nothing.
    static FolderListing read(const QString &folder, const QString &pattern);

    // The files as the folder gave them, not yet sorted: a reopening that
    // finds the folder as it was need not sort them again.
    const ListedNames &names() const { return m_names; }
    // The files by name.
    QStringList files() const;
    const QStringList &subfolders() const { return m_subfolders; }
    // Started before the folder was read, so that it reports any change
    // since; null where none can be trusted (FolderWatch), and when an entry
    // is a link, since what a link leads to changes without a word from the
    // folder.
    const std::shared_ptr<FolderWatch> &watch() const { return m_watch; }

private:
    // By name without regard to case; names that differ only in case in a
    // fixed order.
    static void sortByName(QStringList &names);

    ListedNames m_names;
    QStringList m_subfolders;
    std::shared_ptr<FolderWatch> m_watch;
};
