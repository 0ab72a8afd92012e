#include "chooser/ChooserPath.h"

#include "record/RecordNotices.h"

#include "preview/ItemPreview.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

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

ChooserPath::Result ChooserPath::check(const QString &folder, const QString &typed, ChooserMode mode,
                                       const MessageLines &lines)
{
    const QString path = requestedPath(folder, typed);
    // The system refuses a name with a NUL in it.
    if (path.isEmpty() || path.contains(QChar(0)))
        return {Outcome::WrongFileName, QString()};

    const QFileInfo info(path);
    if (mode == ChooserMode::Save) {
        // A hidden file would be lost as surely as a visible one, so it is
        // asked about too.
        return {info.isFile() ? Outcome::AskOverwrite : Outcome::Accept, path};
    }

    if (!info.isFile() || info.isHidden())
        return {Outcome::FileNotFound, path};
    const std::optional<QString> preview = ItemPreview::PreviewItemName(path, lines);
    if (!preview)
        return {Outcome::WrongFileName, path};
    if (*preview == ItemPreview::notItemFile())
        return {Outcome::NotItemFile, path};
    return {Outcome::Accept, path};
}

QString ChooserPath::message(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Accept:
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
