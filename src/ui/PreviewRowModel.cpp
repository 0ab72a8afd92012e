/*
 * Serves ChooserRows as a flat list with one column. setRows assigns the rows inside a model
 * reset, so views drop every index they held. data answers each row's text, accessible text and
 * source name by role.
 */
#include "ui/PreviewRowModel.h"

PreviewRowModel::PreviewRowModel(QObject *parent) : QAbstractListModel(parent)
{
}

void PreviewRowModel::setRows(const ChooserRows &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int PreviewRowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QModelIndex PreviewRowModel::index(int row, int column, const QModelIndex &parent) const
{
    // Any cell other than a top-level cell in column 0 within the rows gets an invalid index.
    // PreviewList's row calls rely on this for out-of-range rows.
    if (row < 0 || row >= m_rows.size() || column != 0 || parent.isValid())
        return QModelIndex();
    return createIndex(row, column);
}

QVariant PreviewRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return m_rows.text(index.row());
    case Qt::AccessibleTextRole:
        return m_rows.accessibleText(index.row());
    case SourceRole:
        return m_rows.sourceOf(index.row());
    default:
        return QVariant();
    }
}
