#pragma once

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The controls of the file chooser and their places; no behaviour.
class FormDlgLayout
{
public:
    void setupUi(QDialog *form);

    QComboBox *Drive1 = nullptr;   // the drives
    QListWidget *Dir1 = nullptr;   // folders: the chain to the current one, then its subfolders
    QLabel *PreviewLabel = nullptr;
    QListWidget *FileList = nullptr; // one preview row per listed file
    QLabel *FileNameLabel = nullptr;
    QLineEdit *Text1 = nullptr;
    QLabel *FileTypeLabel = nullptr;
    QComboBox *Combo1 = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;
};
