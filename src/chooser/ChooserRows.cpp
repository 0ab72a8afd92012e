#include "chooser/ChooserRows.h"

#include "preview/ItemPreview.h"

ChooserRows ChooserRows::build(const QString &folder, const QString &pattern, const QStringList &fileNames,
                               const MessageLines &lines)
{
    ChooserRows built;
    built.folder = folder;
    built.pattern = pattern;
    built.fileNames = fileNames;
    built.built = true;
    built.rows = ItemPreview::Rows(folder, fileNames, lines);
    return built;
}

bool ChooserRows::fits(const QString &listedFolder, const QString &listedPattern,
                       const QStringList &listedNames) const
{
    return built && folder == listedFolder && pattern == listedPattern && fileNames == listedNames
           && rows.size() == listedNames.size();
}
