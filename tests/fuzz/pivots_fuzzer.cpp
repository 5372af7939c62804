// Any bytes as a pivot list, handed to the loader from memory: the load, the look-ups and a save
// must stay in bounds, the look-ups one by one must agree with the tables made in one walk, and
// what is saved must load back as the same records.
#include "fuzz/FuzzInput.h"

#include "data/RecordReader.h"
#include "data/RecordWriter.h"
#include "scene/PivotList.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    partsprite::fuzz::startQuietly();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace partsprite;
    std::string text(reinterpret_cast<const char*>(data), size);
    // Past a few dozen records a count only repeats the values read last.
    RecordReader head = RecordReader::fromText(text);
    std::int32_t count = 0;
    if (head.readSigned(count) && count > 64) {
        return -1;
    }
    PivotList pivots;
    RecordReader reader = RecordReader::fromText(std::move(text));
    pivots.load(reader);
    const auto sprites = pivots.spritePivots();
    const auto animations = pivots.animationPivots();
    bool words = true;
    for (std::int32_t i = 0; i < pivots.count(); ++i) {
        const PivotRecord& record = pivots.at(static_cast<std::size_t>(i));
        const auto sprite = sprites.find(record.spriteId);
        if (pivots.spritePivot(record.spriteId) !=
            (sprite == sprites.end() ? std::nullopt : std::optional<Pivot>(sprite->second))) {
            std::abort();
        }
        const auto animation = animations.find(record.animation);
        if (pivots.animationPivot(record.animation) !=
            (animation == animations.end() ? std::nullopt : std::optional<Pivot>(animation->second))) {
            std::abort();
        }
        // A usable record's pivot is one that --pivot would take back from its own text.
        if (const std::optional<Pivot> pivot = record.pivot();
            pivot && Pivot::parse(pivot->text()) != pivot) {
            std::abort();
        }
        words = words && fuzz::isWord(record.kind) && fuzz::isWord(record.mode) &&
                (record.isSprite() || fuzz::isWord(record.animation));
    }
    RecordWriter saved("unused");
    pivots.write(saved);
    // Empty words cannot come back (the load skips the blanks they are written as); the rest must.
    if (words) {
        PivotList reloaded;
        RecordReader again = RecordReader::fromText(saved.getText());
        reloaded.load(again);
        if (reloaded.count() != pivots.count()) {
            std::abort();
        }
        for (std::int32_t i = 0; i < pivots.count(); ++i) {
            if (!(reloaded.at(static_cast<std::size_t>(i)) == pivots.at(static_cast<std::size_t>(i)))) {
                std::abort();
            }
        }
        RecordWriter twice("unused");
        reloaded.write(twice);
        if (twice.getText() != saved.getText()) {
            std::abort();
        }
    }
    return 0;
}
