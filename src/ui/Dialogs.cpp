/*
 * Carries out each Dialogs call with a real QMessageBox or QFileDialog, modal over the stored
 * parent widget, and returns only once the user has answered. Qt's standard button results are
 * mapped onto Dialogs::Answer, and an empty title becomes the program's title.
 */
#include "ui/Dialogs.h"

#include "ui/ProgramInfo.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace {
QString titleOrProgram(const QString &title)
{
    return title.isEmpty() ? ProgramInfo::title() : title;
}
} // namespace

void QtDialogs::notice(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::NoIcon, titleOrProgram(title), text, QMessageBox::Ok, m_parent);
    box.exec();
}

Dialogs::Answer QtDialogs::question(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::Warning, titleOrProgram(title), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, m_parent);
    box.setDefaultButton(QMessageBox::Yes);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Cancel, and any result other than Yes or No, becomes Answer::Cancel.
    default:
        return Answer::Cancel;
    }
}

Dialogs::Answer QtDialogs::confirm(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::Warning, titleOrProgram(title), text, QMessageBox::Yes | QMessageBox::No, m_parent);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    // Only an explicit Yes gives Answer::Yes; Escape and closing the box both return No, since No
    // is the escape button.
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

void QtDialogs::runModal(QDialog &dialog)
{
    dialog.exec();
}

QString QtDialogs::chooseFolder(const QString &caption, const QString &start)
{
    return QFileDialog::getExistingDirectory(m_parent, caption, start);
}
