/*
 * Builds the child's argument list and file actions first, then times posix_spawn plus waitpid on
 * a steady clock. The child changes into the folder and writes its output and messages to
 * truncated files. A child that could not be started, or that was killed rather than exiting,
 * gives ended false and exitCode -1.
 */
#include "ToolRun.h"

#include <QFile>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <vector>

extern char **environ;

ToolRun::Result ToolRun::run(const QString &program, const QStringList &arguments, const QString &folder,
                             const QString &output, const QString &errors)
{
    // Everything the child needs is made before the clock starts.
    std::vector<QByteArray> texts;
    texts.reserve(std::size_t(arguments.size()) + 1);
    texts.push_back(QFile::encodeName(program));
    for (const QString &argument : arguments)
        texts.push_back(QFile::encodeName(argument));
    // The pointers point into texts, so texts must outlive the spawn.
    std::vector<char *> argv;
    argv.reserve(texts.size() + 1);
    for (QByteArray &text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    const QByteArray folderName = QFile::encodeName(folder);
    const QByteArray outputName = QFile::encodeName(output);
    const QByteArray errorsName = QFile::encodeName(errors);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in order, so relative output and error paths resolve inside the folder.
    posix_spawn_file_actions_addchdir_np(&actions, folderName.constData());
    posix_spawn_file_actions_addopen(&actions, 1, outputName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errorsName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    Result result;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    // posix_spawn does no PATH search, so the program must be given as a path.
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    int status = 0;
    // When the spawn fails, waitpid is skipped, so seconds covers only the failed start.
    const bool waited = spawned == 0 && waitpid(child, &status, 0) == child;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    result.ended = waited && WIFEXITED(status);
    result.exitCode = result.ended ? WEXITSTATUS(status) : -1;
    return result;
}
