#pragma once

#include "messages/MessageLines.h"

#include <QString>
#include <QStringList>

// The rows of the chooser's last listing, with what they were built from, so
// that a reopening can tell whether they still describe the folder it shows.
struct ChooserRows
{
    QStringList rows;      // one row per listed file, in list order
    QString folder;        // the folder listed
    QString pattern;       // "*.pro" or "*.*"
    QStringList fileNames; // the names listed, row k for fileNames[k]
    bool built = false;    // false until the first listing of the run

    // The preview rows of the named files of folder, in the order given.
    static ChooserRows build(const QString &folder, const QString &pattern, const QStringList &fileNames,
                             const MessageLines &lines);

    // True when these rows were built from exactly this listing: a row pick
    // copies the name of its row, so rows of any other listing would name the
    // wrong file.
    bool fits(const QString &listedFolder, const QString &listedPattern, const QStringList &listedNames) const;
};
