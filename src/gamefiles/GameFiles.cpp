#include "gamefiles/GameFiles.h"

#include "core/FileNameBytes.h"
#include "core/FileReport.h"
#include "core/PathBytes.h"
#include "core/RegularFile.h"

#include <QDir>
#include <QFileInfo>

#include <QHash>

#include <algorithm>

namespace {

enum class Kind { Folder, File, Any };

// Paths go through PathBytes: a game folder's path need not be UTF-8.
bool isKind(const QString &path, Kind kind)
{
    const PathBytes::Kind found = PathBytes::kindOf(path);
    switch (kind) {
    case Kind::Folder:
        return found == PathBytes::Kind::Folder;
    case Kind::File:
        return found == PathBytes::Kind::File;
    case Kind::Any:
        return found != PathBytes::Kind::Missing;
    }
    return false;
}

// The name in folder that stands for name: the exact one, else the first in
// byte order of those that differ in letter case only, as an archive's
// names do; empty when none of the kind is there.
QString nameIn(const QString &folder, const QString &name, Kind kind)
{
    if (isKind(QDir(folder).filePath(name), kind))
        return name;
    const QByteArray wanted = FileNameBytes::encodePath(name);
    QString best;
    QByteArray bestBytes;
    for (const QString &candidate : PathBytes::namesIn(folder)) {
        const QByteArray bytes = FileNameBytes::encodePath(candidate);
        if (GameArchive::compareFolded(bytes, wanted) != 0 || !isKind(QDir(folder).filePath(candidate), kind))
            continue;
        if (best.isEmpty() || bytes < bestBytes) {
            best = candidate;
            bestBytes = bytes;
        }
    }
    return best;
}

// A loose file as listed: its path under the loose root, and its bytes.
struct LooseFile
{
    QString path;
    QByteArray bytes;
};

// The files under folder (relative under root), links followed; a folder
// that is one of those above it (a link back up) is not entered again, so
// that the walk ends.
void walkLoose(const QString &root, const QString &relative, std::vector<FileIdentity> &above,
               std::vector<LooseFile> &files)
{
    const QString folder = relative.isEmpty() ? root : QDir(root).filePath(relative);
    for (const QString &name : PathBytes::namesIn(folder)) {
        const QString path = relative.isEmpty() ? name : relative + u'/' + name;
        const QString full = QDir(root).filePath(path);
        const PathBytes::Kind kind = PathBytes::kindOf(full);
        if (kind == PathBytes::Kind::File) {
            files.push_back({path, FileNameBytes::encodePath(path)});
            continue;
        }
        if (kind != PathBytes::Kind::Folder)
            continue;
        const FileIdentity identity = FileIdentity::of(full);
        // Without device and inode numbers a loop could not be told: links
        // are not followed there.
        const bool known = identity.isValid() && (identity.device() != 0 || identity.inode() != 0);
        if (!known && PathBytes::isLink(full))
            continue;
        if (known && std::any_of(above.begin(), above.end(), [&identity](const FileIdentity &folderAbove) {
                return folderAbove.isSameFile(identity);
            }))
            continue;
        above.push_back(identity);
        walkLoose(root, path, above, files);
        above.pop_back();
    }
}

// The path of relative under root, each part letter case aside; complete
// tells whether every part was there. The parts that are not keep the case
// they were given in.
QString resolve(const QString &root, const QString &relative, Kind last, bool &complete)
{
    const QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
    QString path = root;
    complete = true;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString found =
            complete ? nameIn(path, parts.at(i), i + 1 < parts.size() ? Kind::Folder : last) : QString();
        if (found.isEmpty())
            complete = false;
        path = QDir(path).filePath(found.isEmpty() ? parts.at(i) : found);
    }
    return QDir::toNativeSeparators(path);
}

} // namespace

GameFiles GameFiles::open(const QString &folder)
{
    GameFiles files;
    files.m_folder = folder;
    const QString master = nameIn(folder, QStringLiteral("master.dat"), Kind::File);
    files.m_gameFolder = !master.isEmpty();
    if (!files.m_gameFolder) {
        // An archive unpacked into a folder of its name, most likely: said,
        // as the folder is then read as a data folder.
        if (const QString unpacked = nameIn(folder, QStringLiteral("master.dat"), Kind::Folder); !unpacked.isEmpty())
            FileReport::archiveSkipped(
                Failure::ofFile(QDir(folder).filePath(unpacked), Failure::Step::Type,
                                QStringLiteral("a folder, not an archive: %1 is read as a data folder")
                                    .arg(QDir::toNativeSeparators(folder))));
        files.m_looseRoot = QDir::toNativeSeparators(folder);
        return files;
    }
    bool complete = false;
    files.m_looseRoot = resolve(folder, QStringLiteral("data"), Kind::Folder, complete);
    const QString patch = nameIn(folder, QStringLiteral("patch000.dat"), Kind::File);
    for (const QString &name : {patch, master}) {
        if (name.isEmpty())
            continue;
        const QString path = QDir::toNativeSeparators(QDir(folder).filePath(name));
        Result<GameArchive> archive = GameArchive::open(path);
        if (archive)
            files.m_archives.push_back(std::move(*archive));
        else
            FileReport::archiveSkipped(archive.failure());
    }
    return files;
}

