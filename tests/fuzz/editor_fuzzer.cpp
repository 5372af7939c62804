// A run of editing taken from the input: the catalogue and the sprite list as two texts, then up
// to 64 edits (pivots among them), selections, undos, redos and saves into memory. Every save must load back
// as the document's records, and undoing every step must give back the lists as they were opened.
#include "fuzz/FuzzInput.h"
#include "fuzz/MemoryDatafile.h"

#include "data/RecordReader.h"
#include "data/SpriteList.h"
#include "data/SpritePartList.h"
#include "editor/EditorDocument.h"
#include "editor/PivotDrag.h"
#include "editor/SlotDrag.h"
#include "folder/DataFiles.h"
#include "folder/FolderFiles.h"
#include "scene/Pivot.h"
#include "scene/PivotList.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace partsprite;

fuzz::MemoryDatafile* data = nullptr;

constexpr int maxSteps = 64;
constexpr std::size_t maxTextLength = 4096;

// The fields that the catalogue file keeps.
bool sameParts(const std::vector<SpritePart>& a, const std::vector<SpritePart>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const SpritePart& x, const SpritePart& y) {
        return x.getName() == y.getName() && x.getId() == y.getId() &&
               x.getSheetIndex() == y.getSheetIndex() && x.getColumn() == y.getColumn() &&
               x.getRow() == y.getRow() && x.getWidth() == y.getWidth() && x.getHeight() == y.getHeight();
    });
}

// The fields that the sprite list keeps: the slots past the part count are not written.
bool sameSprites(const std::vector<Sprite>& a, const std::vector<Sprite>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Sprite& x, const Sprite& y) {
        if (x.getId() != y.getId() || x.getHeaderValue1() != y.getHeaderValue1() ||
            x.getHeaderValue2() != y.getHeaderValue2() || x.getHeaderValue3() != y.getHeaderValue3() ||
            x.getPartCount() != y.getPartCount()) {
            return false;
        }
        for (std::size_t i = 0; i < x.getPartCount(); ++i) {
            if (x.getPartIds()[i] != y.getPartIds()[i] || x.getPartXOffsets()[i] != y.getPartXOffsets()[i] ||
                x.getPartYOffsets()[i] != y.getPartYOffsets()[i]) {
                return false;
            }
        }
        return true;
    });
}

// The records the program's loaders make of `text`, in file order.
std::vector<SpritePart> partsIn(const std::string& text) {
    SpritePartList list;
    RecordReader reader = RecordReader::fromText(text);
    list.load(reader);
    std::vector<SpritePart> records;
    for (const SpritePartNode* node = list.getNewest(); node != nullptr; node = node->older()) {
        records.push_back(node->getPart());
    }
    std::reverse(records.begin(), records.end());
    return records;
}

std::vector<Sprite> spritesIn(const std::string& text) {
    SpriteList list;
    RecordReader reader = RecordReader::fromText(text);
    list.load(reader);
    std::vector<Sprite> records;
    for (const SpriteNode* node = list.getNewest(); node != nullptr; node = node->older()) {
        records.push_back(node->getSprite());
    }
    std::reverse(records.begin(), records.end());
    return records;
}

std::vector<PivotRecord> pivotsIn(const std::string& text) {
    PivotList list;
    RecordReader reader = RecordReader::fromText(text);
    list.load(reader);
    std::vector<PivotRecord> records;
    for (std::int32_t i = 0; i < list.count(); ++i) {
        records.push_back(list.at(static_cast<std::size_t>(i)));
    }
    return records;
}

// Whether what the document would save now loads back as its records.
bool savesAsItHolds(const EditorDocument& document) {
    // One text per text file, in the order of savedNames: the catalogue, the sprite list, the
    // animations, the pivots.
    const std::vector<std::string> texts = document.savedTexts();
    return texts.size() == FolderFiles::textCount &&
           sameParts(partsIn(texts[static_cast<std::size_t>(FolderFiles::Id::parts)]), document.getParts()) &&
           sameSprites(spritesIn(texts[static_cast<std::size_t>(FolderFiles::Id::sprites)]),
                       document.getSprites()) &&
           pivotsIn(texts[static_cast<std::size_t>(FolderFiles::Id::pivots)]) == document.getPivots();
}

// A part id as edits use them: mostly one the catalogue holds, since those reach the most code.
std::int64_t partIdFrom(FuzzedDataProvider& input, const EditorDocument& document) {
    const std::vector<SpritePart>& parts = document.getParts();
    if (!parts.empty() && input.ConsumeBool()) {
        return parts[input.ConsumeIntegralInRange<std::size_t>(0, parts.size() - 1)].getId();
    }
    return input.ConsumeIntegralInRange<std::int64_t>(-3'000'000'000, 5'000'000'000);
}

