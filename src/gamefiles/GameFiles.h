#pragma once

#include "core/Failure.h"
#include "core/FileIdentity.h"
#include "gamefiles/GameArchive.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The game's files as the game reads them, from a game folder or a data
// folder.
//
// A game folder holds master.dat (letter case aside); its loose files are
// under its folder data, and its archives are patch000.dat, where present,
// then master.dat. Any other folder is a data folder: its files are the
// loose files, and there is no archive.
//
// A file is looked up as the game looks it up: the loose file first, then
// each archive in that order; the first that has it wins. Paths match letter
// case aside (A to Z, as the archives match) at every step; an exact name
// wins, and among names that differ from it in letter case only, the first
// in byte order ("ART" before "Art" before "art"). Links in the loose
// folders are followed. Names are bytes, carried by FileNameBytes.
class GameFiles
{
public:
    // Any file the program looks up, but pro_item.msg (whose limit is its own).
    static constexpr qint64 MaxFileSize = qint64(16) * 1024 * 1024;

    // Where a file was found.
    struct Found
    {
        enum class Where { Nowhere, Loose, Archive };
        Where where = Where::Nowhere;
        // Loose: the file. Nowhere: where a loose copy would be.
        QString loosePath;
        int archive = -1;
        qsizetype entry = -1;
    };

    // An archive that cannot be used is skipped, with a line on standard
    // error that names it and the reason. A master.dat that is a folder makes
    // no game folder, and is said so the same way.
    static GameFiles open(const QString &folder);

    bool isGameFolder() const { return m_gameFolder; }
    const QString &folder() const { return m_folder; }
    // Where the game reads loose files: the data folder, or a game folder's data.
    const QString &looseRoot() const { return m_looseRoot; }
    const std::vector<GameArchive> &archives() const { return m_archives; }

    // relative has "/" between folders.
    Found find(const QString &relative) const;
    // The content of what find() found; nullopt after a line on standard
    // error naming the file (for an archive's entry, the archive and the
    // entry) and the reason. Not found at all, it is the loose file that
    // is missing. identity, when given, is set for a loose file only.
    Result<QByteArray> read(const Found &found, qint64 maxSize, FileIdentity *identity = nullptr) const;
    // The file's name in messages: its path, or "ENTRY in ARCHIVE".
    QString displayName(const Found &found) const;
    // Where it comes from: "loose", or the archive's file name.
    QString sourceName(const Found &found) const;

    // Where the loose copy of relative is: the folders that exist, letter
    // case aside, and the rest as given.
    QString loosePathFor(const QString &relative) const;
    // The loose folder relative, letter case aside; empty when there is none.
    QString looseFolder(const QString &relative) const;

    // Every file the game sees, the winner per path (letter case aside), in
    // the order of their paths letter case aside, as find() sees them: find()
    // of a listed path finds what the listing names. Each is handed to each
    // as it comes, until each returns false; beyond the archives' indexes the
    // listing holds the loose files and 4 bytes per archive entry. A loose
    // folder reached again through a link inside itself is listed once.
    struct Listed
    {
        QString path; // "/" between folders
        Found found;
    };
    void list(const std::function<bool(const Listed &)> &each) const;

    // The files the game sees directly in the folder relative (not in its
    // subfolders), the winner per name as list() and find() have it, in no
    // set order; an archived one's loosePath is where its loose copy would
    // be. One pass over the loose folder and each archive's directory.
    std::vector<Listed> listFolder(const QString &relative) const;

    // A path given by the user, as a path under the loose root: "/" between
    // folders ("\" counts as one), empty and "." parts left out, no ".."
    // part, not absolute, no drive, not ending in "/". nullopt with the
    // reason when it is not such a path.
    static std::optional<QString> relativePath(const QString &given, QString &reason);

private:
    QString m_folder;
    QString m_looseRoot;
    bool m_gameFolder = false;
    std::vector<GameArchive> m_archives;
};
