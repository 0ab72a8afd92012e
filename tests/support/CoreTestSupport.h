#pragma once

// Small helpers that the core tests share; header-only, so the core tests
// stay free of the widget libraries.

#include "core/Notifier.h"
#include "messages/MessageLines.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

// Records every notice the core shows.
class RecordingNotifier : public Notifier
{
public:
    struct Notice
    {
        QString text;
        QString title;
    };

    void notice(const QString &text, const QString &title) override { notices.append({text, title}); }

    QList<Notice> notices;
};

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Sets a file's mode from its octal form, as chmod does.
inline bool setMode(const QString &path, int mode)
{
    const int qtBits = (mode & 0700) << 6 | (mode & 0070) << 1 | (mode & 0007);
    return QFile::setPermissions(path, QFile::Permissions::fromInt(qtBits));
}

// A file's mode in octal form. Qt's "user" bits, which depend on who runs
// the test, are left out.
inline int modeOf(const QString &path)
{
    const int qtBits = int(QFile::permissions(path).toInt());
    return (qtBits >> 6 & 0700) | (qtBits >> 1 & 0070) | (qtBits & 0007);
}
