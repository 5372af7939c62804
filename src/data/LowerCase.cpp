#include "data/LowerCase.h"

#include <filesystem>

namespace partsprite {

std::string lowerCase(std::string text) {
    for (char& c : text) {
        // By hand rather than std::tolower, whose answer depends on the locale.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

std::string lowerExtension(const std::string& path) {
    return lowerCase(std::filesystem::path(path).extension().string());
}

} // namespace partsprite
