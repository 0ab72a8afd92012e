#pragma once

#include <QString>
#include <QStringList>

// One folder as the chooser lists it: the ordinary, visible files (regular
// files after following links) whose names match the pattern, and the
// subfolders, hidden ones included; each by name without regard to letter
// case. Names carry their bytes as FileNameBytes gives them.
class FolderListing
{
public:
    static const QString &itemPattern(); // "*.pro"
    static const QString &allPattern();  // "*.*"

    // pattern is "*.*" (every file, also one without a dot) or "*" followed
    // by a suffix, matched without regard to letter case. A folder that
    // cannot be read lists nothing. The subfolders are left out unless asked
    // for: a filter choice needs the files alone.
    static FolderListing read(const QString &folder, const QString &pattern, bool withSubfolders = true);

    const QStringList &files() const { return m_files; }
    const QStringList &subfolders() const { return m_subfolders; }

private:
    // By name without regard to case; names that differ only in case in a
    // fixed order.
    static void sortByName(QStringList &names);

    QStringList m_files;
    QStringList m_subfolders;
};
