// The model's printing, for test failures, in one place.
#include "tool/AtlasModel.h"

#include <charconv>
#include <filesystem>
#include <ostream>

namespace partsprite {

std::string AtlasPage::pictureOf(const std::string& first, std::size_t page) {
    // Page 0 keeps the given name unchanged.
    if (page == 0) {
        return first;
    }
    std::filesystem::path path(first);
    // "-N" goes between the stem and the extension, keeping the folder: "out/atlas.png" for page 2
    // gives "out/atlas-2.png", and "atlas" with no extension gives "atlas-2".
    const std::string name = path.stem().string() + "-" + std::to_string(page) + path.extension().string();
    return path.replace_filename(name).string();
}

std::string AtlasModel::resolutionText() const {
    // The shortest text that reads back as the number, as JSON writes numbers, without a point
    // for a whole one.
    char text[32];
    // to_chars with no format writes the shortest text that reads back as the same double: 1.0
    // gives "1", 1.5 gives "1.5". The buffer holds any such text.
    const auto end = std::to_chars(text, text + sizeof text, resolution).ptr;
    return std::string(text, end);
}

void PrintTo(const AtlasRect& rect, std::ostream* os) {
    *os << rect.width << 'x' << rect.height << " at (" << rect.x << ", " << rect.y << ')';
}

void PrintTo(const AtlasPage& page, std::ostream* os) {
    *os << page.image << ' ' << page.width << 'x' << page.height;
}

void PrintTo(const AtlasRegion& region, std::ostream* os) {
    *os << "{sprite " << region.spriteId;
    // The swap picture and the variant are printed only when not negative, so a plain region shows
    // only its sprite, box, place and page.
    if (region.swapPicture >= 0) {
        *os << " swap picture " << region.swapPicture;
    }
    if (region.variant >= 0) {
        *os << " variant " << region.variant;
    }
    *os << ", box ";
    PrintTo(region.box, os);
    *os << ", at (" << region.x << ", " << region.y << ") of page " << region.page << '}';
}

void PrintTo(const AtlasFrame& frame, std::ostream* os) {
    *os << "{\"" << frame.name << "\", region " << frame.region << ", " << frame.milliseconds
        << " ms, source ";
    PrintTo(frame.source, os);
    *os << ", pivot (" << frame.pivotX << ", " << frame.pivotY << ")";
    // As in the JSON, only a variant's frame names its variant.
    if (!frame.variant.empty()) {
        *os << ", variant " << frame.variant;
    }
    *os << '}';
}

void PrintTo(const AtlasAnimation::Shown& shown, std::ostream* os) {
    *os << "{frame " << shown.frame << " as \"" << shown.name << '"' << (shown.again ? " again" : "") << '}';
}

void PrintTo(const AtlasAnimation& animation, std::ostream* os) {
    *os << "{\"" << animation.name << "\", frames " << animation.from << " to " << animation.to << ' '
        << directionWord(animation.direction) << '}';
}

// Each page, region, frame and animation goes on its own indented line, so a failing comparison of
// two models can be read entry by entry.
void PrintTo(const AtlasModel& model, std::ostream* os) {
    *os << "{scale " << model.scale << ", resolution " << model.resolution << ", extrude " << model.extrude
        << ",\n pages:";
    for (const AtlasPage& page : model.pages) {
        *os << "\n  ";
        PrintTo(page, os);
    }
    *os << "\n regions:";
    for (const AtlasRegion& region : model.regions) {
        *os << "\n  ";
        PrintTo(region, os);
    }
    *os << "\n frames:";
    for (const AtlasFrame& frame : model.frames) {
        *os << "\n  ";
        PrintTo(frame, os);
    }
    *os << "\n animations:";
    for (const AtlasAnimation& animation : model.animations) {
        *os << "\n  ";
        PrintTo(animation, os);
    }
    *os << "\n variants:";
    // Variants share one line, each after a space; the line stays empty when none were exported.
    for (const std::string& variant : model.variants) {
        *os << ' ' << variant;
    }
    *os << '}';
}

} // namespace partsprite
