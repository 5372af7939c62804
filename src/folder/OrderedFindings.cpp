/*
 * Holds each finding until release, then sorts the held ones by offset, order and the sequence
 * number given when added, and hands those before the release offset to the sink in that order.
 * Line and column come from a scan of line feeds that only moves forward from where the last
 * finding was placed. This is why no finding may be added before an offset that has already been
 * released.
 */
#include "folder/OrderedFindings.h"

#include <algorithm>
#include <cstring>
#include <tuple>
#include <utility>

namespace partsprite {

void OrderedFindings::add(std::size_t offset, Order order, Finding::Severity severity, std::string message,
                          bool fromReading) {
    Held finding{std::min(offset, content.size()), order, added++, {}};
    finding.finding.file = file;
    finding.finding.severity = severity;
    finding.finding.message = std::move(message);
    finding.finding.fromReading = fromReading;
    // The orders that tell of the program's own ways are the findings about the program.
    finding.finding.aboutProgram = order == Order::assembledIds || order == Order::shownSprite;
    held.push_back(std::move(finding));
}

void OrderedFindings::releaseHeld(std::size_t offset) {
    std::sort(held.begin(), held.end(), [](const Held& a, const Held& b) {
        return std::tie(a.offset, a.order, a.sequence) < std::tie(b.offset, b.order, b.sequence);
    });
    std::size_t released = 0;
    // The held findings are sorted, so the first one at or past `offset` ends the run: held at 3,
    // 7 and 9, release(8) hands on 3 and 7 and keeps 9.
    for (; released < held.size() && held[released].offset < offset; ++released) {
        place(held[released].offset, held[released].finding);
        out.found(held[released].finding);
    }
    held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(released));
}

void OrderedFindings::releaseAll() {
    // Every held offset is at most the text's size.
    release(content.size() + 1);
}

void OrderedFindings::place(std::size_t offset, Finding& finding) {
    const char* const text = content.data();
    while (scanned < offset) {
        const void* const feed = std::memchr(text + scanned, '\n', offset - scanned);
        if (feed == nullptr) {
            scanned = offset;
            break;
        }
        scanned = static_cast<std::size_t>(static_cast<const char*>(feed) - text) + 1;
        ++line;
        lineStart = scanned;
    }
    finding.line = line;
    // Columns count from 1: with a line feed at offset 10, lineStart is 11, so offset 11 gets
    // column 1 and offset 14 gets column 4.
    finding.column = offset - lineStart + 1;
}

} // namespace partsprite
