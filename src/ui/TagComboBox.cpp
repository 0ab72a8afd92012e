#include "ui/TagComboBox.h"

#include <QSignalBlocker>

TagComboBox::TagComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    // The list handler compares the selection with the Tag, so running it
    // twice for one pick (position changed, then activated) does no harm.
    connect(this, &QComboBox::currentIndexChanged, this, &TagComboBox::picked);
    connect(this, &QComboBox::activated, this, &TagComboBox::picked);
}

void TagComboBox::addEntries(const QStringList &texts)
{
    const QSignalBlocker blocker(this);
    addItems(texts);
    setCurrentIndex(-1);
}

void TagComboBox::addEntries(const QStringList &texts, const QList<int> &itemData)
{
    const QSignalBlocker blocker(this);
    for (qsizetype i = 0; i < texts.size(); ++i)
        addItem(texts.at(i), QVariant(itemData.value(i)));
    setCurrentIndex(-1);
}

int TagComboBox::itemDataAt(int position) const
{
    return itemData(position, Qt::UserRole).toInt();
}
