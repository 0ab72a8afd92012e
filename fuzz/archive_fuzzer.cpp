// A game archive from random bytes: opening it, finding every entry by its
// own name in any letter case, and reading every entry. Nothing may crash or
// read past the file, an entry read must hold exactly its stated size, and a
// name must find an entry of the same name letter case aside. The first
// bytes of an entry, read alone for a preview, are those of the whole read.
//
// Input: the archive file, whole.

#include "FuzzCheck.h"

#include "gamefiles/GameArchive.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// Far below the program's limits, so that a run stays quick.
constexpr qint64 ReadLimit = 1024 * 1024;

QByteArray lowered(QByteArrayView name)
{
    QByteArray bytes = name.toByteArray().toLower();
    bytes.replace('\\', '/');
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir folder;
    static const QString path = QDir(folder.path()).filePath(QStringLiteral("master.dat"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            FuzzFail("the archive file could not be written");
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }

    const Result<GameArchive> archive = GameArchive::open(path);
    if (!archive) {
        FUZZ_CHECK(!archive.failure().reason.isEmpty());
        return 0;
    }
    FUZZ_CHECK(archive->count() > 0);
    GameArchive::StartReader starts(*archive);
    for (qsizetype entry = 0; entry < archive->count(); ++entry) {
        const QByteArrayView name = archive->storedName(entry);
        const qsizetype found = archive->find(lowered(name));
        FUZZ_CHECK(found >= 0);
        FUZZ_CHECK(lowered(archive->storedName(found)) == lowered(name));
        FUZZ_CHECK(archive->find(name.toByteArray().toUpper()) >= 0);

        const Result<QByteArray> bytes = archive->read(entry, ReadLimit);
        if (bytes)
            FUZZ_CHECK(bytes->size() == qsizetype(archive->realSize(entry)));
        else
            FUZZ_CHECK(!bytes.failure().reason.isEmpty());

        char first[8] = {};
        const qsizetype got = starts.read(entry, first, sizeof first);
        FUZZ_CHECK(got <= qsizetype(sizeof first));
        if (bytes && got >= 0)
            FUZZ_CHECK(QByteArrayView(first, got) == QByteArrayView(*bytes).first(std::min(got, bytes->size())));
        if (bytes)
            FUZZ_CHECK(got == std::min<qsizetype>(qsizetype(sizeof first), bytes->size()));
    }
    return 0;
}
