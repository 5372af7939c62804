#include "tool/TerminalProgress.h"

namespace partsprite {

TerminalProgress::~TerminalProgress() {
    if (written) {
        stream << '\n' << std::flush;
    }
}

void TerminalProgress::update(std::size_t done, std::size_t total) {
    if (!shown) {
        return;
    }
    const Clock::time_point now = Clock::now();
    // A tenth of a second between lines is smooth to the eye and costs nothing.
    if (now - start < std::chrono::seconds(1) ||
        (written && now - last < std::chrono::milliseconds(100) && done < total)) {
        return;
    }
    last = now;
    written = true;
    stream << '\r' << what << ": " << done << " of " << total << std::flush;
}

} // namespace partsprite
