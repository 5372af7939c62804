#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace partsprite {

/// The token of `text` at `start` in single quotes, cut short after 24 bytes ("..."), with bytes
/// that are not printable ASCII written as \xNN, so that a finding is always plain ASCII text.
std::string quoted(const std::string& text, std::size_t start);

/// "1 record", "3 records": `count` with the word that fits it.
std::string plural(std::int64_t count, const char* one, const char* many);

/// The first five ids, comma-separated, with ", ..." when there are more.
std::string idList(const std::vector<std::int32_t>& ids);

} // namespace partsprite
