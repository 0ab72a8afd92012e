#pragma once

// Everything a folder holds, as lines to compare before and after a call
// that must leave it alone: every entry (hidden ones too) with its type,
// mode and content: a regular file's bytes, a link's target, a device's
// numbers. Header-only, like the other core helpers.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

inline QStringList folderSnapshot(const QString &folder)
{
    QStringList lines;
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        const QByteArray path = QFile::encodeName(QDir(folder).filePath(name));
        struct stat entry;
        if (::lstat(path.constData(), &entry) != 0) {
            lines << name + QStringLiteral(" vanished");
            continue;
        }
        QString line = name + QStringLiteral(" mode %1").arg(entry.st_mode, 0, 8);
        if (S_ISREG(entry.st_mode)) {
            QFile file(QFile::decodeName(path));
            if (file.open(QIODevice::ReadOnly))
                line += QStringLiteral(" bytes ") + QString::fromLatin1(file.readAll().toHex());
            else
                line += QStringLiteral(" unreadable");
        } else if (S_ISLNK(entry.st_mode)) {
            char target[4096];
            const ssize_t size = ::readlink(path.constData(), target, sizeof target);
            line += QStringLiteral(" -> ") + QFile::decodeName(QByteArray(target, size < 0 ? 0 : size));
        } else if (S_ISCHR(entry.st_mode) || S_ISBLK(entry.st_mode)) {
            line += QStringLiteral(" device %1,%2").arg(major(entry.st_rdev)).arg(minor(entry.st_rdev));
        } else if (S_ISDIR(entry.st_mode)) {
            line += QStringLiteral(" holding ") + folderSnapshot(QFile::decodeName(path)).join(QStringLiteral("; "));
        }
        lines << line;
    }
    return lines;
}
