#pragma once

#include "data/SpriteList.h"
#include "data/SpritePartList.h"
#include "folder/DataFiles.h"
#include "platform/DatafileDeleter.h"

#include <allegro.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {

/// The three files of a data folder loaded as the program loads them, for drawing: the datafile
/// (refused as the program refuses it), the catalogue and the sprite list, each list stopped
/// where a damaged count would only repeat the values read last.
class LoadedFolder {
public:
    /// Loads `files`. On failure `getErrors` says why, one line per file ("cannot read PATH:
    /// reason", or "PATH: " and what is wrong with the datafile's background). With `onlySprite`,
    /// the sprite list keeps only the sprite that a lookup of that id finds (none when no sprite
    /// has it), and no other record is kept as it is read: drawing one sprite then holds the
    /// catalogue but not the sprite list.
    explicit LoadedFolder(const DataFiles& files, std::optional<std::int32_t> onlySprite = std::nullopt);
    LoadedFolder(const LoadedFolder&) = delete;
    LoadedFolder& operator=(const LoadedFolder&) = delete;

    bool isLoaded() const { return errors.empty(); }
    const std::vector<std::string>& getErrors() const { return errors; }
    /// Whether a read failed (the files are missing, unreadable or damaged), rather than the
    /// datafile being read whole with a background that does not serve.
    bool isReadError() const { return readError; }

    const DataFiles& getFiles() const { return files; }
    /// Valid only when loaded; owned by the folder.
    DATAFILE* getData() const { return data.get(); }
    SpritePartList& getCatalogue() { return catalogue; }
    SpriteList& getSprites() { return sprites; }

private:
    DataFiles files;
    std::unique_ptr<DATAFILE, DatafileDeleter> data;
    SpritePartList catalogue;
    SpriteList sprites;
    std::vector<std::string> errors;
    bool readError = false;
};

} // namespace partsprite
