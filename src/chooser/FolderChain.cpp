/*
 * Builds the folder list's entries: the chain from the drive's root down to the folder, then the
 * folder's subfolders one level below it. For folder "/home/me/a" and root "/home", the chain is
 * "/home", "/home/me", "/home/me/a" at levels 0 to 2, the current index is 2, and each subfolder
 * gets level 3 and the path "/home/me/a/<name>".
 */
#include "chooser/FolderChain.h"

#include "core/FileNameBytes.h"

#include <QDir>
#include <QFileInfo>

FolderChain::FolderChain(const QString &folder, const QString &root, const QStringList &subfolders)
{
    QStringList chain;
    for (QString step = folder;;) {
        chain.prepend(step);
        const QString parent = QFileInfo(step).path();
        // The walk stops at the root or at a path that is its own parent, such as "/", so a root
        // that does not hold the folder still ends the walk.
        if (step == root || parent == step)
            break;
        step = parent;
    }

    m_entries.reserve(chain.size() + subfolders.size());
    for (int depth = 0; depth < chain.size(); ++depth) {
        const QString &path = chain.at(depth);
        const QString text =
            FileNameBytes::displayText(depth == 0 ? QDir::toNativeSeparators(path) : QFileInfo(path).fileName());
        m_entries.append({text, depth, path, true});
    }
    m_current = int(chain.size()) - 1;

    const int level = int(chain.size());
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    for (const QString &name : subfolders)
        m_entries.append({FileNameBytes::displayText(name), level, prefix + name, false});
}
