#include "data/HeldSignals.h"

#include <pthread.h>

namespace partsprite {

sigset_t HeldSignals::interruptions() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

HeldSignals::HeldSignals() {
    // The thread's mask, not the process's: the editor runs the library's threads beside its own.
    const sigset_t held = interruptions();
    pthread_sigmask(SIG_BLOCK, &held, &before);
}

HeldSignals::~HeldSignals() {
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

} // namespace partsprite
