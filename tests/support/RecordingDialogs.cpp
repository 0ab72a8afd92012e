/*
 * Implements Dialogs without any windows: each call is appended to messages, questions and
 * confirmations take their answers from one shared queue, and folder choices come from a second
 * queue. clear() resets all of these but leaves onModal set.
 */
#include "RecordingDialogs.h"

void RecordingDialogs::notice(const QString &text, const QString &title)
{
    messages.append({Message::Notice, text, title});
}

Dialogs::Answer RecordingDialogs::question(const QString &text, const QString &title)
{
    messages.append({Message::Question, text, title});
    if (answers.isEmpty()) {
        ++unansweredQuestions;
        // An empty queue makes a question Cancel but a confirmation No.
        return Answer::Cancel;
    }
    return answers.dequeue();
}

Dialogs::Answer RecordingDialogs::confirm(const QString &text, const QString &title)
{
    messages.append({Message::Confirmation, text, title});
    if (answers.isEmpty()) {
        ++unansweredQuestions;
        return Answer::No;
    }
    return answers.dequeue();
}

void RecordingDialogs::runModal(QDialog &dialog)
{
    ++modalRuns;
    // With no onModal set, the dialog is only counted.
    if (onModal)
        onModal(dialog);
}

QString RecordingDialogs::chooseFolder(const QString &, const QString &)
{
    ++folderQuestions;
    // An empty queue answers as a cancelled chooser.
    return folders.isEmpty() ? QString() : folders.dequeue();
}

QStringList RecordingDialogs::texts() const
{
    QStringList result;
    for (const Message &message : messages)
        result.append(message.text);
    return result;
}

void RecordingDialogs::clear()
{
    messages.clear();
    answers.clear();
    unansweredQuestions = 0;
    modalRuns = 0;
    folders.clear();
    folderQuestions = 0;
}
