/*
 * Shows the chooser's rows in a list view over a PreviewRowModel that the list owns. The list
 * offers row-number calls, each of which turns a row into a model index or an index back into a
 * row. A local delegate paints rows that carry a source name: it elides the row's text at the
 * right and right-aligns the source. currentChanged passes each change of the view's current index
 * on as currentRowChanged with a plain row number.
 */
#include "ui/PreviewList.h"

#include "ui/PreviewRowModel.h"

#include <QApplication>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// A row read from one of the game's archives ends in the archive's name, at
// the row's right edge and in a quieter colour; the row's own text gives it
// room.
class SourceDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString source = index.data(PreviewRowModel::SourceRole).toString();
        if (source.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem row = option;
        initStyleOption(&row, index);
        const QStyle *style = row.widget ? row.widget->style() : QApplication::style();
        const QString text = row.text;
        // The text is cleared so the style draws only the background, selection and focus. The
        // text and the source are then drawn by hand over them.
        row.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &row, painter, row.widget);

        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &row, row.widget).adjusted(2, 0, -2, 0);
        const int sourceWidth = row.fontMetrics.horizontalAdvance(source);
        const int gap = row.fontMetrics.horizontalAdvance(QLatin1Char(' '));
        const bool selected = row.state & QStyle::State_Selected;
        const QPalette::ColorGroup group = row.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        painter->save();
        painter->setFont(row.font);
        painter->setPen(row.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        // The row text gives up the source's width plus one space. For example, in a 200-pixel
        // area with a 60-pixel source and a 4-pixel space, the text gets 136 pixels and is elided
        // at the right beyond that.
        const QRect textArea = area.adjusted(0, 0, -(sourceWidth + gap), 0);
        painter->drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          row.fontMetrics.elidedText(text, Qt::ElideRight, textArea.width()));
        // On a selected row the source keeps the highlighted-text pen, so it stays readable on the
        // highlight.
        if (!selected)
            painter->setPen(row.palette.color(group, QPalette::PlaceholderText));
        painter->drawText(area, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, source);
        painter->restore();
    }
};

} // namespace

PreviewList::PreviewList(QWidget *parent) : QListView(parent), m_model(new PreviewRowModel(this))
{
    setModel(m_model);
    setItemDelegate(new SourceDelegate(this));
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
    // An invalid current index reports row -1, which is how "none" reaches callers.
    return currentIndex().row();
}

void PreviewList::setCurrentRow(int row)
{
    setCurrentIndex(m_model->index(row, 0));
}

QString PreviewList::rowText(int row) const
{
    // A row out of range gets an invalid index from the model, whose data is an empty QVariant, so
    // the text comes back empty.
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
    // Emitted after the base class has updated the view, with -1 when the new current index is
    // invalid.
    emit currentRowChanged(current.row());
}
