/*
 * Adds a new item to a game in two stages: plan() reads the item list and pro_item.msg (loose
 * copy, else archived) into Change records, takes the next number from the list's last non-blank
 * line, and works out every byte to write, refusing before anything is touched. commit() must get
 * a plan from plan(): it checks both files still hold their planned bytes, then writes the item
 * file, the list and the messages in that order. Each write registers an undo step in an Undo,
 * whose destructor replays them in reverse unless done() was reached. dropKeptCopies() then
 * removes the links kept for undo.
 */
#include "catalogues/NewGameItem.h"

#include "catalogues/GameData.h"
#include "core/FileNameBytes.h"
#include "core/FileReport.h"
#include "core/PathBytes.h"
#include "core/RegularFile.h"
#include "core/SafeFileWriter.h"
#include "gamefiles/GameMessages.h"
#include "messages/MessageFile.h"
#include "messages/MessageKey.h"
#include "messages/MessageLines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <functional>
#include <vector>

#ifdef Q_OS_WIN
#include <QFile>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

using Step = Failure::Step;

// Spaces, tabs and CR alone make a line blank, and an empty line is blank too, so withListLine
// never numbers a trailing line of whitespace.
bool isBlank(QByteArrayView line)
{
    for (const char c : line) {
        if (c != ' ' && c != '\t' && c != '\r')
            return false;
    }
    return true;
}

// The first line end the bytes use; CR LF where they have none.
QByteArray lineEndOf(const QByteArray &bytes)
{
    // Only the first LF decides: in "a\r\nb\n" it sits at 2 with a CR before it, so CR LF is used;
    // an LF at index 0 has nothing before it and gives LF.
    const qsizetype lf = bytes.indexOf('\n');
    if (lf < 0)
        return "\r\n";
    return lf > 0 && bytes.at(lf - 1) == '\r' ? QByteArray("\r\n") : QByteArray("\n");
}

// A text for a line of the game's files: one line, in the code page.
std::optional<QByteArray> lineText(const QString &text, const CodePage &codePage, QString &why)
{
    if (text.contains(u'\n') || text.contains(u'\r')) {
        why = QStringLiteral("it holds a line break");
        return std::nullopt;
    }
    QByteArray bytes = codePage.encode(text);
    // Encoding and decoding back must give the same text; a character the code page lacks comes
    // back different, so it is refused here rather than written altered.
    if (codePage.decode(bytes) != text) {
        why = QStringLiteral("%1 cannot hold all of its characters").arg(codePage.name());
        return std::nullopt;
    }
    return bytes;
}

// What a file the plan changes holds now: its loose copy, else the game's
// archived file.
Result<NewGameItem::Change> changeOf(const GameFiles &files, const QString &loosePath, const QString &relative,
                                     qint64 maxSize)
{
    NewGameItem::Change change;
    change.path = loosePath;
    // The identity is taken from the path before the read and handed to it.
    change.identity = FileIdentity::of(loosePath);
    change.existed = PathBytes::kindOf(loosePath) != PathBytes::Kind::Missing;
    if (change.existed) {
        Result<QByteArray> bytes = RegularFile::read(loosePath, maxSize, &change.identity);
        if (!bytes)
            return bytes.failure();
        change.before = std::move(*bytes);
    } else {
        const GameFiles::Found found = files.find(relative);
        // With no loose copy, only an archived file can be the starting bytes; a file missing
        // everywhere is refused.
        if (found.where != GameFiles::Found::Where::Archive)
            return Failure::ofFile(loosePath, Step::Open, QStringLiteral("the game has no such file"));
        Result<QByteArray> bytes = files.read(found, maxSize);
        if (!bytes)
            return bytes.failure();
        change.before = std::move(*bytes);
    }
    // A failed check matters only for a loose file that exists; a missing one has its folders made
    // and is written at commit.
    if (Result<void> writable = SafeFileWriter::check(loosePath); !writable && change.existed)
        return writable.failure();
    return change;
}

// Whether the file is still as the plan read it.
bool unchanged(const NewGameItem::Change &change, qint64 maxSize)
{
    // A file that was missing must still be missing; one that existed must read back byte for
    // byte, and a failed read counts as changed.
    if (!change.existed)
        return PathBytes::kindOf(change.path) == PathBytes::Kind::Missing;
    const Result<QByteArray> now = RegularFile::read(change.path, maxSize);
    return now && *now == change.before;
}

// What commit() did so far, undone unless the whole of it succeeded.
class Undo
{
public:
    ~Undo()
    {
        if (m_done)
            return;
        // Reverse order undoes the last write first; folders were added outermost first, so the
        // deepest is removed first while the ones above it are empty again.
        for (auto it = m_steps.rbegin(); it != m_steps.rend(); ++it)
            (*it)();
    }
    void add(std::function<void()> step) { m_steps.push_back(std::move(step)); }
    void done() { m_done = true; }

private:
    std::vector<std::function<void()>> m_steps;
    bool m_done = false;
};

