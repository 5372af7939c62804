#pragma once

#include "editor/EditorDocument.h"
#include "editor/VariantPreview.h"
#include "editor/ZoomMapping.h"
#include "platform/BitmapDeleter.h"

#include <allegro.h>

#include <memory>
#include <optional>

namespace partsprite {

/// The editor's picture of one sprite: the program's 640x480 screen with the sprite drawn on it
/// exactly as the program draws it, shown at a whole-number zoom from a view origin, with the
/// outlines, parent lines and marks of the slots over it. Knows nothing of the dialog around it;
/// every position here is in pixels of the program's screen unless it says canvas.
class CanvasView {
public:
    static constexpr int width = 640;
    static constexpr int height = 480;
    static constexpr int minZoom = 1;
    static constexpr int maxZoom = 8;

    /// Whole canvas pixels per program pixel, minZoom to maxZoom.
    int zoom = 1;
    /// The program pixel at the canvas's top-left corner.
    EditorDocument::Point origin;
    /// A checkerboard instead of the background picture.
    bool checkerboard = false;
    /// Lines between the program's pixels, from a zoom of 3 on.
    bool pixelGrid = false;
    /// The slots' outlines, numbers, marks and parent lines over the picture.
    bool outlines = true;
    /// The program pixel where the shown sprite's pivot stands, marked over the outlines (and
    /// hidden with them); none: no mark.
    std::optional<EditorDocument::Point> pivotMark;
    /// The variant the sprite is drawn under (not owned; set before each draw), or none for the
    /// plain figure. The outlines and the slots a click takes stay those of the plain figure.
    const Variant* variant = nullptr;
    /// The pictures of the variants drawn, kept between draws.
    VariantPreview variantPictures;
    /// How far from the mark's middle, in canvas pixels, a press still takes the mark.
    static constexpr int pivotReach = 5;

    /// Draws the canvas at (`x`, `y`) of `target`: `sprite` (assembled, drawn slot by slot with
    /// the sprite's own drawing) over the background of `data`, `selectedSlot` highlighted.
    /// `swapPair`, when given, also outlines the cells of parts 1 and 5 at the root. `data` is the
    /// datafile as loaded at `target`'s colour depth; nothing is kept of it.
    void draw(BITMAP* target, int x, int y, Sprite& sprite, int selectedSlot, const SpritePartList& catalogue,
              DATAFILE* data, bool swapPair = false);

    /// The zoom and origin alone: the view's conversion as it stands now.
    ZoomMapping mapping() const { return ZoomMapping{zoom, origin}; }
    /// The sprite in the middle of the canvas at 1x, as the program shows it.
    static ZoomMapping home();

    /// The program pixel under canvas pixel (`canvasX`, `canvasY`).
    EditorDocument::Point toProgram(int canvasX, int canvasY) const {
        return mapping().toShown(canvasX, canvasY);
    }
    /// The canvas pixel of the top-left corner of program pixel `point`.
    EditorDocument::Point toCanvas(EditorDocument::Point point) const { return mapping().toView(point); }
    /// Whether canvas pixel (`canvasX`, `canvasY`) is on the mark of a pivot at program pixel
    /// `pivot`, shown as it is now (outlines on).
    bool onPivotMark(EditorDocument::Point pivot, int canvasX, int canvasY) const;
    /// Changes the zoom by `steps` (kept within its range), keeping canvas pixel (`canvasX`,
    /// `canvasY`) over the same program pixel.
    void zoomBy(int steps, int canvasX, int canvasY);

private:
    using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

    void prepare(int depth);

    // Kept between draws: the program's screen and the zoomed canvas.
    Bitmap frame;
    Bitmap canvas;
};

} // namespace partsprite
