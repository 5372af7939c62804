#include "tool/PictureChange.h"

#include "data/SpritePartList.h"
#include "folder/FolderChange.h"
#include "folder/PictureImport.h"
#include "folder/SheetRefusal.h"
#include "tool/ToolUsage.h"

#include <allegro.h>

#include <charconv>
#include <filesystem>
#include <system_error>

namespace partsprite {

namespace {

namespace fs = std::filesystem;

std::optional<int> entryIndex(const std::string& text) {
    int value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || stop != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

// The parts of a folder's catalogue in file order, the oldest first.
std::vector<SpritePart> partsOf(const SpritePartList& catalogue) {
    std::vector<SpritePart> parts;
    for (const SpritePartNode* node = catalogue.getNewest(); node != nullptr; node = node->older()) {
        parts.push_back(node->getPart());
    }
    return {parts.rbegin(), parts.rend()};
}

} // namespace

bool PictureChange::Folder::read(std::string& error) {
    std::string problem;
    if (!contents.read(files.data, problem)) {
        error = "cannot read " + files.data + ": " + problem;
        return false;
    }
    SpritePartList catalogue;
    catalogue.load(files.parts.c_str());
    parts = partsOf(catalogue);
    return true;
}

std::vector<std::string> PictureChange::Folder::partsOn(std::size_t entry) const {
    std::vector<std::string> names;
    for (const SpritePart& part : parts) {
        if (part.getSheetIndex() == entry) {
            names.push_back(std::to_string(part.getId()) + " " + part.getName());
        }
    }
    return names;
}

std::optional<std::size_t> PictureChange::Folder::sheetAt(const std::string& indexText, bool backgroundHint,
                                                          std::string& refusal) const {
    const std::optional<int> index = entryIndex(indexText);
    if (!index || *index == 0 || static_cast<std::size_t>(*index) >= contents.entries.size() ||
        contents.entries[static_cast<std::size_t>(*index)].type != DAT_BITMAP) {
        refusal = SheetRefusal::notASheet(indexText, files.data, contents.entries.size(), backgroundHint);
        return std::nullopt;
    }
    return static_cast<std::size_t>(*index);
}

int PictureChange::fail(int status, const std::string& message) {
    err << programName << " " << command << ": " << message << '\n';
    return status;
}

int PictureChange::change(const std::string& folderName,
                          const std::function<int(Folder&, FolderChange&)>& edit) {
    Folder folder(folderName);
    std::string error;
    if (!folder.read(error)) {
        return fail(2, error);
    }
    FolderChange change(folder.files);
    if (const int refused = edit(folder, change); refused != 0) {
        return refused;
    }
    if (!change.stageData(folder.contents) || !change.commit()) {
        return fail(2, change.error);
    }
    return 0;
}

int PictureChange::import(const std::string& picture, ImportedPicture& imported) {
    const std::string problem = importPicture(picture, imported);
    if (problem.empty()) {
        return 0;
    }
    // A file that is there but no picture is refused; one that cannot be read at all is a failure.
    std::error_code failure;
    return fail(fs::is_regular_file(picture, failure) ? 1 : 2, problem);
}

} // namespace partsprite