GameFiles::Found GameFiles::find(const QString &relative) const
{
    Found found;
    bool complete = false;
    found.loosePath = resolve(m_looseRoot, relative, Kind::File, complete);
    if (complete) {
        found.where = Found::Where::Loose;
        return found;
    }
    const QByteArray name = FileNameBytes::encodePath(relative);
    for (std::size_t i = 0; i < m_archives.size(); ++i) {
        const qsizetype entry = m_archives[i].find(name);
        if (entry >= 0) {
            found.where = Found::Where::Archive;
            found.archive = int(i);
            found.entry = entry;
            return found;
        }
    }
    return found;
}

Result<QByteArray> GameFiles::read(const Found &found, qint64 maxSize, FileIdentity *identity) const
{
    if (found.where == Found::Where::Archive) {
        Result<QByteArray> bytes = m_archives[std::size_t(found.archive)].read(found.entry, maxSize);
        if (!bytes) {
            Failure failed = bytes.failure();
            failed.path = displayName(found);
            FileReport::report(failed, FileAction::Load);
            return failed;
        }
        return bytes;
    }
    Result<QByteArray> bytes = RegularFile::read(found.loosePath, maxSize, identity);
    if (!bytes)
        FileReport::report(bytes.failure(), FileAction::Load);
    return bytes;
}

QString GameFiles::displayName(const Found &found) const
{
    if (found.where != Found::Where::Archive)
        return found.loosePath;
    const GameArchive &archive = m_archives[std::size_t(found.archive)];
    return FileNameBytes::decodePath(archive.storedName(found.entry)) + QStringLiteral(" in ")
        + QDir::toNativeSeparators(archive.path());
}

QString GameFiles::sourceName(const Found &found) const
{
    if (found.where != Found::Where::Archive)
        return QStringLiteral("loose");
    return QFileInfo(m_archives[std::size_t(found.archive)].path()).fileName();
}

QString GameFiles::loosePathFor(const QString &relative) const
{
    bool complete = false;
    return resolve(m_looseRoot, relative, Kind::Any, complete);
}

QString GameFiles::looseFolder(const QString &relative) const
{
    bool complete = false;
    const QString path = resolve(m_looseRoot, relative, Kind::Folder, complete);
    return complete && isKind(path, Kind::Folder) ? path : QString();
}

void GameFiles::list(const std::function<bool(const Listed &)> &each) const
{
    std::vector<LooseFile> loose;
    std::vector<FileIdentity> above;
    if (const FileIdentity root = FileIdentity::of(m_looseRoot); root.isValid())
        above.push_back(root);
    walkLoose(m_looseRoot, QString(), above, loose);
    std::sort(loose.begin(), loose.end(), [](const LooseFile &a, const LooseFile &b) {
        if (const int folded = GameArchive::compareFolded(a.bytes, b.bytes); folded != 0)
            return folded < 0;
        return a.bytes < b.bytes;
    });

    // One cursor per source in the order of the lookup, the loose files
    // first; each source is in the order of its names letter case aside.
    // The smallest name of all is listed from the first source that holds
    // it, by its first spelling there; every source then steps past it.
    struct Source
    {
        std::vector<quint32> order; // an archive's entries
        std::size_t at = 0;
    };
    std::vector<Source> sources(m_archives.size() + 1);
    for (std::size_t i = 0; i < m_archives.size(); ++i)
        sources[i + 1].order = m_archives[i].sortedEntries();
    const auto size = [&](std::size_t source) { return source == 0 ? loose.size() : sources[source].order.size(); };
    const auto nameAt = [&](std::size_t source, std::size_t at) -> QByteArrayView {
        if (source == 0)
            return loose[at].bytes;
        return m_archives[source - 1].storedName(qsizetype(sources[source].order[at]));
    };
    for (;;) {
        std::size_t first = sources.size();
        for (std::size_t source = 0; source < sources.size(); ++source) {
            if (sources[source].at == size(source))
                continue;
            if (first == sources.size()
                || GameArchive::compareFolded(nameAt(source, sources[source].at), nameAt(first, sources[first].at)) < 0)
                first = source;
        }
        if (first == sources.size())
            return;
        Listed listed;
        const std::size_t at = sources[first].at;
        if (first == 0) {
            listed.path = loose[at].path;
            listed.found.where = Found::Where::Loose;
            listed.found.loosePath = QDir::toNativeSeparators(QDir(m_looseRoot).filePath(listed.path));
        } else {
            const qsizetype entry = qsizetype(sources[first].order[at]);
            listed.path = m_archives[first - 1].name(entry);
            listed.found.where = Found::Where::Archive;
            listed.found.archive = int(first - 1);
            listed.found.entry = entry;
        }
        // The name is copied: stepping past it moves the cursor it came from.
        const QByteArray key = nameAt(first, at).toByteArray();
        for (std::size_t source = 0; source < sources.size(); ++source) {
            while (sources[source].at < size(source)
                   && GameArchive::compareFolded(nameAt(source, sources[source].at), key) == 0)
                ++sources[source].at;
        }
        if (!each(listed))
            return;
    }
}

