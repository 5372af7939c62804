#pragma once

#include "tool/AtlasFormat.h"

namespace partsprite {

/// NAME.json beside NAME.png laid out as the JSON that Aseprite writes in its array layout: the
/// frames as a list, each named by its index ("0", "1", ...), and every animation, and every
/// sprite's own frame, as a frame tag of indices into it. Loaders of that layout (Phaser's
/// `createFromAseprite`) find the animations with their frames and durations. One page only.
class AsepriteFormat : public AtlasFormat {
public:
    std::string name() const override { return "aseprite"; }
    std::string summary() const override;
    std::vector<std::string> files(const std::string& picture, std::size_t pages) const override;
    bool describesPages() const override { return false; }
    void write(const AtlasModel& model, std::span<StagedFile> staged) const override;
};

} // namespace partsprite
