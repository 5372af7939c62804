/*
 * Draws one sprite on a program-sized bitmap (`frame`) and copies the part in view, scaled by the
 * whole-number zoom, into a second bitmap (`canvas`). It then adds the outlines, labels, parent
 * lines and pivot mark, and copies the result to the target. `draw` calls `prepare` first, so both
 * bitmaps exist at the target's colour depth; they are kept between draws and remade only when
 * that depth changes. Every conversion between program and canvas pixels goes through a
 * ZoomMapping built from `zoom` and `origin`, and `zoomBy` writes both back.
 */
#include "editor/CanvasView.h"

#include "app/SwapPreview.h"
#include "data/SpritePartList.h"
#include "editor/FloorDivide.h"
#include "sprite/SheetCell.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>

namespace partsprite {

namespace {

// Side of one checker square in program pixels; 640 and 480 are multiples of 8, so the squares
// tile the screen exactly (80 by 60).
constexpr int checkerSize = 8;

} // namespace

void CanvasView::prepare(int depth) {
    // Only the frame's depth is tested; the canvas is always remade together with it, so both
    // share one depth.
    if (frame == nullptr || bitmap_color_depth(frame.get()) != depth) {
        frame.reset(create_bitmap_ex(depth, width, height));
        canvas.reset(create_bitmap_ex(depth, width, height));
    }
}

ZoomMapping CanvasView::home() {
    // The program centres the sprite on its screen, which the canvas shows whole at 1x.
    return ZoomMapping::centred(1, EditorDocument::Point{width / 2, height / 2}, width, height);
}

void CanvasView::zoomBy(int steps, int canvasX, int canvasY) {
    // Both zoom and origin are taken because keeping the canvas point fixed under a new zoom moves
    // the origin.
    const ZoomMapping next = mapping().zoomedBy(steps, canvasX, canvasY, minZoom, maxZoom);
    zoom = next.zoom;
    origin = next.origin;
}

namespace {

// The middle of a program pixel on the canvas, where a mark of it is drawn.
EditorDocument::Point middleOf(const CanvasView& view, EditorDocument::Point pixel) {
    const EditorDocument::Point corner = view.toCanvas(pixel);
    // At zoom 4, a pixel whose corner is at canvas (100, 60) has its middle at (102, 62); at zoom
    // 1 the half-zoom is 0, so the middle is the corner.
    return EditorDocument::Point{corner.x + view.zoom / 2, corner.y + view.zoom / 2};
}

} // namespace

bool CanvasView::onPivotMark(EditorDocument::Point pivot, int canvasX, int canvasY) const {
    const EditorDocument::Point middle = middleOf(*this, pivot);
    // False whenever outlines are off, since the mark is hidden with them. The test is a square,
    // not the drawn circle: within 5 canvas pixels on each axis, an 11 by 11 area.
    return outlines && std::abs(canvasX - middle.x) <= pivotReach &&
           std::abs(canvasY - middle.y) <= pivotReach;
}

void CanvasView::draw(BITMAP* target, int x, int y, Sprite& sprite, int selectedSlot,
                      const SpritePartList& catalogue, DATAFILE* data, bool swapPair) {
    // Colours go through makecol_depth with this depth, so they match the frame and canvas rather
    // than whatever depth the screen has.
    const int depth = bitmap_color_depth(target);
    prepare(depth);
    // A failed bitmap allocation leaves this draw blank rather than drawing into null.
    if (frame == nullptr || canvas == nullptr) {
        return;
    }
    const auto colour = [depth](int r, int g, int b) { return makecol_depth(depth, r, g, b); };

    // The program's screen, composed as the program composes it.
    if (checkerboard) {
        for (int cy = 0; cy < height; cy += checkerSize) {
            for (int cx = 0; cx < width; cx += checkerSize) {
                // cx and cy are multiples of 8, so this is the parity of the square's column plus
                // row: (0,0) light, (8,0) dark, (8,8) light.
                const bool light = ((cx + cy) / checkerSize) % 2 == 0;
                rectfill(frame.get(), cx, cy, cx + checkerSize - 1, cy + checkerSize - 1,
                         light ? colour(200, 200, 200) : colour(150, 150, 150));
            }
        }
    } else {
        blit(static_cast<BITMAP*>(data[0].dat), frame.get(), 0, 0, 0, 0, width, height);
    }
    bool drawn = false;
    if (variant != nullptr) {
        try {
            variantPictures.placed(sprite, *variant, catalogue, data, depth).draw(frame.get(), 0, 0);
            drawn = true;
        } catch (const std::bad_alloc&) {
            // No memory for the recoloured pictures: the plain figure is drawn instead.
            variantPictures.forget();
        }
    }
    // Zero once the variant picture has been drawn, which skips the slot-by-slot drawing;
    // otherwise the count is capped at Sprite::maxParts.
    const int inUse = drawn ? 0 : std::min<int>(sprite.getPartCount(), Sprite::maxParts);
    for (int i = 0; i < inUse; ++i) {
        sprite.drawSlot(static_cast<std::size_t>(i), frame.get(), data);
    }

    // The part of it in view, zoomed; what lies outside the program's screen stays dark.
    BITMAP* out = canvas.get();
    clear_to_color(out, colour(40, 40, 48));
    const int left = std::max(0, origin.x);
    const int top = std::max(0, origin.y);
    // Rounding up counts a partly shown last pixel. At zoom 3 with origin (100, 50): right =
    // min(640, 100 + 642/3) = 314, bottom = min(480, 50 + 482/3) = 210. A negative origin is
    // clamped to 0 on the left, leaving dark canvas there.
    const int right = std::min(width, origin.x + (width + zoom - 1) / zoom);
    const int bottom = std::min(height, origin.y + (height + zoom - 1) / zoom);
    if (right > left && bottom > top) {
        // The canvas spot of the first visible pixel; it is past the canvas corner when the origin
        // is negative.
        const EditorDocument::Point at = toCanvas({left, top});
        if (zoom == 1) {
            blit(frame.get(), out, left, top, at.x, at.y, right - left, bottom - top);
        } else {
            // Scaled to exactly zoom canvas pixels per program pixel, so each program pixel
            // becomes a whole square.
            stretch_blit(frame.get(), out, left, top, right - left, bottom - top, at.x, at.y,
                         (right - left) * zoom, (bottom - top) * zoom);
        }
        if (pixelGrid && zoom >= 3) {
            const int line = colour(90, 90, 90);
            // Runs from left to right inclusive, one line more than there are pixels, so both
            // outer edges get a line.
            for (int px = left; px <= right; ++px) {
                const int cx = toCanvas({px, 0}).x;
                vline(out, cx, at.y, at.y + (bottom - top) * zoom - 1, line);
            }
            for (int py = top; py <= bottom; ++py) {
                const int cy = toCanvas({0, py}).y;
                hline(out, at.x, cy, at.x + (right - left) * zoom - 1, line);
            }
        }
    }

    if (!outlines) {
        blit(out, target, 0, 0, x, y, width, height);
        return;
    }
    // Outlines, from the chain positions the drawing used.
    struct Box {
        EditorDocument::Point corner;
        int w = 0;
        int h = 0;
        bool known = true;
        bool drawable = true;
    };
    std::vector<Box> boxes;
    for (int i = 0; i < inUse; ++i) {
        SpritePart& part = *sprite.getPart(static_cast<std::size_t>(i));
        // The cell's pixel position is column times width and row times height in 64 bits, since
        // two 16-bit factors can pass the int range: column 3 of width 32 starts at x 96.
        const SheetCell cell{static_cast<std::int64_t>(part.getColumn()) * part.getWidth(),
                             static_cast<std::int64_t>(part.getRow()) * part.getHeight(), part.getWidth(),
                             part.getHeight()};
        boxes.push_back(Box{{part.getX(), part.getY()},
                            2 * part.getWidth(),
                            2 * part.getHeight(),
                            catalogue.find(sprite.getPartIds()[i]) != nullptr,
                            cell.sourceIn(data, part.getSheetIndex(), frame.get()) != nullptr});
    }
    const int parentLine = colour(255, 160, 255);
    // Each slot is joined to the slot before it, with a dot at the later slot's corner.
    for (std::size_t i = 1; i < boxes.size(); ++i) {
        const EditorDocument::Point from = toCanvas(boxes[i - 1].corner);
        const EditorDocument::Point to = toCanvas(boxes[i].corner);
        line(out, from.x, from.y, to.x, to.y, parentLine);
        circlefill(out, to.x, to.y, 2, parentLine);
    }
    if (swapPair && !boxes.empty()) {
        const int pairColour = colour(120, 255, 120);
        for (const std::int32_t id : {SwapPreview::standingPart, SwapPreview::swappedPart}) {
            if (const SpritePart* part = catalogue.find(id)) {
                // Both outlines start at the root slot's corner but take each catalogue part's own
                // size, not the slot's.
                const EditorDocument::Point corner = toCanvas(boxes[0].corner);
                rect(out, corner.x - 1, corner.y - 1, corner.x + 2 * part->getWidth() * zoom,
                     corner.y + 2 * part->getHeight() * zoom, pairColour);
            }
        }
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& box = boxes[i];
        const bool selected = static_cast<int>(i) == selectedSlot;
        // The first matching case wins: a missing part shows red even when selected, and an
        // undrawable cell shows orange.
        const int edge = !box.known      ? colour(255, 60, 60)
                         : !box.drawable ? colour(255, 160, 0)
                         : selected      ? colour(255, 255, 0)
                                         : colour(0, 200, 255);
        const EditorDocument::Point a = toCanvas(box.corner);
        const EditorDocument::Point b = toCanvas({box.corner.x + box.w, box.corner.y + box.h});
        // b is the canvas corner of the pixel just past the box, so minus one ends on the box's
        // last canvas pixel; a selected box gets a second rectangle one pixel outside, making a
        // two-pixel edge.
        rect(out, a.x, a.y, b.x - 1, b.y - 1, edge);
        if (selected) {
            rect(out, a.x - 1, a.y - 1, b.x, b.y, edge);
        }
        std::string label = std::to_string(i);
        if (!box.known) {
            label += " missing part " + std::to_string(sprite.getPartIds()[i]);
        } else if (!box.drawable) {
            label += " cell not drawable";
        }
        textout_ex(out, font, label.c_str(), a.x + 2, a.y + 2, edge, colour(0, 0, 0));
    }
    if (pivotMark) {
        // A ring with a cross, white on a black edge, so that it shows over any picture.
        const EditorDocument::Point at = middleOf(*this, *pivotMark);
        const int dark = colour(0, 0, 0);
        const int light = colour(255, 255, 255);
        // Dark ring of radius 5 with a light ring of radius 4 inside it; the cross arms reach only
        // 4, so they stay within the light ring.
        circle(out, at.x, at.y, pivotReach, dark);
        circle(out, at.x, at.y, pivotReach - 1, light);
        hline(out, at.x - pivotReach + 1, at.y, at.x + pivotReach - 1, light);
        vline(out, at.x, at.y - pivotReach + 1, at.y + pivotReach - 1, light);
    }
    blit(out, target, 0, 0, x, y, width, height);
}

} // namespace partsprite
