#pragma once

#include "cli/GameItemFolder.h"
#include "cli/ItemSource.h"
#include "cli/ItemView.h"
#include "cli/SheetReaders.h"
#include "cli/ShowContext.h"
#include "messages/ItemTexts.h"
#include "messages/MessageLines.h"
#include "record/FieldId.h"
#include "record/ProtoBuffer.h"

#include <QByteArrayList>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <utility>
#include <vector>

class Progress;

// apply's check of every row of a sheet against the files it names, before
// anything is written: the cells that differ become each file's new bytes
// and pro_item.msg's new lines, and every cell that cannot be stored becomes
// a line "row N, column C: reason". Writing is the command's.
class ApplyPlan
{
public:
    // One file's new bytes and what changed in it.
    struct FileChange
    {
        QString path;      // as the table names it
        ItemSource source; // where it was read
        QString savePath;  // where it is written: the file, or an archived item's new loose copy
        ProtoBuffer buffer;
        QByteArrayList lines; // "FIELD: OLD -> NEW"
    };
    // The name and description one row changes, said beside its item file.
    struct TextChange
    {
        QString path;
        QByteArrayList lines; // "Name: "OLD" -> "NEW""
    };

    ApplyPlan(const Sheet &sheet, const ShowContext &context, bool force);

    void check(Progress &progress);

    // Every cell that cannot be stored, in row order; nothing may be written
    // when there is one.
    const QStringList &errors() const { return m_errors; }
    const std::vector<FileChange> &files() const { return m_files; }
    bool textsChanged() const { return !m_textChanges.empty(); }
    // pro_item.msg with every row's texts.
    const MessageLines &lines() const { return m_lines; }
    const std::vector<TextChange> &textChanges() const { return m_textChanges; }
    int cellCount() const { return m_cells; }

private:
    void fail(const Sheet::Row &row, const QString &column, const QString &reason);
    void fail(const Sheet::Row &row, FieldId field, const QString &reason);
    static Sheet::Cell cellAt(const Sheet::Row &row, int column)
    {
        return column < 0 ? std::nullopt : row.cells[column];
    }

    void checkRow(const Sheet::Row &row);
    // The value as the record holds it that a cell asks for; nullopt after
    // the failure.
    std::optional<int> valueOf(const Sheet::Row &row, FieldId field, const QString &cell, const ItemView &view,
                               const ItemView::Field &shown);
    void checkTexts(const Sheet::Row &row, const ItemView &view);
    bool fingerprintMatches(const Sheet::Row &row, const QByteArray &bytes, const ItemView &view);

    const Sheet &m_sheet;
    const ShowContext &m_context;
    const bool m_force;
    std::optional<GameItemFolder> m_folder; // with the game's files
    std::vector<std::pair<int, FieldId>> m_fieldColumns;
    int m_fileColumn = -1;
    int m_fingerprintColumn = -1;
    int m_numberColumn = -1;
    int m_typeColumn = -1;
    int m_nameColumn = -1;
    int m_descriptionColumn = -1;

    QStringList m_errors;
    std::vector<FileChange> m_files;
    std::map<QString, int> m_rowOfFile; // by device and inode, else by absolute path; an archive's entry by its place
    std::map<int, std::pair<int, ItemTexts>> m_textsOfItem; // texts changed, by item number: row, texts
    MessageLines m_lines;                                   // with the texts changed so far
    std::vector<TextChange> m_textChanges;
    int m_cells = 0;
};
