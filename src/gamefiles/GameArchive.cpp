#include "gamefiles/GameArchive.h"

#include "core/FileNameBytes.h"
#include "core/FileReport.h"
#include "core/RegularFile.h"
#include "gamefiles/ZlibCalls.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#ifdef Q_OS_WIN
#include <QFile>
#include <QFileInfo>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The bytes of an entry beside its name: length, packed flag, three sizes.
constexpr qint64 EntryFixedBytes = 4 + 1 + 4 + 4 + 4;

quint32 numberAt(const char *bytes)
{
    return qFromLittleEndian<quint32>(bytes);
}

char folded(char c)
{
    if (c >= 'A' && c <= 'Z')
        return char(c - 'A' + 'a');
    return c == '\\' ? '/' : c;
}

const std::array<char, 256> &foldTable()
{
    static const std::array<char, 256> table = [] {
        std::array<char, 256> made{};
        for (int c = 0; c < 256; ++c)
            made[std::size_t(c)] = folded(char(c));
        return made;
    }();
    return table;
}

// The archive, opened read-only without waiting on what the path names, as
// every file the editor reads, and read at offsets.
class ArchiveFile
{
public:
    bool open(const QString &path, Failure &failure)
    {
        m_path = path;
#ifdef Q_OS_WIN
        if (!QFileInfo(path).isFile()) {
            failure = Failure::ofFile(path, Failure::Step::Type, QStringLiteral("not a regular file"));
            return false;
        }
        m_file.setFileName(path);
        if (!m_file.open(QIODevice::ReadOnly)) {
            failure = Failure::ofFile(path, Failure::Step::Open, m_file.errorString());
            return false;
        }
        return true;
#else
        const Result<int> opened = RegularFile::openForReading(AT_FDCWD, FileNameBytes::encodePath(path).constData());
        if (!opened) {
            failure = Failure::ofFile(path, opened.failure().step, opened.failure().reason);
            return false;
        }
        m_fd = *opened;
        return true;
#endif
    }

#ifdef Q_OS_WIN
    qint64 size() const
    {
        return m_file.size();
    }

    bool readAt(qint64 offset, char *into, qint64 count, Failure &failure)
    {
        if (!m_file.seek(offset) || m_file.read(into, count) != count) {
            failure = Failure::ofFile(m_path, Failure::Step::Read,
                                      m_file.error() != QFileDevice::NoError ? m_file.errorString()
                                                                             : QStringLiteral("file too short"));
            return false;
        }
        return true;
    }
#else
    ~ArchiveFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    qint64 size() const
    {
        struct stat file;
        return ::fstat(m_fd, &file) == 0 ? qint64(file.st_size) : -1;
    }

    // pread() until count bytes: no seek, no buffer between.
    bool readAt(qint64 offset, char *into, qint64 count, Failure &failure)
    {
        qint64 got = 0;
        while (got < count) {
            const ssize_t n = ::pread(m_fd, into + got, std::size_t(count - got), off_t(offset + got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                failure = Failure::ofFile(m_path, Failure::Step::Read,
                                          n < 0 ? FileReport::systemReason(errno) : QStringLiteral("file too short"));
                return false;
            }
            got += n;
        }
        return true;
    }
#endif

private:
    QString m_path;
#ifdef Q_OS_WIN
    QFile m_file;
#else
    int m_fd = -1;
#endif
};

std::optional<QByteArray> inflated(const QByteArray &packed, quint32 realSize, Failure &failure)
{
    QByteArray bytes(qsizetype(realSize), Qt::Uninitialized);
    RegularFile::prefault(bytes);
    QString unloaded;
    const ZlibCalls *zlib = ZlibCalls::get(unloaded);
    if (!zlib) {
        failure = Failure::ofFile(QString(), Failure::Step::Inflate, QStringLiteral("no zlib: %1").arg(unloaded));
        return std::nullopt;
    }
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    if (zlib->inflateInit_(&stream, ZLIB_VERSION, int(sizeof stream)) != Z_OK) {
        failure = Failure::ofFile(QString(), Failure::Step::Inflate, QStringLiteral("zlib could not start"));
        return std::nullopt;
    }
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    stream.next_out = reinterpret_cast<Bytef *>(bytes.data());
    stream.avail_out = uInt(realSize);
    int result = zlib->inflate(&stream, Z_FINISH);
    // Full, but not at the stream's end: one byte more tells whether it
    // holds more than its size.
    if (result != Z_STREAM_END && result != Z_DATA_ERROR && stream.avail_out == 0) {
        char extra = 0;
        stream.next_out = reinterpret_cast<Bytef *>(&extra);
        stream.avail_out = 1;
        result = zlib->inflate(&stream, Z_FINISH);
        if (stream.avail_out == 0) {
            zlib->inflateEnd(&stream);
            failure = Failure::ofFile(QString(), Failure::Step::Inflate,
                                      QStringLiteral("the stream holds more than its size of %1 bytes").arg(realSize));
            return std::nullopt;
        }
    }
    const uLong total = stream.total_out;
    const QString message = stream.msg ? QString::fromLatin1(stream.msg) : QString();
    zlib->inflateEnd(&stream);
    if (result == Z_STREAM_END) {
        if (total == realSize)
            return bytes;
        failure =
            Failure::ofFile(QString(), Failure::Step::Inflate,
                            QStringLiteral("the stream holds %1 bytes, not its size of %2").arg(total).arg(realSize));
        return std::nullopt;
    }
    if (result == Z_DATA_ERROR) {
        failure =
            Failure::ofFile(QString(), Failure::Step::Inflate, QStringLiteral("damaged zlib stream: %1").arg(message));
        return std::nullopt;
    }
    failure = Failure::ofFile(QString(), Failure::Step::Inflate,
                              QStringLiteral("the zlib stream is cut short after %1 bytes").arg(total));
    return std::nullopt;
}

} // namespace

