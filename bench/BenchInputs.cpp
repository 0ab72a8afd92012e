/*
 * Builds every benchmark input from fixed seeds: message files of item names and descriptions,
 * item records of seven lengths with one in 20 spoiled, two large weapon records, loose and packed
 * game folders, pictures, and two archives. The static generators only produce bytes, and make()
 * lays out the folders under the root and writes their output, stopping at the first file or
 * folder that fails. Records are built by commonRecord, which fills the fields every item shares,
 * and by put, which stores a value big-endian so that it ends at a given byte. Each generator
 * seeds its own engine from its argument, so the same call always yields the same bytes.
 */
#include "BenchInputs.h"

#include "ArchiveWriter.h"
#include "PictureWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <random>

namespace {

// The message numbers of the ammunition names the weapon panel lists, as item
// numbers; their names read like ammunition.
constexpr std::array<int, 25> ammoItems = {34,  111, 31, 357, 30,  29,  33,  358, 359, 36, 35, 363, 360,
                                           121, 163, 14, 32,  382, 362, 361, 39,  274, 37, 95, 38};

// Together with nouns, the pool for the name of an item that is not ammunition: one adjective and
// one noun, such as "Rusty Knife".
const char *const adjectives[] = {"Rusty",    "Old",      "Heavy",     "Light",  "Sharp",      "Broken",     "Shiny",
                                  "Worn",     "Military", "Makeshift", "Tribal", "Reinforced", "Cracked",    "Polished",
                                  "Scorched", "Ancient",  "Sturdy",    "Crude",  "Refined",    "Bunker-Made"};
const char *const nouns[] = {
    "Knife", "Spear",    "Pistol",  "Rifle",   "Vest",    "Helmet",     "Canteen", "Radio",   "Poultice", "Flask",
    "Key",   "Lockpick", "Crowbar", "Toolkit", "Lantern", "Footlocker", "Satchel", "Logbook", "Shotgun",  "Grenade",
    "Rope",  "Shovel",   "Compass", "Map",     "Battery", "Medkit",     "Goggles", "Boots",   "Jacket",   "Gloves"};
const char *const calibres[] = {"Pin",    "Reed", "Thorn", "Nail",  "Spike",   "Slug",
                                "Pellet", "Bead", "Coil",  "Spark", "Tar Ball"};
const char *const ammoKinds[] = {"Rounds", "Darts", "Shells", "Cells", "Bolts", "Loads"};
// Every entry starts with a lower-case ASCII letter, which description relies on when it
// capitalises the first word of a sentence.
const char *const words[] = {
    "a",      "the",     "of",    "with",      "and",    "it",     "is",      "old",     "made",   "from",
    "steel",  "leather", "wood",  "metal",     "used",   "by",     "raiders", "traders", "guards", "before",
    "war",    "still",   "works", "heavy",     "light",  "cheap",  "rare",    "found",   "in",     "ruins",
    "desert", "you",     "can",   "carry",     "sell",   "repair", "worth",   "little",  "much",   "handle",
    "blade",  "barrel",  "strap", "scratched", "dented", "smells", "faintly", "oil",     "rust"};

// Builds one to four sentences of four to fourteen words drawn from words. Each sentence starts
// with a capital and ends with a full stop, and sentences are separated by one space.
QByteArray description(std::mt19937 &random)
{
    // Game descriptions run from a short phrase to a few sentences.
    std::uniform_int_distribution<int> sentenceCount(1, 4);
    std::uniform_int_distribution<int> wordCount(4, 14);
    std::uniform_int_distribution<int> word(0, int(std::size(words)) - 1);
    QByteArray text;
    const int sentences = sentenceCount(random);
    for (int s = 0; s < sentences; ++s) {
        if (s > 0)
            text += ' ';
        const int count = wordCount(random);
        for (int w = 0; w < count; ++w) {
            // Moving the first letter by 'A' - 'a' capitalises it ("the" becomes "The"), which
            // works only because every entry starts lower-case.
            QByteArray next = words[word(random)];
            if (w == 0)
                next[0] = char(next.at(0) - 'a' + 'A');
            else
                text += ' ';
            text += next;
        }
        text += '.';
    }
    return text;
}

// An item listed in ammoItems gets a fixed name from its place i there, taking calibres and
// ammoKinds at i modulo their sizes. Place 2 (item 31) gives "Thorn Shells", and place 13 (item
// 121) gives "Thorn Darts". These names draw nothing from random. Any other item draws a random
// adjective and noun.
QByteArray itemName(int item, std::mt19937 &random)
{
    std::uniform_int_distribution<int> adjective(0, int(std::size(adjectives)) - 1);
    std::uniform_int_distribution<int> noun(0, int(std::size(nouns)) - 1);
    for (std::size_t i = 0; i < ammoItems.size(); ++i) {
        if (ammoItems[i] == item)
            return QByteArray(calibres[i % std::size(calibres)]) + ' ' + ammoKinds[i % std::size(ammoKinds)];
    }
    return QByteArray(adjectives[adjective(random)]) + ' ' + nouns[noun(random)];
}

// Stores the low width bytes of value big-endian, with the least significant byte at lastByte and
// the others before it. put(r, 0x03, 2, 0x1234) sets r[2] to 0x12 and r[3] to 0x34, and a value of
// -1 fills the whole width with 0xFF. Nothing grows the record, so it must already hold lastByte +
// 1 bytes.
void put(QByteArray &record, int lastByte, int width, qint64 value)
{
    for (int i = 0; i < width; ++i)
        record[lastByte - i] = char((value >> (8 * i)) & 0xFF);
}

// Lengths of the records of each item type, armor to key.
constexpr std::array<int, 7> recordLengths = {129, 65, 125, 122, 81, 69, 61};

// Makes a zero-filled record with the fields shared by every item: the item number at 0x02, its
// text id of 100 times the number at 0x06 (item 7 gives 700), the type in one byte at 0x23, fixed
// values at 0x14 and 0x1c, and random values at 0x0a, 0x2c, 0x30 and 0x36. The last field ends at
// 0x37, and the shortest length in recordLengths (61) covers it. recordLengths is indexed by type.
QByteArray commonRecord(int length, int itemType, int itemNumber, std::mt19937 &random)
{
    QByteArray record(length, '\0');
    put(record, 0x03, 2, itemNumber);
    put(record, 0x07, 2, 100 * itemNumber);
    put(record, 0x0b, 2, std::uniform_int_distribution<int>(0, 191)(random));
    put(record, 0x17, 4, 0x20000000);
    put(record, 0x1f, 4, -1);
    put(record, 0x23, 1, itemType);
    put(record, 0x2f, 4, std::uniform_int_distribution<int>(0, 80)(random));
    put(record, 0x33, 4, std::uniform_int_distribution<int>(1, 9000)(random));
    put(record, 0x37, 2, std::uniform_int_distribution<int>(0, 366)(random));
    return record;
}

} // namespace