bool removeFile(const QString &path)
{
#ifdef Q_OS_WIN
    return QFile::remove(path);
#else
    return ::unlink(FileNameBytes::encodePath(path).constData()) == 0;
#endif
}

// Makes the folder and those above it that are missing; each one made is
// removed again by undo.
bool makeFolders(const QString &folder, Undo &undo)
{
    QStringList missing;
    // Walks up until a path exists; prepending keeps the outermost first. With /g existing and
    // folder /g/proto/items, missing becomes /g/proto then /g/proto/items. The root is its own
    // parent, which ends the walk.
    for (QString step = QDir::cleanPath(folder); PathBytes::kindOf(step) == PathBytes::Kind::Missing;) {
        missing.prepend(step);
        const QString parent = QFileInfo(step).path();
        if (parent == step)
            break;
        step = parent;
    }
    for (const QString &made : missing) {
        // A failure midway leaves the folders made so far in undo, so the caller's Undo removes
        // them.
        if (!PathBytes::makeFolders(made))
            return false;
        undo.add([made] { QDir().rmdir(made); });
    }
    return true;
}

// A new file of exactly the bytes, flushed to the disk; never over an
// existing one.
Result<void> writeNewFile(const QString &path, const QByteArray &bytes)
{
#ifdef Q_OS_WIN
    QFile file(path);
    // NewOnly makes open fail when the name exists, so no file is ever written over.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return Failure::ofFile(path, Step::Create, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const Failure failure = Failure::ofFile(path, Step::Write, file.errorString());
        file.close();
        // The partly written file is removed so no short item is left behind.
        file.remove();
        return failure;
    }
    return {};
#else
    const QByteArray encoded = FileNameBytes::encodePath(path);
    // O_EXCL refuses any existing entry at the name, including a link.
    const int fd = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return Failure::ofFile(path, Step::Create, FileReport::systemReason(errno));
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, std::size_t(bytes.size() - written));
        // An interrupted write is retried; zero bytes written also ends the loop so it cannot
        // spin.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    // errno is saved before fsync and close can overwrite it.
    const int writeError = errno;
    const bool flushed = written == bytes.size() && ::fsync(fd) == 0;
    const int flushError = errno;
    const bool closed = ::close(fd) == 0;
    if (written == bytes.size() && flushed && closed)
        return {};
    ::unlink(encoded.constData());
    // Short write: the write's errno; else a failed fsync: the saved flush errno; else close
    // failed and errno is its own.
    const int error = written != bytes.size() ? writeError : flushed ? errno : flushError;
    return Failure::ofFile(path, written != bytes.size() ? Step::Write : Step::Flush, FileReport::systemReason(error));
#endif
}

// Replaces a file of the plan; undo puts back the old one: by its name kept
// in a link beside it, which needs no room on the disk, or where links
// cannot be made, by writing its old bytes.
Result<void> replaceFile(const NewGameItem::Change &change, Undo &undo)
{
    // A file that did not exist is made after its folders, and undo deletes it.
    if (!change.existed) {
        if (!makeFolders(QFileInfo(change.path).absolutePath(), undo))
            return Failure::ofFile(change.path, Step::Create, QStringLiteral("its folder could not be made"));
        if (Result<void> written = SafeFileWriter::replace(change.path, change.after); !written)
            return written;
        const QString path = change.path;
        undo.add([path] { removeFile(path); });
        return {};
    }
#ifndef Q_OS_WIN
    const QByteArray encoded = FileNameBytes::encodePath(change.path);
    // The process id in the name keeps two running copies of the program from sharing a kept link.
    const QByteArray kept = encoded + ".pw-undo-" + QByteArray::number(QCoreApplication::applicationPid());
    ::unlink(kept.constData());
    // A leftover link of the same name was removed just before, since link() fails on an existing
    // name; undo renames the kept link back over the path.
    if (::link(encoded.constData(), kept.constData()) == 0) {
        if (Result<void> written = SafeFileWriter::replace(change.path, change.after); !written) {
            ::unlink(kept.constData());
            return written;
        }
        undo.add([encoded, kept] { ::rename(kept.constData(), encoded.constData()); });
        return {};
    }
#endif
    // Where no link can be made the old bytes stay in memory and undo writes them back.
    if (Result<void> written = SafeFileWriter::replace(change.path, change.after); !written)
        return written;
    const QString path = change.path;
    const QByteArray before = change.before;
    // Nothing more can be done should this fail too; the failure returned names the file.
    undo.add([path, before] { (void)SafeFileWriter::replace(path, before); });
    return {};
}

