/*
 * Keeps a vector of packed colour pairs sorted by the colour they change and finds a colour's pair
 * by binary search. set keeps that order, drops pairs that change nothing and refuses the mask
 * colour as a key. then builds one map from two run in turn. recolour turns every pair into the
 * bitmap's own pixel values and rewrites each unmasked pixel in a single pass.
 */
#include "scene/ColourMap.h"

#include <algorithm>
#include <ostream>

namespace partsprite {

namespace {

using Pair = std::pair<std::uint32_t, std::uint32_t>;

// Orders a pair against a bare packed colour by its key, as lower_bound needs.
bool fromBefore(const Pair& pair, std::uint32_t colour) {
    return pair.first < colour;
}

} // namespace

void ColourMap::set(RgbColour from, RgbColour to) {
    // With the mask never a key, lookups, composition and recolouring all leave it as it is.
    if (from == RgbColour::mask) {
        return;
    }
    const auto at = std::lower_bound(pairs.begin(), pairs.end(), from.packed(), fromBefore);
    const bool present = at != pairs.end() && at->first == from.packed();
    // A pair that changes nothing is removed rather than stored, so empty() means no change at all
    // and equal maps compare equal.
    if (from == to) {
        if (present) {
            pairs.erase(at);
        }
    } else if (present) {
        at->second = to.packed();
    } else {
        // Inserting at the lower bound keeps the keys sorted: with keys 1 and 9, key 5 goes
        // between them.
        pairs.insert(at, Pair{from.packed(), to.packed()});
    }
}

RgbColour ColourMap::operator()(RgbColour colour) const {
    const auto at = std::lower_bound(pairs.begin(), pairs.end(), colour.packed(), fromBefore);
    return at != pairs.end() && at->first == colour.packed() ? RgbColour::ofPacked(at->second) : colour;
}

ColourMap ColourMap::then(const ColourMap& next) const {
    ColourMap both = next;
    // Every colour this map changes goes on through `next`; the colours only `next` changes
    // stay as `next` has them. The mask colour is never a key, so once reached it stays.
    for (const auto& [from, to] : pairs) {
        const RgbColour reached = RgbColour::ofPacked(to);
        // set drops the pair when the chain comes back to its start: red to blue, then blue to
        // red, leaves red unmapped.
        both.set(RgbColour::ofPacked(from), reached == RgbColour::mask ? reached : next(reached));
    }
    return both;
}

void ColourMap::recolour(BITMAP* picture) const {
    if (pairs.empty()) {
        return;
    }
    const int depth = bitmap_color_depth(picture);
    const int mask = bitmap_mask_color(picture);
    // The pairs in the picture's own pixel format, so that each pixel is compared as it is stored.
    std::vector<std::pair<int, int>> native;
    native.reserve(pairs.size());
    for (const auto& [from, to] : pairs) {
        const RgbColour a = RgbColour::ofPacked(from);
        const RgbColour b = RgbColour::ofPacked(to);
        native.emplace_back(makecol_depth(depth, a.red, a.green, a.blue),
                            makecol_depth(depth, b.red, b.green, b.blue));
    }
    // Sorted again because native values need not follow the packed order, and the lookup below
    // relies on that order.
    std::sort(native.begin(), native.end());
    for (int y = 0; y < picture->h; ++y) {
        for (int x = 0; x < picture->w; ++x) {
            // A pixel is written only after it is read and is never read again, so red to blue
            // with blue to red swaps the two.
            const int pixel = getpixel(picture, x, y);
            // Skipped by its stored value, so transparency does not depend on how the pairs encode
            // at this depth.
            if (pixel == mask) {
                continue;
            }
            const auto at = std::lower_bound(native.begin(), native.end(), pixel,
                                             [](const std::pair<int, int>& p, int c) { return p.first < c; });
            if (at != native.end() && at->first == pixel) {
                putpixel(picture, x, y, at->second);
            }
        }
    }
}

void PrintTo(const ColourMap& map, std::ostream* os) {
    *os << "{";
    const char* separator = "";
    // Pairs in key order, comma-separated; an empty map prints {}.
    for (const auto& [from, to] : map.changes()) {
        *os << separator << RgbColour::ofPacked(from).word() << "->" << RgbColour::ofPacked(to).word();
        separator = ", ";
    }
    *os << "}";
}

} // namespace partsprite
