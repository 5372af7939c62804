#include "folder/Utf8Text.h"

#include <nlohmann/json.hpp>

#include <string>

namespace partsprite {

bool isUtf8Text(std::string_view text) {
    // The library that writes the description decides, so that what passes here is what it writes.
    try {
        static_cast<void>(nlohmann::json(std::string(text)).dump());
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

} // namespace partsprite
