#include "folder/PictureImport.h"

#include <loadpng.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace partsprite {

namespace {

constexpr int opaqueFrom = 128;

std::string lowerExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return extension;
}

// The library's loaders convert to the colour depth and palette settings of the moment; the
// picture is asked for as it is stored, with no gamma applied, so that the conversion below is
// the only one and its pixels are those the file holds.
class StoredColours {
public:
    StoredColours() : conversion(get_color_conversion()), gamma(_png_screen_gamma) {
        set_color_conversion(COLORCONV_NONE);
        _png_screen_gamma = 0.0;
    }
    ~StoredColours() {
        set_color_conversion(conversion);
        _png_screen_gamma = gamma;
    }
    StoredColours(const StoredColours&) = delete;
    StoredColours& operator=(const StoredColours&) = delete;

private:
    int conversion;
    double gamma;
};

// The library's blit converts between true-colour depths; paletted pixels and the alpha channel,
// which decides the mask, are converted by hand: the blit would go through the palette selected
// for the whole program and drop the alpha.
std::unique_ptr<BITMAP, BitmapDeleter> at24Bits(BITMAP* stored, const PALETTE palette, bool keepsAlpha) {
    std::unique_ptr<BITMAP, BitmapDeleter> picture(create_bitmap_ex(24, stored->w, stored->h));
    if (picture == nullptr) {
        return picture;
    }
    const int depth = bitmap_color_depth(stored);
    if (depth != 8 && !(depth == 32 && keepsAlpha)) {
        blit(stored, picture.get(), 0, 0, 0, 0, stored->w, stored->h);
        return picture;
    }
    const int mask = makecol24(255, 0, 255);
    for (int y = 0; y < stored->h; ++y) {
        for (int x = 0; x < stored->w; ++x) {
            int colour = 0;
            if (depth == 8) {
                const RGB& entry = palette[_getpixel(stored, x, y)];
                colour = makecol24(_rgb_scale_6[entry.r], _rgb_scale_6[entry.g], _rgb_scale_6[entry.b]);
            } else {
                const int c = _getpixel32(stored, x, y);
                colour = geta32(c) < opaqueFrom ? mask : makecol24(getr32(c), getg32(c), getb32(c));
            }
            _putpixel24(picture.get(), x, y, colour);
        }
    }
    return picture;
}

} // namespace

std::string entryNameFor(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    for (char& c : name) {
        const auto byte = static_cast<unsigned char>(c);
        c = std::isalnum(byte) != 0 ? static_cast<char>(std::toupper(byte)) : '_';
    }
    return name;
}

std::string importPicture(const std::string& path, ImportedPicture& picture) {
    const std::string notAPicture =
        path + " is not a picture the library can read (PNG, BMP, PCX, TGA or LBM)";
    std::error_code failure;
    if (!std::filesystem::is_regular_file(path, failure)) {
        return std::filesystem::exists(path, failure) ? path + " is not a file" : path + " does not exist";
    }
    const std::string extension = lowerExtension(path);
    PALETTE palette;
    std::unique_ptr<BITMAP, BitmapDeleter> stored;
    {
        const StoredColours asStored;
        // PNG goes to the add-on directly, so that it is read whether or not the program has
        // registered the type with the library.
        stored.reset(extension == ".png" ? load_png(path.c_str(), palette)
                                         : load_bitmap(path.c_str(), palette));
    }
    if (stored == nullptr) {
        return notAPicture;
    }
    if (stored->w > largestPictureSide || stored->h > largestPictureSide) {
        return path + " is " + std::to_string(stored->w) + "x" + std::to_string(stored->h) +
               ": a picture may be at most " + std::to_string(largestPictureSide) + " pixels wide and tall";
    }
    // Only PNG and TGA keep an alpha channel; the fourth byte of a 32-bit BMP is mostly zero.
    const bool keepsAlpha = extension == ".png" || extension == ".tga";
    picture.bitmap = at24Bits(stored.get(), palette, keepsAlpha);
    if (picture.bitmap == nullptr) {
        return "there is no memory for the " + std::to_string(stored->w) + "x" + std::to_string(stored->h) +
               " picture " + path;
    }
    picture.name = entryNameFor(path);
    picture.origin = std::filesystem::absolute(path, failure).string();
    return {};
}

} // namespace partsprite
