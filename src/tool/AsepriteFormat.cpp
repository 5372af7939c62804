#include "tool/AsepriteFormat.h"

#include "data/StagedFile.h"
#include "tool/AtlasJson.h"
#include "tool/AtlasModel.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace partsprite {

namespace {

using Json = AtlasJson::Json;

// One line per frame, dumped as soon as it is made, as the hash layout writes them.
std::string describe(const AtlasModel& model) {
    std::string text;
    text.reserve(320 * model.frames.size() + 4096);
    text += "{\n\"frames\": [";
    Json frameTags = Json::array();
    const char* separator = "\n\t";
    for (std::size_t i = 0; i < model.frames.size(); ++i) {
        const AtlasFrame& frame = model.frames[i];
        // Aseprite's own name of a frame first, then what every layout writes of it.
        Json entry = {{"filename", std::to_string(i)}};
        entry.update(AtlasJson::frame(model, frame));
        text += separator + entry.dump();
        separator = ",\n\t";
    }
    // The sprites' own frames are those that no animation holds: the index is all the layout
    // names a frame by, so each is a tag of its own under the sprite's name.
    std::vector<bool> inAnimation(model.frames.size(), false);
    for (const AtlasAnimation& animation : model.animations) {
        for (std::size_t i = animation.from; i <= animation.to; ++i) {
            inAnimation[i] = true;
        }
    }
    for (std::size_t i = 0; i < model.frames.size(); ++i) {
        if (!inAnimation[i]) {
            frameTags.push_back(AtlasJson::frameTag(model.frames[i].name, i, i, AnimationDirection::forward));
        }
    }
    for (const AtlasAnimation& animation : model.animations) {
        // The frames in file order, each once: Aseprite's loaders play the tag in its direction.
        frameTags.push_back(
            AtlasJson::frameTag(animation.name, animation.from, animation.to, animation.direction));
    }
    const AtlasPage& page = model.pages.front();
    Json meta = {{"app", "partsprite-tool"},
                 {"version", PARTSPRITE_VERSION},
                 {"image", page.image},
                 {"format", "RGBA8888"},
                 {"size", {{"w", page.width}, {"h", page.height}}},
                 {"scale", model.resolutionText()},
                 {"frameTags", frameTags}};
    if (!model.variants.empty()) {
        meta["variants"] = model.variants;
    }
    text += "\n],\n\"meta\": " + meta.dump() + "\n}\n";
    return text;
}

} // namespace

std::string AsepriteFormat::summary() const {
    return "Aseprite's JSON: frames by index, animations as tags (one page)";
}

std::vector<std::string> AsepriteFormat::files(const std::string& picture, std::size_t) const {
    return {std::filesystem::path(picture).replace_extension(".json").string()};
}

void AsepriteFormat::write(const AtlasModel& model, std::span<StagedFile> staged) const {
    staged[0].write(describe(model));
}

} // namespace partsprite
