#include "cli/Console.h"

#include <cstdio>

void Console::out(QByteArrayView bytes)
{
    std::fwrite(bytes.data(), 1, std::size_t(bytes.size()), stdout);
}

void Console::error(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

bool Console::finish()
{
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}
