/*
 * Starts a command as a child process with a merged environment, stdin from /dev/null, and stdout
 * and stderr sent to a file or to /dev/null. The child runs in its own process group and working
 * directory, and can optionally receive one descriptor as descriptor 3. waitFor polls for the
 * child's end until a deadline and records the outcome. stop and the destructor signal the whole
 * group until the child has been reaped. runCommand starts a command and waits for it, and
 * readFile returns a file's contents.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace partsprite::test {

namespace {

// Copies the current environment into a map sorted by name, dropping any entry without '='. A
// change with a value sets or replaces its variable, and one without a value removes it.
std::vector<std::string> mergedEnvironment(const std::map<std::string, std::optional<std::string>>& changes) {
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        if (equals != std::string::npos) {
            variables[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    for (const auto& [name, value] : changes) {
        if (value) {
            variables[name] = *value;
        } else {
            variables.erase(name);
        }
    }
    std::vector<std::string> result;
    for (const auto& [name, value] : variables) {
        result.push_back(name + "=" + value);
    }
    return result;
}

// The pointers point into the strings, so those must outlive the result and must not be changed.
// The final null ends the array as argv and envp require.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (auto& text : texts) {
        result.push_back(text.data());
    }
    result.push_back(nullptr);
    return result;
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const Options& options) {
    // Local copies keep every string alive until posix_spawnp has used the pointers.
    std::vector<std::string> argumentTexts = arguments;
    std::vector<std::string> environmentTexts = mergedEnvironment(options.environment);
    std::vector<char*> argv = pointers(argumentTexts);
    std::vector<char*> envp = pointers(environmentTexts);
    const std::string output = options.outputFile.empty() ? "/dev/null" : options.outputFile.string();
    const std::string directory = options.workingDirectory.string();

    // posix_spawn rather than fork: the test process has threads, and spawn sets up the child
    // without running any of our code in it.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in order: descriptor 1 must already be open on the output file before it is
    // copied onto 2, so that stderr goes to the same place.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (options.descriptor3 >= 0) {
        posix_spawn_file_actions_adddup2(&actions, options.descriptor3, 3);
    }
    // This change of directory comes after the opens, so a relative output path is resolved
    // against the parent's directory and not the child's.
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    // Its own process group, so stopping it also stops anything it started.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's pid its group id. kill with -processId then reaches the whole
    // group.
    posix_spawnattr_setpgroup(&attributes, 0);
    const int result = posix_spawnp(&processId, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns an error number rather than setting errno, so that number is what gets
    // passed to strerror.
    if (result != 0) {
        throw std::runtime_error("cannot start " + arguments[0] + ": " + std::strerror(result));
    }
}

// If no status was recorded, the child may still be running, so stop kills its group and reaps it.
ChildProcess::~ChildProcess() {
    if (!status) {
        stop(SIGKILL);
    }
}

// Polls with WNOHANG every 20 ms until the child is reaped, waitpid fails, or the deadline passes.
// A timeout of zero still checks once. An exit gives its code, and a signal gives 128 plus its
// number, so SIGKILL yields 137. A recorded status is returned at once by any later call.
std::optional<int> ChildProcess::waitFor(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!status) {
        int raw = 0;
        const pid_t done = waitpid(processId, &raw, WNOHANG);
        if (done == processId) {
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        } else if (done < 0 || std::chrono::steady_clock::now() >= deadline) {
            break;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    return status;
}

// Sends the signal to the whole group and allows 2 seconds for the child to end. After that it
// sends SIGKILL and waits up to 5 seconds more.
void ChildProcess::stop(int signal) {
    if (status) {
        return;
    }
    kill(-processId, signal);
    if (!waitFor(std::chrono::seconds(2))) {
        kill(-processId, SIGKILL);
        waitFor(std::chrono::seconds(5));
    }
}

int runCommand(const std::vector<std::string>& arguments, const ChildProcess::Options& options,
               std::chrono::milliseconds timeout) {
    ChildProcess process(arguments, options);
    // -1 means the command had not finished within the timeout. The destructor then kills its
    // group.
    return process.waitFor(timeout).value_or(-1);
}

// A file that cannot be opened inserts no characters, so the result is an empty string.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::ostringstream content;
    content << stream.rdbuf();
    return content.str();
}

} // namespace partsprite::test
