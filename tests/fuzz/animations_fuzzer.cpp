// Any bytes as an animation list, in either of its forms, handed to the loader from memory: the
// load must keep within the frames a form keeps and play orders within the frames, and what is
// saved must load back as the same animations and save again as the same bytes.
#include "fuzz/FuzzInput.h"

#include "data/RecordReader.h"
#include "data/RecordWriter.h"
#include "scene/AnimationList.h"

#include <cstdlib>
#include <string>

namespace {

// Whether the count, after the second form's marker and version if the text begins with them,
// asks for more animations than an input needs: past a few dozen a count only repeats the
// values read last.
bool countTooLarge(const std::string& text) {
    using partsprite::AnimationList;
    partsprite::RecordReader head = partsprite::RecordReader::fromText(text);
    if (head.nextWordIs(AnimationList::formMarker)) {
        std::string marker;
        std::int32_t version = 0;
        head.readWord(marker);
        head.readSigned(version);
        head.readSeparator();
    }
    std::int32_t count = 0;
    return head.readSigned(count) && count > 64;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    partsprite::fuzz::startQuietly();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace partsprite;
    std::string text(reinterpret_cast<const char*>(data), size);
    if (countTooLarge(text)) {
        return -1;
    }
    AnimationList animations;
    RecordReader reader = RecordReader::fromText(std::move(text));
    animations.load(reader);
    bool words = true;
    for (std::int32_t i = 0; i < animations.count(); ++i) {
        const Animation& animation = animations.at(static_cast<std::size_t>(i));
        if (animation.frames.size() > Animation::maxFrames) {
            std::abort();
        }
        for (const std::size_t frame : animation.playOrder()) {
            if (frame >= animation.frames.size()) {
                std::abort();
            }
        }
        words = words && fuzz::isWord(animation.name) && fuzz::isWord(animation.direction);
    }
    RecordWriter saved("unused");
    animations.write(saved);
    // Empty words cannot come back (the load reads the next token in their place); the rest must.
    if (words) {
        AnimationList reloaded;
        RecordReader again = RecordReader::fromText(saved.getText());
        reloaded.load(again);
        if (reloaded.count() != animations.count()) {
            std::abort();
        }
        for (std::int32_t i = 0; i < animations.count(); ++i) {
            if (!(reloaded.at(static_cast<std::size_t>(i)) == animations.at(static_cast<std::size_t>(i)))) {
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
