/*
 * Fills a scratch folder with a generated catalogue, a generated sprite list and a copy of the
 * bundled datafile, then records their summed size.
 */
#include "bench/GeneratedFolder.h"

#include "sprite/Sprite.h"
#include "support/RecordFiles.h"

#include <filesystem>

namespace partsprite::bench {

// `folder` is declared before `files`, so it already exists when its root names the files here.
GeneratedFolder::GeneratedFolder(int parts, int sprites)
    : files(DataFiles::inFolder(folder.root().string())) {
    folder.write("charparts.txt", test::catalogueText(parts));
    folder.write("sprits.txt", test::spriteListText(sprites, Sprite::maxParts));
    std::filesystem::copy_file(std::filesystem::path(PARTSPRITE_SAMPLE_DATA) / "data.dat", files.data);
    totalBytes = std::filesystem::file_size(files.parts) + std::filesystem::file_size(files.sprites) +
                 std::filesystem::file_size(files.data);
}

} // namespace partsprite::bench
