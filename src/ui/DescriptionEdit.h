#pragma once

#include <QPlainTextEdit>

// The description box: several rows with a vertical scroll bar, at most
// lengthLimit characters typed or pasted. A description is one line of
// pro_item.msg, so Enter is not taken and a line break that arrives otherwise
// (a paste) becomes a blank. Texts put in by the program are kept whole.
class DescriptionEdit : public QPlainTextEdit
{
    Q_OBJECT
    Q_PROPERTY(int lengthLimit READ lengthLimit)

public:
    explicit DescriptionEdit(int lengthLimit, QWidget *parent = nullptr);

    int lengthLimit() const { return m_limit; }

    // Puts a text in from the program, whole, as fresh text: nothing to
    // undo, the caret at the start.
    void setProgramText(const QString &text);
    // The text as it stands: toPlainText() would turn no-break spaces into
    // blanks, and the description is written back byte for byte.
    QString text() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;

private:
    // How many characters the user may put in place of the selection.
    qsizetype room() const;

    int m_limit;
};
