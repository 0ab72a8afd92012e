#include "ui/PreviewList.h"

#include "ui/PreviewRowModel.h"

PreviewList::PreviewList(QWidget *parent) : QListView(parent), m_model(new PreviewRowModel(this))
{
    setModel(m_model);
}

void PreviewList::setRows(const ChooserRows &rows)
{
    m_model->setRows(rows);
}

int PreviewList::count() const
{
    return m_model->rowCount();
}

int PreviewList::currentRow() const
{
    return currentIndex().row();
}

void PreviewList::setCurrentRow(int row)
{
    setCurrentIndex(m_model->index(row, 0));
}

QString PreviewList::rowText(int row) const
{
    return m_model->index(row, 0).data().toString();
}

QRect PreviewList::rowRect(int row) const
{
    return visualRect(m_model->index(row, 0));
}

void PreviewList::scrollToRow(int row)
{
    scrollTo(m_model->index(row, 0));
}

void PreviewList::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QListView::currentChanged(current, previous);
    emit currentRowChanged(current.row());
}
