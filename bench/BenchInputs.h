#pragma once

#include <QByteArray>
#include <QString>

// The inputs of a benchmark run, made afresh in a folder: message files of
// 32,766 and 100 lines, folders of item files, and weapon records of 8000
// bytes. Everything is made here from fixed seeds, so every run sees the
// same bytes.
class BenchInputs
{
public:
    static constexpr int BigMessageLines = 32766;
    static constexpr int SmallMessageLines = 100;

    explicit BenchInputs(const QString &root) : m_root(root) { }

    QString root() const { return m_root; }

    // Writes everything; false when a file could not be written.
    bool make();

    // A folder holding pro_item.msg of the given number of lines (two per item).
    QString messageFolder(int lines) const;
    QString messagePath(int lines) const;
    // A folder of the given number of item files of mixed types, one in 20
    // of them failing the item test.
    QString itemFolder(int files) const;
    QString emptyFolder() const;
    // Two weapon records of 8000 bytes with different values, the file that
    // saves are written to, and one that the floor of a save writes.
    QString weaponPath(int which) const;
    QString saveTarget() const;
    QString floorTarget() const;
    // Game folders: the 32,766-line pro_item.msg and lists of 300 ground,
    // 400 inventory and 600 item names, packed in master.dat or loose under
    // data (beside a master.dat of one other entry).
    QString gameFolder(bool archived) const;
    // The loose game folder with pictures: color.pal, and a picture for
    // every inventory (56 x 40) and ground (36 x 24) frame.
    QString pictureGameFolder() const;
    static constexpr int InvenFrames = 400;
    // An archive of ArchiveEntries entries, all stored, named as a game's.
    static constexpr int ArchiveEntries = 20000;
    QString bigArchive() const;
    static QByteArray archiveEntryName(int index);
    // A game folder whose master.dat holds the 1,000 item files of
    // itemFolder(1000), packed, under proto/items, among ArchiveEntries
    // entries in all, and no loose file.
    QString archivedItemsGame() const;
    // The name of item file i in itemFolder(files).
    static QString itemFileName(int i);

    static QByteArray messageFile(int lines);
    static QByteArray itemFile(int index);
    static QByteArray weaponRecord(int variant);
    static QByteArray frameList(int frames);

private:
    bool writeFile(const QString &path, const QByteArray &bytes) const;

    QString m_root;
};
