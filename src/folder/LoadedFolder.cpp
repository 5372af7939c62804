#include "folder/LoadedFolder.h"

#include "app/Startup.h"
#include "data/RecordReader.h"
#include "folder/BoundedLoad.h"
#include "folder/GameDataFile.h"
#include "folder/ReadableFile.h"
#include "folder/RecordSurvey.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace partsprite {

namespace {

// The fewest numbers a record of each list holds, each taking at least a digit and a separator.
constexpr std::size_t partNumbers = 6;
constexpr std::size_t spriteNumbers = 5;
// The parts the program's animation swaps.
constexpr std::pair<std::int32_t, std::int32_t> swapPair{1, 5};

// Loads `list` from `path` as the program does, but ends the load after the first record made from
// held values alone: a damaged count can ask for billions of them, which only repeat the values
// read last. The survey that ends it keeps nothing of the reads.
template <class List> void loadSurveyed(List& list, RecordReader& reader) {
    RecordSurvey survey;
    loadBounded(list, reader, survey);
}

// As loadSurveyed, for lists in which only the newest record with an id counts, for which records
// made from held values alone are all alike: a count that the text could make up (at most one
// record in every 2 x `numbersPerRecord` characters) loads on the plain reader, which costs no
// observer, and only a larger one is surveyed.
template <class List> void loadForLookups(List& list, RecordReader& reader, std::size_t numbersPerRecord) {
    // The count is the first token; one that white space pushes past this head is surveyed.
    constexpr std::size_t head = 64;
    RecordReader count = RecordReader::fromText(reader.text().substr(0, head));
    std::uint32_t records = 0;
    if (count.readUnsigned(records) && records <= reader.text().size() / (2 * numbersPerRecord) + 1) {
        list.load(reader);
        return;
    }
    loadSurveyed(list, reader);
}

} // namespace

LoadedFolder::LoadedFolder(const DataFiles& toLoad, std::optional<std::int32_t> onlySprite) : files(toLoad) {
    for (const std::string* path : {&files.parts, &files.sprites, &files.data}) {
        const std::string reason = unreadableReason(*path);
        if (!reason.empty()) {
            errors.push_back("cannot read " + *path + ": " + reason);
        }
    }
    if (!errors.empty()) {
        readError = true;
        return;
    }
    std::string dataError;
    data.reset(loadToolData(files.data, dataError));
    if (data == nullptr) {
        errors.push_back(dataError);
        readError = true;
        return;
    }
    if (const std::string problem = backgroundProblem(data.get()); !problem.empty()) {
        errors.push_back(files.data + ": " + problem);
        return;
    }
    // A read that failed midway, or a file changed into something else since it was looked at.
    const auto read = [this](const std::string& path) {
        RecordReader reader = RecordReader::fromFile(path.c_str());
        if (!reader.fileError().empty()) {
            errors.push_back("cannot read " + path + ": " + reader.fileError());
            readError = true;
        }
        return reader;
    };
    RecordReader partText = read(files.parts);
    RecordReader spriteText = read(files.sprites);
    if (readError) {
        return;
    }
    // Each text is let go of once its list is made, before the next list grows beside it.
    const auto release = [](RecordReader& text) { text = RecordReader::fromText({}); };
    if (!onlySprite) {
        loadSurveyed(catalogue, partText);
        release(partText);
        loadSurveyed(sprites, spriteText);
        return;
    }
    {
        // Only the records of the id are kept as the list is read: a million sprites are then
        // never held at once to find one.
        SpriteList all;
        all.keepOnly(*onlySprite);
        loadForLookups(all, spriteText, spriteNumbers);
        // The newest node with the id, as every lookup finds it.
        for (const SpriteNode* node = all.getNewest(); node != nullptr; node = node->older()) {
            if (node->getSprite().getId() == *onlySprite) {
                sprites.append(node->getSprite());
                break;
            }
        }
    }
    release(spriteText);
    // Of the catalogue only the parts that a lookup for the sprite's part ids, or for the
    // animation's pair, finds: a lookup then walks a handful of parts instead of a million. Ids
    // differ from each other, so their order among themselves changes no lookup.
    SpritePartList all;
    loadForLookups(all, partText, partNumbers);
    std::vector<std::int32_t> wanted{swapPair.first, swapPair.second};
    if (const SpriteNode* shown = sprites.getNewest()) {
        const Sprite& sprite = shown->getSprite();
        wanted.insert(wanted.end(), sprite.getPartIds(), sprite.getPartIds() + Sprite::maxParts);
    }
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    // One walk from the newest part, as lookups walk, taking each wanted id the first time.
    std::vector<bool> taken(wanted.size());
    std::size_t left = wanted.size();
    for (const SpritePartNode* node = all.getNewest(); node != nullptr && left > 0; node = node->older()) {
        const auto at = std::lower_bound(wanted.begin(), wanted.end(), node->getPart().getId());
        if (at != wanted.end() && *at == node->getPart().getId() &&
            !taken[static_cast<std::size_t>(at - wanted.begin())]) {
            taken[static_cast<std::size_t>(at - wanted.begin())] = true;
            --left;
            catalogue.append(node->getPart());
        }
    }
}

} // namespace partsprite
