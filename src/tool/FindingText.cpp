/*
 * Builds short pieces of finding text: a token quoted and escaped to plain ASCII, a count with its
 * noun, and a capped list of ids.
 */
#include "tool/FindingText.h"

#include "data/RecordReader.h"

namespace partsprite {

std::string quoted(const std::string& text, std::size_t start) {
    constexpr std::size_t longest = 24;
    std::string result = "'";
    std::size_t i = start;
    // Stops at the end of the text, at white space as RecordReader tells it, or after 24 bytes; a
    // start at white space or past the end gives ''.
    for (; i < text.size() && !RecordReader::isWhiteSpace(text[i]) && i - start < longest; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            result += text[i];
        } else {
            static const char digits[] = "0123456789abcdef";
            result += "\\x";
            result += digits[byte >> 4];
            result += digits[byte & 15];
        }
    }
    // Only a token that the 24-byte limit cut short still has bytes left here, so only then is
    // "..." added.
    if (i < text.size() && !RecordReader::isWhiteSpace(text[i])) {
        result += "...";
    }
    return result + "'";
}

std::string plural(std::int64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string idList(const std::vector<std::int32_t>& ids) {
    constexpr std::size_t shown = 5;
    std::string result;
    for (std::size_t i = 0; i < ids.size() && i < shown; ++i) {
        result += (i == 0 ? "" : ", ") + std::to_string(ids[i]);
    }
    // Seven ids give "1, 2, 3, 4, 5, ..."; exactly five give no ellipsis.
    return ids.size() > shown ? result + ", ..." : result;
}

} // namespace partsprite
