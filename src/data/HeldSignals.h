#pragma once

#include <signal.h>

namespace partsprite {

/// Keeps the interruptions a user sends (SIGINT, SIGTERM, SIGHUP) waiting while it lives, so that
/// a step that must not stop half-way (the renames of several files that are one change, a
/// temporary made and entered in `TemporaryRegistry`) ends before one is acted on. Only for steps
/// of bounded length: the signal is acted on when it ends.
class HeldSignals {
public:
    HeldSignals();
    ~HeldSignals();
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

    /// The signals held, as the handlers of `TemporaryRegistry` catch them.
    static sigset_t interruptions();

private:
    sigset_t before{};
};

} // namespace partsprite
