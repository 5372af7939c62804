#include "folder/SheetFolder.h"

#include "data/RecordReader.h"
#include "data/SpritePartList.h"
#include "data/WholeFile.h"
#include "folder/BoundedLoad.h"
#include "folder/DataCheck.h"
#include "folder/ReadableFile.h"
#include "folder/RecordSurvey.h"
#include "folder/SheetRefusal.h"
#include "platform/ScopedSleepHandler.h"

#include <allegro.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <new>
#include <system_error>

namespace partsprite {

namespace {

std::optional<int> entryIndex(const std::string& text) {
    int value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || stop != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::string SheetFolder::read() {
    // Judged before the library opens it: a pipe would block its open for ever, and a huge or
    // sparse file be read whole before being found too large.
    if (const std::string reason = unreadableReason(files.data); !reason.empty()) {
        return "cannot read " + files.data + ": " + reason;
    }
    if (std::string problem; !contents.read(files.data, problem)) {
        return "cannot read " + files.data + ": " + problem;
    }
    std::error_code ignored;
    if (!std::filesystem::exists(std::filesystem::symlink_status(files.parts, ignored))) {
        // As the program reads a missing catalogue: no parts.
        return {};
    }
    const WholeFile text = WholeFile::read(files.parts.c_str());
    if (!text.error.empty()) {
        // Taken as empty, a catalogue that cannot be read would let a sheet that its parts use be
        // removed, and their sheet indices then name the wrong pictures.
        return "cannot read " + files.parts + ": " + text.error;
    }
    const ScopedSleepHandler noPauses;
    SpritePartList catalogue;
    RecordReader reader = RecordReader::fromText(text.text);
    // A damaged count asks for as many records as it says; the survey stops the load once they
    // can only repeat the values read last, keeping nothing per read.
    RecordSurvey bound;
    try {
        loadBounded(catalogue, reader, bound);
    } catch (const std::bad_alloc&) {
        return "cannot read " + files.parts + ": not enough memory";
    }
    for (const SpritePartNode* node = catalogue.getNewest(); node != nullptr; node = node->older()) {
        parts.push_back(node->getPart());
    }
    std::reverse(parts.begin(), parts.end());
    return {};
}

std::vector<Finding> SheetFolder::rewriteLosses() const {
    std::vector<Finding> losses;
    DataCheck check(files);
    if (!check.run()) {
        return losses;
    }
    for (const Finding& finding : check.getFindings()) {
        if (finding.fromReading && finding.file == files.parts) {
            losses.push_back(finding);
        }
    }
    return losses;
}

std::vector<std::string> SheetFolder::partsOn(std::size_t entry) const {
    std::vector<std::string> names;
    for (const SpritePart& part : parts) {
        if (part.getSheetIndex() == entry) {
            names.push_back(std::to_string(part.getId()) + " " + part.getName());
        }
    }
    return names;
}

std::optional<std::size_t> SheetFolder::sheetAt(const std::string& indexText, bool backgroundHint,
                                                std::string& refusal) const {
    const std::optional<int> index = entryIndex(indexText);
    if (!index || *index == 0 || static_cast<std::size_t>(*index) >= contents.entries.size() ||
        contents.entries[static_cast<std::size_t>(*index)].type != DAT_BITMAP) {
        refusal = SheetRefusal::notASheet(indexText, files.data, contents.entries.size(), backgroundHint);
        return std::nullopt;
    }
    return static_cast<std::size_t>(*index);
}

} // namespace partsprite