// Writes two lines per item: the name under message number item × 100 and the description under
// item × 100 + 1, each as {number}{}{text} ending in CR LF. Items continue while both of their
// lines fit. So 100 lines give items 1 to 50, and an odd count such as 101 also gives 50 items,
// one line short.
QByteArray BenchInputs::messageFile(int lines)
{
    // A fixed seed means the same line count always gives the same text.
    std::mt19937 random(20240611u);
    QByteArray bytes;
    // Reserves about 90 bytes per line so that appending seldom reallocates; longer output still
    // grows the array.
    bytes.reserve(qsizetype(lines) * 90);
    for (int item = 1; 2 * item <= lines; ++item) {
        const QByteArray number = QByteArray::number(item);
        bytes += '{' + number + "00}{}{" + itemName(item, random) + "}\r\n";
        bytes += '{' + number + "01}{}{" + description(random) + "}\r\n";
    }
    return bytes;
}

// Item file index gets type index % 7 and number 1 + (index × 37) % 531, so numbers run from 1 to
// 531. Index 19 gives type 5, number 173 and a 69-byte record. Files with index % 20 == 19 are
// spoiled, and (index / 20) % 5 picks how: 19 gets a wrong text id, 39 number 0, 59 number 600, 79
// is cut to five bytes and 99 becomes a line of text. So itemFolder(100) holds one of each kind.
QByteArray BenchInputs::itemFile(int index)
{
    // The seed depends on the index alone, so file i has the same bytes in every item folder and
    // in the archive that packs them.
    std::mt19937 random(uint(index) * 2654435761u + 7u);
    const int itemType = index % 7;
    const int itemNumber = 1 + (index * 37) % 531;
    QByteArray record = commonRecord(recordLengths[std::size_t(itemType)], itemType, itemNumber, random);
    if (index % 20 != 19)
        return record;

    // One file in 20 fails the item test, in one of several ways.
    switch ((index / 20) % 5) {
    case 0:
        put(record, 0x07, 2, 100 * itemNumber + 1); // text id that is not 100 x the number
        break;
    case 1:
        put(record, 0x03, 2, 0); // item number 0
        break;
    case 2:
        // 600 × 100 = 60000 still fits in two bytes, so only the number is out of range and the
        // text id stays consistent with it.
        put(record, 0x03, 2, 600); // item number out of range
        put(record, 0x07, 2, 60000);
        break;
    case 3:
        record.truncate(5); // too short to hold a text id
        break;
    default:
        record = "A text file that landed among the items.\r\n";
        break;
    }
    return record;
}

