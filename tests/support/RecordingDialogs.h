#pragma once

#include "ui/Dialogs.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <functional>

// A Dialogs for tests: records every notice and question with its text and
// title, answers questions from a queue, and hands modal windows to a
// function the test sets instead of showing them.
class RecordingDialogs : public Dialogs
{
public:
    struct Message
    {
        enum Kind { Notice, Question, Confirmation };
        Kind kind;
        QString text;
        QString title; // as passed: empty means the program's title
    };

    void notice(const QString &text, const QString &title = QString()) override;
    Answer question(const QString &text, const QString &title = QString()) override;
    // Answered from the same queue; No when it is empty (the default button).
    Answer confirm(const QString &text, const QString &title = QString()) override;
    void runModal(QDialog &dialog) override;
    // Answered from folders; cancelled (empty) when it is empty.
    QString chooseFolder(const QString &caption, const QString &start) override;

    // The texts of all messages, in the order they were shown.
    QStringList texts() const;
    void clear();

    QList<Message> messages;
    // Answers for the coming questions, first one first. A question asked when
    // the queue is empty is counted in unansweredQuestions and gets Cancel.
    QQueue<Answer> answers;
    int unansweredQuestions = 0;
    // Runs in place of the modal loop; the window is not shown when unset.
    std::function<void(QDialog &)> onModal;
    int modalRuns = 0;
    // The folders the folder chooser answers, first one first, and how
    // often it was shown.
    QQueue<QString> folders;
    int folderQuestions = 0;
};
