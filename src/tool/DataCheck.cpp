/*
 * Runs every check of a folder and gathers their findings in file order. run first makes sure the
 * catalogue, the sprite list and the datafile can be read, and returns false with a reason for
 * each one that cannot. It then uses the datafile in `loaded`, or else loads one and owns it,
 * loads both text files, and lists their records oldest first. Those records go to the catalogue,
 * sprite-list, background, sheet and reference checks. Each file's findings are sorted by line and
 * column, then appended in the order catalogue, sprites, datafile.
 */
#include "tool/DataCheck.h"

#include "data/SpriteList.h"
#include "data/SpritePartList.h"
#include "platform/Sleep.h"
#include "tool/CatalogueCheck.h"
#include "tool/DatafileCheck.h"
#include "tool/GameDataFile.h"
#include "tool/LoadedText.h"
#include "tool/ReadableFile.h"
#include "tool/ReferenceCheck.h"
#include "tool/SpriteListCheck.h"
#include "tool/TextReview.h"

#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace partsprite {

// Counts the gathered findings of one severity, so it means something only after a run that
// returned true.
int DataCheck::count(Finding::Severity severity) const {
    return static_cast<int>(
        std::count_if(findings.begin(), findings.end(),
                      [severity](const Finding& finding) { return finding.severity == severity; }));
}

bool DataCheck::run() {
    // The loaders pause one second per record, and lookups per miss; the check never waits.
    struct NoPauses {
        // The handler is swapped for one that does nothing, and the destructor puts the old one
        // back however run returns.
        SleepHandler previous = setSleepHandler([](std::uint32_t) {});
        ~NoPauses() { setSleepHandler(previous); }
    } noPauses;
    findings.clear();
    readErrors.clear();
    // All three files are tried before returning, so every unreadable one is reported in one run.
    for (const std::string* path : {&files.parts, &files.sprites, &files.data}) {
        const std::string reason = unreadableReason(*path);
        if (!reason.empty()) {
            readErrors.push_back("cannot read " + *path + ": " + reason);
        }
    }
    if (!readErrors.empty()) {
        return false;
    }
    struct DataDeleter {
        void operator()(DATAFILE* data) const { unload_datafile(data); }
    };
    std::unique_ptr<DATAFILE, DataDeleter> owned;
    // A datafile already in `loaded` is used as it is and never unloaded here; otherwise one is
    // loaded and unloaded by DataDeleter when run returns.
    if (loaded == nullptr) {
        std::string dataError;
        owned.reset(loadToolData(files.data, dataError));
        if (owned == nullptr) {
            readErrors.push_back(dataError);
            return false;
        }
    }
    DATAFILE* const data = loaded != nullptr ? loaded : owned.get();

    SpritePartList catalogue;
    const LoadedText partsText = LoadedText::load(files.parts, catalogue);
    SpriteList sprites;
    const LoadedText spritesText = LoadedText::load(files.sprites, sprites);

    std::vector<const SpritePart*> parts;
    // The lists hold their newest record first, so each walk is reversed to give the records in
    // file order, the order the reviews count records in.
    for (const SpritePartNode* node = catalogue.getNewest(); node != nullptr; node = node->older()) {
        parts.push_back(&node->getPart());
    }
    std::reverse(parts.begin(), parts.end());
    std::vector<Sprite*> spriteRecords;
    for (SpriteNode* node = sprites.getNewest(); node != nullptr; node = node->older()) {
        spriteRecords.push_back(&node->getSprite());
    }
    std::reverse(spriteRecords.begin(), spriteRecords.end());
    // The set of catalogue ids that the reference check looks sprite parts up in.
    std::unordered_set<std::int32_t> partIds;
    for (const SpritePart* part : parts) {
        partIds.insert(part->getId());
    }

    std::vector<Finding> partFindings;
    TextReview partReview(partsText, true, partFindings);
    checkCatalogue(partReview, parts);
    std::vector<Finding> spriteFindings;
    TextReview spriteReview(spritesText, false, spriteFindings);
    checkSpriteList(spriteReview, spriteRecords, sprites);
    std::vector<Finding> dataFindings = checkBackground(data, files.data);
    // checkSheets adds its findings through the catalogue's review, so they land in partFindings
    // beside the catalogue's own.
    checkSheets(partReview, parts, data, files.data);
    checkReferences(spriteReview, spriteRecords, sprites, partIds);

    for (std::vector<Finding>* group : {&partFindings, &spriteFindings, &dataFindings}) {
        // The sort is stable, so findings at one line and column keep the order in which their
        // checks added them.
        std::stable_sort(group->begin(), group->end(), [](const Finding& a, const Finding& b) {
            return a.line != b.line ? a.line < b.line : a.column < b.column;
        });
        findings.insert(findings.end(), group->begin(), group->end());
    }
    return true;
}

} // namespace partsprite
