// Starts a program, waits for its end and prints on one line the wall time
// in seconds, its peak resident memory in KiB and its exit status.
//
// The benchmark runs programs through this small process because a child
// of a large process is charged that process's memory as its peak: the
// kernel keeps the largest resident size a process had up to exec, and a
// spawned child has the parent's memory until then.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>

extern char **environ;

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s program [arguments]\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[1], nullptr, nullptr, argv + 1, environ) != 0)
        return 1;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return 1;
    const auto end = std::chrono::steady_clock::now();
    const int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf("%.9f %ld %d\n", std::chrono::duration<double>(end - start).count(), usage.ru_maxrss, exitStatus);
    return 0;
}
