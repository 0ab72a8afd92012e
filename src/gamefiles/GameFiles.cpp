#include "gamefiles/GameFiles.h"

#include "core/FileReport.h"
#include "core/PathBytes.h"
#include "core/RegularFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <map>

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

bool byteOrderBefore(const QString &a, const QString &b)
{
    return a.toUtf8() < b.toUtf8();
}

// The name in folder that stands for name: the exact one, else the first in
// byte order of those that differ in letter case only; empty when none of
// the kind is there.
QString nameIn(const QString &folder, const QString &name, Kind kind)
{
    if (isKind(QDir(folder).filePath(name), kind))
        return name;
    QString best;
    for (const QString &candidate : PathBytes::namesIn(folder)) {
        if (candidate.compare(name, Qt::CaseInsensitive) != 0 || !isKind(QDir(folder).filePath(candidate), kind))
            continue;
        if (best.isEmpty() || byteOrderBefore(candidate, best))
            best = candidate;
    }
    return best;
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
    const QByteArray name = relative.toUtf8();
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
    return QString::fromLatin1(archive.storedName(found.entry)) + QStringLiteral(" in ")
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

std::vector<GameFiles::Listed> GameFiles::list() const
{
    // Keyed by the path letter case aside; the first source to name a path
    // wins it, and within one source the first name in byte order.
    std::map<QString, Listed> winners;
    const auto offer = [&winners](const QString &path, const Found &found) {
        const QString key = path.toCaseFolded();
        const auto at = winners.find(key);
        if (at == winners.end()) {
            winners.emplace(key, Listed{path, found});
            return;
        }
        Listed &held = at->second;
        if (held.found.where == found.where && held.found.archive == found.archive && byteOrderBefore(path, held.path))
            held = Listed{path, found};
    };

    // The loose files, folder by folder; a link to a folder is not followed,
    // so that a loop of links ends.
    std::vector<QString> folders = {QString()};
    while (!folders.empty()) {
        const QString relative = folders.back();
        folders.pop_back();
        const QString folder = relative.isEmpty() ? m_looseRoot : QDir(m_looseRoot).filePath(relative);
        for (const QString &name : PathBytes::namesIn(folder)) {
            const QString path = relative.isEmpty() ? name : relative + u'/' + name;
            const QString full = QDir(m_looseRoot).filePath(path);
            if (isKind(full, Kind::Folder)) {
                if (!PathBytes::isLink(full))
                    folders.push_back(path);
                continue;
            }
            if (!isKind(full, Kind::File))
                continue;
            Found found;
            found.where = Found::Where::Loose;
            found.loosePath = QDir::toNativeSeparators(full);
            offer(path, found);
        }
    }
    for (std::size_t i = 0; i < m_archives.size(); ++i) {
        const GameArchive &archive = m_archives[i];
        for (qsizetype entry = 0; entry < archive.count(); ++entry) {
            Found found;
            found.where = Found::Where::Archive;
            found.archive = int(i);
            found.entry = entry;
            offer(archive.name(entry), found);
        }
    }
    std::vector<Listed> listed;
    listed.reserve(winners.size());
    for (auto &[key, value] : winners)
        listed.push_back(std::move(value));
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
    const QStringList parts = path.split(u'/');
    for (const QString &part : parts) {
        if (part.isEmpty() || part == u"." || part == u"..") {
            reason = QStringLiteral("a path with an empty, \".\" or \"..\" part");
            return std::nullopt;
        }
    }
    return path;
}
