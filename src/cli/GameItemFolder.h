#pragma once

#include "gamefiles/GameFiles.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

// The item files (.pro) of the game's item folder, proto/items, as the game
// sees them, for a command that looks up many of its items: at the first
// lookup the loose folder is listed once and each archive's directory read
// once, where GameFiles::find would search every archive for each item (and
// list the loose folder for each that is not loose). What it finds is what
// find() finds; any other file is looked up by find() itself.
class GameItemFolder
{
public:
    explicit GameItemFolder(const GameFiles &files);

    // find() of relative ("/" between folders). An item file of the folder
    // spelt "proto/items/NAME.pro" is looked up in the index; for an
    // archive's entry the loose path is left empty (GameFiles::loosePathFor
    // gives it).
    GameFiles::Found find(const QString &relative) const;
    // The same for a file of the item folder itself, by its name's bytes.
    GameFiles::Found findName(QByteArrayView name) const;

    // The item files the game sees in the folder itself whose names are none
    // of named (folded), as the winner spells them, in the order of the
    // names letter case aside.
    QStringList namesBut(const QSet<QByteArray> &named) const;

    // A name as the game matches it: A to Z as a to z, "\" as "/".
    static QByteArray folded(QByteArrayView name);

private:
    // Names of one folded spelling: the loose folder's, or an archive's
    // entries in the order of its directory.
    using LooseNames = QHash<QByteArray, QStringList>;
    using Entries = QHash<QByteArray, std::vector<qsizetype>>;

    void index() const;
    // The loose file of name, letter case aside; empty when none is.
    QString looseFile(QByteArrayView name, const QByteArray &key) const;

    const GameFiles &m_files;
    // Made at the first lookup: a command given files on disk needs none.
    mutable bool m_indexed = false;
    mutable QString m_looseFolder; // empty when the game has none
    mutable LooseNames m_loose;
    mutable std::vector<Entries> m_archived; // per archive, in the order of the lookup
};
