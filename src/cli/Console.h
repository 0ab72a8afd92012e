#pragma once

#include <QByteArrayView>
#include <QString>

// Standard output and standard error. Output goes out as UTF-8 bytes,
// buffered; every error line goes out at once.
class Console
{
public:
    static void out(QByteArrayView bytes);
    static void error(const QString &line);
    // False when standard output could not take everything written to it.
    static bool finish();
};
