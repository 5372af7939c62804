#pragma once

#include "scene/ColourMap.h"
#include "scene/Variant.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace partsprite {

class Sprite;

/// One variant, or several applied one after the other (`hat+red`: the hat's, then the red's), as
/// drawing uses them: the skins composed in order, the colour maps in order, each on the parts it
/// lists, and the mirror flags exclusive-or'd (two mirrors give the figure as it was). What the
/// file spells that drawing cannot use (a colour word that is not `#rrggbb`) is passed over, as
/// the check reports. None at all draws the figure as it is.
class CombinedVariant {
public:
    CombinedVariant() = default;
    explicit CombinedVariant(const Variant& variant) { then(variant); }

    /// Applies `next` after what this holds; the name grows by `+` and its name.
    void then(const Variant& next);

    /// "hat+red"; empty for none.
    const std::string& name() const { return joined; }
    /// The part that a slot naming part `named` draws.
    std::int32_t partDrawn(std::int32_t named) const;
    /// Gives every slot in use of `sprite` the part it draws under the skin. The slots show it
    /// once the caller assembles the sprite again.
    void applySkin(Sprite& sprite) const;
    /// The colours the pixels of part `drawn` (the part drawn, after the skin) take: every
    /// variant's map that lists the part or lists none, in order.
    ColourMap coloursOf(std::int32_t drawn) const;
    /// Whether any variant's colours apply to some parts only; when none does, every part takes
    /// the same colours.
    bool coloursDependOnPart() const;
    /// Whether a slot draws a part other than the one it names, which can change what is drawn where.
    bool hasSkin() const { return !skin.empty(); }
    /// Whether the figure is drawn flipped left to right.
    bool mirrors() const { return mirror; }

private:
    // One variant's colours and the parts they are for (sorted; empty: every part).
    struct Recolour {
        ColourMap colours;
        std::vector<std::int32_t> parts;
    };

    std::string joined;
    std::unordered_map<std::int32_t, std::int32_t> skin;
    std::vector<Recolour> recolours;
    bool mirror = false;
};

} // namespace partsprite
