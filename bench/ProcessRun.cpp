/*
 * Runs a program through a launcher with the child's standard output piped back. It waits for the
 * child and reads four numbers from what it printed.
 */
#include "ProcessRun.h"

#include <QFile>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

extern char **environ;

ProcessRun::Result ProcessRun::run(const QString &launcher, const QString &program, const QStringList &arguments)
{
    Result result;
    // The launcher is both the executable and argv[0], and the program is its first argument.
    // posix_spawn does not search PATH, so the launcher must be given as a path.
    std::vector<QByteArray> words = {QFile::encodeName(launcher), QFile::encodeName(program)};
    for (const QString &argument : arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard output becomes the pipe's write end and the read end is closed.
    // Standard error is inherited.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end straight away; otherwise read would never see end-of-file
    // and the loop below would block.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return result;
    }

    QByteArray line;
    char buffer[256];
    // Reads every byte until end-of-file before waiting, so the child cannot stall on a full pipe.
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
        line.append(buffer, got);
    close(out[0]);
    int status = 0;
    // Counts as launched only when the launcher exits normally with status 0.
    const bool launched = waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;

    int exitStatus = -1;
    // Expects "seconds peakKiB status shownSeconds", for example "1.25 84000 0 0.93". ok is set
    // only when all four are parsed; it then requires a reported status of 0 and a shown time
    // above zero.
    if (launched
        && std::sscanf(line.constData(), "%lf %ld %d %lf", &result.seconds, &result.peakKiB, &exitStatus,
                       &result.shownSeconds)
            == 4)
        result.ok = exitStatus == 0 && result.shownSeconds > 0;
    return result;
}
