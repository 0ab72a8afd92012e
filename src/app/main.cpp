#include <QApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    std::puts("Protowright: the core is built; the main window is still to come.");
    return 0;
}
