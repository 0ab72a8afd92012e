// The floor of protowright-cli apply: each file given read, one byte of its
// price changed, and the file replaced with the atomic writer, nothing else.
#include "core/SafeFileWriter.h"

#include <QFile>

int main(int argc, char *argv[])
{
    constexpr int PriceLastByte = 0x33;
    int failed = 0;
    for (int i = 1; i < argc; ++i) {
        const QString path = QFile::decodeName(argv[i]);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            ++failed;
            continue;
        }
        QByteArray bytes = file.readAll();
        file.close();
        if (bytes.size() <= PriceLastByte || !SafeFileWriter::replace(path, bytes.replace(PriceLastByte, 1, "\x01")))
            ++failed;
    }
    return failed == 0 ? 0 : 1;
}
