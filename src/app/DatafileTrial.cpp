#include "app/DatafileTrial.h"

#include "app/DatafileCopy.h"
#include "app/DatafileWalk.h"

#include <allegro.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <thread>

namespace partsprite {

namespace {

constexpr std::chrono::seconds trialTime{10};
// Short enough to reach the pipe whole, and the parent reads it only once the child has ended.
constexpr std::size_t longestReport = 512;

} // namespace

DatafileTrial::DatafileTrial(const DatafileCopy& copy)
    : deadline(std::chrono::steady_clock::now() + trialTime) {
    if (!copy.isRead()) {
        answer = std::string();
        return;
    }
    int ends[2] = {-1, -1};
    if (pipe(ends) != 0) {
        answer = std::string(); // no probe to be had; the load itself will tell
        return;
    }
    child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        answer = std::string();
        return;
    }
    if (child == 0) {
        close(ends[0]);
        // The library's crash handlers would shut its X connection down, which the child shares
        // with the program; the child must die quietly instead.
        for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM, SIGINT, SIGQUIT}) {
            std::signal(signal, SIG_DFL);
        }
        // Whatever the library or a checker prints as the reader fails is not the program's.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDERR_FILENO);
        const std::string problem = DatafileWalk::problemInStored(copy.bytes());
        if (!problem.empty()) {
            const ssize_t written = write(ends[1], problem.data(), std::min(problem.size(), longestReport));
            _exit(written > 0 ? 2 : 1);
        }
        DATAFILE* data = load_datafile(copy.readerName().c_str());
        if (data == nullptr) {
            _exit(1);
        }
        unload_datafile(data);
        _exit(0);
    }
    close(ends[1]);
    report = ends[0];
}

DatafileTrial::~DatafileTrial() {
    if (child > 0) {
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
    }
    if (report >= 0) {
        close(report);
    }
}

std::string DatafileTrial::damage() {
    if (answer) {
        return *answer;
    }
    int status = 0;
    pid_t done = 0;
    bool hungUp = false;
    while ((done = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
        if (hungUp) {
            // Its files are closed and it is being reaped.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        // The child holds the only write end of the pipe, so the pipe hangs up as the child ends,
        // however it ends: waiting on that wakes us then, where a fixed slice would wake us up to a
        // slice late for every datafile read.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd end{report, 0, 0};
        const int ready = poll(&end, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 1)));
        if (ready > 0 && (end.revents & POLLHUP) != 0) {
            hungUp = true;
        } else if (ready > 0 || (ready < 0 && errno != EINTR)) {
            // No wait to be had on the pipe: the child is looked at in slices instead.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    char reported[longestReport];
    const ssize_t length = done == child ? read(report, reported, sizeof reported) : 0;
    close(report);
    report = -1;
    if (done != child) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        child = -1;
        answer = "reading it did not end within 10 s";
        return *answer;
    }
    child = -1;
    if (WIFSIGNALED(status)) {
        answer = "damaged or truncated (the library's reader cannot read it safely)";
    } else if (WEXITSTATUS(status) == 2 && length > 0) {
        answer = std::string(reported, static_cast<std::size_t>(length));
    } else {
        answer = WEXITSTATUS(status) == 0 ? std::string() : "not an Allegro datafile, or damaged";
    }
    return *answer;
}

} // namespace partsprite
