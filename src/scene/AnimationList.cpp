#include "scene/AnimationList.h"

#include "data/ObservedReader.h"
#include "data/RecordReader.h"
#include "data/RecordWriter.h"

#include <array>
#include <new>

namespace partsprite {

namespace {

// The labels of the reads, for observers of the reader; the loader itself never looks at them.
// Each frame's fields carry the frame's number in their name, so that a finding names the frame
// and not a sprite's part; frames past the tenth are read and not kept.
using Storage = RecordField::Storage;
constexpr RecordField countField{"count", Storage::whole, false, -1};
constexpr RecordField nameField{"name", Storage::whole, true, -1};
constexpr RecordField frameCountField{"frame count", Storage::whole, false, -1};

constexpr std::array<const char*, Animation::firstFormFrames + 1> idNames{
    "sprite id of frame 1",
    "sprite id of frame 2",
    "sprite id of frame 3",
    "sprite id of frame 4",
    "sprite id of frame 5",
    "sprite id of frame 6",
    "sprite id of frame 7",
    "sprite id of frame 8",
    "sprite id of frame 9",
    "sprite id of frame 10",
    "sprite id of a frame past the tenth"};
constexpr std::array<const char*, Animation::firstFormFrames + 1> durationNames{
    "duration of frame 1",
    "duration of frame 2",
    "duration of frame 3",
    "duration of frame 4",
    "duration of frame 5",
    "duration of frame 6",
    "duration of frame 7",
    "duration of frame 8",
    "duration of frame 9",
    "duration of frame 10",
    "duration of a frame past the tenth"};

const char* label(const std::array<const char*, Animation::firstFormFrames + 1>& names, std::size_t frame) {
    return names[frame < Animation::firstFormFrames ? frame : Animation::firstFormFrames];
}

RecordField frameField(const std::array<const char*, Animation::firstFormFrames + 1>& names, Storage storage,
                       std::uint32_t frame) {
    return RecordField{label(names, frame), storage, false, -1};
}

} // namespace

void AnimationList::load(const char* fileName) {
    RecordReader file = RecordReader::fromFile(fileName);
    load(file);
}

void AnimationList::load(RecordReader& file) {
    loadFrom(file);
}

void AnimationList::load(ObservedReader& file) {
    loadFrom(file);
}

template <class Reader> void AnimationList::loadFrom(Reader& file) {
    std::int32_t total = 0;
    file.readSigned(total, countField);
    file.readSeparator();
    // One holding variable for every number of every record, as in the part catalogue, the other
    // file with names: after a failed read each later field takes the number read last.
    std::int32_t value = 0;
    std::string name;
    while (count() < total) {
        try {
            animations.emplace_back();
        } catch (const std::bad_alloc&) {
            // Only a damaged count asks for more animations than memory holds; those read stay.
            return;
        }
        Animation& animation = animations.back();
        file.readWord(name, nameField);
        animation.name = name;
        file.readSigned(value, frameCountField);
        file.readSeparator();
        // A negative count announces no frames; one above ten announces frames that are read, so
        // that the next record starts in its place, and not kept. Once the file has failed, frames
        // past the tenth could change nothing, so a damaged count ends the record there.
        const std::uint32_t announced = value > 0 ? static_cast<std::uint32_t>(value) : 0u;
        animation.frames.resize(announced < Animation::firstFormFrames ? announced
                                                                       : Animation::firstFormFrames);
        for (std::uint32_t i = 0; i < announced && (i < Animation::firstFormFrames || !file.failed()); ++i) {
            file.readSigned(value, frameField(idNames, Storage::whole, i));
            file.readSeparator();
            if (i < Animation::firstFormFrames) {
                animation.frames[i].spriteId = value;
            }
            file.readSigned(value, frameField(durationNames, Storage::low16Unsigned, i));
            file.readSeparator();
            if (i < Animation::firstFormFrames) {
                animation.frames[i].ticks = static_cast<std::uint16_t>(value);
            }
        }
    }
}

bool AnimationList::save(const char* fileName) const {
    RecordWriter file(fileName);
    write(file);
    return file.commit();
}

void AnimationList::write(RecordWriter& file) const {
    file.writeSigned32(count());
    file.writeSeparator();
    file.writeLineEnd();
    for (const Animation& animation : animations) {
        file.writeText(animation.name);
        file.writeLineEnd();
        file.writeUnsigned16(static_cast<std::uint16_t>(animation.frames.size()));
        file.writeSeparator();
        for (const AnimationFrame& frame : animation.frames) {
            file.writeSigned32(frame.spriteId);
            file.writeSeparator();
            file.writeUnsigned16(frame.ticks);
            file.writeSeparator();
        }
        file.writeLineEnd();
    }
}

Animation* AnimationList::find(const std::string& name) {
    return const_cast<Animation*>(static_cast<const AnimationList&>(*this).find(name));
}

const Animation* AnimationList::find(const std::string& name) const {
    for (auto it = animations.rbegin(); it != animations.rend(); ++it) {
        if (it->name == name) {
            return &*it;
        }
    }
    return nullptr;
}

void AnimationList::insert(std::size_t index, const Animation& animation) {
    animations.insert(animations.begin() + static_cast<std::ptrdiff_t>(index), animation);
}

void AnimationList::remove(std::size_t index) {
    animations.erase(animations.begin() + static_cast<std::ptrdiff_t>(index));
}

const char* AnimationList::spriteIdLabel(std::size_t frame) {
    return label(idNames, frame);
}

const char* AnimationList::durationLabel(std::size_t frame) {
    return label(durationNames, frame);
}

} // namespace partsprite
