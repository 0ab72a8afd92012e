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

// A name as the archives compare it: A to Z as a to z, "\" as "/".
QByteArray folded(QByteArrayView name)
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

// The item folder as the index spells it, with its last "/".
QString folderPrefix()
{
    return GameData::itemFolder() + u'/';
}

// Bytes in byte order, unsigned, as the archives and the loose folders rank
// names that differ in letter case only.
bool bytesBefore(QByteArrayView a, QByteArrayView b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return quint8(x) < quint8(y); });
}

} // namespace

GameItemFolder::GameItemFolder(const GameFiles &files) : m_files(files)
{
}

void GameItemFolder::index() const
{
    if (m_indexed)
        return;
    m_indexed = true;
    const GameFiles &files = m_files;
    m_looseFolder = files.looseFolder(GameData::itemFolder());
    if (!m_looseFolder.isEmpty()) {
        for (const QString &name : PathBytes::namesIn(m_looseFolder))
            m_loose[folded(FileNameBytes::encodePath(name))].append(name);
    }
    const QByteArray prefix = folderPrefix().toUtf8();
    m_archived.resize(files.archives().size());
    for (std::size_t i = 0; i < files.archives().size(); ++i) {
        const GameArchive &archive = files.archives()[i];
        for (qsizetype entry = 0; entry < archive.count(); ++entry) {
            const QByteArrayView name = archive.storedName(entry);
            if (name.size() <= prefix.size() || GameArchive::compareFolded(name.first(prefix.size()), prefix) != 0)
                continue;
            const QByteArrayView rest = name.sliced(prefix.size());
            if (std::any_of(rest.begin(), rest.end(), isSeparator))
                continue;
            m_archived[i][folded(rest)].push_back(entry);
        }
    }
}

QString GameItemFolder::looseFile(const QString &name, const QByteArray &key) const
{
    if (m_looseFolder.isEmpty())
        return QString();
    const auto found = m_loose.constFind(key);
    if (found == m_loose.constEnd())
        return QString();
    // As the game: the name as given, else the first in byte order that
    // differs from it in letter case only; a file, links followed.
    QStringList names = *found;
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return bytesBefore(FileNameBytes::encodePath(a), FileNameBytes::encodePath(b));
    });
    if (const qsizetype exact = names.indexOf(name); exact > 0)
        names.move(exact, 0);
    for (const QString &candidate : std::as_const(names)) {
        const QString path = QDir(m_looseFolder).filePath(candidate);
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
    index();
    const QString name = relative.sliced(prefix.size());
    const QByteArray wanted = FileNameBytes::encodePath(relative);
    const QByteArray key = folded(FileNameBytes::encodePath(name));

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
            bool exact = stored.size() == wanted.size();
            for (qsizetype k = 0; k < stored.size() && exact; ++k)
                exact = stored[k] == wanted[k] || (isSeparator(stored[k]) && isSeparator(wanted[k]));
            if (exact) {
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
    found.loosePath = m_files.loosePathFor(relative);
    return found;
}

QStringList GameItemFolder::names() const
{
    index();
    // The winner's spelling of each name: the loose file's, else the first
    // archive's that holds it.
    QHash<QByteArray, QString> spelling;
    for (auto loose = m_loose.constBegin(); loose != m_loose.constEnd(); ++loose) {
        const QString file = looseFile(QString(), loose.key());
        if (!file.isEmpty())
            spelling.insert(loose.key(), QFileInfo(file).fileName());
    }
    const qsizetype prefix = folderPrefix().size();
    for (std::size_t i = 0; i < m_archived.size(); ++i) {
        const GameArchive &archive = m_files.archives()[i];
        for (auto entries = m_archived[i].constBegin(); entries != m_archived[i].constEnd(); ++entries) {
            if (spelling.contains(entries.key()))
                continue;
            const auto first = std::min_element(entries->begin(), entries->end(), [&](qsizetype a, qsizetype b) {
                return bytesBefore(archive.storedName(a), archive.storedName(b));
            });
            spelling.insert(entries.key(), FileNameBytes::decodePath(archive.storedName(*first).sliced(prefix)));
        }
    }
    std::vector<std::pair<QByteArray, QString>> sorted;
    sorted.reserve(std::size_t(spelling.size()));
    for (auto name = spelling.constBegin(); name != spelling.constEnd(); ++name)
        sorted.emplace_back(name.key(), name.value());
    std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return bytesBefore(a.first, b.first); });
    QStringList names;
    for (const auto &[key, name] : sorted)
        names.append(name);
    return names;
}
