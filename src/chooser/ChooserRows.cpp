#include "chooser/ChooserRows.h"

#include "chooser/FirstBytes.h"
#include "core/FileNameBytes.h"
#include "preview/ItemPreview.h"

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

bool anyEscapes(const QString &folder, const QStringList &fileNames)
{
    if (FileNameBytes::hasEscapes(folder))
        return true;
    for (const QString &name : fileNames) {
        if (FileNameBytes::hasEscapes(name))
            return true;
    }
    return false;
}

QString rowOf(const QString &name, const std::optional<QByteArray> &firstBytes, const MessageLines &lines)
{
    return ItemPreview::PadFileName(FileNameBytes::displayText(name), ItemPreview::NameColumnWidth)
        + (firstBytes ? ItemPreview::PreviewItemName(QByteArrayView(*firstBytes), lines)
                      : ItemPreview::unreadableText());
}

// Rows for names that are not valid UTF-8, or a folder whose path is not:
// the preview opens files by their text, which cannot name them, so each is
// read here by its bytes and shown with replacement characters.
QStringList rowsByBytes(const QString &folder, const QStringList &fileNames, const MessageLines &lines)
{
    QStringList rows;
    rows.reserve(fileNames.size());
#ifdef Q_OS_WIN
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    for (const QString &name : fileNames)
        rows.append(rowOf(name, FirstBytes::read(FileNameBytes::encodePath(prefix + name)), lines));
#else
    const int folderFd = ::open(FileNameBytes::encodePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const QString &name : fileNames) {
        std::optional<QByteArray> firstBytes;
        if (folderFd >= 0)
            firstBytes = FirstBytes::readAt(folderFd, FileNameBytes::encodePath(name));
        rows.append(rowOf(name, firstBytes, lines));
    }
    if (folderFd >= 0)
        ::close(folderFd);
#endif
    return rows;
}

} // namespace

ChooserRows ChooserRows::build(const QString &folder, const QString &pattern, const QStringList &fileNames,
                               const MessageLines &lines)
{
    ChooserRows built;
    built.folder = folder;
    built.pattern = pattern;
    built.fileNames = fileNames;
    built.built = true;
    built.rows = anyEscapes(folder, fileNames) ? rowsByBytes(folder, fileNames, lines)
                                               : ItemPreview::Rows(folder, fileNames, lines);
    return built;
}

bool ChooserRows::fits(const QString &listedFolder, const QString &listedPattern, const QStringList &listedNames) const
{
    return built && folder == listedFolder && pattern == listedPattern && fileNames == listedNames
        && rows.size() == listedNames.size();
}