// Makes a weapon record of 8000 bytes with type 3, and item number 9 for variant 0 or 6 for any
// other variant. The two variants differ in most weapon fields, for example ranges 30 and 25
// against 1 and 2.
QByteArray BenchInputs::weaponRecord(int variant)
{
    std::mt19937 random(97u + uint(variant));
    // Seeded per variant, so saveTarget and floorTarget start with the same bytes as
    // weaponPath(0).
    QByteArray record = commonRecord(8000, 3, variant == 0 ? 9 : 6, random);
    // The bytes past the weapon fields are kept as read; fill them with
    // something that is not all zeros.
    for (int i = 0x7a; i < record.size(); ++i)
        record[i] = char(random() & 0xFF);
    // These fields are written after the random fill, so they keep their values. The four-byte
    // fields cover 0x3d to 0x78 without a gap. The hold frame at 0x3c and the fire sound at 0x79
    // close that run, and the fill starts at 0x7a.
    put(record, 0x1b, 1, variant == 0 ? 0x76 : 0x43); // attack modes
    put(record, 0x3c, 1, variant == 0 ? 6 : 1);       // hold frame
    put(record, 0x40, 4, variant == 0 ? 5 : 4);       // min damage
    put(record, 0x44, 4, variant == 0 ? 12 : 10);     // max damage
    put(record, 0x48, 4, 0);                          // damage type
    put(record, 0x4c, 4, variant == 0 ? 30 : 1);      // mode 1 range
    put(record, 0x50, 4, variant == 0 ? 25 : 2);      // mode 2 range
    put(record, 0x54, 4, -1);                         // firing effect
    put(record, 0x58, 4, variant == 0 ? 4 : 3);       // strength
    put(record, 0x5c, 4, variant == 0 ? 4 : 3);       // mode 1 AP
    put(record, 0x60, 4, variant == 0 ? 5 : 4);       // mode 2 AP
    put(record, 0x64, 4, 2);                          // reload AP
    put(record, 0x68, 4, -1);                         // perk
    put(record, 0x6c, 4, variant == 0 ? 10 : 0);      // burst rounds
    put(record, 0x70, 4, variant == 0 ? 14 : 0);      // ammo type
    put(record, 0x74, 4, variant == 0 ? 31 : -1);     // default ammo
    put(record, 0x78, 4, variant == 0 ? 30 : 0);      // capacity
    put(record, 0x79, 1, 'W');                        // fire sound
    return record;
}

// Every path lies under the root, and numeric arguments appear in the folder name:
// messageFolder(100) is root/messages-100.
QString BenchInputs::messageFolder(int lines) const
{
    return m_root + QStringLiteral("/messages-%1").arg(lines);
}

