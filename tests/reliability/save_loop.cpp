// Starts savers: processes that save an item file and pro_item.msg over and
// over, the way the editor saves them, until they are killed.
// tst_killed_saves kills each one at a random moment.
//
// Usage: save_loop <folder>
// The folder holds item.a, item.b, msg.a and msg.b, the two contents that are
// written in turn to <folder>/item.pro and <folder>/pro_item.msg.
//
// For every line "start" on stdin a saver process is forked and its process
// id printed on stdout; once the saver has ended, how it ended is printed:
// "killed" for SIGKILL, else "ended <status>". End of input ends save_loop.
// Forking keeps a kill cheap: starting a fresh program costs far more than
// the saves the test wants to interrupt.
#include "messages/CodePage.h"
#include "messages/MessageFile.h"
#include "messages/MessageLines.h"
#include "record/ProtoBuffer.h"
#include "record/ProtoFile.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <optional>

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::optional<QByteArray> readWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_loop <folder>\n");
        return 1;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const CodePage codePage = CodePage::named(QStringLiteral("windows-1252"));

    ProtoBuffer items[2];
    MessageLines messages[2];
    for (int k = 0; k < 2; ++k) {
        const QString suffix = k == 0 ? QStringLiteral("a") : QStringLiteral("b");
        const std::optional<QByteArray> item = readWhole(folder.filePath(QStringLiteral("item.") + suffix));
        const std::optional<QByteArray> text = readWhole(folder.filePath(QStringLiteral("msg.") + suffix));
        if (!item || !text) {
            std::fprintf(stderr, "save_loop: missing contents in %s\n", argv[1]);
            return 1;
        }
        items[k].assign(*item);
        const std::optional<MessageLines> lines = MessageLines::fromBytes(*text, codePage);
        // The test compares the files with these bytes, so they must survive
        // the round trip through the lines unchanged.
        if (!lines || lines->toBytes() != *text) {
            std::fprintf(stderr, "save_loop: msg.%s does not round-trip\n", qPrintable(suffix));
            return 1;
        }
        messages[k] = *lines;
    }

    const QString itemPath = folder.filePath(QStringLiteral("item.pro"));
    char command[64];
    unsigned savers = 0;
    while (std::fgets(command, sizeof command, stdin)) {
        if (std::strcmp(command, "start\n") != 0) {
            std::fprintf(stderr, "save_loop: unknown command %s", command);
            return 1;
        }
        std::fflush(stdout);
        // Savers take turns at the content they write first, and every other
        // pair of them saves pro_item.msg before the item file, so that a kill
        // during a saver's first save may leave either content in either file.
        ++savers;
        const bool messageFirst = (savers / 2) % 2 == 1;
        const pid_t saver = ::fork();
        if (saver < 0) {
            std::perror("save_loop: fork");
            return 1;
        }
        if (saver == 0) {
            // Any failed save ends the loop, after its line on standard
            // error: the test then sees an exit instead of its kill.
            for (unsigned round = savers;; ++round) {
                const int k = int(round % 2);
                const auto saveItem = [&] { return bool(WriteProtoFile(itemPath, items[k])); };
                const auto saveText = [&] {
                    return bool(WriteMessageFile(MessageFile::pathIn(folder.path()), messages[k]));
                };
                const bool saved = messageFirst ? saveText() && saveItem() : saveItem() && saveText();
                if (!saved)
                    ::_exit(2);
            }
        }
        std::printf("%d\n", int(saver));
        std::fflush(stdout);
        int status = 0;
        if (::waitpid(saver, &status, 0) != saver) {
            std::perror("save_loop: waitpid");
            return 1;
        }
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            std::printf("killed\n");
        else
            std::printf("ended %d\n", status);
        std::fflush(stdout);
    }
    return 0;
}
