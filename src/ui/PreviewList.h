#pragma once

#include <QListView>

class ChooserRows;
class PreviewRowModel;

// The chooser's list of preview rows (FileList): a list view over the rows,
// with the row-number calls of a list widget.
class PreviewList : public QListView
{
    Q_OBJECT

public:
    explicit PreviewList(QWidget *parent = nullptr);

    void setRows(const ChooserRows &rows);

    int count() const;
    int currentRow() const; // -1 when none
    void setCurrentRow(int row);
    QString rowText(int row) const;
    QRect rowRect(int row) const; // in the viewport
    void scrollToRow(int row);

signals:
    // The current row changed, by mouse, keys or code; -1 for none.
    void currentRowChanged(int row);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    PreviewRowModel *m_model;
};