QString BenchInputs::messagePath(int lines) const
{
    return messageFolder(lines) + QStringLiteral("/pro_item.msg");
}

QString BenchInputs::itemFolder(int files) const
{
    return m_root + QStringLiteral("/items-%1").arg(files);
}

QString BenchInputs::gameFolder(bool archived) const
{
    return m_root + (archived ? QStringLiteral("/game-archived") : QStringLiteral("/game-loose"));
}

QString BenchInputs::pictureGameFolder() const
{
    return m_root + QStringLiteral("/game-pictures");
}

QString BenchInputs::bigArchive() const
{
    return m_root + QStringLiteral("/big.dat");
}

QString BenchInputs::archivedItemsGame() const
{
    return m_root + QStringLiteral("/game-items-archived");
}

// Five zero-padded digits, with one name in nine in capitals: i = 4 gives ITEM00004.PRO and i = 5
// gives item00005.pro.
QString BenchInputs::itemFileName(int i)
{
    // Some names in capitals, as files copied from the game often are.
    return i % 9 == 4 ? QStringLiteral("ITEM%1.PRO").arg(i, 5, 10, QLatin1Char('0'))
                      : QStringLiteral("item%1.pro").arg(i, 5, 10, QLatin1Char('0'));
}

// Folders cycle by index % 4. Adding 100000000 and dropping the leading 1 gives eight zero-padded
// digits, so index 5 gives art\items\00000005.FRM. This holds for any index below 100000000.
QByteArray BenchInputs::archiveEntryName(int index)
{
    const char *folders[] = {"ART\\CRITTERS\\", "art\\items\\", "proto\\items\\", "SOUND\\SFX\\"};
    return folders[index % 4] + QByteArray::number(100000000 + index).mid(1) + ".FRM";
}

// frameList(2) gives "frame0.frm\r\nframe1.frm\r\n". These are the names of the pictures that
// make() writes under art/inven and art/items.
QByteArray BenchInputs::frameList(int frames)
{
    QByteArray bytes;
    for (int frame = 0; frame < frames; ++frame)
        bytes += "frame" + QByteArray::number(frame) + ".frm\r\n";
    return bytes;
}

QString BenchInputs::emptyFolder() const
{
    return m_root + QStringLiteral("/empty");
}

QString BenchInputs::weaponPath(int which) const
{
    return m_root + QStringLiteral("/records/weapon-%1.pro").arg(which);
}

QString BenchInputs::saveTarget() const
{
    return m_root + QStringLiteral("/records/saved.pro");
}

QString BenchInputs::floorTarget() const
{
    return m_root + QStringLiteral("/records/floor.pro");
}