std::vector<GameFiles::Listed> GameFiles::listFolder(const QString &relative) const
{
    const auto foldedKey = [](QByteArrayView name) {
        QByteArray key = name.toByteArray();
        for (char &c : key) {
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        }
        return key;
    };
    struct Winner
    {
        std::size_t at;  // in listed
        int source;      // 0 loose, else the archive's index + 1
        QByteArray name; // as spelled there
    };
    std::vector<Listed> listed;
    QHash<QByteArray, Winner> winners;
    // A later source never wins a name; within one source the first
    // spelling in byte order does, as find() has it.
    const auto offer = [&](QByteArrayView name, int source, const Found &found) {
        const QByteArray key = foldedKey(name);
        const auto known = winners.find(key);
        if (known == winners.end()) {
            winners.insert(key, {listed.size(), source, name.toByteArray()});
            listed.push_back({relative + u'/' + FileNameBytes::decodePath(name), found});
            return;
        }
        if (known->source != source || !(name < QByteArrayView(known->name)))
            return;
        known->name = name.toByteArray();
        listed[known->at] = {relative + u'/' + FileNameBytes::decodePath(name), found};
    };

    const QString folder = looseFolder(relative);
    if (!folder.isEmpty()) {
        for (const QString &name : PathBytes::namesIn(folder)) {
            const QString path = QDir(folder).filePath(name);
            if (PathBytes::kindOf(path) != PathBytes::Kind::File)
                continue;
            Found found;
            found.where = Found::Where::Loose;
            found.loosePath = QDir::toNativeSeparators(path);
            offer(FileNameBytes::encodePath(name), 0, found);
        }
    }
    const QString looseCopies = loosePathFor(relative) + QDir::separator();
    const QByteArray prefix = FileNameBytes::encodePath(relative) + '/';
    for (std::size_t i = 0; i < m_archives.size(); ++i) {
        const GameArchive &archive = m_archives[i];
        for (qsizetype entry = 0; entry < archive.count(); ++entry) {
            const QByteArrayView stored = archive.storedName(entry);
            if (stored.size() <= prefix.size() || GameArchive::compareFolded(stored.first(prefix.size()), prefix) != 0)
                continue;
            const QByteArrayView name = stored.sliced(prefix.size());
            if (name.contains('\\') || name.contains('/'))
                continue;
            Found found;
            found.where = Found::Where::Archive;
            found.archive = int(i);
            found.entry = entry;
            found.loosePath = looseCopies + FileNameBytes::decodePath(name);
            offer(name, int(i) + 1, found);
        }
    }
    return listed;
}

std::optional<QString> GameFiles::relativePath(const QString &given, QString &reason)
{
    QString path = given;
    path.replace(u'\\', u'/');
    if (path.startsWith(u'/')) {
        reason = QStringLiteral("an absolute path");
        return std::nullopt;
    }
    if (path.size() >= 2 && path.at(1) == u':') {
        reason = QStringLiteral("a path with a drive");
        return std::nullopt;
    }
    if (path.endsWith(u'/')) {
        reason = QStringLiteral("a folder's path");
        return std::nullopt;
    }
    // "proto//items/./x.pro" is "proto/items/x.pro".
    QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    parts.removeAll(QStringLiteral("."));
    if (parts.contains(QStringLiteral(".."))) {
        reason = QStringLiteral("a path with a \"..\" part");
        return std::nullopt;
    }
    if (parts.isEmpty()) {
        reason = QStringLiteral("an empty path");
        return std::nullopt;
    }
    return parts.join(u'/');
}
