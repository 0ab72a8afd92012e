// The floor of protowright-cli show: a program that reads the files it is
// given, each whole, with the system's own calls, and does nothing else.
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    static char buffer[16384];
    long long bytes = 0;
    int unread = 0;
    for (int i = 1; i < argc; ++i) {
        const int fd = open(argv[i], O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            ++unread;
            continue;
        }
        for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
            bytes += got;
        close(fd);
    }
    return unread == 0 && bytes > 0 ? 0 : 1;
}
