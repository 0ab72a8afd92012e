#pragma once

#include <QString>
#include <QStringList>

// What the file system holds at a path carried by FileNameBytes. Qt's own
// file classes would hand the system the escaped bytes of a name that is
// not UTF-8 as other bytes, and so miss the file or make another one.
namespace PathBytes {

enum class Kind { Missing, Folder, File };

// What path leads to, links followed: a folder, anything else that is
// there, or nothing.
Kind kindOf(const QString &path);

// Whether path is a symbolic link itself.
bool isLink(const QString &path);

// The names in folder, "." and ".." aside, each carried by FileNameBytes;
// empty when the folder cannot be read.
QStringList namesIn(const QString &folder);

// Makes path and the folders above it that are missing; false when one
// could not be made.
bool makeFolders(const QString &path);

} // namespace PathBytes
