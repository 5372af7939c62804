/*
 * Maps view pixels to sheet pixels and grid cells through the zoom and origin, checks sets of
 * cells against the sheet picture's bounds, and paints the view. Drawing goes in layers inside a
 * clip to the view. First comes the background fill, then a checkerboard under the visible part of
 * the picture, and then the masked picture stretched by the zoom. Grid lines, the outline of the
 * dragged range, and the outlines and ids of the parts on the shown sheet follow. The drag range
 * and the chosen part come from the caller on each draw.
 */
#include "editor/SheetView.h"

#include "editor/FloorDivide.h"
#include "editor/ZoomMapping.h"
#include "platform/DatafileEntries.h"

#include <algorithm>
#include <string>

namespace partsprite {

namespace {

// Side of each checkerboard square in view pixels, the same at every zoom.
constexpr int checkerSize = 8;

} // namespace

// Lists the cells of the rectangle spanned by first and last, whichever corners they are, row by
// row and left to right: first (3,1) and last (1,2) give (1,1), (2,1), (3,1), (1,2), (2,2), (3,2).
std::vector<EditorDocument::Cell> SheetView::CellRange::cells() const {
    std::vector<EditorDocument::Cell> result;
    for (int row = std::min(first.row, last.row); row <= std::max(first.row, last.row); ++row) {
        for (int column = std::min(first.column, last.column); column <= std::max(first.column, last.column);
             ++column) {
            result.push_back(EditorDocument::Cell{column, row});
        }
    }
    return result;
}

// Zoom and origin are replaced together from one ZoomMapping step, which is given the view pixel
// to hold and the zoom limits.
void SheetView::zoomBy(int steps, int viewX, int viewY) {
    const ZoomMapping next = ZoomMapping{zoom, origin}.zoomedBy(steps, viewX, viewY, minZoom, maxZoom);
    zoom = next.zoom;
    origin = next.origin;
}

// Turns a view pixel into a sheet pixel through the current zoom and origin; both cellAt overloads
// build on it.
EditorDocument::Point SheetView::toSheet(int viewX, int viewY) const {
    return ZoomMapping{zoom, origin}.toShown(viewX, viewY);
}

EditorDocument::Cell SheetView::cellAt(int viewX, int viewY) const {
    return cellAt(viewX, viewY, cellWidth, cellHeight);
}

EditorDocument::Cell SheetView::cellAt(int viewX, int viewY, int cellW, int cellH) const {
    const EditorDocument::Point pixel = toSheet(viewX, viewY);
    // A cell size below 1 is taken as 1, so a zero or negative grid cannot divide by zero.
    return EditorDocument::Cell{floorDivide(pixel.x, std::max(1, cellW)),
                                floorDivide(pixel.y, std::max(1, cellH))};
}

std::string SheetView::outsidePicture(const std::vector<EditorDocument::Cell>& cells, int cellW, int cellH,
                                      const DATAFILE* data) const {
    // Sheet numbers below 1 are treated as missing without a lookup.
    const DATAFILE* entry = sheet >= 1 ? DatafileEntries::find(data, sheet) : nullptr;
    const std::string name = "sheet " + std::to_string(sheet);
    if (entry == nullptr) {
        return "data.dat holds no " + name + ": nothing changed";
    }
    if (entry->type != DAT_BITMAP) {
        return name + " is not a picture, so no cell of it can be used: nothing changed";
    }
    const auto* picture = static_cast<const BITMAP*>(entry->dat);
    const long w = std::max(1, cellW);
    const long h = std::max(1, cellH);
    // In longs: a cell of 65535 pixels at column 65535 lies far beyond what an int holds.
    std::size_t reaching = 0;
    std::size_t outside = 0;
    for (const EditorDocument::Cell& cell : cells) {
        const long left = cell.column * w;
        const long top = cell.row * h;
        // A cell reaches past the picture when any of its edges lies outside it: column 3 of
        // 16-wide cells spans x 48 to 64, past a 60-pixel-wide picture.
        if (left < 0 || top < 0 || left + w > picture->w || top + h > picture->h) {
            ++reaching;
            // A cell counts as wholly outside only when it shares no pixel with the picture; such
            // a cell has also been counted as reaching.
            outside += left >= picture->w || top >= picture->h || left + w <= 0 || top + h <= 0 ? 1 : 0;
        }
    }
    // An empty cell list ends here too, with no message.
    if (reaching == 0) {
        return {};
    }
    const std::string size = std::to_string(picture->w) + "x" + std::to_string(picture->h);
    const std::string cellSize = std::to_string(w) + "x" + std::to_string(h);
    // The messages go from every cell outside, to a single cell partly out, to a count of the
    // cells that reach past the edge.
    if (outside == cells.size()) {
        return "that is outside the picture of " + name + " (" + size + " pixels): nothing changed";
    }
    if (cells.size() == 1) {
        return "the " + cellSize + " cell there reaches past the edge of " + name + " (" + size +
               " pixels): nothing changed";
    }
    return std::to_string(reaching) + " of the " + std::to_string(cells.size()) + " cells of " + cellSize +
           " reach past the edge of " + name + " (" + size + " pixels): nothing changed";
}

void SheetView::draw(BITMAP* target, int x, int y, DATAFILE* data, const std::vector<SpritePart>& parts,
                     std::optional<std::size_t> selected, const std::optional<CellRange>& range) {
    // makecol_depth at the target's own depth, so the colours match the bitmap being drawn on.
    const int depth = bitmap_color_depth(target);
    const auto colour = [depth](int r, int g, int b) { return makecol_depth(depth, r, g, b); };
    set_clip_rect(target, x, y, x + width - 1, y + height - 1);
    rectfill(target, x, y, x + width - 1, y + height - 1, colour(40, 40, 48));
    // The index is checked against the entry count before data[sheet] is read. A sheet that is not
    // a bitmap gets no checkerboard and no grid, but the range and part outlines are still drawn.
    const bool isBitmap =
        sheet >= 0 && sheet < DatafileEntries::count(data) && data[sheet].type == DAT_BITMAP;
    BITMAP* bitmap = isBitmap ? static_cast<BITMAP*>(data[sheet].dat) : nullptr;
    // The sheet pixels in view, and where they land.
    const int left = std::max(0, origin.x);
    const int top = std::max(0, origin.y);
    // right and bottom are one past the last sheet pixel in view, rounded up so that a partly
    // shown pixel is drawn: a view 100 wide at zoom 3 covers (100+2)/3 = 34 pixels, capped at the
    // picture's size. A negative origin leaves a blank margin, because left and top start at 0.
    const int right = bitmap != nullptr ? std::min(bitmap->w, origin.x + (width + zoom - 1) / zoom) : 0;
    const int bottom = bitmap != nullptr ? std::min(bitmap->h, origin.y + (height + zoom - 1) / zoom) : 0;
    const auto toView = [&](int sheetX, int sheetY) {
        return EditorDocument::Point{x + (sheetX - origin.x) * zoom, y + (sheetY - origin.y) * zoom};
    };
    if (right > left && bottom > top) {
        const EditorDocument::Point a = toView(left, top);
        const EditorDocument::Point b = toView(right, bottom);
        // Masked pixels show as a checkerboard, so that cells holding only the mask stand out.
        for (int cy = a.y; cy < b.y; cy += checkerSize) {
            for (int cx = a.x; cx < b.x; cx += checkerSize) {
                // The squares alternate by their index from a, the drawn area's top-left; the last
                // row and column of squares are cut at b.
                const bool light = (((cx - a.x) + (cy - a.y)) / checkerSize) % 2 == 0;
                rectfill(target, cx, cy, std::min(cx + checkerSize, b.x) - 1,
                         std::min(cy + checkerSize, b.y) - 1,
                         light ? colour(200, 200, 200) : colour(150, 150, 150));
            }
        }
        // Pixels in the mask colour are skipped, so the checkerboard shows through them; source
        // pixels from left to right land on a to b at zoom times their size.
        masked_stretch_blit(bitmap, target, left, top, right - left, bottom - top, a.x, a.y,
                            (right - left) * zoom, (bottom - top) * zoom);
        // The grid over the sheet, only its lines in view.
        const int line = colour(90, 90, 110);
        const int w = std::max(1, cellWidth);
        const int h = std::max(1, cellHeight);
        // The first line sits on the first multiple of the cell size at or after left: with
        // 16-wide cells and left 20, the lines fall at 32, 48 and so on up to right.
        for (int gx = (left + w - 1) / w * w; gx <= right; gx += w) {
            vline(target, toView(gx, 0).x, a.y, b.y - 1, line);
        }
        for (int gy = (top + h - 1) / h * h; gy <= bottom; gy += h) {
            hline(target, a.x, toView(0, gy).y, b.x - 1, line);
        }
    }
    if (range) {
        const int w = std::max(1, cellWidth);
        const int h = std::max(1, cellHeight);
        const int c0 = std::min(range->first.column, range->last.column);
        const int r0 = std::min(range->first.row, range->last.row);
        // The +1 makes the outline end after the last cell: columns 2 to 4 of 16-wide cells give
        // sheet x 32 to 80.
        const int c1 = std::max(range->first.column, range->last.column) + 1;
        const int r1 = std::max(range->first.row, range->last.row) + 1;
        // The range is not limited to the picture, so a drag past its edge is outlined up to the
        // view's clip.
        const EditorDocument::Point a = toView(c0 * w, r0 * h);
        const EditorDocument::Point b = toView(c1 * w, r1 * h);
        rect(target, a.x, a.y, b.x - 1, b.y - 1, colour(120, 255, 120));
        rect(target, a.x + 1, a.y + 1, b.x - 2, b.y - 2, colour(120, 255, 120));
    }
    // The parts on this sheet whose cells reach into the view.
    const int viewRight = origin.x + (width + zoom - 1) / zoom;
    const int viewBottom = origin.y + (height + zoom - 1) / zoom;
    // viewRight and viewBottom use the same rounded-up extent as right and bottom but are not
    // capped by the picture, so parts that lie past its edge still get outlines.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const SpritePart& part = parts[i];
        if (part.getSheetIndex() != sheet) {
            continue;
        }
        // In long, so a large column times a large width cannot overflow before the view test.
        const long cellX = static_cast<long>(part.getColumn()) * part.getWidth();
        const long cellY = static_cast<long>(part.getRow()) * part.getHeight();
        if (cellX >= viewRight || cellY >= viewBottom || cellX + part.getWidth() <= origin.x ||
            cellY + part.getHeight() <= origin.y) {
            continue;
        }
        // The chosen part gets a double yellow outline and the other parts a single blue one; each
        // shows its id on black at its top-left.
        const bool isSelected = selected == i;
        const int edge = isSelected ? colour(255, 255, 0) : colour(0, 200, 255);
        const EditorDocument::Point a = toView(static_cast<int>(cellX), static_cast<int>(cellY));
        const EditorDocument::Point b =
            toView(static_cast<int>(cellX + part.getWidth()), static_cast<int>(cellY + part.getHeight()));
        rect(target, a.x, a.y, b.x - 1, b.y - 1, edge);
        if (isSelected) {
            rect(target, a.x + 1, a.y + 1, b.x - 2, b.y - 2, edge);
        }
        textout_ex(target, font, std::to_string(part.getId()).c_str(), a.x + 2, a.y + 2, edge,
                   colour(0, 0, 0));
    }
    // The clip is reset to the whole target, not to the clip it had before this call.
    set_clip_rect(target, 0, 0, target->w - 1, target->h - 1);
}

} // namespace partsprite