// Returns true only when the file opens for writing (replacing any earlier file), takes every byte
// and flushes. A failed write can leave a partial file behind.
bool BenchInputs::writeFile(const QString &path, const QByteArray &bytes) const
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// Writes the inputs in order and returns false at the first failure, leaving whatever was already
// written. mkpath creates any missing parent folders.
bool BenchInputs::make()
{
    QDir root(m_root);
    for (int lines : {BigMessageLines, SmallMessageLines}) {
        if (!root.mkpath(messageFolder(lines)) || !writeFile(messagePath(lines), messageFile(lines)))
            return false;
    }
    // Each item folder is filled from itemFile(0) upwards, so the files of a smaller folder are
    // the first files of every larger one.
    for (int files : {100, 1000, 10000}) {
        if (!root.mkpath(itemFolder(files)))
            return false;
        for (int i = 0; i < files; ++i) {
            if (!writeFile(itemFolder(files) + u'/' + itemFileName(i), itemFile(i)))
                return false;
        }
    }
    if (!root.mkpath(emptyFolder()) || !root.mkpath(m_root + QStringLiteral("/records")))
        return false;
    if (!writeFile(weaponPath(0), weaponRecord(0)) || !writeFile(weaponPath(1), weaponRecord(1))
        || !writeFile(saveTarget(), weaponRecord(0)) || !writeFile(floorTarget(), weaponRecord(0)))
        return false;

    // Game data named with backslashes, as inside an archive. Each entry is packed for the
    // archived game and also written loose, with forward slashes, under data in both the loose
    // folder and the picture folder.
    const QList<std::pair<QByteArray, QByteArray>> gameFiles = {
        {"art\\items\\items.lst", frameList(300)},
        {"art\\inven\\inven.lst", frameList(InvenFrames)},
        {"proto\\items\\items.lst", QByteArray("x.pro\r\n").repeated(600)},
        {"text\\english\\game\\pro_item.msg", messageFile(BigMessageLines)}};
    QList<ArchiveEntry> packed;
    for (const auto &[name, content] : gameFiles) {
        packed.append(ArchiveEntry(name, content));
        // Turning the backslashes into slashes lets mkpath and QFile treat the name as a real
        // folder path.
        for (const QString &folder : {gameFolder(false), pictureGameFolder()}) {
            QString loose = folder + QStringLiteral("/data/") + QString::fromLatin1(name);
            loose.replace(u'\\', u'/');
            if (!root.mkpath(QFileInfo(loose).absolutePath()) || !writeFile(loose, content))
                return false;
        }
    }
    // The art/inven and art/items folders already exist from the list files written above, so the
    // pictures need no mkpath.
    const QString pictures = pictureGameFolder() + QStringLiteral("/data/");
    if (!writeFile(pictures + QStringLiteral("color.pal"), paletteFile()))
        return false;
    // Frames 0 to 399 each get an inventory picture, and only frames below 300 also get a ground
    // picture, matching the 400 and 300 names in the two lists.
    for (int frame = 0; frame < InvenFrames; ++frame) {
        const QString name = QStringLiteral("frame%1.frm").arg(frame);
        if (!writeFile(pictures + QStringLiteral("art/inven/") + name,
                       pictureFile({patternFrame(56, 40, quint8(frame))}))
            || (frame < 300
                && !writeFile(pictures + QStringLiteral("art/items/") + name,
                              pictureFile({patternFrame(36, 24, quint8(frame))}))))
            return false;
    }
    // Only the archived folder is new here; the loose and picture folders were created with their
    // data above.
    if (!root.mkpath(gameFolder(true))
        || !writeArchive(gameFolder(true) + QStringLiteral("/master.dat"), ArchiveLayout(packed))
        || !writeArchive(gameFolder(false) + QStringLiteral("/master.dat"),
                         ArchiveLayout({ArchiveEntry("readme.txt", "a game", false)}))
        || !writeArchive(pictureGameFolder() + QStringLiteral("/master.dat"),
                         ArchiveLayout({ArchiveEntry("readme.txt", "a game", false)})))
        return false;

    // Each of the 20000 entries holds eight copies of the byte char(i), so content varies from
    // entry to entry.
    QList<ArchiveEntry> entries;
    entries.reserve(ArchiveEntries);
    for (int i = 0; i < ArchiveEntries; ++i)
        entries.append(ArchiveEntry(archiveEntryName(i), QByteArray(8, char(i)), false));
    if (!writeArchive(bigArchive(), ArchiveLayout(entries)))
        return false;

    // The item files among the other entries, as a game's archive mixes them.
    constexpr int ArchivedItems = 1000;
    // Drops the last 1000 entries and then inserts item i at i × 20. Because inserts run in rising
    // order, each one lands after the earlier items. Items end up at positions 0, 20, 40 … 19980,
    // with 19 other entries between neighbours and 20000 in all.
    entries.erase(entries.begin() + (ArchiveEntries - ArchivedItems), entries.end());
    for (int i = 0; i < ArchivedItems; ++i)
        entries.insert(qsizetype(i) * (ArchiveEntries / ArchivedItems),
                       ArchiveEntry("proto\\items\\" + itemFileName(i).toLatin1(), itemFile(i)));
    return root.mkpath(archivedItemsGame())
        && writeArchive(archivedItemsGame() + QStringLiteral("/master.dat"), ArchiveLayout(entries));
}