Result<GameArchive> GameArchive::open(const QString &path)
{
    Failure failure;
    ArchiveFile file;
    if (!file.open(path, failure))
        return failure;
    GameArchive archive;
    archive.m_path = path;
    archive.m_fileSize = file.size();
    if (archive.m_fileSize < 12) {
        failure = Failure::ofFile(path, Failure::Step::Directory,
                                  QStringLiteral("%1 bytes are too few for an archive").arg(archive.m_fileSize));
        return failure;
    }
    char tail[8];
    if (!file.readAt(archive.m_fileSize - 8, tail, 8, failure))
        return failure;
    const quint32 directorySize = numberAt(tail);
    const quint32 statedSize = numberAt(tail + 4);
    if (statedSize != archive.m_fileSize) {
        failure = Failure::ofFile(
            path, Failure::Step::Directory,
            QStringLiteral("it says it is %1 bytes long, but the file has %2").arg(statedSize).arg(archive.m_fileSize));
        return failure;
    }
    if (directorySize < 4 || directorySize > archive.m_fileSize - 8) {
        failure = Failure::ofFile(path, Failure::Step::Directory,
                                  QStringLiteral("a directory of %1 bytes does not fit in the file of %2")
                                      .arg(directorySize)
                                      .arg(archive.m_fileSize));
        return failure;
    }
    if (directorySize > MaxDirectorySize) {
        failure = Failure::ofFile(path, Failure::Step::Directory,
                                  QStringLiteral("a directory of %1 bytes is larger than the limit of %2")
                                      .arg(directorySize)
                                      .arg(MaxDirectorySize));
        return failure;
    }
    archive.m_directoryStart = archive.m_fileSize - 8 - directorySize;
    QByteArray directory;
    try {
        directory.resize(qsizetype(directorySize));
    } catch (const std::bad_alloc &) {
        failure = Failure::ofFile(path, Failure::Step::Directory, QStringLiteral("not enough memory"));
        return failure;
    }
    if (!file.readAt(archive.m_directoryStart, directory.data(), directorySize, failure))
        return failure;

    const quint32 count = numberAt(directory.constData());
    const qint64 room = qint64(directorySize) - 4;
    if (count == 0) {
        failure = Failure::ofFile(path, Failure::Step::Directory, QStringLiteral("it holds no entries"));
        return failure;
    }
    if (qint64(count) > room / EntryFixedBytes) {
        failure = Failure::ofFile(
            path, Failure::Step::Directory,
            QStringLiteral("%1 entries do not fit in a directory of %2 bytes").arg(count).arg(directorySize));
        return failure;
    }
    archive.m_entries.reserve(count);
    const char *bytes = directory.constData();
    // The entries start after the count, and are kept where they were read.
    qint64 at = 4;
    const qint64 end = directorySize;
    for (quint32 entry = 0; entry < count; ++entry) {
        if (at + EntryFixedBytes > end) {
            failure = Failure::ofFile(path, Failure::Step::Directory,
                                      QStringLiteral("entry %1 runs past the directory").arg(entry + 1));
            return failure;
        }
        const quint32 nameLength = numberAt(bytes + at);
        if (nameLength == 0 || nameLength > MaxNameLength) {
            failure = Failure::ofFile(path, Failure::Step::Directory,
                                      QStringLiteral("entry %1 has a name of %2 bytes").arg(entry + 1).arg(nameLength));
            return failure;
        }
        if (at + EntryFixedBytes + nameLength > end) {
            failure = Failure::ofFile(path, Failure::Step::Directory,
                                      QStringLiteral("the name of entry %1 runs past the directory").arg(entry + 1));
            return failure;
        }
        archive.m_entries.push_back(quint32(at));
        at += EntryFixedBytes + nameLength;
    }
    archive.m_directory = std::move(directory);
    return archive;
}

