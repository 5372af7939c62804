/*
 * Gathers each file of a data folder into one table row: the DataFiles member that holds its path,
 * its default name, its command-line option, its help wording, its form, whether it is optional,
 * its change bit and, for the text files, a loader and a writer. A loader fills a fresh list
 * through loadBounded, then copies its records into FolderRecords oldest first. A writer copies
 * records into a fresh list and takes that list's RecordWriter text. The table is built once, on
 * the first call to rows().
 */
#include "folder/FolderFiles.h"

#include "data/ReadObserver.h"
#include "data/RecordReader.h"
#include "data/RecordWriter.h"
#include "data/SpriteList.h"
#include "data/SpritePartList.h"
#include "folder/BoundedLoad.h"
#include "folder/FolderRecords.h"
#include "folder/RecordsView.h"
#include "scene/AnimationList.h"
#include "scene/PivotList.h"
#include "scene/VariantList.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

namespace partsprite {

namespace {

// Records go into the list in span order, so the list's writer sees them as they stand in the
// editor; `path` only names the file in the writer's messages.
template <class List, class Record>
std::string written(std::span<const Record> records, const std::string& path) {
    // Through the list's own writer, so that the text is what the list's save would write.
    List list;
    for (const Record& record : records) {
        list.append(record);
    }
    RecordWriter text(path.c_str());
    list.write(text);
    return text.getText();
}

// The records of a linked list in file order: its walk goes from the newest to the oldest.
template <class List, class Record> void appendInFileOrder(const List& list, std::vector<Record>& into) {
    // Marks where this call's records begin, so the reverse below touches only them. Records
    // already in `into` keep their places: with two parts there and a walk giving C, B, A, the
    // result is the two parts, then A, B, C.
    const std::size_t first = into.size();
    for (const auto* node = list.getNewest(); node != nullptr; node = node->older()) {
        // Sprite lists hand out records through getSprite and part lists through getPart; this
        // compile-time choice lets one walk serve both.
        if constexpr (std::is_same_v<Record, Sprite>) {
            into.push_back(node->getSprite());
        } else {
            into.push_back(node->getPart());
        }
    }
    std::reverse(into.begin() + static_cast<std::ptrdiff_t>(first), into.end());
}

void loadParts(RecordReader& reader, ReadObserver& observer, FolderRecords* into) {
    SpritePartList loaded;
    // The load runs even when `into` is null, so the observer still sees every read.
    loadBounded(loaded, reader, observer);
    if (into != nullptr) {
        appendInFileOrder(loaded, into->parts);
    }
}

void loadSprites(RecordReader& reader, ReadObserver& observer, FolderRecords* into) {
    SpriteList loaded;
    loadBounded(loaded, reader, observer);
    if (into != nullptr) {
        appendInFileOrder(loaded, into->sprites);
    }
}

void loadAnimations(RecordReader& reader, ReadObserver& observer, FolderRecords* into) {
    AnimationList loaded;
    loadBounded(loaded, reader, observer);
    // Testing `into` in the loop condition skips the copy entirely when it is null. The int32
    // count is widened to a size_t only for `at`.
    for (std::int32_t i = 0; into != nullptr && i < loaded.count(); ++i) {
        into->animations.push_back(loaded.at(static_cast<std::size_t>(i)));
    }
}

void loadPivots(RecordReader& reader, ReadObserver& observer, FolderRecords* into) {
    PivotList loaded;
    loadBounded(loaded, reader, observer);
    for (std::int32_t i = 0; into != nullptr && i < loaded.count(); ++i) {
        into->pivots.push_back(loaded.at(static_cast<std::size_t>(i)));
    }
}

void loadVariants(RecordReader& reader, ReadObserver& observer, FolderRecords* into) {
    VariantList loaded;
    loadBounded(loaded, reader, observer);
    for (std::int32_t i = 0; into != nullptr && i < loaded.count(); ++i) {
        into->variants.push_back(loaded.at(static_cast<std::size_t>(i)));
    }
}

} // namespace

const std::array<FolderFile, FolderFiles::count>& FolderFiles::rows() {
    // The default names are DataFiles' own, so that they are written once.
    static const DataFiles defaults;
    // FolderFiles::row indexes this array by Id's value, so the rows must stand in Id's order. The
    // text files come first, which keeps textCount equal to the first five rows.
    static const std::array<FolderFile, count> table{
        FolderFile{&DataFiles::parts, defaults.parts, "--parts", "the part catalogue", FolderFile::Form::text,
                   false, partsChanged, loadParts,
                   [](const RecordsView& records, const std::string& path) {
                       return written<SpritePartList>(records.parts, path);
                   }},
        FolderFile{&DataFiles::sprites, defaults.sprites, "--sprite-list", "the sprite list",
                   FolderFile::Form::text, false, spritesChanged, loadSprites,
                   [](const RecordsView& records, const std::string& path) {
                       return written<SpriteList>(records.sprites, path);
                   }},
        FolderFile{&DataFiles::animations, defaults.animations, "--animations", "the animations",
                   FolderFile::Form::text, true, animationsChanged, loadAnimations,
                   [](const RecordsView& records, const std::string& path) {
                       return written<AnimationList>(records.animations, path);
                   }},
        FolderFile{&DataFiles::pivots, defaults.pivots, "--pivots", "the pivots", FolderFile::Form::text,
                   true, pivotsChanged, loadPivots,
                   [](const RecordsView& records, const std::string& path) {
                       return written<PivotList>(records.pivots, path);
                   }},
        // `--variants` is export's choice among them.
        FolderFile{&DataFiles::variants, defaults.variants, "--variant-list", "the variants",
                   FolderFile::Form::text, true, variantsChanged, loadVariants,
                   [](const RecordsView& records, const std::string& path) {
                       return written<VariantList>(records.variants, path);
                   }},
        FolderFile{&DataFiles::data, defaults.data, "--data", "the datafile", FolderFile::Form::datafile,
                   false, dataChanged, nullptr, nullptr},
    };
    return table;
}

} // namespace partsprite
