#pragma once

#include "scene/Pivot.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace partsprite {

/// One record of pivots.txt: the pivot that the author gives a sprite (by id) or an animation (by
/// name), kept as the file spells it, so that a record the look-ups cannot use (an unknown kind or
/// mode, a point out of range) is still written back as it was read and the check can name it.
struct PivotRecord {
    /// The kinds and modes as the file spells them.
    static constexpr const char* spriteKind = "sprite";
    static constexpr const char* animationKind = "animation";
    static constexpr const char* pointMode = "point";

    /// "sprite" or "animation"; anything else was read from a damaged file.
    std::string kind = spriteKind;
    /// The sprite's id, for the kind "sprite".
    std::int32_t spriteId = 0;
    /// The animation's name, for every other kind.
    std::string animation;
    /// "root", "feet", "center" or "point"; anything else was read from a damaged file.
    std::string mode = "feet";
    /// The point's place for the mode "point", in the figure's pixels from the root part's
    /// top-left corner; 0 otherwise.
    std::int32_t x = 0;
    std::int32_t y = 0;

    /// A record of the pivot of sprite `id`, or of the animation `name`.
    static PivotRecord ofSprite(std::int32_t id, const Pivot& pivot);
    static PivotRecord ofAnimation(const std::string& name, const Pivot& pivot);

    bool isSprite() const { return kind == spriteKind; }
    bool isAnimation() const { return kind == animationKind; }
    /// The pivot the record gives; none for an unknown mode or a point outside the range that
    /// --pivot takes (-32768 to 32767), which the look-ups pass over.
    std::optional<Pivot> pivot() const;
    /// Whether a look-up uses it: a known kind and a pivot.
    bool isUsable() const { return (isSprite() || isAnimation()) && pivot().has_value(); }

    bool operator==(const PivotRecord&) const = default;
};

void PrintTo(const PivotRecord& record, std::ostream* os);

} // namespace partsprite
