// partsprite_peak_of PROGRAM [ARGUMENT...]: runs PROGRAM with its output and errors to /dev/null
// and prints "PEAK STATUS RESIDENT": its peak resident memory in KiB, its exit status (-1 when it
// did not exit) and this process's own resident memory at the fork, in KiB.
//
// The system counts a process's peak across exec, from the copy of its parent's pages that fork
// gave it; a program forked by the benchmark, which holds the lists it measured, would carry the
// benchmark's size in its peak. Forked from this small process instead, it carries only this one.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

long residentKiB() {
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: partsprite_peak_of PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    const long resident = residentKiB();
    const pid_t child = fork();
    if (child == 0) {
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDOUT_FILENO);
        dup2(nowhere, STDERR_FILENO);
        execv(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) {
        std::perror("partsprite_peak_of");
        return 2;
    }
    std::printf("%ld %d %ld\n", usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1, resident);
    return 0;
}
