#pragma once

#include <QString>

class QDialog;
class QWidget;

// The one way the editor reaches message boxes and its modal windows, so that
// tests can answer them and see what was asked.
class Dialogs
{
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~Dialogs() = default;

    // A notice with an OK button and no icon. An empty title means the
    // program's title, "Protowright".
    virtual void notice(const QString &text, const QString &title = QString()) = 0;

    // A question with Yes, No and Cancel, Yes the default, and a warning icon.
    // An empty title means "Protowright".
    virtual Answer question(const QString &text, const QString &title = QString()) = 0;
    // A question with Yes and No only, No the default, and a warning icon:
    // for a step that would lose something if taken by mistake. Closing the
    // box answers No.
    virtual Answer confirm(const QString &text, const QString &title = QString()) = 0;

    // Shows a modal window (the file chooser, the About window) and returns
    // when it has closed.
    virtual void runModal(QDialog &dialog) = 0;

    // The platform's folder chooser, starting in start; the chosen folder,
    // empty when the user cancelled.
    virtual QString chooseFolder(const QString &caption, const QString &start) = 0;
};

// The real message boxes and modal windows.
class QtDialogs : public Dialogs
{
public:
    explicit QtDialogs(QWidget *parent = nullptr) : m_parent(parent) { }
    void setParent(QWidget *parent) { m_parent = parent; }

    void notice(const QString &text, const QString &title = QString()) override;
    Answer question(const QString &text, const QString &title = QString()) override;
    Answer confirm(const QString &text, const QString &title = QString()) override;
    void runModal(QDialog &dialog) override;
    QString chooseFolder(const QString &caption, const QString &start) override;

private:
    QWidget *m_parent;
};
