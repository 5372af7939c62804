#pragma once

#include "editor/VariantPreview.h"
#include "platform/BitmapDeleter.h"
#include "scene/Variant.h"
#include "sprite/SpritePart.h"

#include <allegro.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {

/// The catalogue as a grid of thumbnails, each with its id and name, scrolled by whole rows. Only
/// the rows in view are drawn, so a catalogue of any size costs the same per redraw.
class PaletteView {
public:
    static constexpr int cellWidth = 90;
    static constexpr int cellHeight = 74;
    static constexpr int thumbSize = 48;

    /// The first row in view.
    int firstRow = 0;
    /// The part picked by the user, as an index into the catalogue in file order.
    std::optional<std::size_t> chosen;
    /// The variant whose colours and mirror the parts are drawn with (not owned; set before each
    /// draw), or none for the parts as they are. A palette lists parts, not slots: no skin.
    const Variant* variant = nullptr;
    /// The pictures of the variant drawn, kept between draws.
    VariantPreview variantPictures;

    /// Draws the rows in view of `parts` into the `w` x `h` area at (`x`, `y`) of `target`, each
    /// thumbnail cut from `data` as the program cuts the part's cell.
    /// Parts for which `hidden` holds (a later part has their id) get their id in red.
    void draw(BITMAP* target, int x, int y, int w, int h, const std::vector<SpritePart>& parts,
              DATAFILE* data, const std::function<bool(std::size_t)>& hidden = {});
    /// The part under the point (`localX`, `localY`) of an area `w` wide, when there is one.
    std::optional<std::size_t> partAt(int localX, int localY, int w, std::size_t partCount) const;
    /// The part under the pointer at (`localX`, `localY`) of the `w` x `h` area, when there is
    /// one: none outside the area, though the rows go on below it.
    std::optional<std::size_t> partUnder(int localX, int localY, int w, int h, std::size_t partCount) const;
    /// How the part under the pointer is named, whole, where its thumbnail may cut the name.
    static std::string hoverText(const SpritePart& part);
    /// Scrolls by `rows` (kept within the list) for an area of `w` x `h`.
    void scroll(int rows, int w, int h, std::size_t partCount);
    /// Scrolls so that `index` is in view.
    void reveal(std::size_t index, int w, int h);

private:
    static int columnsFor(int w) { return w / cellWidth > 0 ? w / cellWidth : 1; }

    std::unique_ptr<BITMAP, BitmapDeleter> scratch;
};

} // namespace partsprite
