#include "ui/DescriptionEdit.h"

#include "ui/OneLineValidator.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// Cuts text to at most length code units without splitting a surrogate pair.
QString leftWhole(const QString &text, qsizetype length)
{
    if (length <= 0)
        return QString();
    if (length >= text.size())
        return text;
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

} // namespace

DescriptionEdit::DescriptionEdit(int lengthLimit, QWidget *parent) : QPlainTextEdit(parent), m_limit(lengthLimit)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control, as in the other boxes, instead of
    // putting a tab into the message line.
    setTabChangesFocus(true);
}

QString DescriptionEdit::text() const
{
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

void DescriptionEdit::setProgramText(const QString &text)
{
    // A shown text starts fresh: no undo history, the caret at its start.
    // The same text again (Reset, a failed open, two items that share a
    // description) is not laid out again: that was a third of showing a
    // record.
    if (text == this->text()) {
        document()->clearUndoRedoStacks();
        // Still a change of the text to whoever watches it, as putting the
        // text in is.
        emit textChanged();
    } else {
        // Through the document: QPlainTextEdit::setPlainText also selects
        // the whole text to set its format, which lays it out a second
        // time. Setting the document clears its undo history too.
        document()->setPlainText(text);
    }
    QTextCursor start(document());
    setTextCursor(start);
}

qsizetype DescriptionEdit::room() const
{
    // Like BoundedLineEdit: a longer text put in by the program may be
    // edited, but never made longer than it is, nor back over the limit once
    // the user has brought it within.
    const QTextCursor cursor = textCursor();
    const qsizetype length = toPlainText().size();
    const qsizetype selected = cursor.selectionEnd() - cursor.selectionStart();
    return std::max<qsizetype>(m_limit, length) - (length - selected);
}

void DescriptionEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    const QString typed = event->text();
    const bool insertsText =
        !typed.isEmpty() && std::all_of(typed.cbegin(), typed.cend(), [](QChar c) { return c.isPrint(); });
    if (insertsText && typed.size() > room()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DescriptionEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // A description is one line of the message file.
    const QString commit = OneLineValidator::withoutLineBreaks(event->commitString());
    const qsizetype fits = room() + event->replacementLength();
    if (commit == event->commitString() && commit.size() <= fits) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent fitted(event->preeditString(), event->attributes());
    fitted.setCommitString(leftWhole(commit, fits), event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&fitted);
}

bool DescriptionEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasText();
}

void DescriptionEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source->hasText())
        return;
    QTextCursor cursor = textCursor();
    cursor.insertText(leftWhole(OneLineValidator::withoutLineBreaks(source->text()), room()));
    setTextCursor(cursor);
    ensureCursorVisible();
}
