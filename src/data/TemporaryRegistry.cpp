#include "data/TemporaryRegistry.h"

#include "data/HeldSignals.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <system_error>

namespace partsprite {

namespace {

// A slot's life: free, then being filled (which a handler skips, as its name is not whole yet),
// then entered. Atomics that need no lock, so that a handler reads them as any code does.
enum Slot : int { freeSlot, filling, entered };

struct Entry {
    std::atomic<int> state{freeSlot};
    char path[PATH_MAX] = {};
};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only read lock-free atomics");

// Fixed storage, as a handler may not allocate; a static of trivial parts, made before main.
std::array<Entry, TemporaryRegistry::slots> registry;

constexpr std::array<int, 3> caught{SIGINT, SIGTERM, SIGHUP};
// The actions in place before ours, taken again after the temporaries are gone: the default ends
// the process with the signal, the library's own handler (the editor's window) shuts it down.
std::array<struct sigaction, caught.size()> earlier{};

void removeEntered(int signal) {
    const int saved = errno;
    for (Entry& entry : registry) {
        if (entry.state.load() == entered) {
            ::unlink(entry.path);
        }
    }
    for (std::size_t i = 0; i < caught.size(); ++i) {
        if (caught[i] == signal) {
            ::sigaction(signal, &earlier[i], nullptr);
        }
    }
    // Pending until this handler returns and the signal is let through again, then taken with the
    // earlier action, so that the process ends as the signal would have ended it.
    ::raise(signal);
    errno = saved;
}

} // namespace

void TemporaryRegistry::removeOnSignals() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action {};
        action.sa_handler = &removeEntered;
        // One interruption at a time: a second one waits until the first has removed every file.
        action.sa_mask = HeldSignals::interruptions();
        for (std::size_t i = 0; i < caught.size(); ++i) {
            ::sigaction(caught[i], nullptr, &earlier[i]);
            // A signal the user had ignored (SIGHUP under nohup) does not end the run, so it
            // removes nothing either.
            if (earlier[i].sa_handler != SIG_IGN) {
                ::sigaction(caught[i], &action, nullptr);
            }
        }
    });
}

int TemporaryRegistry::enter(const std::filesystem::path& temporary) {
    std::error_code failure;
    const std::filesystem::path whole = std::filesystem::absolute(temporary, failure);
    const std::string& name = failure ? temporary.native() : whole.native();
    if (name.size() >= PATH_MAX) {
        return -1;
    }
    for (int slot = 0; slot < slots; ++slot) {
        Entry& entry = registry[static_cast<std::size_t>(slot)];
        int expected = freeSlot;
        if (entry.state.compare_exchange_strong(expected, filling)) {
            std::memcpy(entry.path, name.c_str(), name.size() + 1);
            entry.state.store(entered);
            return slot;
        }
    }
    return -1;
}

void TemporaryRegistry::leave(int slot) {
    if (slot >= 0 && slot < slots) {
        registry[static_cast<std::size_t>(slot)].state.store(freeSlot);
    }
}

} // namespace partsprite
