/*
 * Starts partsprite_peak_of on the program in a forked child, reads the helper's one-line report
 * through a pipe, and parses it into a ProcessPeak.
 */
#include "support/ProcessPeak.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace partsprite::test {

std::optional<ProcessPeak> processPeak(const std::string& peakOf, const std::string& program,
                                       const std::vector<std::string>& arguments) {
    // The helper's path fills argv[0] and the program and its arguments follow; execv takes
    // non-const pointers and needs a null at the end.
    std::vector<char*> argv{const_cast<char*>(peakOf.c_str()), const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    int report[2];
    if (pipe(report) != 0) {
        return std::nullopt;
    }
    const pid_t child = fork();
    if (child == 0) {
        // Only standard output goes into the pipe; the helper's own errors still reach the
        // caller's stderr.
        dup2(report[1], STDOUT_FILENO);
        close(report[0]);
        close(report[1]);
        execv(peakOf.c_str(), argv.data());
        _exit(127);
    }
    // The parent must close its write end, or read would never see end of file.
    close(report[1]);
    std::string text;
    char buffer[256];
    // child > 0 skips the read when fork failed.
    for (ssize_t got = 0; child > 0 && (got = read(report[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(report[0]);
    int status = 0;
    // A nonzero exit from the helper (2 on its own errors, 127 when exec failed) means there is no
    // report to parse.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    ProcessPeak peak;
    if (std::sscanf(text.c_str(), "%ld %d %ld", &peak.peakKiB, &peak.status, &peak.residentAtFork) != 3) {
        return std::nullopt;
    }
    return peak;
}

} // namespace partsprite::test
