#pragma once

#include <cstddef>
#include <string>

namespace partsprite {

/// One thing the check found in the data files, at a place in one of them.
struct Finding {
    enum class Severity { error, warning };

    std::string file;
    /// 1-based line and column (in bytes); both 0 when the finding belongs to the file as a whole.
    std::size_t line = 0;
    std::size_t column = 0;
    Severity severity = Severity::error;
    std::string message;
    /// The finding tells how the load reads the text (a token cut, dropped or taken for another,
    /// records made up or left unread), rather than how the data fits together: a save of what was
    /// loaded changes the file there.
    bool fromReading = false;
    /// The finding tells what the program itself does with the data (the sprite 1 it shows and
    /// swaps, the ids 1 to the count it assembles, the screen it draws on), rather than what the
    /// data means: a folder kept for other uses, a game's say, may leave it be, and
    /// `partsprite-tool export` is not stopped by it.
    bool aboutProgram = false;
};

} // namespace partsprite
