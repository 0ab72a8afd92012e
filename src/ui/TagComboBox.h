#pragma once

#include <QComboBox>

// A drop-down list that takes no typed text and keeps a Tag: the decimal text
// of the position shown for the open record. Item data lives in Qt::UserRole.
class TagComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QString tag READ tag WRITE setTag)

public:
    explicit TagComboBox(QWidget *parent = nullptr);

    QString tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }

    // Adds entries without raising a selection change per entry, and leaves
    // the list without a selection.
    void addEntries(const QStringList &texts);
    void addEntries(const QStringList &texts, const QList<int> &itemData);

    // The item data of the entry at position, as a 32-bit signed integer.
    int itemDataAt(int position) const;

    // Sized as QComboBox sizes a list that adjusts to its minimum contents
    // length with room for an icon, whatever its entries: the lists are
    // filled after the window is laid out, and their width must not follow
    // their longest entry. Asking QComboBox for that adjustment builds the
    // list's drop-down at once, which start-up would pay for every list.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    void showPopup() override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

signals:
    // Raised when the user picks an entry, even the same one, and when code
    // selects another position.
    void picked();
    // The drop-down is about to show, its view made.
    void popupAboutToShow();

private:
    QString m_tag;
};
