#pragma once

#include "chooser/FolderWatch.h"
#include "chooser/ListedNames.h"
#include "messages/CodePage.h"
#include "messages/MessageLines.h"
#include "preview/ItemPreview.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class GameFiles;

// The preview rows of a listing, with what they were built from, so that a
// reopening can tell whether they still describe the folder it shows. Kept
// compact, since the chooser keeps the rows of its last listing for the whole
// run: the listed names' bytes, the item names' bytes as the message file
// held them then, and a few bytes a row. A row's text is made when asked for.
class ChooserRows
{
public:
    ChooserRows() = default;

    // The preview rows of the named files of folder, in the order of names
    // (sorted here unless sorted already); the item test takes item numbers
    // the item test passes. Names from the game's archives are read from
    // game's.
    static ChooserRows build(const QString &folder, const QString &pattern, ListedNames names,
                             const MessageLines &lines, ItemTest itemTest = {}, const GameFiles *game = nullptr);

    bool isBuilt() const { return m_built; } // false until the first listing of the run
    const QString &folder() const { return m_folder; }
    const QString &pattern() const { return m_pattern; }
    const ListedNames &names() const { return m_names; } // row k for name k
    QStringList fileNames() const { return m_names.toStringList(); }

    qsizetype size() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    // The row's text: PadFileName of the name as shown, then the item name,
    // ItemPreview::notItemFile() or ItemPreview::unreadableText().
    QString text(qsizetype row) const;
    // What a screen reader says: the name and the rest, without the blanks
    // that line the names up.
    QString accessibleText(qsizetype row) const;
    QStringList texts() const;
    // The archive the row's file was read from (its file name); empty for a
    // file in the folder.
    QString sourceOf(qsizetype row) const;

    // The rows for which keep is true, in their order, with their names.
    ChooserRows filtered(const std::function<bool(qsizetype row)> &keep) const;
    // The item name the row shows; empty for a file that is no item file.
    QString itemNameOf(qsizetype row) const;

    // True when these rows were built from exactly this listing: a row pick
    // copies the name of its row, so rows of any other listing would name the
    // wrong file.
    bool fits(const QString &listedFolder, const QString &listedPattern, const ListedNames &listedNames) const;

    // What the listing of these rows gave besides the files: the folder's
    // subfolders, and the watch started before it was read.
    void keepListing(const QStringList &subfolders, std::shared_ptr<FolderWatch> watch);
    const QStringList &subfolders() const { return m_subfolders; }
    // True when these rows were built for folder and pattern and the watch
    // says that nothing in the folder has changed since: listing it again
    // would give the very names they were built from.
    bool listsUnchanged(const QString &folder, const QString &pattern) const;

private:
    enum class Preview : quint8 { Item, NotItem, Unreadable };
    struct Row
    {
        quint32 itemNameStart; // in m_itemNames
        quint16 itemNameSize;
        Preview preview;
        qint8 source = -1; // in m_sources; -1 for the folder
    };

    QString shownName(qsizetype row) const;
    QString previewText(qsizetype row) const;

    QString m_folder;
    QString m_pattern;
    ListedNames m_names;
    QByteArray m_itemNames; // the item names of the rows, one after the other
    QList<Row> m_rows;
    QStringList m_sources; // the archives' file names
    QStringList m_subfolders;
    std::shared_ptr<FolderWatch> m_watch;          // shared by the copies of these rows
    CodePage m_codePage = CodePage::windows1252(); // of m_itemNames
    bool m_built = false;
};
