#pragma once

#include "tool/AtlasFormat.h"

namespace partsprite {

/// NAME.json beside NAME.png in the JSON "hash" layout that most engines' atlas loaders read:
/// frames by name with their rectangle, trim, pivot (also as anchor) and duration, the animations
/// as top-level lists of frame names, and as frame tags in the meta.
class JsonHashFormat : public AtlasFormat {
public:
    std::string name() const override { return "json-hash"; }
    std::string summary() const override;
    std::vector<std::string> files(const std::string& picture) const override;
    void write(const AtlasModel& model, std::span<StagedFile> staged) const override;
};

} // namespace partsprite
