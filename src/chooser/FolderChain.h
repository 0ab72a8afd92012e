#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The entries of the folder list: the chain of folders from the drive's root
// down to the folder shown, then that folder's subfolders.
class FolderChain
{
public:
    struct Entry
    {
        QString text;         // the root in native form, else the folder's own name; as shown (FileNameBytes)
        int level = 0;        // how deep it is drawn: the root is 0, the subfolders one below the folder
        QString path;         // the folder, in Qt's form, carrying its bytes
        bool inChain = false; // the root, the folder or one between; else a subfolder
    };

    FolderChain() = default;
    // folder and root in Qt's form; root is the drive's root that holds folder.
    FolderChain(const QString &folder, const QString &root, const QStringList &subfolders);

    const QList<Entry> &entries() const { return m_entries; }
    // The entry of the folder itself, the last of the chain; -1 when empty.
    int currentIndex() const { return m_current; }

private:
    QList<Entry> m_entries;
    int m_current = -1;
};
