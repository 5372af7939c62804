#pragma once

#include "scene/Figure.h"
#include "sprite/Sprite.h"

#include <allegro.h>

#include <memory>
#include <string>
#include <vector>

namespace partsprite {

class VariantFigures;

/// Draws sprites as the program draws them, over the top-left 640x480 of the background, but
/// without the program's status texts, and lays several out on a contact sheet. Every picture
/// it returns is a 24-bit memory bitmap owned by the caller (free it with `destroy_bitmap`).
class SpriteRender {
public:
    /// A rectangle of a picture in pixels; empty when its width or height is 0.
    struct Area {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool empty() const { return width <= 0 || height <= 0; }
    };

    /// A sprite of a contact sheet and the text shown with it.
    struct Labelled {
        Sprite* sprite = nullptr;
        std::string label;
    };

    /// Pixels around a sprite's bounds in cropped pictures.
    static constexpr int margin = 8;

    /// `sheets` is the program's datafile, entry 0 a background of at least 640x480; not owned.
    /// Frames start from `background` (not owned, at least 640x480) when one is given, and from
    /// entry 0 otherwise; the parts are cut from `sheets` either way, entry 0 included. With
    /// `variant` (not owned; it must outlive this), every sprite is drawn under it: dressed in its
    /// skin, in its colours, and mirrored when it mirrors.
    explicit SpriteRender(DATAFILE* sheets, BITMAP* background = nullptr, VariantFigures* variant = nullptr)
        : data(sheets), backdrop(background != nullptr ? background : static_cast<BITMAP*>(sheets[0].dat)),
          dress(variant) {}

    /// The program's frame with `sprite` (already assembled) drawn on it slot by slot. Under a
    /// variant that mirrors, the figure is flipped about its root part's left edge, where figure
    /// space flips it, so that the frames of an animation stay in line as they do unmirrored.
    BITMAP* frame(Sprite& sprite) const;

    /// The figure of `sprite` (already assembled) in figure space, under the variant when there
    /// is one; it points into the variant's pictures and this render's sheets.
    Figure figureOf(const Sprite& sprite) const;

    /// Where `sprite` changes the background in its frame, grown by `margin` and kept inside
    /// the frame; empty when it draws nothing there.
    Area bounds(Sprite& sprite) const;

    /// Where `picture`, a frame of this render, differs from its background, grown by `margin`
    /// and kept inside the frame; empty when it does not differ.
    Area boundsOf(BITMAP* picture) const;

    /// Where `picture` and `other` (at least as large) differ, pixel for pixel; empty when nowhere.
    static Area difference(BITMAP* picture, BITMAP* other);

    /// `area` grown by `margin` on every side and kept inside `width` x `height`.
    static Area grown(Area area, int width, int height);

    /// The smallest area that holds both; an empty area adds nothing.
    static Area unite(Area a, Area b);

    /// `area` of `picture` as a picture of its own.
    static BITMAP* crop(BITMAP* picture, Area area);

    /// Every sprite cropped to its bounds with its label above it, in rows of at most about
    /// 640 pixels, in the order given. A sprite that draws nothing shows "draws nothing". With
    /// `inFigureSpace`, each is its figure (scene/Figure.h) on its parts' rectangles instead, with
    /// nothing lost past the screen's edges.
    BITMAP* contactSheet(const std::vector<Labelled>& sprites, bool inFigureSpace = false) const;

private:
    DATAFILE* data;
    BITMAP* backdrop;
    // Shared, not owned: its pictures are made once for every frame this draws.
    VariantFigures* dress = nullptr;
};

} // namespace partsprite
