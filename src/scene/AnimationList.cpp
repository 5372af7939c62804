#include "scene/AnimationList.h"

#include "data/ObservedReader.h"
#include "data/RecordReader.h"
#include "data/RecordWriter.h"

#include <new>
#include <string>
#include <vector>

namespace partsprite {

namespace {

// The labels of the reads, for observers of the reader; the loader itself never looks at them.
// Each frame's fields carry the frame's number in their name, so that a finding names the frame
// and not a sprite's part; frames past those a form keeps are read and not kept, and share one.
using Storage = RecordField::Storage;
constexpr RecordField markerField{"form marker", Storage::whole, false, -1, true};
constexpr RecordField versionField{"version", Storage::whole, false, -1, true};
constexpr RecordField countField{"count", Storage::whole, false, -1};
constexpr RecordField nameField{"name", Storage::whole, true, -1};
constexpr RecordField directionField{"direction", Storage::whole, false, -1};
constexpr RecordField frameCountField{"frame count", Storage::whole, false, -1};

// The labels of every frame an animation keeps, then those of the frames past the last kept in
// either form. Made once, since a field's label is a pointer that must outlive every load.
struct FrameLabels {
    std::vector<std::string> ids;
    std::vector<std::string> durations;
    std::string idPastFirstForm = "sprite id of a frame past the tenth";
    std::string durationPastFirstForm = "duration of a frame past the tenth";
    std::string idPastSecondForm = "sprite id of a frame past the 256th";
    std::string durationPastSecondForm = "duration of a frame past the 256th";

    FrameLabels() {
        for (std::size_t i = 1; i <= Animation::maxFrames; ++i) {
            ids.push_back("sprite id of frame " + std::to_string(i));
            durations.push_back("duration of frame " + std::to_string(i));
        }
    }
};

const FrameLabels& frameLabels() {
    static const FrameLabels labels;
    return labels;
}

// The label of frame `frame`'s sprite id (or duration) in a form that keeps `kept` frames.
const char* frameIdLabel(std::size_t frame, std::size_t kept) {
    const FrameLabels& labels = frameLabels();
    if (frame < kept) {
        return labels.ids[frame].c_str();
    }
    return (kept == Animation::firstFormFrames ? labels.idPastFirstForm : labels.idPastSecondForm).c_str();
}

const char* frameDurationLabel(std::size_t frame, std::size_t kept) {
    const FrameLabels& labels = frameLabels();
    if (frame < kept) {
        return labels.durations[frame].c_str();
    }
    return (kept == Animation::firstFormFrames ? labels.durationPastFirstForm : labels.durationPastSecondForm)
        .c_str();
}

// Whether the list can be written in the first form, which every partsprite reads: each
// animation plays forward and keeps no more frames than that form does.
bool fitsFirstForm(const std::vector<Animation>& animations) {
    for (const Animation& animation : animations) {
        if (animation.direction != directionWord(AnimationDirection::forward) ||
            animation.frames.size() > Animation::firstFormFrames) {
            return false;
        }
    }
    return true;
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
    // The first form begins with its count; the second names itself, so that an older partsprite
    // fails to read a count there and makes no animations rather than misreading them.
    const bool secondForm = file.nextWordIs(formMarker);
    std::size_t kept = Animation::firstFormFrames;
    if (secondForm) {
        std::string marker;
        file.readWord(marker, markerField);
        std::int32_t version = 0;
        file.readSigned(version, versionField);
        file.readSeparator();
        if (version != secondFormVersion) {
            return; // a later form, or none that can be told: nothing read could be trusted
        }
        kept = Animation::maxFrames;
    }
    std::int32_t total = 0;
    file.readSigned(total, countField);
    file.readSeparator();
    // One holding variable for every number of every record, as in the part catalogue, the other
    // file with names: after a failed read each later field takes the number read last.
    std::int32_t value = 0;
    std::string name;
    std::string direction;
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
        if (secondForm) {
            file.readWord(direction, directionField);
            animation.direction = direction;
        }
        file.readSigned(value, frameCountField);
        file.readSeparator();
        // A negative count announces no frames; one above those the form keeps announces frames
        // that are read, so that the next record starts in its place, and not kept. Once the file
        // has failed, frames past the kept could change nothing, so a damaged count ends the
        // record there.
        const std::uint32_t announced = value > 0 ? static_cast<std::uint32_t>(value) : 0u;
        animation.frames.resize(announced < kept ? announced : kept);
        for (std::uint32_t i = 0; i < announced && (i < kept || !file.failed()); ++i) {
            file.readSigned(value, RecordField{frameIdLabel(i, kept), Storage::whole, false, -1});
            file.readSeparator();
            if (i < kept) {
                animation.frames[i].spriteId = value;
            }
            file.readSigned(value,
                            RecordField{frameDurationLabel(i, kept), Storage::low16Unsigned, false, -1});
            file.readSeparator();
            if (i < kept) {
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
    // The first form whenever it holds everything, so that a folder that uses nothing new stays
    // readable by every partsprite and its file keeps its bytes.
    const bool secondForm = !fitsFirstForm(animations);
    if (secondForm) {
        file.writeText(formMarker);
        file.writeText(" ");
        file.writeSigned32(secondFormVersion);
        file.writeSeparator();
        file.writeLineEnd();
    }
    file.writeSigned32(count());
    file.writeSeparator();
    file.writeLineEnd();
    for (const Animation& animation : animations) {
        file.writeText(animation.name);
        if (secondForm) {
            file.writeText(" ");
            // An empty word would let the frame count be read as the direction; it plays forward.
            file.writeText(animation.direction.empty() ? directionWord(AnimationDirection::forward)
                                                       : animation.direction);
        }
        file.writeLineEnd();
        file.writeUnsigned32(static_cast<std::uint32_t>(animation.frames.size()));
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
    return frameIdLabel(frame, Animation::maxFrames);
}

const char* AnimationList::durationLabel(std::size_t frame) {
    return frameDurationLabel(frame, Animation::maxFrames);
}

} // namespace partsprite
