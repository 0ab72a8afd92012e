// Starts a program, waits for its end and prints on one line the wall time
// in seconds, its peak resident memory in KiB, its exit status, and the
// seconds from its start until its main window was shown (-1 when it did
// not say).
//
// The benchmark runs programs through this small process because a child
// of a large process is charged that process's memory as its peak: the
// kernel keeps the largest resident size a process had up to exec, and a
// spawned child has the parent's memory until then.
//
// The program says when its window is shown by writing the monotonic clock,
// in nanoseconds, to the file descriptor named in PW_SHOWN_FD.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char **environ;

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s program [arguments]\n", argv[0]);
        return 2;
    }
    int shown[2];
    if (pipe(shown) != 0)
        return 1;
    std::string shownVariable = "PW_SHOWN_FD=" + std::to_string(shown[1]);
    std::vector<char *> environment;
    for (char **variable = environ; *variable; ++variable)
        environment.push_back(*variable);
    environment.push_back(shownVariable.data());
    environment.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, shown[0]);
    timespec started{};
    clock_gettime(CLOCK_MONOTONIC, &started);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[1], &actions, nullptr, argv + 1, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    close(shown[1]);
    if (spawned != 0)
        return 1;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return 1;
    const auto end = std::chrono::steady_clock::now();

    char said[64] = {};
    const ssize_t got = read(shown[0], said, sizeof said - 1);
    close(shown[0]);
    double shownSeconds = -1;
    if (got > 0) {
        const long long shownAt = std::atoll(said);
        const long long startedAt = static_cast<long long>(started.tv_sec) * 1000000000LL + started.tv_nsec;
        shownSeconds = static_cast<double>(shownAt - startedAt) / 1e9;
    }
    const int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf("%.9f %ld %d %.9f\n", std::chrono::duration<double>(end - start).count(), usage.ru_maxrss, exitStatus,
                shownSeconds);
    return 0;
}
