/*
 * Maps a zoomed view's pixels to shown pixels and back with a whole-number zoom. floorDivide makes
 * view offsets left of or above the origin fall in the shown pixel before.
 */
#include "editor/ZoomMapping.h"

#include "editor/FloorDivide.h"

#include <algorithm>

namespace partsprite {

ZoomMapping ZoomMapping::centred(int zoom, EditorDocument::Point centre, int viewWidth, int viewHeight) {
    // Zoom 4, a view 100 wide and centre x 10 give origin x 10 - 12 = -2, and view x 50 then maps
    // back to 10.
    return ZoomMapping{zoom, EditorDocument::Point{centre.x - floorDivide(viewWidth / 2, zoom),
                                                   centre.y - floorDivide(viewHeight / 2, zoom)}};
}

EditorDocument::Point ZoomMapping::toShown(int viewX, int viewY) const {
    return EditorDocument::Point{origin.x + floorDivide(viewX, zoom), origin.y + floorDivide(viewY, zoom)};
}

EditorDocument::Point ZoomMapping::toView(EditorDocument::Point point) const {
    return EditorDocument::Point{(point.x - origin.x) * zoom, (point.y - origin.y) * zoom};
}

ZoomMapping ZoomMapping::zoomedBy(int steps, int viewX, int viewY, int minZoom, int maxZoom) const {
    // The shown pixel under the view pixel is read at the old zoom. The new origin is then solved
    // so that this view pixel stays over it after the clamp.
    const EditorDocument::Point held = toShown(viewX, viewY);
    const int next = std::clamp(zoom + steps, minZoom, maxZoom);
    return ZoomMapping{
        next, EditorDocument::Point{held.x - floorDivide(viewX, next), held.y - floorDivide(viewY, next)}};
}

} // namespace partsprite
