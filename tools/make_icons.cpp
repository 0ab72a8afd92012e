// Draws the program's emblem as the PNG icons of the installed program:
//   make_icons FOLDER SIZE...
// writes FOLDER/SIZExSIZE/apps/<icon name>.png for each size.
#include "ui/ProgramInfo.h"
#include "ui/ProgramPicture.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3) {
        std::fputs("usage: make_icons FOLDER SIZE...\n", stderr);
        return 2;
    }
    const QString iconName = ProgramInfo::appId();
    // Sizes are handled in order after the program name and FOLDER, so a bad size found later
    // stops the run after the earlier icons have already been written.
    for (const QString &sizeText : arguments.mid(2)) {
        bool ok = false;
        const int size = sizeText.toInt(&ok);
        // Text such as "abc", "0" or "-16" is refused with exit code 2, the same code as the usage
        // error.
        if (!ok || size <= 0) {
            std::fprintf(stderr, "make_icons: not a size: %s\n", qPrintable(sizeText));
            return 2;
        }
        // The %2 marker appears twice, so FOLDER "out" and size 48 give "out/48x48/apps".
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(arguments.at(1)).arg(size);
        const QString file = folder + QLatin1Char('/') + iconName + QStringLiteral(".png");
        // If the folder cannot be made, the emblem is never drawn; write failures exit with 1,
        // unlike the exit code 2 for bad arguments.
        if (!QDir().mkpath(folder) || !ProgramPicture::emblem(QSize(size, size)).save(file, "PNG")) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
