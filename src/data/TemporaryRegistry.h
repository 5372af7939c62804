#pragma once

#include <filesystem>

namespace partsprite {

/// The temporaries this process has open, kept where a signal handler can reach them: on SIGINT,
/// SIGTERM or SIGHUP each is removed before the signal's earlier action (the default: the process
/// ends) is taken again, so that an interrupted write leaves no half-written file behind. What a
/// crash leaves is for `StaleTemporaries::sweep`.
class TemporaryRegistry {
public:
    /// The most temporaries entered at once; one more is made all the same but not removed by a
    /// signal (a change of every file of a folder has fewer than ten).
    static constexpr int slots = 64;

    /// Installs the handlers, once per process; later calls do nothing. Programs that write files
    /// call it after the library has installed handlers of its own, which then still run after.
    static void removeOnSignals();

    /// Enters `temporary` (made relative names absolute), to be removed on a signal. Returns its
    /// slot for `leave`, or -1 when every slot is taken. Call it with `HeldSignals` alive between
    /// the file's creation and this, so that no signal falls between them.
    static int enter(const std::filesystem::path& temporary);
    /// Forgets the temporary of `slot` (-1 does nothing): call it once the file is renamed or
    /// removed, never before.
    static void leave(int slot);
};

} // namespace partsprite
