#pragma once

// The samples as the command-line tests use them; the test defines
// PW_SAMPLES_DIR.

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

// The sample item files that show, in name order.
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
