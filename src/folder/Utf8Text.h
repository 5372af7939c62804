#pragma once

#include <string_view>

namespace partsprite {

/// Whether `text` is well-formed UTF-8, which every string of a JSON file must be: the names that
/// the atlas's description carries (its animations', its picture's) are refused otherwise, since
/// any stand-in byte would give the engine a name the data does not hold.
bool isUtf8Text(std::string_view text);

} // namespace partsprite
