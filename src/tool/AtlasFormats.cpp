/*
 * Keeps the process's export formats in one list, built with the tool's two formats on the first
 * call of registry(), the first being the default. add refuses null formats and taken names, find
 * walks the list by name, remove never touches the first entry, and names joins every name for
 * messages.
 */
#include "tool/AtlasFormats.h"

#include "tool/AsepriteFormat.h"
#include "tool/JsonHashFormat.h"

#include <algorithm>

namespace partsprite {

AtlasFormats::AtlasFormats() {
    // The tool's own formats, one row each; the first is the default.
    add(std::make_unique<JsonHashFormat>());
    add(std::make_unique<AsepriteFormat>());
}

AtlasFormats& AtlasFormats::registry() {
    // A function-local static: made once, on the first call, and shared after that.
    static AtlasFormats formats;
    return formats;
}

bool AtlasFormats::add(std::unique_ptr<AtlasFormat> format) {
    if (format == nullptr || find(format->name()) != nullptr) {
        return false;
    }
    formats.push_back(std::move(format));
    return true;
}

bool AtlasFormats::remove(std::string_view name) {
    // The search starts after the first format, so the default cannot be removed and the list
    // never becomes empty.
    const auto found = std::find_if(formats.begin() + 1, formats.end(),
                                    [name](const auto& format) { return format->name() == name; });
    if (found == formats.end()) {
        return false;
    }
    formats.erase(found);
    return true;
}

const AtlasFormat* AtlasFormats::find(std::string_view name) const {
    for (const auto& format : formats) {
        if (format->name() == name) {
            return format.get();
        }
    }
    return nullptr;
}

std::string AtlasFormats::names() const {
    std::string text;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        // No separator before the first name, " or " before the last, ", " otherwise: a, b, c
        // gives "a, b or c", and a single name stands alone.
        text += (i == 0 ? "" : i + 1 == formats.size() ? " or " : ", ") + formats[i]->name();
    }
    return text;
}

} // namespace partsprite
