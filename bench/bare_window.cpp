// The floor of the start-up benchmark: a Qt program that shows an empty
// window of the main window's size and nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(545, 446);
    window.show();
    return app.exec();
}