// The links that kept the old files, once they are no longer needed.
void dropKeptCopies(const NewGameItem::Plan &plan)
{
#ifndef Q_OS_WIN
    // Only files that existed had a link made, so only their names are removed; this runs after
    // done(), so a failed removal changes no written file.
    for (const NewGameItem::Change *change : {&plan.list, &plan.messages}) {
        if (change->existed)
            ::unlink((FileNameBytes::encodePath(change->path) + ".pw-undo-"
                      + QByteArray::number(QCoreApplication::applicationPid()))
                         .constData());
    }
#else
    Q_UNUSED(plan);
#endif
}

} // namespace

namespace {

// The line of the list that names fileName, counting from 1; 0 for none.
int listLineOf(const QByteArray &list, const QString &fileName, const CodePage &codePage)
{
    // Lines are trimmed and compared without letter case, and numbered from 1 the way withListLine
    // counts them, so a match's number is its item number.
    const QStringList lines = GameData::linesOf(list, codePage);
    for (qsizetype line = 0; line < lines.size(); ++line) {
        if (lines.at(line).trimmed().compare(fileName, Qt::CaseInsensitive) == 0)
            return int(line + 1);
    }
    return 0;
}

} // namespace

bool NewGameItem::isListed(const GameFiles &files, const QString &fileName, const CodePage &codePage)
{
    const GameFiles::Found found = files.find(GameData::itemList());
    // No list anywhere, or one that cannot be read, counts as not listed.
    if (found.where == GameFiles::Found::Where::Nowhere)
        return false;
    const Result<QByteArray> list = files.read(found, GameFiles::MaxFileSize);
    return list && listLineOf(*list, fileName, codePage) > 0;
}

QByteArray NewGameItem::withListLine(const QByteArray &list, const QByteArray &name, int &number)
{
    // The lines as the game counts them: a last line without an end counts.
    qsizetype afterLast = 0; // just past the last line that is not blank, its end included
    bool lastHasEnd = true;
    int lines = 0;
    number = 0;
    for (qsizetype start = 0; start < list.size();) {
        const qsizetype lf = list.indexOf('\n', start);
        const qsizetype end = lf < 0 ? list.size() : lf + 1;
        ++lines;
        // The slice stops before the LF; a CR before it is blank to isBlank.
        if (!isBlank(QByteArrayView(list).sliced(start, (lf < 0 ? list.size() : lf) - start))) {
            number = lines;
            afterLast = end;
            lastHasEnd = lf >= 0;
        }
        start = end;
    }
    const QByteArray lineEnd = lineEndOf(list);
    // A last line without an end gets one before the name: "a\nb" becomes "a\nb\nc". An empty list
    // gives number 1 and the name followed by CR LF.
    QByteArray added = lastHasEnd ? name + lineEnd : lineEnd + name;
    ++number;
    QByteArray result = list;
    result.insert(afterLast, added);
    return result;
}

QByteArray NewGameItem::withMessageLines(const QByteArray &messages, const QByteArrayList &lines)
{
    const QByteArray lineEnd = lineEndOf(messages);
    QByteArray result = messages;
    // An unfinished last line is ended first so the added lines start on lines of their own.
    if (!result.isEmpty() && !result.endsWith('\n'))
        result += lineEnd;
    for (const QByteArray &line : lines)
        result += line + lineEnd;
    return result;
}

