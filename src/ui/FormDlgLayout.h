#pragma once

#include <QFont>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class PreviewList;
class QPushButton;

// The controls of the file chooser and their places; no behaviour.
class FormDlgLayout
{
public:
    // The rows' item names are drawn with messageText (a QFont::StyleStrategy).
    void setupUi(QDialog *form, QFont::StyleStrategy messageText = QFont::PreferNoShaping);

    QComboBox *Drive1 = nullptr; // the drives
    QListWidget *Dir1 = nullptr; // folders: the chain to the current one, then its subfolders
    QLabel *PreviewLabel = nullptr;
    PreviewList *FileList = nullptr; // one preview row per listed file
    QLabel *FileNameLabel = nullptr;
    QLineEdit *Text1 = nullptr;
    QLabel *FileTypeLabel = nullptr;
    QComboBox *Combo1 = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;
};
