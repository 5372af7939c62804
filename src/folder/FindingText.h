#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace partsprite {

/// The most bytes of a file's text that a finding shows: what a person reads at a glance.
constexpr std::size_t longestShown = 60;

/// `text` as every finding shows a piece of a file: the backslash and bytes that are not printable
/// ASCII written as \xNN (NUL as \0), so that no byte of a file reaches the terminal as a control,
/// and past `longestShown` bytes cut with how many more there were ("... (1048516 more bytes)").
std::string shownText(std::string_view text);

/// `text` shown as `shownText` does, in single quotes (the count of bytes cut after the quote).
std::string quotedText(std::string_view text);

/// The token of `text` at `start` (up to white space or the end) as `quotedText` gives it.
std::string quoted(const std::string& text, std::size_t start);

/// "1 record", "3 records": `count` with the word that fits it.
std::string plural(std::int64_t count, const char* one, const char* many);

/// The first five ids, comma-separated, with ", ..." when there are more.
std::string idList(const std::vector<std::int32_t>& ids);

} // namespace partsprite
