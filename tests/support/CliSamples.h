#pragma once

// The samples as the command-line tests use them; the test defines
// PW_SAMPLES_DIR.

#include <QByteArray>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

// The sample item files that show, in name order.
// Byte changes written as "30:0000015E 0A:002E": at hex offset, these bytes.
inline QByteArray withChanges(QByteArray bytes, const QString &changes)
{
    for (const QString &change : changes.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype offset = change.section(u':', 0, 0).toLongLong(nullptr, 16);
        const QByteArray replacement = QByteArray::fromHex(change.section(u':', 1).toLatin1());
        bytes.replace(offset, replacement.size(), replacement);
    }
    return bytes;
}

inline QStringList shownSamples()
{
    QStringList items = QDir(QStringLiteral(PW_SAMPLES_DIR))
                            .entryList({QStringLiteral("*.pro")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    items.removeAll(QStringLiteral("bad_text_id.pro"));
    return items;
}

// A folder with copies of the samples and pro_item.msg.
inline bool copySamples(const QTemporaryDir &dir)
{
    const QDir samples(QStringLiteral(PW_SAMPLES_DIR));
    for (const QString &name : samples.entryList(QDir::Files)) {
        if (!QFile::copy(samples.filePath(name), dir.filePath(name)))
            return false;
    }
    return true;
}
