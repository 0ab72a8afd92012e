#pragma once

// A made-up game as installed, for the command-line tests: its items in
// master.dat, one overridden by patch000.dat and one by a loose file, and
// the helpers that make and compare its files. The test defines PW_CLI and
// PW_SAMPLES_DIR.

#include "ArchiveWriter.h"
#include "CliSamples.h"
#include "ProgramRun.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QTemporaryDir>

// A sample as item number of the game: the number and its text id.
inline QByteArray itemBytes(const char *sample, int number)
{
    const QByteArray bytes = readBytes(QDir(QStringLiteral(PW_SAMPLES_DIR)).filePath(QLatin1String(sample)));
    return withChanges(
        bytes,
        QStringLiteral("00:%1 04:%2").arg(number, 8, 16, QLatin1Char('0')).arg(number * 100, 8, 16, QLatin1Char('0')));
}

// Every file and folder under a folder, a file with its bytes, to compare
// before and after.
inline QMap<QString, QByteArray> contentsOf(const QString &folder)
{
    QMap<QString, QByteArray> contents;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        if (QFileInfo(path).isDir())
            contents.insert(relative + u'/', QByteArray());
        else
            contents.insert(relative, readBytes(path));
    }
    return contents;
}

// The made-up game: line k of its item list names item k, whose file is
// found where source says. The lantern's entry has a twin before it in
// master.dat whose folders differ in letter case; the list's spelling names
// the second. A file that is no .pro is an item too when a line names it.
struct Item
{
    const char *listed;
    const char *source;
    QByteArray bytes; // what the game reads
};

class Game
{
public:
    // looseFolder: the loose ammunition in data/PROTO/Items; without it the
    // game has no loose item folder at all, and the ammunition is archived.
    explicit Game(bool looseFolder = true)
    {
        const QByteArray rattler = itemBytes("rattler_smg.pro", 3);
        const QByteArray ammo = itemBytes("ammo_45_sp.pro", 4);
        const QByteArray lantern = itemBytes("oil_lantern.pro", 5);
        m_items = {{"sword.pro", "master.dat", itemBytes("SWORD.PRO", 1)},
                   {"footlocker.pro", "master.dat", itemBytes("footlocker.pro", 2)},
                   {"rattler.pro", "patch000.dat", withChanges(rattler, QStringLiteral("30:000004D2"))},
                   {"ammo.pro", looseFolder ? "loose" : "master.dat",
                    looseFolder ? withChanges(ammo, QStringLiteral("30:00000063")) : ammo},
                   {"lantern.pro", "master.dat", lantern}};
        // The samples' lines but those of item 6, the number of the game's
        // next item.
        const QByteArray samples =
            readBytes(QDir(QStringLiteral(PW_SAMPLES_DIR)).filePath(QStringLiteral("pro_item.msg")));
        for (const QByteArray &line : samples.split('\n')) {
            if (!line.isEmpty() && !line.startsWith("{600}") && !line.startsWith("{601}"))
                m_messages += line + '\n';
        }
        for (int number = 1; number <= 5; ++number)
            m_messages += QStringLiteral("{%1}{}{Thing %2}\r\n{%3}{}{About thing %2.}\r\n")
                              .arg(number * 100)
                              .arg(number)
                              .arg(number * 100 + 1)
                              .toLatin1();
        QByteArray frames;
        for (int frame = 0; frame < 300; ++frame)
            frames += "frame" + QByteArray::number(frame) + ".frm\r\n";
        m_good = writeArchive(path("master.dat"),
                              {{{"ART\\ITEMS\\ITEMS.LST", frames},
                                {"art\\inven\\inven.lst", frames},
                                {"PROTO\\ITEMS\\ITEMS.LST", m_list},
                                {"text\\english\\game\\pro_item.msg", m_messages},
                                {"PROTO\\ITEMS\\SWORD.PRO", m_items[0].bytes},
                                {"proto\\items\\Footlocker.pro", m_items[1].bytes, false},
                                {"PROTO\\ITEMS\\RATTLER.PRO", rattler},
                                {"proto\\items\\ammo.pro", ammo},
                                {"PROTO\\ITEMS\\lantern.pro", withChanges(lantern, QStringLiteral("30:00000001"))},
                                {"proto\\items\\lantern.pro", lantern},
                                {"proto\\items\\spare.pro", itemBytes("cafe_key.pro", 5)},
                                {"proto\\items\\other.itm", itemBytes("footlocker.pro", 3)}}})
            && writeArchive(path("patch000.dat"), {{{"Proto\\Items\\Rattler.pro", m_items[2].bytes}}})
            && (!looseFolder || writeTestFile(path("data/PROTO/Items/AMMO.PRO"), m_items[3].bytes));
    }

    bool good() const { return m_good; }
    QString folder() const { return m_dir.path(); }
    QString path(const char *relative) const { return m_dir.filePath(QLatin1String(relative)); }
    const QList<Item> &items() const { return m_items; }
    // The archived item list and pro_item.msg.
    const QByteArray &list() const { return m_list; }
    const QByteArray &messages() const { return m_messages; }
    const Item &item(const char *listed) const
    {
        for (const Item &item : m_items) {
            if (qstrcmp(item.listed, listed) == 0)
                return item;
        }
        return m_items.first();
    }

    ProgramRun run(const QStringList &arguments) const
    {
        return runProgram(QStringLiteral(PW_CLI),
                          QStringList{arguments.first(), QStringLiteral("--data"), folder()} + arguments.mid(1),
                          folder());
    }

private:
    QTemporaryDir m_dir;
    QList<Item> m_items;
    QByteArray m_list = "sword.pro\r\nfootlocker.pro\r\nrattler.pro\r\nammo.pro\r\nlantern.pro\r\n\r\n\r\n";
    QByteArray m_messages;
    bool m_good = false;
};
