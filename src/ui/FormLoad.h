#pragma once

#include <QWidget>

class QLabel;

// The splash window of start-up. It has no behaviour: start-up shows it
// while the files load and closes it before the main window appears.
class FormLoad : public QWidget
{
    Q_OBJECT

public:
    explicit FormLoad(QWidget *parent = nullptr);

private:
    QLabel *picture;
    QLabel *lblLoading;
};
