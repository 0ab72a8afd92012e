// What a first line of text adds to the start-up floor: the empty window of
// the main window's size with one label in the main window's font.
#include "ui/ProgramFont.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(545, 446);
    window.setFont(ProgramFont::timesNewRoman(10.5));
    auto *label = new QLabel(QStringLiteral("ALWAYS BUCKUP FIRST"), &window);
    label->move(16, 16);
    window.show();
    return app.exec();
}