QByteArrayView GameArchive::storedName(qsizetype entry) const
{
    const char *at = m_directory.constData() + m_entries[std::size_t(entry)];
    return QByteArrayView(at + 4, qsizetype(numberAt(at)));
}

QString GameArchive::name(qsizetype entry) const
{
    QString text = FileNameBytes::decodePath(storedName(entry));
    text.replace(u'\\', u'/');
    return text;
}

GameArchive::Fields GameArchive::fieldsOf(qsizetype entry) const
{
    const QByteArrayView name = storedName(entry);
    const char *after = name.constData() + name.size();
    return {after[0] != 0, numberAt(after + 1), numberAt(after + 5), numberAt(after + 9)};
}

quint32 GameArchive::realSize(qsizetype entry) const
{
    return fieldsOf(entry).realSize;
}

bool GameArchive::isPacked(qsizetype entry) const
{
    return fieldsOf(entry).packed;
}

qsizetype GameArchive::find(QByteArrayView path) const
{
    const std::array<char, 256> &table = foldTable();
    const auto fold = [&table](char c) { return table[quint8(c)]; };
    qsizetype best = -1;
    QByteArrayView bestName;
    const char *wanted = path.constData();
    const qsizetype length = path.size();
    for (qsizetype entry = 0; entry < count(); ++entry) {
        const char *at = m_directory.constData() + m_entries[std::size_t(entry)];
        if (qsizetype(numberAt(at)) != length)
            continue;
        const char *name = at + 4;
        // From the end: names in one folder differ there first.
        qsizetype i = length;
        while (i > 0 && fold(name[i - 1]) == fold(wanted[i - 1]))
            --i;
        if (i > 0)
            continue;
        bool exact = true;
        for (qsizetype k = 0; k < length && exact; ++k)
            exact = name[k] == wanted[k] || fold(name[k]) == '/';
        if (exact)
            return entry;
        const QByteArrayView candidate(name, length);
        if (best < 0
            || std::lexicographical_compare(candidate.begin(), candidate.end(), bestName.begin(), bestName.end(),
                                            [](char a, char b) { return quint8(a) < quint8(b); })) {
            best = entry;
            bestName = candidate;
        }
    }
    return best;
}