Result<NewGameItem::Plan> NewGameItem::plan(const GameFiles &files, const QString &messagePath,
                                            const CodePage &codePage, const Request &request)
{
    Plan plan;
    const QString itemFolder = files.loosePathFor(GameData::itemFolder());
    const auto refused = [&](const QString &path, Step step, const QString &why) {
        return Failure::ofFile(path, step, why);
    };
    // Bytes 0 to 7 are overwritten with the number and the text id below.
    if (request.source.size() < 8)
        return refused(QString(), Step::Size, QStringLiteral("the source item is shorter than 8 bytes"));
    QString why;
    const std::optional<QByteArray> name = lineText(request.name, codePage, why);
    if (!name)
        return refused(QString(), Step::Encode, QStringLiteral("the name cannot be written: ") + why);
    const std::optional<QByteArray> description = lineText(request.description, codePage, why);
    if (!description)
        return refused(QString(), Step::Encode, QStringLiteral("the description cannot be written: ") + why);

    Result<Change> list =
        changeOf(files, files.loosePathFor(GameData::itemList()), GameData::itemList(), GameFiles::MaxFileSize);
    if (!list)
        return list.failure();
    plan.list = std::move(*list);
    // The number first: the file's name may be made from it.
    int number = 0;
    // A dry call with an empty name only counts; the number is needed before the file name can be
    // made.
    withListLine(plan.list.before, QByteArray(), number);
    if (number > HighestNumber)
        return refused(
            plan.list.path, Step::Size,
            QStringLiteral("the new item would be number %1, past the highest, %2").arg(number).arg(HighestNumber));
    plan.number = number;
    plan.fileName =
        request.fileName.isEmpty() ? QString::number(number).rightJustified(8, u'0') + ".pro" : request.fileName;
    // Separators and dot names are refused so the file can only land in the item folder.
    if (plan.fileName.contains(u'/') || plan.fileName.contains(u'\\') || plan.fileName == u".."
        || plan.fileName == u".")
        return refused(plan.fileName, Step::Create, QStringLiteral("a file name, not a path, is needed"));
    const std::optional<QByteArray> fileName = lineText(plan.fileName, codePage, why);
    if (!fileName)
        return refused(plan.fileName, Step::Encode, QStringLiteral("the file name cannot be listed: ") + why);
    if (const int line = listLineOf(plan.list.before, plan.fileName, codePage); line > 0)
        return refused(plan.list.path, Step::Create,
                       QStringLiteral("the list holds %1 already, as item %2").arg(plan.fileName).arg(line));
    plan.list.after = withListLine(plan.list.before, *fileName, number);

    plan.itemPath = QDir::toNativeSeparators(QDir(itemFolder).filePath(plan.fileName));
    // The name must be free both as a loose file and anywhere the game finds files, archives
    // included.
    if (PathBytes::kindOf(plan.itemPath) != PathBytes::Kind::Missing
        || files.find(GameData::itemFolder() + u'/' + plan.fileName).where != GameFiles::Found::Where::Nowhere)
        return refused(plan.itemPath, Step::Create, QStringLiteral("the game has a file of that name already"));
    plan.itemBytes = request.source;
    // Both fields big-endian: number 532 writes 532 at 0x00 and text id 53200 at 0x04.
    qToBigEndian<quint32>(quint32(number), plan.itemBytes.data());
    qToBigEndian<quint32>(quint32(number) * 100, plan.itemBytes.data() + 4);

    Result<Change> messages = changeOf(files, messagePath, GameMessages::relativePath(), MessageFile::MaxFileSize);
    if (!messages)
        return messages.failure();
    plan.messages = std::move(*messages);
    const std::optional<MessageLines> lines = MessageLines::fromBytes(plan.messages.before, codePage);
    if (!lines)
        return refused(plan.messages.path, Step::Lines, QStringLiteral("it holds too many lines"));
    // Neither key may appear yet; the line reported is counted from 1.
    for (const qint32 key : {number * 100, number * 100 + 1}) {
        if (const int line = lines->firstLineWithKey(MessageKey::ofNumber(key)); line >= 0)
            return refused(plan.messages.path, Step::Lines,
                           QStringLiteral("its line %1 holds {%2} already").arg(line + 1).arg(key));
    }
    // Each added line is "{key}{}{text}", the name under N x 100 and the description under N x 100
    // + 1.
    const QByteArray nameKey = "{" + QByteArray::number(number * 100) + "}{}{";
    const QByteArray descriptionKey = "{" + QByteArray::number(number * 100 + 1) + "}{}{";
    plan.messages.after =
        withMessageLines(plan.messages.before, {nameKey + *name + "}", descriptionKey + *description + "}"});
    // The lines are parsed again so a file that would pass MaxLines is refused now rather than at
    // save.
    if (!MessageLines::fromBytes(plan.messages.after, codePage))
        return refused(plan.messages.path, Step::Lines,
                       QStringLiteral("two more lines would be more than it may hold, %1").arg(MessageLines::MaxLines));
    return plan;
}

Result<void> NewGameItem::commit(const Plan &plan)
{
    // Another program's change since the plan was made is caught here, before anything is written.
    if (!unchanged(plan.list, GameFiles::MaxFileSize))
        return Failure::ofFile(plan.list.path, Step::Write, QStringLiteral("another program changed it"));
    if (!unchanged(plan.messages, MessageFile::MaxFileSize))
        return Failure::ofFile(plan.messages.path, Step::Write, QStringLiteral("another program changed it"));
    // Declared before the first write so every early return below rolls back what was done.
    Undo undo;
    if (!makeFolders(QFileInfo(plan.itemPath).absolutePath(), undo))
        return Failure::ofFile(plan.itemPath, Step::Create, QStringLiteral("its folder could not be made"));
    // writeNewFile removes its own partial file, so the undo step is added only after it succeeds.
    if (Result<void> written = writeNewFile(plan.itemPath, plan.itemBytes); !written)
        return written;
    const QString itemPath = plan.itemPath;
    undo.add([itemPath] { removeFile(itemPath); });
    if (Result<void> written = replaceFile(plan.list, undo); !written)
        return written;
    if (Result<void> written = replaceFile(plan.messages, undo); !written)
        return written;
    // Marked done only after all three writes, so the kept links can be dropped and nothing is
    // undone.
    undo.done();
    dropKeptCopies(plan);
    return {};
}
