#pragma once

// Small helpers that the core tests share; header-only, so the core tests
// stay free of the widget libraries.

#include "core/Failure.h"
#include "messages/MessageLines.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// Records every failure the core returns, in order.
struct FailureLog
{
    // Whether the call succeeded; its failure, if any, is recorded.
    template <typename T> bool operator()(const Result<T> &result)
    {
        if (!result)
            list.append(result.failure());
        return bool(result);
    }

    QList<Failure> list;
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

// pro_item.msg in windows-1252 made of these lines, each ended by CR LF. A
// fixture that does not load is a fault of the test itself: it stops the
// test program, in every build.
inline MessageLines messageLinesOf(const QList<QByteArray> &raw)
{
    QByteArray bytes;
    for (const QByteArray &line : raw)
        bytes += line + "\r\n";
    std::optional<MessageLines> lines = MessageLines::fromBytes(bytes, CodePage::windows1252());
    if (!lines)
        qFatal("The test's %lld message lines do not load", qlonglong(raw.size()));
    return std::move(*lines);
}

// The same with the lines given as texts, encoded in windows-1252.
inline MessageLines messageLinesOfTexts(const QStringList &texts)
{
    QList<QByteArray> raw;
    raw.reserve(texts.size());
    for (const QString &text : texts)
        raw.append(CodePage::windows1252().encode(text));
    return messageLinesOf(raw);
}
