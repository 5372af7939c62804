#pragma once

#include "data/SpriteList.h"
#include "scene/SpriteHolder.h"
#include "sprite/Sprite.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace partsprite {

/// Plays up to ten sprites of a sprite list as the frames of an animation: each frame names a
/// sprite by id, `bindFrames` ties the frames to the list's nodes, and every `advance` copies the
/// next frame's sprite into `current` for drawing. Owns neither the list nor its nodes.
class SpriteAnimation {
public:
    static constexpr std::uint16_t maxFrames = 10;

    std::string getName() const { return name; }
    void setName(const std::string& value) { name = value; }

    /// Frames in use, 0 to `frameCount` - 1; a count above `maxFrames` is stored as `maxFrames`.
    std::uint16_t getFrameCount() const { return frameCount; }
    void setFrameCount(std::uint16_t value) { frameCount = value < maxFrames ? value : maxFrames; }

    /// Sprite id of frame `index` (0 to 9, unchecked); takes effect at the next `bindFrames`.
    std::int32_t getFrameId(std::size_t index) const { return frameIds[index]; }
    void setFrameId(std::size_t index, std::int32_t id) { frameIds[index] = id; }

    /// The frame shown last.
    std::int32_t getFrameIndex() const { return frameIndex; }
    bool isPaused() const { return paused; }

    /// The copy of the last frame's sprite, for drawing. Its slots stay linked to the node's
    /// sprite's slots until it is assembled.
    const Sprite& getCurrent() const { return current; }

    /// Frame slot `index` (0 to 9, unchecked).
    SpriteHolder& getFrame(std::size_t index) { return frames[index]; }
    const SpriteHolder& getFrame(std::size_t index) const { return frames[index]; }

    /// Ties frames 0 to `frameCount` - 1 to the nodes of `list` with their ids (which must stay
    /// alive while used). Each lookup draws its line; each missing id pauses one second and
    /// leaves its frame unbound.
    void bindFrames(SpriteList& list);

    /// Goes back to frame 0 and shows it, as a viewer first sees the animation: `current` becomes
    /// a copy of frame 0's sprite, or a sprite of no parts when frame 0 has no node. Ignores `paused`.
    void restart();

    void pause() { paused = true; }
    void resume() { paused = false; }

    /// Steps to the next frame, back to 0 after the last, and copies its sprite into `current`.
    /// Does nothing while paused; on a frame without a node only the index moves.
    void advance();

private:
    std::string name = "none";
    // Carried for callers to come; nothing reads them.
    [[maybe_unused]] std::int32_t spareA = 0;
    std::uint16_t frameCount = 0;
    std::int32_t frameIndex = 0;
    bool paused = false;
    std::array<SpriteHolder, maxFrames> frames;
    std::array<std::int32_t, maxFrames> frameIds{};
    Sprite current;
    [[maybe_unused]] std::int32_t spareB = 0;
};

} // namespace partsprite
