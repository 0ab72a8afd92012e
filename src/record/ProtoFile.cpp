#include "record/ProtoFile.h"

#include "core/SafeFileWriter.h"

#include <QDir>
#include <QFile>

bool ReadProtoFile(const QString &path, ProtoBuffer &buffer, Notifier &notifier)
{
    QFile file(path);
    QByteArray bytes;
    bool ok = file.open(QIODevice::ReadOnly);
    if (ok) {
        const qint64 length = file.size();
        bytes = file.read(length);
        ok = file.error() == QFileDevice::NoError && bytes.size() == length;
        file.close();
    }
    if (!ok) {
        notifier.notice(QStringLiteral("Can not load ") + QDir::toNativeSeparators(path)
                            + QStringLiteral(" !"),
                        QStringLiteral("Load Error"));
        return false;
    }
    // Only a complete read replaces the open record.
    buffer.assign(std::move(bytes));
    return true;
}

bool WriteProtoFile(const QString &path, const ProtoBuffer &buffer, Notifier &notifier)
{
    if (!SafeFileWriter::replace(path, buffer.bytes())) {
        notifier.notice(QStringLiteral("Can not save ") + QDir::toNativeSeparators(path)
                            + QStringLiteral(" !"),
                        QStringLiteral("Save Error"));
        return false;
    }
    return true;
}
