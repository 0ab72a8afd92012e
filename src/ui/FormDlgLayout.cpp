/*
 * Builds the file chooser's controls at fixed pixel places on a fixed-size form and keeps pointers
 * to them for FormDlg. Every control inherits the form's font, which carries the given style
 * strategy; the filter box alone is shrunk to 9 points. Each label is sized to its text and made
 * the buddy of its control, so the label's mnemonic moves focus there.
 */
#include "ui/FormDlgLayout.h"

#include "ui/PreviewList.h"
#include "ui/ProgramFont.h"

#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
// Returns the control with its own type, so the caller keeps a typed pointer.
template <typename Control> Control *place(Control *control, const char *name, int left, int top, int width, int height)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(left, top, width, height);
    return control;
}

QLabel *label(QWidget *form, const char *name, const QString &text, int left, int top, QWidget *buddy)
{
    auto *l = new QLabel(text, form);
    l->setObjectName(QLatin1String(name));
    l->move(left, top);
    l->adjustSize();
    l->setBuddy(buddy);
    return l;
}
} // namespace

void FormDlgLayout::setupUi(QDialog *form, QFont::StyleStrategy messageText)
{
    form->setObjectName(QStringLiteral("FormDlg"));
    QFont font = ProgramFont::timesNewRoman(10.5);
    font.setStyleStrategy(messageText);
    form->setFont(font);
    form->setFixedSize(534, 345);

    // Created in tab order.
    Drive1 = place(new QComboBox(form), "Drive1", 16, 24, 217, 23);
    Drive1->setAccessibleName(QStringLiteral("Drives"));
    Dir1 = place(new QListWidget(form), "Dir1", 16, 56, 217, 186);
    Dir1->setAccessibleName(QStringLiteral("Folders"));

    FileList = place(new PreviewList(form), "FileList", 240, 49, 281, 196);
    FileList->setAccessibleName(QStringLiteral("Items Name Preview"));
    FileList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every row is one line in one font. Without this the list measures each
    // of a folder's thousands of rows before it can show any of them.
    FileList->setUniformItemSizes(true);
    PreviewLabel = label(form, "PreviewLabel", QStringLiteral("Items Name Preview"), 328, 24, FileList);

    Text1 = place(new QLineEdit(form), "Text1", 88, 264, 201, 23);
    FileNameLabel = label(form, "FileNameLabel", QStringLiteral("File Name:"), 24, 264, Text1);

    Combo1 = place(new QComboBox(form), "Combo1", 88, 296, 201, 23);
    // The two filters are fixed; their index is what FormDlg hands the session.
    Combo1->setEditable(false);
    QFont comboFont(font);
    comboFont.setPointSizeF(9);
    Combo1->setFont(comboFont);
    Combo1->addItem(QStringLiteral("Vantrel2 Item Files  ( *.pro )"));
    Combo1->addItem(QStringLiteral("All files  ( *.* )"));
    FileTypeLabel = label(form, "FileTypeLabel", QStringLiteral("File Type:"), 24, 296, Combo1);

    OKButton = place(new QPushButton(form), "OKButton", 408, 264, 81, 25);
    // Because OK is the default button, Enter in Text1 runs okAction. FormDlg sets its text from
    // the session's mode.
    OKButton->setDefault(true);
    CancelButton = place(new QPushButton(QStringLiteral("&Cancel"), form), "CancelButton", 408, 296, 81, 25);
}
