/*
 * Reads a whole file into memory with QFile, or returns an empty array when the file cannot be
 * opened.
 */
#include "BenchCommon.h"

#include <QFile>

QByteArray readWithQFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
