#include "data/SpritePartList.h"

#include "data/ObservedReader.h"
#include "data/RecordReader.h"
#include "data/RecordWriter.h"
#include "platform/ScreenText.h"
#include "platform/Sleep.h"

#include <memory>
#include <new>
#include <string>

namespace partsprite {

SpritePartList::~SpritePartList() {
    // The arena frees the nodes' memory; each node's own members (a long name) are freed here.
    while (newest != nullptr) {
        SpritePartNode* const older = newest->older();
        std::destroy_at(newest);
        newest = older;
    }
}

namespace {

// The labels of the reads, for observers of the reader; the loader itself never looks at them.
using Storage = RecordField::Storage;
constexpr RecordField countField{"count", Storage::whole, false, -1};
constexpr RecordField nameField{"name", Storage::whole, true, -1};
constexpr RecordField idField{"id", Storage::whole, false, -1};
constexpr RecordField sheetField{"sheet index", Storage::low16Unsigned, false, -1};
constexpr RecordField columnField{"column", Storage::low16Unsigned, false, -1};
constexpr RecordField rowField{"row", Storage::low16Unsigned, false, -1};
constexpr RecordField widthField{"width", Storage::low16Unsigned, false, -1};
constexpr RecordField heightField{"height", Storage::low16Unsigned, false, -1};

} // namespace

void SpritePartList::load(const char* fileName) {
    RecordReader file = RecordReader::fromFile(fileName);
    load(file);
}

void SpritePartList::load(RecordReader& file) {
    loadFrom(file);
}

void SpritePartList::load(ObservedReader& file) {
    loadFrom(file);
}

template <class Reader> void SpritePartList::loadFrom(Reader& file) {
    std::int32_t partTotal = 0;
    file.readSigned(partTotal, countField);
    file.readSeparator();
    // One holding variable for every number of every record: after a failed read, each later
    // field takes the number read last.
    std::int32_t value = 0;
    std::string name;
    while (nodeCount < partTotal) {
        drawWhiteText(screen, "loading spriteParts", 100, 400);
        sleepFor(1000);
        NodeArena<SpritePartNode>::Held node;
        try {
            node = nodeMemory.make();
            SpritePart& part = node->getPart();
            file.readWord(name, nameField);
            part.setName(name);
            file.readSigned(value, idField);
            part.setId(value);
            file.readSeparator();
            file.readSigned(value, sheetField);
            part.setSheetIndex(static_cast<std::uint16_t>(value));
            file.readSeparator();
            file.readSigned(value, columnField);
            part.setColumn(static_cast<std::uint16_t>(value));
            file.readSeparator();
            file.readSigned(value, rowField);
            part.setRow(static_cast<std::uint16_t>(value));
            file.readSeparator();
            file.readSigned(value, widthField);
            part.setWidth(static_cast<std::uint16_t>(value));
            file.readSeparator();
            file.readSigned(value, heightField);
            part.setHeight(static_cast<std::uint16_t>(value));
            file.readSeparator();
        } catch (const std::bad_alloc&) {
            // Only a damaged count asks for more nodes than memory holds; the parts read so far
            // stay. A node half read is never linked; the arena keeps its memory.
            return;
        }
        link(node.release());
    }
}

bool SpritePartList::save(const char* fileName) const {
    RecordWriter file(fileName);
    write(file);
    return file.commit();
}

void SpritePartList::write(RecordWriter& file) const {
    file.writeSigned32(nodeCount);
    file.writeSeparator();
    file.writeLineEnd();
    // Oldest first, the order of the file it was loaded from: a load followed by a save gives the
    // records back in place, and of two parts with one id the same one still wins.
    const SpritePartNode* oldest = newest;
    while (oldest != nullptr && oldest->older() != nullptr) {
        oldest = oldest->older();
    }
    for (const SpritePartNode* node = oldest; node != nullptr; node = node->newer()) {
        const SpritePart& part = node->getPart();
        file.writeText(part.getName());
        file.writeLineEnd();
        file.writeSigned32(part.getId());
        file.writeSeparator();
        for (const std::uint16_t field :
             {part.getSheetIndex(), part.getColumn(), part.getRow(), part.getWidth(), part.getHeight()}) {
            file.writeUnsigned16(field);
            file.writeSeparator();
        }
        file.writeLineEnd();
    }
}

bool SpritePartList::contains(std::int32_t id) const {
    return indexOf(id) >= 0;
}

std::int32_t SpritePartList::indexOf(std::int32_t id) const {
    std::int32_t index = 0;
    for (const SpritePartNode* node = newest; node != nullptr; node = node->older(), ++index) {
        if (node->getPart().getId() == id) {
            return index;
        }
    }
    return -1;
}

void SpritePartList::append(const SpritePart& part) {
    NodeArena<SpritePartNode>::Held node = nodeMemory.make();
    node->setPart(part);
    link(node.release());
}

void SpritePartList::link(SpritePartNode* node) {
    node->setOlder(newest);
    if (newest != nullptr) {
        newest->setNewer(node);
    }
    newest = node;
    ++nodeCount;
}

const SpritePart* SpritePartList::find(std::int32_t id) const {
    for (const SpritePartNode* node = newest; node != nullptr; node = node->older()) {
        if (node->getPart().getId() == id) {
            return &node->getPart();
        }
    }
    return nullptr;
}

std::vector<SpritePartList::Found> SpritePartList::findEach(const std::vector<std::int32_t>& ids) const {
    std::vector<Found> found(ids.size());
    std::size_t left = ids.size();
    std::int32_t index = 0;
    for (const SpritePartNode* node = newest; node != nullptr && left > 0; node = node->older(), ++index) {
        const std::int32_t id = node->getPart().getId();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (ids[i] == id && found[i].part == nullptr) {
                found[i] = Found{&node->getPart(), index};
                --left;
            }
        }
    }
    return found;
}

SpritePart SpritePartList::findPart(std::int32_t id) const {
    if (const SpritePart* part = find(id)) {
        return *part;
    }
    drawWhiteText(screen, " SpritePart not found", 120, 200);
    sleepFor(1000);
    return SpritePart();
}

} // namespace partsprite
