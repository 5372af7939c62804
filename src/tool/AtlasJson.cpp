#include "tool/AtlasJson.h"

#include "tool/AtlasModel.h"

namespace partsprite {

AtlasJson::Json AtlasJson::rectangle(const AtlasRect& rect) {
    return {{"x", rect.x}, {"y", rect.y}, {"w", rect.width}, {"h", rect.height}};
}

AtlasJson::Json AtlasJson::frame(const AtlasModel& model, const AtlasFrame& frame) {
    const AtlasRegion& region = model.regionOf(frame);
    const Json pivot = {{"x", model.pivotFractionX(frame)}, {"y", model.pivotFractionY(frame)}};
    Json entry = {{"frame", rectangle(region.inAtlas())},
                  {"rotated", false},
                  {"trimmed", model.trimmed(frame)},
                  {"spriteSourceSize", rectangle(model.trimOf(frame))},
                  {"sourceSize", {{"w", frame.source.width}, {"h", frame.source.height}}},
                  {"pivot", pivot},
                  // The same point under the name some loaders read instead.
                  {"anchor", pivot},
                  {"duration", frame.milliseconds}};
    // Only a variant's frames say which they show, so that an export without variants is as it was.
    if (!frame.variant.empty()) {
        entry["variant"] = frame.variant;
    }
    return entry;
}

AtlasJson::Json AtlasJson::turnNames(const AtlasAnimation& animation) {
    Json names = Json::array();
    for (const AtlasAnimation::Shown& shown : animation.turn()) {
        names.push_back(shown.name);
    }
    return names;
}

AtlasJson::Json AtlasJson::frameTag(const std::string& name, std::size_t from, std::size_t to,
                                    AnimationDirection direction) {
    // Aseprite's words, not animations.txt's "ping-pong": its loaders compare them exactly.
    const char* word = direction == AnimationDirection::reverse    ? "reverse"
                       : direction == AnimationDirection::pingPong ? "pingpong"
                                                                   : "forward";
    return {{"name", name}, {"from", from}, {"to", to}, {"direction", word}};
}

} // namespace partsprite
