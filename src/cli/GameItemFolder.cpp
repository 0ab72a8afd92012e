#include "cli/GameItemFolder.h"

#include "catalogues/GameData.h"
#include "core/FileNameBytes.h"
#include "core/PathBytes.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

// The item folder as the index spells it, with its last "/".
QString folderPrefix()
{
    return GameData::itemFolder() + u'/';
}

// Whether an archive's name is the item folder's name, as given: every byte
// the same, but a separator for a separator.
bool isExactly(QByteArrayView stored, QByteArrayView name)
{
    static const QByteArray prefix = folderPrefix().toUtf8();
    if (stored.size() != prefix.size() + name.size() || stored.sliced(prefix.size()) != name)
        return false;
    for (qsizetype k = 0; k < prefix.size(); ++k) {
        if (stored[k] != prefix[k] && !(isSeparator(stored[k]) && isSeparator(prefix[k])))
            return false;
    }
    return true;
}

// Whether a name is an item file's: ".pro", letter case aside. A game's
// folder holds other files by the thousand, which are never looked up.
bool isItemName(QByteArrayView name)
{
    return name.size() > 4 && GameArchive::compareFolded(name.last(4), ".pro") == 0;
}

// Bytes in byte order, unsigned, as the archives and the loose folders rank
// names that differ in letter case only.
bool bytesBefore(QByteArrayView a, QByteArrayView b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return quint8(x) < quint8(y); });
}

} // namespace

QByteArray GameItemFolder::folded(QByteArrayView name)
{
    QByteArray bytes = name.toByteArray();
    for (char &c : bytes) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        else if (c == '\\')
            c = '/';
    }
    return bytes;
}

GameItemFolder::GameItemFolder(const GameFiles &files) : m_files(files)
{
}

void GameItemFolder::index() const
{
    if (m_indexed)
        return;
    m_indexed = true;
    m_looseFolder = m_files.looseFolder(GameData::itemFolder());
    if (!m_looseFolder.isEmpty()) {
        for (const QString &name : PathBytes::namesIn(m_looseFolder)) {
            const QByteArray bytes = FileNameBytes::encodePath(name);
            if (isItemName(bytes))
                m_loose[folded(bytes)].append(name);
        }
    }
    const QByteArray prefix = folderPrefix().toUtf8();
    m_archived.resize(m_files.archives().size());
    for (std::size_t i = 0; i < m_files.archives().size(); ++i) {
        const GameArchive &archive = m_files.archives()[i];
        for (qsizetype entry = 0; entry < archive.count(); ++entry) {
            const QByteArrayView name = archive.storedName(entry);
            if (name.size() <= prefix.size() || GameArchive::compareFolded(name.first(prefix.size()), prefix) != 0)
                continue;
            const QByteArrayView rest = name.sliced(prefix.size());
            if (!isItemName(rest) || std::any_of(rest.begin(), rest.end(), isSeparator))
                continue;
            m_archived[i][folded(rest)].push_back(entry);
        }
    }
}

QString GameItemFolder::looseFile(QByteArrayView name, const QByteArray &key) const
{
    if (m_looseFolder.isEmpty())
        return QString();
    const auto found = m_loose.constFind(key);
    if (found == m_loose.constEnd())
        return QString();
    // As the game: the name as given, else the first in byte order that
    // differs from it in letter case only; a file, links followed.
    std::vector<QByteArray> names;
    for (const QString &candidate : *found)
        names.push_back(FileNameBytes::encodePath(candidate));
    std::sort(names.begin(), names.end(), bytesBefore);
    if (const auto exact = std::find(names.begin(), names.end(), name); exact != names.end())
        std::rotate(names.begin(), exact, exact + 1);
    for (const QByteArray &candidate : names) {
        const QString path = QDir(m_looseFolder).filePath(FileNameBytes::decodePath(candidate));
        if (PathBytes::kindOf(path) == PathBytes::Kind::File)
            return QDir::toNativeSeparators(path);
    }
    return QString();
}

GameFiles::Found GameItemFolder::find(const QString &relative) const
{
    const QString prefix = folderPrefix();
    if (!relative.startsWith(prefix) || relative.indexOf(u'/', prefix.size()) >= 0)
        return m_files.find(relative);
    return findName(FileNameBytes::encodePath(relative.sliced(prefix.size())));
}

GameFiles::Found GameItemFolder::findName(QByteArrayView name) const
{
    if (!isItemName(name) || name.contains('\\'))
        return m_files.find(folderPrefix() + FileNameBytes::decodePath(name));
    index();
    const QByteArray key = folded(name);
    GameFiles::Found found;
    found.loosePath = looseFile(name, key);
    if (!found.loosePath.isEmpty()) {
        found.where = GameFiles::Found::Where::Loose;
        return found;
    }
    for (std::size_t i = 0; i < m_archived.size(); ++i) {
        const auto entries = m_archived[i].constFind(key);
        if (entries == m_archived[i].constEnd())
            continue;
        // As GameArchive::find: the name as given (any separator counts),
        // else the first in byte order, each the first in the directory.
        const GameArchive &archive = m_files.archives()[i];
        qsizetype best = -1;
        for (const qsizetype entry : *entries) {
            const QByteArrayView stored = archive.storedName(entry);
            if (isExactly(stored, name)) {
                best = entry;
                break;
            }
            if (best < 0 || bytesBefore(stored, archive.storedName(best)))
                best = entry;
        }
        found.where = GameFiles::Found::Where::Archive;
        found.archive = int(i);
        found.entry = best;
        return found;
    }
    found.loosePath = m_files.loosePathFor(folderPrefix() + FileNameBytes::decodePath(name));
    return found;
}

QStringList GameItemFolder::namesBut(const QSet<QByteArray> &named) const
{
    index();
    const auto wanted = [&](const QByteArray &key) { return !named.contains(key); };
    // The winner's spelling of each name: the loose file's, else the first
    // archive's that holds it.
    std::vector<std::pair<QByteArray, QString>> spelling;
    QSet<QByteArray> spelt;
    for (auto loose = m_loose.constBegin(); loose != m_loose.constEnd(); ++loose) {
        if (!wanted(loose.key()))
            continue;
        if (const QString file = looseFile(QByteArrayView(), loose.key()); !file.isEmpty()) {
            spelling.emplace_back(loose.key(), QFileInfo(file).fileName());
            spelt.insert(loose.key());
        }
    }
    const qsizetype prefix = folderPrefix().size();
    for (std::size_t i = 0; i < m_archived.size(); ++i) {
        const GameArchive &archive = m_files.archives()[i];
        for (auto entries = m_archived[i].constBegin(); entries != m_archived[i].constEnd(); ++entries) {
            if (!wanted(entries.key()) || spelt.contains(entries.key()))
                continue;
            const auto first = std::min_element(entries->begin(), entries->end(), [&](qsizetype a, qsizetype b) {
                return bytesBefore(archive.storedName(a), archive.storedName(b));
            });
            spelling.emplace_back(entries.key(), FileNameBytes::decodePath(archive.storedName(*first).sliced(prefix)));
            spelt.insert(entries.key());
        }
    }
    std::sort(spelling.begin(), spelling.end(),
              [](const auto &a, const auto &b) { return bytesBefore(a.first, b.first); });
    QStringList names;
    for (const auto &[key, name] : spelling)
        names.append(name);
    return names;
}
