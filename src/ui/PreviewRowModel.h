#pragma once

#include "chooser/ChooserRows.h"

#include <QAbstractListModel>

// The chooser's preview rows for a list view: each row's text is made when
// the view asks for it, so a folder of thousands of files keeps no string
// per row.
class PreviewRowModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // The archive a row's file was read from; empty for a file on disk.
    static constexpr int SourceRole = Qt::UserRole + 1;

    explicit PreviewRowModel(QObject *parent = nullptr);

    // Shows rows instead of the rows shown (a copy that shares their data).
    void setRows(const ChooserRows &rows);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // The list view asks for every row's index when it lays out the rows:
    // this answers without the two virtual calls of the base's bounds check.
    QModelIndex index(int row, int column = 0, const QModelIndex &parent = QModelIndex()) const override;
    // The row's text, and for Qt::AccessibleTextRole the name and item name
    // without the blanks of the name column.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    ChooserRows m_rows;
};
