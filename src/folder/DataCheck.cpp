#include "folder/DataCheck.h"

#include "data/RecordReader.h"
#include "data/WholeFile.h"
#include "folder/AnimationListCheck.h"
#include "folder/CatalogueCheck.h"
#include "folder/DatafileCheck.h"
#include "folder/FolderFiles.h"
#include "folder/PartColours.h"
#include "folder/PivotListCheck.h"
#include "folder/ReadableFile.h"
#include "folder/ReferenceCheck.h"
#include "folder/ShownSpriteCheck.h"
#include "folder/SpriteListCheck.h"
#include "folder/ToolDataLoad.h"
#include "folder/VariantListCheck.h"
#include "platform/DatafileDeleter.h"
#include "platform/ScopedSleepHandler.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace partsprite {

namespace {

// Keeps every finding it is handed.
class CollectedFindings : public FindingSink {
public:
    explicit CollectedFindings(std::vector<Finding>& into) : findings(into) {}
    void found(const Finding& finding) override { findings.push_back(finding); }

private:
    std::vector<Finding>& findings;
};

} // namespace

int DataCheck::count(Finding::Severity severity) const {
    return static_cast<int>(
        std::count_if(findings.begin(), findings.end(),
                      [severity](const Finding& finding) { return finding.severity == severity; }));
}

bool DataCheck::run() {
    findings.clear();
    CollectedFindings collected(findings);
    return run(collected);
}

bool DataCheck::run(FindingSink& sink) {
    // The loaders pause one second per record, and lookups per miss; the check never waits.
    const ScopedSleepHandler noPauses;
    readErrors.clear();
    // The text files are read whole once here, so that a read that fails midway is told as a read
    // error before the sink is given any finding of them. A file that a folder may lack (the
    // animations, the tools' own file) is read when it is there.
    std::error_code ignored;
    bool animations = false;
    bool pivots = false;
    bool variants = false;
    // The two lists' texts as read here, for their checks to take over rather than read again.
    std::string partsText;
    std::string spritesText;
    for (const FolderFile& file : FolderFiles::rows()) {
        const std::string& path = files.*file.path;
        const bool there = std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
        if (&file == &FolderFiles::row(FolderFiles::Id::animations)) {
            animations = there;
        }
        if (&file == &FolderFiles::row(FolderFiles::Id::pivots)) {
            pivots = there;
        }
        if (&file == &FolderFiles::row(FolderFiles::Id::variants)) {
            variants = there;
        }
        if (file.optional && !there) {
            continue;
        }
        std::string reason;
        if (file.form != FolderFile::Form::text) {
            reason = unreadableReason(path);
        } else {
            WholeFile read = WholeFile::read(path.c_str());
            reason = std::move(read.error);
            if (&file == &FolderFiles::row(FolderFiles::Id::parts)) {
                partsText = std::move(read.text);
            } else if (&file == &FolderFiles::row(FolderFiles::Id::sprites)) {
                spritesText = std::move(read.text);
            }
        }
        if (!reason.empty()) {
            readErrors.push_back("cannot read " + path + ": " + reason);
        }
    }
    if (!readErrors.empty()) {
        return false;
    }
    // The datafile is read in a child first, which takes as long as a list's load: the lists'
    // first loads, which need no datafile, run meanwhile.
    std::optional<ToolDataLoad> dataLoad;
    if (loaded == nullptr) {
        dataLoad.emplace(files.data);
    }
    // One file at a time, each list let go before the next is loaded, so that the check never
    // holds more than one of them. The sprite list's first load comes first: it tells which parts
    // sprite 1 names, which are all the check of sprite 1 keeps of the catalogue, and the ids that
    // the animations' frames are checked against. Neither hands on a finding, so the findings
    // still come file by file.
    SpriteListCheck spriteList(files.sprites, sink);
    spriteList.survey(RecordReader::fromText(std::move(spritesText)));
    // The catalogue's first load needs no datafile either.
    CatalogueCheck catalogue(files.parts, sink);
    catalogue.survey(RecordReader::fromText(std::move(partsText)));
    // The variants' first load tells which colours the parts' pictures are to be searched for,
    // which a walk of the catalogue does while the catalogue's check holds it.
    std::optional<VariantListCheck> variantList;
    std::optional<PartColours> variantColours;
    if (variants) {
        variantList.emplace(files.variants, sink);
        variantList->survey();
        variantColours.emplace(variantList->coloursToFind());
    }
    std::unique_ptr<DATAFILE, DatafileDeleter> owned;
    if (dataLoad) {
        std::string dataError;
        owned.reset(dataLoad->finish(dataError));
        if (owned == nullptr) {
            readErrors.push_back(dataError);
            return false;
        }
    }
    DATAFILE* const sheets = loaded != nullptr ? loaded : owned.get();
    const DatafileCheck datafile(sheets, files.data);
    std::optional<ShownSpriteCheck> shown;
    std::vector<std::int32_t> partIds =
        catalogue.run(datafile, [&spriteList, &shown, &variantColours, sheets](const SpritePartList& parts) {
            if (const std::optional<Sprite>& sprite = spriteList.getShownSprite()) {
                shown.emplace(parts, *sprite);
            }
            if (variantColours) {
                variantColours->survey(parts, sheets);
            }
        });
    // The variants name parts by id; the references' check takes the ids over.
    std::vector<std::int32_t> variantPartIds = variantList ? partIds : std::vector<std::int32_t>();
    const ReferenceCheck references(std::move(partIds), catalogue.getSwapPair());
    spriteList.review(references, shown ? &*shown : nullptr);
    // The pivots are checked against the animations' names, which their check learns.
    std::vector<std::string> animationNames;
    if (animations) {
        AnimationListCheck animationList(files.animations, spriteList.getSpriteIds(), sink);
        animationList.run();
        animationNames = animationList.getNames();
    }
    if (pivots) {
        PivotListCheck(files.pivots, spriteList.getSpriteIds(), std::move(animationNames), sink).run();
    }
    if (variantList) {
        variantList->run(std::move(variantPartIds), *variantColours);
    }
    for (const Finding& finding : datafile.background()) {
        sink.found(finding);
    }
    return true;
}

} // namespace partsprite
