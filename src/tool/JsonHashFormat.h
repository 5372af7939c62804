#pragma once

#include "tool/AtlasFormat.h"

namespace partsprite {

/// NAME.json beside NAME.png in the JSON "hash" layout that most engines' atlas loaders read:
/// frames by name with their rectangle, trim, pivot (also as anchor) and duration, the animations
/// as top-level lists of frame names, and as frame tags in the meta. Each further page NAME-N.png
/// has its NAME-N.json of its own frames, which NAME.json links as PixiJS's related_multi_packs,
/// and NAME.json lists every page again under "textures", as Phaser's multi-atlas loader reads them.
class JsonHashFormat : public AtlasFormat {
public:
    std::string name() const override { return "json-hash"; }
    std::string summary() const override;
    std::vector<std::string> files(const std::string& picture, std::size_t pages) const override;
    void write(const AtlasModel& model, std::span<StagedFile> staged) const override;
};

} // namespace partsprite