// A value for a 16-bit field, reaching past both ends of its range.
std::int64_t fieldFrom(FuzzedDataProvider& input) {
    return input.ConsumeIntegralInRange<std::int64_t>(-2, 70'000);
}

int smallFrom(FuzzedDataProvider& input) {
    return input.ConsumeIntegralInRange(-2, 40);
}

enum class Step {
    selectSprite,
    selectSlot,
    drag,
    nudge,
    setOffsets,
    setPartId,
    addSlot,
    removeSlot,
    moveSlot,
    setHeaderValues,
    newSprite,
    duplicateSprite,
    deleteSprite,
    selectPart,
    setPartName,
    setPartCell,
    repointPart,
    changePartId,
    deletePart,
    makeParts,
    setPivot,
    dragPivot,
    undo,
    redo,
    saveIntoMemory,
    last = saveIntoMemory,
};

// One step of the run; false when a save into memory did not load back as the document.
bool takeStep(FuzzedDataProvider& input, EditorDocument& document) {
    const auto step = static_cast<Step>(input.ConsumeIntegralInRange(0, static_cast<int>(Step::last)));
    using Needs = EditorDocument::Needs;
    // Asked only once commit has seen that a part is chosen.
    const auto chosenPart = [&document] { return *document.getSelection().part; };
    switch (step) {
    case Step::selectSprite:
        document.selectSprite(input.ConsumeIntegralInRange<std::size_t>(0, document.getSprites().size()));
        break;
    case Step::selectSlot:
        document.selectSlot(input.ConsumeIntegralInRange(-1, static_cast<int>(Sprite::maxParts)));
        break;
    case Step::drag: {
        // As the window drags: the button held from the press to the release, nothing else edited
        // meanwhile; what a save would write can be asked at any time.
        SlotDrag drag(document, input.ConsumeIntegralInRange(-1, static_cast<int>(Sprite::maxParts)),
                      input.ConsumeBool());
        const int moves = input.ConsumeIntegralInRange(0, 4);
        for (int i = 0; i < moves; ++i) {
            if (input.ConsumeIntegralInRange(0, 3) == 0) {
                if (!savesAsItHolds(document)) {
                    return false;
                }
            } else {
                drag.moveTo(input.ConsumeIntegralInRange(-70'000, 70'000),
                            input.ConsumeIntegralInRange(-70'000, 70'000));
            }
        }
        break;
    }
    case Step::nudge: {
        const int dx = input.ConsumeIntegralInRange(-40'000, 40'000);
        const int dy = input.ConsumeIntegralInRange(-40'000, 40'000);
        document.commit(Needs::slot, [&] { return document.spriteEdits().nudge(dx, dy); });
        break;
    }
    case Step::setOffsets: {
        const std::int64_t x = input.ConsumeIntegralInRange<std::int64_t>(-40'000, 40'000);
        const std::int64_t y = input.ConsumeIntegralInRange<std::int64_t>(-40'000, 40'000);
        document.commit(Needs::slot, [&] { return document.spriteEdits().setOffsets(x, y); });
        break;
    }
    case Step::setPartId: {
        const std::int64_t id = partIdFrom(input, document);
        document.commit(Needs::slot, [&] { return document.spriteEdits().setPartId(id); });
        break;
    }
    case Step::addSlot: {
        const auto id = static_cast<std::int32_t>(partIdFrom(input, document));
        document.commit(Needs::sprite, [&] { return document.spriteEdits().addSlot(id); });
        break;
    }
    case Step::removeSlot:
        document.commit(Needs::slot, [&] { return document.spriteEdits().removeSlot(); });
        break;
    case Step::moveSlot: {
        const bool towardsRoot = input.ConsumeBool();
        document.commit(Needs::slot, [&] { return document.spriteEdits().moveSlot(towardsRoot); });
        break;
    }
    case Step::setHeaderValues: {
        const std::int64_t first = fieldFrom(input);
        const std::int64_t second = fieldFrom(input);
        const std::int64_t third = fieldFrom(input);
        document.commit(Needs::sprite,
                        [&] { return document.spriteEdits().setHeaderValues(first, second, third); });
        break;
    }
    case Step::newSprite:
        document.commit(document.spriteEdits().newSprite());
        break;
    case Step::duplicateSprite:
        document.commit(Needs::sprite, [&] { return document.spriteEdits().duplicate(); });
        break;
    case Step::deleteSprite:
        document.commit(Needs::sprite,
                        [&] { return document.spriteEdits().remove(document.animationEdits(), false); });
        break;
    case Step::selectPart:
        document.selectPart(input.ConsumeBool()
                                ? std::nullopt
                                : std::optional<std::size_t>(input.ConsumeIntegralInRange<std::size_t>(
                                      0, document.getParts().size())));
        break;
    case Step::setPartName: {
        const std::string name = input.ConsumeRandomLengthString(16);
        document.commit(Needs::part, [&] { return document.catalogueEdits().rename(chosenPart(), name); });
        break;
    }
    case Step::setPartCell: {
        const std::int64_t sheet = fieldFrom(input);
        const std::int64_t column = fieldFrom(input);
        const std::int64_t row = fieldFrom(input);
        const std::int64_t width = fieldFrom(input);
        const std::int64_t height = fieldFrom(input);
        document.commit(Needs::part, [&] {
            return document.catalogueEdits().setCell(chosenPart(), sheet, column, row, width, height);
        });
        break;
    }
    case Step::repointPart: {
        const int sheet = smallFrom(input);
        const int column = smallFrom(input);
        const int row = smallFrom(input);
        document.commit(Needs::part,
                        [&] { return document.catalogueEdits().repoint(chosenPart(), sheet, column, row); });
        break;
    }
    case Step::changePartId: {
        const std::int64_t id = partIdFrom(input, document);
        const bool updateSprites = input.ConsumeBool();
        document.commit(Needs::part,
                        [&] { return document.catalogueEdits().changeId(chosenPart(), id, updateSprites); });
        break;
    }
    case Step::deletePart: {
        const std::optional<std::int32_t> replacement =
            input.ConsumeBool()
                ? std::nullopt
                : std::optional<std::int32_t>(static_cast<std::int32_t>(partIdFrom(input, document)));
        document.commit(Needs::part,
                        [&] { return document.catalogueEdits().remove(chosenPart(), replacement); });
        break;
    }
    case Step::makeParts: {
        const int sheet = smallFrom(input);
        const int width = smallFrom(input);
        const int height = smallFrom(input);
        std::vector<EditorDocument::Cell> cells(input.ConsumeIntegralInRange<std::size_t>(0, 4));
        for (EditorDocument::Cell& cell : cells) {
            cell = EditorDocument::Cell{smallFrom(input), smallFrom(input)};
        }
        // The window asks about cells that would draw nothing before it makes parts of them.
        document.maskOnlyCells(sheet, cells, width, height);
        document.commit(
            document.catalogueEdits().make(sheet, cells, width, height, input.ConsumeRandomLengthString(8)));
        break;
    }
    case Step::setPivot: {
        const auto mode = static_cast<Pivot::Mode>(input.ConsumeIntegralInRange(0, 3));
        const Pivot pivot{mode, input.ConsumeIntegralInRange(-40'000, 40'000),
                          input.ConsumeIntegralInRange(-40'000, 40'000)};
        document.commit(Needs::sprite, [&] { return document.pivotEdits().set(pivot); });
        break;
    }
    case Step::dragPivot: {
        PivotDrag drag(document);
        const int moves = input.ConsumeIntegralInRange(0, 4);
        for (int i = 0; i < moves; ++i) {
            drag.moveTo(input.ConsumeIntegralInRange(-70'000, 70'000),
                        input.ConsumeIntegralInRange(-70'000, 70'000));
        }
        break;
    }
    case Step::undo:
        document.undo();
        break;
    case Step::redo:
        document.redo();
        break;
    case Step::saveIntoMemory:
        return savesAsItHolds(document);
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startQuietly();
    data = new fuzz::MemoryDatafile;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider input(bytes, size);
    const std::string partsText = input.ConsumeRandomLengthString(maxTextLength);
    const std::string spritesText = input.ConsumeRandomLengthString(maxTextLength);
    if (fuzz::catalogueCountTooLarge(partsText) || fuzz::spriteCountTooLarge(spritesText)) {
        return -1;
    }
    const fuzz::ScratchFile partsFile(
        "editor-charparts.txt", reinterpret_cast<const std::uint8_t*>(partsText.data()), partsText.size());
    const fuzz::ScratchFile spritesFile(
        "editor-sprits.txt", reinterpret_cast<const std::uint8_t*>(spritesText.data()), spritesText.size());
    // Named so that the check finds a file there; the pictures come from memory.
    const fuzz::ScratchFile dataFile("editor-data.dat", nullptr, 0);
    DataFiles files;
    files.parts = partsFile.path();
    files.sprites = spritesFile.path();
    files.data = dataFile.path();
    EditorDocument document(files, data->entries());
    // Lists that a save and a load do not give back (names that are not one word, records the
    // loader pads out) are the loader fuzzers' business; edits are checked from a sound start.
    if (!savesAsItHolds(document)) {
        return -1;
    }
    const std::vector<SpritePart> openedParts = document.getParts();
    const std::vector<Sprite> openedSprites = document.getSprites();
    const std::vector<PivotRecord> openedPivots = document.getPivots();

    int steps = 0;
    for (; steps < maxSteps && input.remaining_bytes() > 0; ++steps) {
        if (!takeStep(input, document)) {
            std::abort();
        }
    }
    // Every step pushes at most one edit, so more undos than steps is a history that never ends.
    int undone = 0;
    while (document.undo()) {
        if (++undone > steps) {
            std::abort();
        }
    }
    if (!sameParts(document.getParts(), openedParts) || !sameSprites(document.getSprites(), openedSprites) ||
        document.getPivots() != openedPivots || document.isModified()) {
        std::abort();
    }
    return 0;
}
