// Pictures of every format the library reads come in at 24 bits per pixel as they look: alpha
// below 128 as the mask colour, paletted ones through their palette; what is not a picture, or is
// too large, is refused with a message that names it.
#include "folder/PictureImport.h"

#include "platform/BitmapDeleter.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <allegro.h>
#include <loadpng.h>

#include <memory>
#include <string>

namespace partsprite {
namespace {

using test::FixtureFolder;
using Owned = std::unique_ptr<BITMAP, BitmapDeleter>;

struct Rgb {
    int r;
    int g;
    int b;
    bool operator==(const Rgb&) const = default;
};

void PrintTo(const Rgb& c, std::ostream* out) {
    *out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb at(BITMAP* picture, int x, int y) {
    const int c = getpixel(picture, x, y);
    return {getr24(c), getg24(c), getb24(c)};
}

const Rgb mask{255, 0, 255};

// The library's savers by extension, PNG through the add-on, which this test does not register.
int save(const std::string& path, BITMAP* picture, const RGB* palette) {
    return path.ends_with(".png") ? save_png(path.c_str(), picture, palette)
                                  : save_bitmap(path.c_str(), picture, palette);
}

ImportedPicture imported(const std::string& path) {
    ImportedPicture picture;
    const std::string problem = importPicture(path, picture);
    EXPECT_EQ(problem, "") << path;
    if (picture.bitmap != nullptr) {
        EXPECT_EQ(bitmap_color_depth(picture.bitmap.get()), 24);
    }
    return picture;
}

TEST(PictureImportTest, AlphaBelowHalfBecomesTheMaskColour) {
    FixtureFolder folder;
    // One pixel for each alpha; every one's colour is far from the mask colour.
    const int alphas[] = {0, 127, 128, 255};
    for (const char* extension : {".png", ".tga"}) {
        SCOPED_TRACE(extension);
        const Owned stored(create_bitmap_ex(32, 4, 1));
        for (int x = 0; x < 4; ++x) {
            putpixel(stored.get(), x, 0, makeacol32(10 + x, 200, 30 + x, alphas[x]));
        }
        const std::string path = folder.path(std::string("alpha") + extension);
        ASSERT_EQ(save(path, stored.get(), nullptr), 0);
        const ImportedPicture picture = imported(path);
        ASSERT_NE(picture.bitmap, nullptr);
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE("alpha " + std::to_string(alphas[x]));
            const Rgb kept{10 + x, 200, 30 + x};
            EXPECT_EQ(at(picture.bitmap.get(), x, 0), alphas[x] < 128 ? mask : kept);
        }
    }
}

TEST(PictureImportTest, PalettedPicturesComeThroughTheirPalette) {
    FixtureFolder folder;
    PALETTE palette;
    for (int i = 0; i < 256; ++i) {
        palette[i] = RGB{static_cast<unsigned char>(i / 4), static_cast<unsigned char>(63 - i / 4),
                         static_cast<unsigned char>(i % 64), 0};
    }
    const Owned stored(create_bitmap_ex(8, 3, 2));
    const int indices[] = {0, 17, 100, 200, 254, 255};
    for (int i = 0; i < 6; ++i) {
        putpixel(stored.get(), i % 3, i / 3, indices[i]);
    }
    for (const char* extension : {".png", ".pcx", ".bmp"}) {
        SCOPED_TRACE(extension);
        const std::string path = folder.path(std::string("paletted") + extension);
        ASSERT_EQ(save(path, stored.get(), palette), 0);
        const ImportedPicture picture = imported(path);
        ASSERT_NE(picture.bitmap, nullptr);
        for (int i = 0; i < 6; ++i) {
            const RGB& entry = palette[indices[i]];
            EXPECT_EQ(at(picture.bitmap.get(), i % 3, i / 3),
                      (Rgb{_rgb_scale_6[entry.r], _rgb_scale_6[entry.g], _rgb_scale_6[entry.b]}))
                << "index " << indices[i];
        }
    }
}

TEST(PictureImportTest, TrueColourPicturesKeepEveryPixelAtAnySize) {
    FixtureFolder folder;
    _png_compression_level = 1;
    const struct {
        const char* name;
        int width;
        int height;
    } sizes[] = {{"one.png", 1, 1}, {"one.bmp", 1, 1}, {"strip.tga", 300, 2}, {"large.png", 4096, 4096}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.name);
        const Owned stored(create_bitmap_ex(24, size.width, size.height));
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                putpixel(stored.get(), x, y, makecol24(x & 255, y & 255, (x >> 8) ^ (y >> 4)));
            }
        }
        const std::string path = folder.path(size.name);
        ASSERT_EQ(save(path, stored.get(), nullptr), 0);
        const ImportedPicture picture = imported(path);
        ASSERT_NE(picture.bitmap, nullptr);
        ASSERT_EQ(picture.bitmap->w, size.width);
        ASSERT_EQ(picture.bitmap->h, size.height);
        int wrong = 0;
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                wrong += getpixel(picture.bitmap.get(), x, y) != getpixel(stored.get(), x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(picture.origin, path);
    }
}

TEST(PictureImportTest, RefusesWhatIsNotAPictureOrTooLarge) {
    FixtureFolder folder;
    const Owned wide(create_bitmap_ex(24, largestPictureSide + 1, 1));
    clear_to_color(wide.get(), makecol24(1, 2, 3));
    save_bitmap(folder.path("wide.bmp").c_str(), wide.get(), nullptr);
    const Owned tall(create_bitmap_ex(24, 1, largestPictureSide + 1));
    clear_to_color(tall.get(), makecol24(1, 2, 3));
    save_bitmap(folder.path("tall.pcx").c_str(), tall.get(), nullptr);
    const struct {
        const char* name;
        const char* content; // null: the file is made above, or not at all
        std::string message;
    } cases[] = {
        {"text.png", "this is text, not a picture\n",
         " is not a picture the library can read (PNG, BMP, PCX, TGA or LBM)"},
        {"empty.png", "", " is not a picture the library can read (PNG, BMP, PCX, TGA or LBM)"},
        {"text.bmp", "BM but nothing after it",
         " is not a picture the library can read (PNG, BMP, PCX, TGA or LBM)"},
        {"notes.txt", "a picture in no format\n",
         " is not a picture the library can read (PNG, BMP, PCX, TGA or LBM)"},
        {"missing.png", nullptr, " does not exist"},
        {"wide.bmp", nullptr, " is 16385x1: a picture may be at most 16384 pixels wide and tall"},
        {"tall.pcx", nullptr, " is 1x16385: a picture may be at most 16384 pixels wide and tall"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.content != nullptr) {
            folder.write(c.name, c.content);
        }
        ImportedPicture picture;
        EXPECT_EQ(importPicture(folder.path(c.name), picture), folder.path(c.name) + c.message);
        EXPECT_EQ(picture.bitmap, nullptr);
    }
}

TEST(PictureImportTest, NamesEntriesAsSymbols) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"sheet1.png", "SHEET1_PNG"},
        {"/art/My-Art v2.Pcx", "MY_ART_V2_PCX"},
        {"folder.with.dots/back_ground.tga", "BACK_GROUND_TGA"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(entryNameFor(c.path), c.name) << c.path;
    }
}

} // namespace
} // namespace partsprite
