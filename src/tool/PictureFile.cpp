#include "tool/PictureFile.h"

#include "data/LowerCase.h"
#include "data/StagedFile.h"
#include "data/WriteOnlyPackfile.h"
#include "tool/StagedPngWriter.h"

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace partsprite {

namespace {

// PNG through libpng itself: the add-on saves only to a file name, which it opens and closes on its
// own without a look at whether the last bytes reached the disk. 8-bit RGB whatever the picture's
// depth, since the tool draws at 24 bits; RGBA where the mask colour is to be kept as transparency.
bool savePng(BITMAP* picture, StagedFile& staged, bool maskTransparent) {
    const int depth = bitmap_color_depth(picture);
    const std::size_t channels = maskTransparent ? 4 : 3;
    const int mask = bitmap_mask_color(picture);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(picture->w) * channels);
    return encodeStagedPng(staged, picture->w, picture->h,
                           maskTransparent ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, [&](int y) {
                               for (int x = 0; x < picture->w; ++x) {
                                   const int c = getpixel(picture, x, y);
                                   const auto at = static_cast<std::size_t>(x) * channels;
                                   row[at] = static_cast<std::uint8_t>(getr_depth(depth, c));
                                   row[at + 1] = static_cast<std::uint8_t>(getg_depth(depth, c));
                                   row[at + 2] = static_cast<std::uint8_t>(getb_depth(depth, c));
                                   if (maskTransparent) {
                                       row[at + 3] = c == mask ? 0x00 : 0xFF;
                                   }
                               }
                               return static_cast<const std::uint8_t*>(row.data());
                           });
}

// The library's saver for each of its formats, as save_bitmap would pick it by the extension.
using PackfileSaver = int (*)(PACKFILE*, BITMAP*, const RGB*);

PackfileSaver saverFor(const std::string& extension) {
    if (extension == ".bmp") {
        return save_bmp_pf;
    }
    if (extension == ".pcx") {
        return save_pcx_pf;
    }
    if (extension == ".tga") {
        return save_tga_pf;
    }
    return nullptr;
}

} // namespace

bool isPictureName(const std::string& path) {
    const std::string extension = lowerExtension(path);
    return extension == ".png" || extension == ".bmp" || extension == ".pcx" || extension == ".tga";
}

std::string savePicture(BITMAP* picture, const std::string& path, bool maskTransparent) {
    const std::string extension = lowerExtension(path);
    const PackfileSaver saver = saverFor(extension);
    if (extension != ".png" && saver == nullptr) {
        return "not a picture name (.png, .bmp, .pcx or .tga)";
    }
    StagedFile staged(path);
    if (!staged.ok()) {
        return staged.error();
    }
    bool saved = false;
    if (saver == nullptr) {
        saved = savePng(picture, staged, maskTransparent);
    } else {
        PALETTE palette;
        get_palette(palette);
        PACKFILE* file = writeOnlyPackfile(staged);
        if (file != nullptr) {
            saved = saver(file, picture, palette) == 0;
            saved = pack_fclose(file) == 0 && saved;
        }
    }
    if (!saved) {
        // The staged file keeps the cause of a failed write; this one names any other failure.
        staged.fail("the picture could not be encoded");
    }
    if (!staged.commit()) {
        return staged.error();
    }
    return {};
}

} // namespace partsprite
