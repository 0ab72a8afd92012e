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
