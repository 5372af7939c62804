#include "tool/JsonHashFormat.h"

#include "data/StagedFile.h"
#include "tool/AtlasModel.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace partsprite {

namespace {

using Json = nlohmann::ordered_json;

Json rectangle(const AtlasRect& rect) {
    return {{"x", rect.x}, {"y", rect.y}, {"w", rect.width}, {"h", rect.height}};
}

// One line per frame and per animation, each dumped as soon as it is made: a tree of the whole
// description would cost more memory than the atlas for many thousand frames.
std::string describe(const AtlasModel& model) {
    std::string text;
    // About what a frame's line takes, so that the text is not copied as it grows.
    text.reserve(320 * model.frames.size() + 4096);
    text += "{\n\"frames\": {";
    const char* separator = "\n\t";
    for (const AtlasFrame& frame : model.frames) {
        const AtlasRegion& region = model.regionOf(frame);
        const Json pivot = {{"x", model.pivotFractionX(frame)}, {"y", model.pivotFractionY(frame)}};
        const Json entry = {{"frame", rectangle(region.inAtlas())},
                            {"rotated", false},
                            {"trimmed", model.trimmed(frame)},
                            {"spriteSourceSize", rectangle(model.trimOf(frame))},
                            {"sourceSize", {{"w", frame.source.width}, {"h", frame.source.height}}},
                            {"pivot", pivot},
                            // The same point under the name some loaders read instead.
                            {"anchor", pivot},
                            {"duration", frame.milliseconds}};
        text += separator + Json(frame.name).dump() + ": " + entry.dump();
        separator = ",\n\t";
    }
    text += "\n},\n\"animations\": {";
    separator = "\n\t";
    Json frameTags = Json::array();
    for (const AtlasAnimation& animation : model.animations) {
        Json names = Json::array();
        for (std::size_t i = animation.from; i <= animation.to; ++i) {
            names.push_back(model.frames[i].name);
        }
        text += separator + Json(animation.name).dump() + ": " + names.dump();
        separator = ",\n\t";
        frameTags.push_back({{"name", animation.name},
                             {"from", animation.from},
                             {"to", animation.to},
                             {"direction", "forward"}});
    }
    const Json meta = {{"app", "partsprite-tool"},
                       {"version", PARTSPRITE_VERSION},
                       {"image", model.pages.front().image},
                       {"format", "RGBA8888"},
                       {"size", {{"w", model.pages.front().width}, {"h", model.pages.front().height}}},
                       {"scale", std::to_string(model.scale)},
                       {"frameTags", frameTags}};
    text += "\n},\n\"meta\": " + meta.dump() + "\n}\n";
    return text;
}

} // namespace

std::string JsonHashFormat::summary() const {
    return "the JSON hash layout most engines' atlas loaders read";
}

std::vector<std::string> JsonHashFormat::files(const std::string& picture) const {
    return {std::filesystem::path(picture).replace_extension(".json").string()};
}

void JsonHashFormat::write(const AtlasModel& model, std::span<StagedFile> staged) const {
    staged[0].write(describe(model));
}

} // namespace partsprite
