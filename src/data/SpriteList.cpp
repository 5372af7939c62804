#include "data/SpriteList.h"

#include "data/ObservedReader.h"
#include "data/RecordReader.h"
#include "data/RecordWriter.h"
#include "platform/ScreenText.h"
#include "platform/Sleep.h"

#include <cstdio>
#include <limits>
#include <memory>
#include <new>

namespace partsprite {

SpriteList::~SpriteList() {
    while (newest != nullptr) {
        SpriteNode* const older = newest->older();
        delete newest;
        newest = older;
    }
}

namespace {

// The labels of the reads, for observers of the reader; the loader itself never looks at them.
using Storage = RecordField::Storage;
constexpr RecordField countField{"count", Storage::whole, false, -1};
constexpr RecordField idField{"id", Storage::whole, true, -1};
constexpr RecordField header1Field{"first header value", Storage::low16Unsigned, false, -1};
constexpr RecordField header2Field{"second header value", Storage::low16Unsigned, false, -1};
constexpr RecordField header3Field{"third header value", Storage::low16Unsigned, false, -1};
constexpr RecordField partCountField{"part count", Storage::low16Unsigned, false, -1};

RecordField partField(const char* name, Storage storage, std::uint32_t part) {
    return RecordField{name, storage, false, static_cast<std::int32_t>(part)};
}

} // namespace

void SpriteList::load(const char* fileName) {
    RecordReader file = RecordReader::fromFile(fileName);
    load(file);
}

void SpriteList::load(RecordReader& file) {
    loadFrom(file);
}

void SpriteList::load(ObservedReader& file) {
    loadFrom(file);
}

template <class Reader> void SpriteList::loadFrom(Reader& file) {
    std::uint32_t spriteTotal = 0;
    file.readUnsigned(spriteTotal, countField);
    file.readSeparator();
    // The holding variables: one for the id, the header values and the part count, one for the part
    // ids, one for both offsets. After a failed read each later field takes the number last read
    // into its variable.
    std::uint32_t value = 0;
    std::uint32_t partId = 0;
    std::int32_t offset = 0;
    // The records the list holds as the count counts them: its nodes, and the records a filter
    // let go of. The second bound only keeps the signed count from overflowing; memory runs out
    // long before.
    std::int32_t counted = nodeCount;
    while (static_cast<std::uint32_t>(counted) < spriteTotal &&
           counted < std::numeric_limits<std::int32_t>::max()) {
        drawWhiteText(screen, "loading sprites", 300, 400);
        sleepFor(1000);
        std::unique_ptr<SpriteNode> node;
        try {
            node = std::make_unique<SpriteNode>();
        } catch (const std::bad_alloc&) {
            // Only a damaged count asks for more nodes than memory holds; the sprites read so far stay.
            return;
        }
        Sprite& sprite = node->getSprite();
        file.readUnsigned(value, idField);
        sprite.setId(static_cast<std::int32_t>(value));
        file.readSeparator();
        file.readUnsigned(value, header1Field);
        sprite.setHeaderValue1(static_cast<std::uint16_t>(value));
        file.readSeparator();
        file.readUnsigned(value, header2Field);
        sprite.setHeaderValue2(static_cast<std::uint16_t>(value));
        file.readSeparator();
        file.readUnsigned(value, header3Field);
        sprite.setHeaderValue3(static_cast<std::uint16_t>(value));
        file.readSeparator();
        file.readUnsigned(value, partCountField);
        sprite.setPartCount(static_cast<std::uint16_t>(value));
        file.readSeparator();

        // Every triple the record announces is read, so that the next record starts in the right
        // place, but only the first ten are kept. Once the file has failed, triples past the tenth
        // could change nothing, so a damaged count near 2^32 ends the record there.
        const std::uint32_t announced = value;
        std::int32_t* const partIds = sprite.getPartIds();
        std::int32_t* const xOffsets = sprite.getPartXOffsets();
        std::int32_t* const yOffsets = sprite.getPartYOffsets();
        for (std::uint32_t i = 0; i < announced && (i < Sprite::maxParts || !file.failed()); ++i) {
            file.readUnsigned(partId, partField("part id", Storage::whole, i));
            file.readSeparator();
            if (i < Sprite::maxParts) {
                partIds[i] = static_cast<std::int32_t>(partId);
            }
            file.readSigned(offset, partField("x offset", Storage::low16Signed, i));
            file.readSeparator();
            if (i < Sprite::maxParts) {
                xOffsets[i] = offset;
            }
            file.readSigned(offset, partField("y offset", Storage::low16Signed, i));
            file.readSeparator();
            if (i < Sprite::maxParts) {
                yOffsets[i] = offset;
            }
        }

        ++counted;
        if (onlyId && sprite.getId() != *onlyId) {
            continue;
        }
        node->setOlder(newest);
        if (newest != nullptr) {
            newest->setNewer(node.get());
        }
        newest = node.release();
        ++nodeCount;
    }
}

bool SpriteList::save(const char* fileName) const {
    RecordWriter file(fileName);
    write(file);
    return file.commit();
}

void SpriteList::write(RecordWriter& file) const {
    file.writeSigned32(nodeCount);
    file.writeSeparator();
    file.writeLineEnd();
    // Oldest first, the order of the file it was loaded from: a load followed by a save gives the
    // records back in place, and of two sprites with one id the same one still wins.
    const SpriteNode* oldest = newest;
    while (oldest != nullptr && oldest->older() != nullptr) {
        oldest = oldest->older();
    }
    for (const SpriteNode* node = oldest; node != nullptr; node = node->newer()) {
        const Sprite& sprite = node->getSprite();
        file.writeUnsigned32(static_cast<std::uint32_t>(sprite.getId()));
        file.writeSeparator();
        for (const std::uint16_t field : {sprite.getHeaderValue1(), sprite.getHeaderValue2(),
                                          sprite.getHeaderValue3(), sprite.getPartCount()}) {
            file.writeUnsigned16(field);
            file.writeSeparator();
        }
        const std::int32_t* const partIds = sprite.getPartIds();
        const std::int32_t* const xOffsets = sprite.getPartXOffsets();
        const std::int32_t* const yOffsets = sprite.getPartYOffsets();
        for (std::uint16_t i = 0; i < sprite.getPartCount(); ++i) {
            file.writeUnsigned32(static_cast<std::uint32_t>(partIds[i]));
            file.writeSeparator();
            file.writeSigned32(xOffsets[i]);
            file.writeSeparator();
            file.writeSigned32(yOffsets[i]);
            file.writeSeparator();
        }
        file.writeLineEnd();
    }
}

bool SpriteList::contains(std::int32_t id) const {
    return indexOf(id) >= 0;
}

std::int32_t SpriteList::indexOf(std::int32_t id) const {
    std::int32_t index = 0;
    for (const SpriteNode* node = newest; node != nullptr; node = node->older(), ++index) {
        if (node->getSprite().getId() == id) {
            return index;
        }
    }
    return -1;
}

void SpriteList::append(const Sprite& sprite) {
    auto node = std::make_unique<SpriteNode>();
    node->getSprite() = sprite;
    node->setOlder(newest);
    if (newest != nullptr) {
        newest->setNewer(node.get());
    }
    newest = node.release();
    ++nodeCount;
}

SpriteNode* SpriteList::findNode(std::int32_t id) {
    // Formatted into a buffer of the largest size the line can have, so a lookup allocates nothing.
    char line[sizeof "looking for id  source:-2147483648"];
    std::snprintf(line, sizeof line, "looking for id  source:%d", static_cast<int>(id));
    drawWhiteText(screen, line, 40, 300);
    for (SpriteNode* node = newest; node != nullptr; node = node->older()) {
        if (node->getSprite().getId() == id) {
            return node;
        }
    }
    drawWhiteText(screen, " Sprite not found", 120, 200);
    sleepFor(1000);
    return nullptr;
}

Sprite& SpriteList::findSprite(std::int32_t id) {
    SpriteNode* const node = findNode(id);
    if (node != nullptr) {
        return node->getSprite();
    }
    // One spare sprite per list, reset at every miss, so that what a caller changed through the
    // last miss does not show in the next one.
    missSprite = Sprite();
    return missSprite;
}

} // namespace partsprite
