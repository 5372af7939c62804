#include "scene/PivotList.h"

#include "data/ObservedReader.h"
#include "data/RecordReader.h"
#include "data/RecordWriter.h"

#include <new>

namespace partsprite {

namespace {

// The labels of the reads, for observers of the reader; the loader itself never looks at them.
using Storage = RecordField::Storage;
constexpr RecordField countField{"count", Storage::whole, false, -1};
constexpr RecordField kindField{PivotList::kindLabel, Storage::whole, true, -1};
constexpr RecordField spriteIdField{PivotList::spriteIdLabel, Storage::whole, false, -1};
constexpr RecordField animationField{PivotList::animationLabel, Storage::whole, false, -1};
constexpr RecordField modeField{PivotList::modeLabel, Storage::whole, false, -1};
constexpr RecordField xField{PivotList::xLabel, Storage::whole, false, -1};
constexpr RecordField yField{PivotList::yLabel, Storage::whole, false, -1};

} // namespace

void PivotList::load(const char* fileName) {
    RecordReader file = RecordReader::fromFile(fileName);
    load(file);
}

void PivotList::load(RecordReader& file) {
    loadFrom(file);
}

void PivotList::load(ObservedReader& file) {
    loadFrom(file);
}

template <class Reader> void PivotList::loadFrom(Reader& file) {
    std::int32_t total = 0;
    file.readSigned(total, countField);
    file.readSeparator();
    // One holding variable for every number of every record, as in the other lists: after a
    // failed read each later number takes the one read last.
    std::int32_t value = 0;
    while (count() < total) {
        try {
            records.emplace_back();
        } catch (const std::bad_alloc&) {
            // Only a damaged count asks for more records than memory holds; those read stay.
            return;
        }
        PivotRecord& record = records.back();
        file.readWord(record.kind, kindField);
        // What follows the kind is the sprite's id, a number, for a sprite and a name for any
        // other kind, so that a damaged kind still reads the record in its place.
        if (record.isSprite()) {
            file.readSigned(value, spriteIdField);
            file.readSeparator();
            record.spriteId = value;
        } else {
            file.readWord(record.animation, animationField);
        }
        file.readWord(record.mode, modeField);
        if (record.mode == PivotRecord::pointMode) {
            file.readSigned(value, xField);
            file.readSeparator();
            record.x = value;
            file.readSigned(value, yField);
            file.readSeparator();
            record.y = value;
        }
    }
}

bool PivotList::save(const char* fileName) const {
    RecordWriter file(fileName);
    write(file);
    return file.commit();
}

void PivotList::write(RecordWriter& file) const {
    file.writeSigned32(count());
    file.writeSeparator();
    file.writeLineEnd();
    // A record a line: the kind, what it is for, the pivot.
    for (const PivotRecord& record : records) {
        file.writeText(record.kind);
        file.writeText(" ");
        if (record.isSprite()) {
            file.writeSigned32(record.spriteId);
            file.writeSeparator();
        } else {
            file.writeText(record.animation);
        }
        file.writeText(" ");
        file.writeText(record.mode);
        if (record.mode == PivotRecord::pointMode) {
            file.writeText(" ");
            file.writeSigned32(record.x);
            file.writeSeparator();
            file.writeSigned32(record.y);
            file.writeSeparator();
        }
        file.writeLineEnd();
    }
}

std::optional<Pivot> PivotList::spritePivot(std::int32_t id) const {
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (it->isSprite() && it->spriteId == id) {
            if (const std::optional<Pivot> pivot = it->pivot()) {
                return pivot;
            }
        }
    }
    return std::nullopt;
}

std::optional<Pivot> PivotList::animationPivot(const std::string& name) const {
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (it->isAnimation() && it->animation == name) {
            if (const std::optional<Pivot> pivot = it->pivot()) {
                return pivot;
            }
        }
    }
    return std::nullopt;
}

std::unordered_map<std::int32_t, Pivot> PivotList::spritePivots() const {
    std::unordered_map<std::int32_t, Pivot> pivots;
    for (const PivotRecord& record : records) {
        if (const std::optional<Pivot> pivot = record.pivot(); pivot && record.isSprite()) {
            pivots.insert_or_assign(record.spriteId, *pivot);
        }
    }
    return pivots;
}

std::unordered_map<std::string, Pivot> PivotList::animationPivots() const {
    std::unordered_map<std::string, Pivot> pivots;
    for (const PivotRecord& record : records) {
        if (const std::optional<Pivot> pivot = record.pivot(); pivot && record.isAnimation()) {
            pivots.insert_or_assign(record.animation, *pivot);
        }
    }
    return pivots;
}

} // namespace partsprite