std::vector<quint32> GameArchive::sortedEntries() const
{
    std::vector<quint32> order(m_entries.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = quint32(i);
    std::sort(order.begin(), order.end(), [this](quint32 a, quint32 b) {
        const QByteArrayView first = storedName(a);
        const QByteArrayView second = storedName(b);
        if (const int folded = compareFolded(first, second); folded != 0)
            return folded < 0;
        if (const int bytes = first.compare(second); bytes != 0)
            return bytes < 0;
        return a < b;
    });
    return order;
}

int GameArchive::compareFolded(QByteArrayView a, QByteArrayView b)
{
    const std::array<char, 256> &table = foldTable();
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const quint8 x = quint8(table[quint8(a[i])]);
        const quint8 y = quint8(table[quint8(b[i])]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

Result<QByteArray> GameArchive::read(qsizetype entry, qint64 maxSize) const
{
    Failure failure;
    const Fields fields = fieldsOf(entry);
    if (fields.realSize > maxSize) {
        failure = Failure::ofFile(
            m_path, Failure::Step::Size,
            QStringLiteral("%1 bytes, larger than the limit of %2 bytes").arg(fields.realSize).arg(maxSize));
        return failure;
    }
    if (!fields.packed && fields.packedSize != fields.realSize) {
        failure = Failure::ofFile(
            m_path, Failure::Step::Size,
            QStringLiteral("stored as %1 bytes, but its size is %2").arg(fields.packedSize).arg(fields.realSize));
        return failure;
    }
    // A zlib stream is hardly larger than what it holds; this bounds what
    // is read for an entry whose sizes lie.
    if (fields.packed && fields.packedSize > maxSize + maxSize / 8 + 1024) {
        failure = Failure::ofFile(m_path, Failure::Step::Size,
                                  QStringLiteral("packed as %1 bytes, larger than the limit of %2 bytes allows")
                                      .arg(fields.packedSize)
                                      .arg(maxSize));
        return failure;
    }
    if (qint64(fields.offset) + fields.packedSize > m_directoryStart) {
        failure = Failure::ofFile(m_path, Failure::Step::Size,
                                  QStringLiteral("its %1 bytes at offset %2 do not lie before the directory at %3")
                                      .arg(fields.packedSize)
                                      .arg(fields.offset)
                                      .arg(m_directoryStart));
        return failure;
    }
    ArchiveFile file;
    if (!file.open(m_path, failure))
        return failure;
    if (file.size() != m_fileSize) {
        failure = Failure::ofFile(m_path, Failure::Step::Read,
                                  QStringLiteral("the archive changed since its directory was read"));
        return failure;
    }
    try {
        QByteArray bytes(qsizetype(fields.packedSize), Qt::Uninitialized);
        RegularFile::prefault(bytes);
        if (!file.readAt(fields.offset, bytes.data(), fields.packedSize, failure))
            return failure;
        if (!fields.packed)
            return bytes;
        std::optional<QByteArray> content = inflated(bytes, fields.realSize, failure);
        if (!content) {
            failure.path = m_path;
            return failure;
        }
        return std::move(*content);
    } catch (const std::bad_alloc &) {
        failure = Failure::ofFile(m_path, Failure::Step::Read, QStringLiteral("not enough memory"));
        return failure;
    }
}

struct GameArchive::StartReader::Open
{
    ArchiveFile file;
    z_stream stream{};
    const ZlibCalls *zlib = nullptr; // once the stream is ready
    QByteArray packed;

    ~Open()
    {
        if (zlib)
            zlib->inflateEnd(&stream);
    }
};

GameArchive::StartReader::StartReader(const GameArchive &archive) : m_archive(archive)
{
}

GameArchive::StartReader::~StartReader() = default;

qsizetype GameArchive::StartReader::read(qsizetype entry, char *bytes, qsizetype count)
{
    const Fields fields = m_archive.fieldsOf(entry);
    if ((!fields.packed && fields.packedSize != fields.realSize)
        || qint64(fields.offset) + fields.packedSize > m_archive.m_directoryStart)
        return -1;
    const qsizetype wanted = std::min<qsizetype>(count, qsizetype(fields.realSize));
    if (wanted <= 0)
        return 0;
    Failure failure;
    if (!m_open && !m_failed) {
        auto opened = std::make_unique<Open>();
        m_failed = !opened->file.open(m_archive.m_path, failure) || opened->file.size() != m_archive.m_fileSize;
        if (!m_failed)
            m_open = std::move(opened);
    }
    if (m_failed)
        return -1;
    Open &open = *m_open;
    if (!fields.packed)
        return open.file.readAt(fields.offset, bytes, wanted, failure) ? wanted : -1;

    if (!open.zlib) {
        QString unloaded;
        const ZlibCalls *zlib = ZlibCalls::get(unloaded);
        if (!zlib || zlib->inflateInit_(&open.stream, ZLIB_VERSION, int(sizeof open.stream)) != Z_OK)
            return -1;
        open.zlib = zlib;
    } else if (open.zlib->inflateReset(&open.stream) != Z_OK) {
        return -1;
    }
    open.stream.next_out = reinterpret_cast<Bytef *>(bytes);
    open.stream.avail_out = uInt(wanted);
    // The start of a stream unpacks from the start of its bytes: a few
    // hundred give an item's first bytes; more are read only when needed.
    constexpr quint32 Step = 512;
    constexpr quint32 MaxPackedStart = 64 * 1024;
    quint32 read = 0;
    while (open.stream.avail_out > 0 && read < std::min(fields.packedSize, MaxPackedStart)) {
        const quint32 part =
            std::min({Step << std::min(read / Step, 6u), fields.packedSize - read, MaxPackedStart - read});
        open.packed.resize(qsizetype(part));
        if (!open.file.readAt(qint64(fields.offset) + read, open.packed.data(), part, failure))
            return -1;
        read += part;
        open.stream.next_in = reinterpret_cast<Bytef *>(open.packed.data());
        open.stream.avail_in = uInt(part);
        const int result = open.zlib->inflate(&open.stream, Z_SYNC_FLUSH);
        if (result == Z_STREAM_END)
            break;
        if (result != Z_OK && result != Z_BUF_ERROR)
            return -1;
    }
    const qsizetype got = wanted - qsizetype(open.stream.avail_out);
    return got == wanted ? got : -1;
}

qsizetype GameArchive::readStart(qsizetype entry, char *bytes, qsizetype count) const
{
    return StartReader(*this).read(entry, bytes, count);
}

qint64 GameArchive::indexBytes() const
{
    return qint64(sizeof *this) + m_directory.capacity() + qint64(m_entries.capacity() * sizeof(quint32));
}
