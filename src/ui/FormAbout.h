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

private:
    QLabel *picture;
    QLabel *lblTitle;
    QLabel *lblVersion;
    QLabel *lblDescription;
    QPushButton *cmdOK;
};
