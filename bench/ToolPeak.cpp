#include "bench/ToolPeak.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace partsprite::bench {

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

std::optional<ToolPeak> toolPeak(const std::vector<std::string>& arguments) {
    std::vector<char*> argv{const_cast<char*>(PARTSPRITE_TOOL)};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    malloc_trim(0);
    ToolPeak peak;
    peak.residentAtFork = residentKiB();
    const pid_t child = fork();
    if (child == 0) {
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDOUT_FILENO);
        dup2(nowhere, STDERR_FILENO);
        execv(PARTSPRITE_TOOL, argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) {
        return std::nullopt;
    }
    peak.peakKiB = usage.ru_maxrss;
    peak.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return peak;
}

} // namespace partsprite::bench
