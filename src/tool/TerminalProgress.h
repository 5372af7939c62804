#pragma once

#include <chrono>
#include <cstddef>
#include <ostream>
#include <string>

namespace partsprite {

/// "LABEL: DONE of TOTAL" on one line of a terminal, rewritten in place, once work has run for a
/// second; nothing at all when the stream is not a terminal, so that scripts stay quiet.
class TerminalProgress {
public:
    /// Shows on `out` (not owned) when `terminal`; `label` names what is counted ("frames drawn").
    TerminalProgress(std::ostream& out, bool terminal, std::string label)
        : stream(out), shown(terminal), what(std::move(label)) {}
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;
    /// Ends the line, if one was shown.
    ~TerminalProgress();

    void update(std::size_t done, std::size_t total);

private:
    using Clock = std::chrono::steady_clock;

    std::ostream& stream;
    bool shown = false;
    std::string what;
    Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    bool written = false;
};

} // namespace partsprite
