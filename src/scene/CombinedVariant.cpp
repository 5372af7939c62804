#include "scene/CombinedVariant.h"

#include "sprite/Sprite.h"

#include <algorithm>

namespace partsprite {

void CombinedVariant::then(const Variant& next) {
    joined += (joined.empty() ? "" : "+") + next.name;
    // The next skin within itself: the later pair for a part wins, and every pair reads the part
    // the slot names before this skin, so that two parts can trade places.
    std::unordered_map<std::int32_t, std::int32_t> own;
    for (const Variant::Substitution& substitution : next.substitutions) {
        own.insert_or_assign(substitution.from, substitution.to);
    }
    // Composed: a part this skin already replaced goes on through the next; a part only the next
    // replaces is replaced as it says.
    for (auto& [from, to] : skin) {
        if (const auto further = own.find(to); further != own.end()) {
            to = further->second;
        }
    }
    for (const auto& [from, to] : own) {
        skin.try_emplace(from, to);
    }
    Recolour recolour;
    for (const Variant::ColourPair& pair : next.colours) {
        const std::optional<RgbColour> from = RgbColour::parse(pair.from);
        const std::optional<RgbColour> to = RgbColour::parse(pair.to);
        if (from && to) {
            recolour.colours.set(*from, *to);
        }
    }
    if (!recolour.colours.empty()) {
        recolour.parts = next.parts;
        std::sort(recolour.parts.begin(), recolour.parts.end());
        recolours.push_back(std::move(recolour));
    }
    mirror = mirror != next.mirrors();
}

std::int32_t CombinedVariant::partDrawn(std::int32_t named) const {
    const auto found = skin.find(named);
    return found != skin.end() ? found->second : named;
}

void CombinedVariant::applySkin(Sprite& sprite) const {
    const std::size_t inUse = std::min(sprite.getPartCount(), Sprite::maxParts);
    for (std::size_t i = 0; i < inUse; ++i) {
        sprite.setPartId(i, partDrawn(sprite.getPartIds()[i]));
    }
}

ColourMap CombinedVariant::coloursOf(std::int32_t drawn) const {
    ColourMap colours;
    for (const Recolour& recolour : recolours) {
        if (recolour.parts.empty() ||
            std::binary_search(recolour.parts.begin(), recolour.parts.end(), drawn)) {
            colours = colours.then(recolour.colours);
        }
    }
    return colours;
}

bool CombinedVariant::coloursDependOnPart() const {
    return std::any_of(recolours.begin(), recolours.end(),
                       [](const Recolour& recolour) { return !recolour.parts.empty(); });
}

} // namespace partsprite
