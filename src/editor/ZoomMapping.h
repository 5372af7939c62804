#pragma once

#include "editor/EditorDocument.h"

namespace partsprite {

/// How a zoomed view (the canvas, the sheet view) maps its pixels to the pixels it shows: a
/// whole-number zoom and the shown pixel at the view's top-left corner. A value, so that a view's
/// mapping can be kept as it stood at one moment.
struct ZoomMapping {
    /// Whole view pixels per shown pixel, at least 1.
    int zoom = 1;
    /// The shown pixel at the view's top-left corner.
    EditorDocument::Point origin;

    /// The mapping at `zoom` that puts shown pixel `centre` in the middle of a `viewWidth` x
    /// `viewHeight` view.
    static ZoomMapping centred(int zoom, EditorDocument::Point centre, int viewWidth, int viewHeight);
    /// The shown pixel under view pixel (`viewX`, `viewY`); view pixels left of or above a shown
    /// pixel's corner belong to the pixel before it.
    EditorDocument::Point toShown(int viewX, int viewY) const;
    /// The view pixel of the top-left corner of shown pixel `point`.
    EditorDocument::Point toView(EditorDocument::Point point) const;
    /// The zoom changed by `steps`, kept within `minZoom` to `maxZoom`, with view pixel (`viewX`,
    /// `viewY`) still over the same shown pixel.
    ZoomMapping zoomedBy(int steps, int viewX, int viewY, int minZoom, int maxZoom) const;

    bool operator==(const ZoomMapping&) const = default;
};

} // namespace partsprite
