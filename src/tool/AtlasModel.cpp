// The model's printing, for test failures, in one place.
#include "tool/AtlasModel.h"

#include <ostream>

namespace partsprite {

void PrintTo(const AtlasRect& rect, std::ostream* os) {
    *os << rect.width << 'x' << rect.height << " at (" << rect.x << ", " << rect.y << ')';
}

void PrintTo(const AtlasRegion& region, std::ostream* os) {
    *os << "{sprite " << region.spriteId;
    if (region.swapPicture >= 0) {
        *os << " swap picture " << region.swapPicture;
    }
    *os << ", trim ";
    PrintTo(region.trim, os);
    *os << ", in the atlas at (" << region.x << ", " << region.y << "), pivot (" << region.pivotX << ", "
        << region.pivotY << ")}";
}

void PrintTo(const AtlasFrame& frame, std::ostream* os) {
    *os << "{\"" << frame.name << "\", region " << frame.region << ", " << frame.milliseconds << " ms}";
}

void PrintTo(const AtlasAnimation& animation, std::ostream* os) {
    *os << "{\"" << animation.name << "\", frames " << animation.from << " to " << animation.to << '}';
}

void PrintTo(const AtlasModel& model, std::ostream* os) {
    *os << "{" << model.image << ", " << model.width << 'x' << model.height << ", scale " << model.scale
        << ", frames of " << model.sourceWidth << 'x' << model.sourceHeight << ",\n regions:";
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
    *os << '}';
}

} // namespace partsprite
