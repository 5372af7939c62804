#pragma once

#include "folder/Finding.h"
#include "folder/FindingSink.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace partsprite {

/// The findings of one text file on their way to a sink: each is held only until no finding
/// that comes before it can still be found, then handed on in file order with its line and
/// column. At one place, findings come in the order of their `Order`, then in the order added.
class OrderedFindings {
public:
    /// What a finding tells, which orders findings at one place; the last two are the findings
    /// about the program (Finding::aboutProgram).
    enum class Order : std::uint8_t {
        reading,      ///< what a read did
        recordCount,  ///< the records against the count
        records,      ///< what a record means
        assembledIds, ///< the ids the program assembles, and those it leaves out
        shownSprite,  ///< the sprite the program shows
    };

    /// Findings about `path` (the name they show), at offsets into `text` (not owned; must outlive
    /// this), go to `sink` (not owned).
    OrderedFindings(std::string path, const std::string& text, FindingSink& sink)
        : file(std::move(path)), content(text), out(sink) {}

    /// Holds a finding at byte `offset` of the text (an offset past the end is the end). A
    /// finding from reading tells how the load reads the text (Finding::fromReading).
    void add(std::size_t offset, Order order, Finding::Severity severity, std::string message,
             bool fromReading);
    /// Hands on every held finding before `offset`; none may be added before it afterwards.
    void release(std::size_t offset) {
        // Asked after every read of a load, and most files hold no finding at all.
        if (!held.empty()) {
            releaseHeld(offset);
        }
    }
    /// Hands on every held finding; none may be added afterwards.
    void releaseAll();
    /// Whether any finding is held.
    bool holding() const { return !held.empty(); }

private:
    struct Held {
        std::size_t offset = 0;
        Order order = Order::reading;
        std::uint64_t sequence = 0;
        Finding finding;
    };

    void releaseHeld(std::size_t offset);
    /// Sets the line and column of `offset`, at or after the last one placed, counting line
    /// feeds forward from there: findings leave in file order, so the text is scanned once.
    void place(std::size_t offset, Finding& finding);

    std::string file;
    const std::string& content;
    FindingSink& out;
    std::vector<Held> held;
    std::uint64_t added = 0;
    std::size_t scanned = 0;
    std::size_t line = 1;
    std::size_t lineStart = 0;
};

} // namespace partsprite
