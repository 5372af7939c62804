#include "tool/JsonHashFormat.h"

#include "data/StagedFile.h"
#include "tool/AtlasJson.h"
#include "tool/AtlasModel.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace partsprite {

namespace {

using Json = AtlasJson::Json;

// What engines read of one frame, the same in the hash of a page and in the list of a texture.
Json frameEntry(const AtlasModel& model, const AtlasFrame& frame) {
    return AtlasJson::frame(model, frame);
}

using Shown = AtlasAnimation::Shown;

// Every frame that a turn shows again, of every animation in the model's order.
std::vector<Shown> repeats(const AtlasModel& model) {
    std::vector<Shown> again;
    for (const AtlasAnimation& animation : model.animations) {
        for (const Shown& shown : animation.turn()) {
            if (shown.again) {
                again.push_back(shown);
            }
        }
    }
    return again;
}

std::string jsonOf(const std::string& picture) {
    return std::filesystem::path(picture).replace_extension(".json").string();
}

Json pageMeta(const AtlasModel& model, std::size_t page) {
    Json meta = {{"app", "partsprite-tool"},
                 {"version", PARTSPRITE_VERSION},
                 {"image", model.pages[page].image},
                 {"format", "RGBA8888"},
                 {"size", {{"w", model.pages[page].width}, {"h", model.pages[page].height}}},
                 {"scale", model.resolutionText()}};
    // The variants a game may choose among, by the names their frames and animations carry.
    if (!model.variants.empty()) {
        meta["variants"] = model.variants;
    }
    return meta;
}

// Page `page`'s frames as a hash, then what the first page alone carries: every animation, by
// its frames' names on whichever page, the other pages' descriptions, and every page again as
// Phaser's multi-atlas layout lists them. One line per frame and per animation, each dumped as
// soon as it is made: a tree of the whole description would cost more memory than the atlas for
// many thousand frames.
std::string describe(const AtlasModel& model, std::size_t page, const std::string& picture) {
    const bool first = page == 0;
    std::string text;
    // About what a frame's line takes, for the page's frames and on the first page every frame
    // again, so that the text is not copied as it grows.
    text.reserve(320 * (model.frames.size() / model.pages.size() + (first ? model.frames.size() : 0)) + 4096);
    text += "{\n\"frames\": {";
    const char* separator = "\n\t";
    for (const AtlasFrame& frame : model.frames) {
        if (model.regionOf(frame).page == page) {
            text += separator + Json(frame.name).dump() + ": " + frameEntry(model, frame).dump();
            separator = ",\n\t";
        }
    }
    // The frames a ping-pong turn shows again on its way back, under names of their own, after
    // every frame so that the tags' indices still count the frames in file order: an engine's list
    // plays each entry once per turn, and each such entry shows its frame's region, stored once.
    for (const Shown& again : repeats(model)) {
        if (model.regionOf(model.frames[again.frame]).page == page) {
            text += separator + Json(again.name).dump() + ": " +
                    frameEntry(model, model.frames[again.frame]).dump();
            separator = ",\n\t";
        }
    }
    text += "\n}";
    Json meta = pageMeta(model, page);
    if (first) {
        text += ",\n\"animations\": {";
        separator = "\n\t";
        Json frameTags = Json::array();
        for (const AtlasAnimation& animation : model.animations) {
            // In the order one turn shows them, for engines that play a list as it is.
            text += separator + Json(animation.name).dump() + ": " + AtlasJson::turnNames(animation).dump();
            separator = ",\n\t";
            frameTags.push_back(
                AtlasJson::frameTag(animation.name, animation.from, animation.to, animation.direction));
        }
        text += "\n}";
        if (model.pages.size() == 1) {
            // Indices of the frames in the hash's order, which only one page keeps.
            meta["frameTags"] = frameTags;
        } else {
            Json related = Json::array();
            for (std::size_t other = 1; other < model.pages.size(); ++other) {
                related.push_back(
                    std::filesystem::path(jsonOf(AtlasPage::pictureOf(picture, other))).filename().string());
            }
            meta["related_multi_packs"] = related;
        }
        // Phaser's multi-atlas layout: a texture per page with its frames as a list. Its loader
        // hands each texture, not the file, to the atlas, so the first carries the animations.
        text += ",\n\"textures\": [";
        for (std::size_t p = 0; p < model.pages.size(); ++p) {
            const Json about = pageMeta(model, p);
            text += std::string(p == 0 ? "\n\t" : ",\n\t") + "{\"image\": " + about["image"].dump() +
                    ", \"format\": " + about["format"].dump() + ", \"size\": " + about["size"].dump() +
                    ", \"scale\": " + about["scale"].dump();
            if (p == 0) {
                text += ", \"animations\": {";
                separator = "";
                for (const AtlasAnimation& animation : model.animations) {
                    text += separator + Json(animation.name).dump() + ": " +
                            AtlasJson::turnNames(animation).dump();
                    separator = ", ";
                }
                text += "}";
            }
            text += ", \"frames\": [";
            separator = "\n\t\t";
            for (const AtlasFrame& frame : model.frames) {
                if (model.regionOf(frame).page == p) {
                    Json entry = {{"filename", frame.name}};
                    entry.update(frameEntry(model, frame));
                    text += separator + entry.dump();
                    separator = ",\n\t\t";
                }
            }
            for (const Shown& again : repeats(model)) {
                const AtlasFrame& frame = model.frames[again.frame];
                if (model.regionOf(frame).page == p) {
                    Json entry = {{"filename", again.name}};
                    entry.update(frameEntry(model, frame));
                    text += separator + entry.dump();
                    separator = ",\n\t\t";
                }
            }
            text += "\n\t]}";
        }
        text += "\n]";
    }
    text += ",\n\"meta\": " + meta.dump() + "\n}\n";
    return text;
}

} // namespace

std::string JsonHashFormat::summary() const {
    return "the JSON hash layout most engines' atlas loaders read";
}

std::vector<std::string> JsonHashFormat::files(const std::string& picture, std::size_t pages) const {
    std::vector<std::string> names;
    for (std::size_t page = 0; page < pages; ++page) {
        names.push_back(jsonOf(AtlasPage::pictureOf(picture, page)));
    }
    return names;
}

void JsonHashFormat::write(const AtlasModel& model, std::span<StagedFile> staged) const {
    const std::string& picture = model.pages.front().image;
    for (std::size_t page = 0; page < model.pages.size(); ++page) {
        staged[page].write(describe(model, page, picture));
    }
}

} // namespace partsprite
