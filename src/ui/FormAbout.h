#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About window: the program's picture, title and version. Made afresh
// each time the About command shows it.
class FormAbout : public QDialog
{
    Q_OBJECT

public:
    explicit FormAbout(QWidget *parent = nullptr);

    // Names the game folder in use and how to change it, in lines below the
    // design's window, which grows to hold them.
    void showGameFolder(const QString &folder, const QString &howToChange);

private:
    void centre();

    QLabel *picture;
    QLabel *lblTitle;
    QLabel *lblVersion;
    QLabel *lblDescription;
    QPushButton *cmdOK;
    QLabel *lblGameFolder = nullptr;
};
