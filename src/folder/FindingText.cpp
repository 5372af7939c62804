/*
 * Turns pieces of file text and counts into the short strings that findings show. escaped does the
 * byte work once, capped at longestShown, and returns how many bytes it dropped, so shownText and
 * quotedText differ only in where the "..." and the count go. quoted first cuts the token at
 * start.
 */
#include "folder/FindingText.h"

#include "data/RecordReader.h"

#include <algorithm>
#include <utility>

namespace partsprite {

namespace {

// The shown bytes of `text`, escaped, and how many were left out.
std::pair<std::string, std::size_t> escaped(std::string_view text) {
    std::string result;
    const std::size_t shown = std::min(text.size(), longestShown);
    for (std::size_t i = 0; i < shown; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The backslash falls to the \x branch, so every backslash in the output starts an escape.
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            result += text[i];
        } else if (byte == 0) {
            result += "\\0";
        } else {
            // Byte 0x1b, for example, gives "\x1b": high nibble 1, low nibble 11.
            static const char digits[] = "0123456789abcdef";
            result += "\\x";
            result += digits[byte >> 4];
            result += digits[byte & 15];
        }
    }
    return {result, text.size() - shown};
}

std::string moreBytes(std::size_t count) {
    return count == 0 ? "" : " (" + plural(static_cast<std::int64_t>(count), "more byte", "more bytes") + ")";
}

} // namespace

std::string shownText(std::string_view text) {
    const auto [shown, left] = escaped(text);
    return left == 0 ? shown : shown + "..." + moreBytes(left);
}

std::string quotedText(std::string_view text) {
    const auto [shown, left] = escaped(text);
    return "'" + shown + (left == 0 ? "'" : "...'" + moreBytes(left));
}

std::string quoted(const std::string& text, std::size_t start) {
    // A start past the end is clamped to it, giving "''".
    std::size_t end = std::min(start, text.size());
    while (end < text.size() && !RecordReader::isWhiteSpace(text[end])) {
        ++end;
    }
    return quotedText(
        std::string_view(text).substr(std::min(start, text.size()), end - std::min(start, text.size())));
}

std::string plural(std::int64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string idList(const std::vector<std::int32_t>& ids) {
    constexpr std::size_t shown = 5;
    std::string result;
    // Seven ids 1 to 7 give "1, 2, 3, 4, 5, ...".
    for (std::size_t i = 0; i < ids.size() && i < shown; ++i) {
        result += (i == 0 ? "" : ", ") + std::to_string(ids[i]);
    }
    return ids.size() > shown ? result + ", ..." : result;
}

} // namespace partsprite
