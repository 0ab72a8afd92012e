#include "chooser/ChooserPath.h"

#include "core/FileNameBytes.h"
#include "preview/ItemPreview.h"
#include "record/RecordNotices.h"

#include <QDir>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <cerrno>
#include <sys/stat.h>
#endif

QString ChooserPath::FileNameOf(const QString &text)
{
    return text.mid(text.lastIndexOf(QDir::separator()) + 1);
}

QString ChooserPath::requestedPath(const QString &folder, const QString &typed)
{
    const QString name = FileNameOf(typed);
    if (name.isEmpty())
        return QString();

    const QString separator = QDir::separator();
    const QString nativeFolder = QDir::toNativeSeparators(folder);
    const QString base = nativeFolder.endsWith(separator) ? nativeFolder : nativeFolder + separator;
    QString path;
    if (typed.size() > name.size())
        path = QDir::isAbsolutePath(typed) ? typed : base + typed;
    else
        path = base + name;

    // The whole path counts: in a folder whose path holds a ".", a name typed
    // without extension stays without one.
    if (!path.contains(QLatin1Char('.')))
        path += QStringLiteral(".pro");
    return path;
}

namespace {

#ifndef Q_OS_WIN
// The folder part of a path's bytes; "/" for a name in the root.
QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

bool isFolder(const QByteArray &path)
{
    struct stat status
    { };
    return ::stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}
#endif

} // namespace

ChooserPath::Result ChooserPath::check(const QString &folder, const QString &typed, ChooserMode mode,
                                       const MessageLines &lines, ItemTest itemTest)
{
    const QString path = requestedPath(folder, typed);
    // The system refuses a name with a NUL in it.
    if (path.isEmpty() || path.contains(QChar(0)))
        return {Outcome::WrongFileName, QString()};
    const QByteArray bytes = FileNameBytes::encodePath(path);

#ifdef Q_OS_WIN
    const QFileInfo info(path);
    if (mode == ChooserMode::Save)
        return {info.exists() && !info.isDir() ? Outcome::AskOverwrite : Outcome::Accept, path};
    if (!info.isFile() || info.isHidden())
        return {Outcome::FileNotFound, path};
#else
    if (mode == ChooserMode::Save) {
        // Any entry but a folder would be lost: a hidden file, a link (also a
        // dangling one), a FIFO, a device. The save itself writes regular
        // files only and refuses the rest.
        struct stat entry
        { };
        if (::lstat(bytes.constData(), &entry) == 0)
            return {S_ISDIR(entry.st_mode) || (S_ISLNK(entry.st_mode) && isFolder(bytes)) ? Outcome::Accept
                                                                                          : Outcome::AskOverwrite,
                    path};
        // A new name is accepted only in a folder that exists: nothing could
        // be saved anywhere else.
        if (errno == ENOENT && isFolder(folderOf(bytes)))
            return {Outcome::Accept, path};
        return {Outcome::WrongFileName, path};
    }

    // An ordinary file: a regular file after following links, not hidden.
    // Nothing else is opened, so a FIFO or a device behind the name is
    // never read.
    struct stat target
    { };
    if (::stat(bytes.constData(), &target) != 0)
        return {errno == ENOENT || errno == ENOTDIR ? Outcome::FileNotFound : Outcome::WrongFileName, path};
    if (!S_ISREG(target.st_mode) || FileNameOf(path).startsWith(u'.'))
        return {Outcome::FileNotFound, path};
#endif
    // Read without waiting: the file may have been replaced since.
    char firstBytes[ItemPreview::FirstByteCount] = {};
    const qsizetype got = ItemPreview::readFirstBytes(path, firstBytes);
    if (got < 0)
        return {Outcome::WrongFileName, path};
    if (ItemPreview::PreviewItemName(QByteArrayView(firstBytes, got), lines, itemTest) == ItemPreview::notItemFile())
        return {Outcome::NotItemFile, path};
    return {Outcome::Accept, path};
}

QString ChooserPath::message(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Accept:
    case Outcome::RowsMatched:
        break;
    case Outcome::AskOverwrite:
        return QStringLiteral("File already exist, overwrite it?");
    case Outcome::WrongFileName:
        return QStringLiteral("Wrong file name ! ");
    case Outcome::FileNotFound:
        return QStringLiteral("File not Found!");
    case Outcome::NotItemFile:
        return RecordNotices::notItemFile();
    }
    return QString();
}
