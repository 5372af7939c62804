// Pictures of every format that can be brought in come in at 24 bits per pixel as they look: alpha
// below 128 as the mask colour, paletted ones through their palette with its colours exact; what
// is not a picture, is damaged, cut short, empty or too large is refused with a message that names
// it, its size judged from the header alone.
#include "folder/PictureImport.h"

#include "folder/PictureCanvas.h"
#include "platform/BitmapDeleter.h"
#include "support/FixtureFolder.h"
#include "support/PictureFileBytes.h"

#include <gtest/gtest.h>

#include <allegro.h>
#include <loadpng.h>

#include <functional>
#include <memory>
#include <string>

namespace partsprite {
namespace {

using test::FixtureFolder;
using test::PictureFileBytes;
using Bytes = PictureFileBytes::Bytes;
using Owned = std::unique_ptr<BITMAP, BitmapDeleter>;

// Channels as plain ints, so that pixels compare with == and print through PrintTo.
struct Rgb {
    int r;
    int g;
    int b;
    bool operator==(const Rgb&) const = default;
};

void PrintTo(const Rgb& c, std::ostream* out) {
    *out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Splits the pixel with the 24-bit getters, so it is meaningful only on a 24-bit bitmap, which
// imported() checks.
Rgb at(BITMAP* picture, int x, int y) {
    const int c = getpixel(picture, x, y);
    return {getr24(c), getg24(c), getb24(c)};
}

// Allegro's mask colour for true-colour bitmaps, magenta.
const Rgb mask{255, 0, 255};

// The library's savers by extension, PNG through the add-on, which this test does not register.
int save(const std::string& path, BITMAP* picture, const RGB* palette) {
    // save_bitmap picks the format from the extension. The palette is used only by the paletted
    // saves.
    return path.ends_with(".png") ? save_png(path.c_str(), picture, palette)
                                  : save_bitmap(path.c_str(), picture, palette);
}

// An empty problem string means success. The picture is returned even on failure, so callers must
// check its bitmap before using it.
ImportedPicture imported(const std::string& path) {
    ImportedPicture picture;
    const std::string problem = importPicture(path, picture);
    EXPECT_EQ(problem, "") << path;
    if (picture.bitmap != nullptr) {
        EXPECT_EQ(bitmap_color_depth(picture.bitmap.get()), 24);
    }
    return picture;
}

// The filtered rows of a PNG of `width` x `height` interlaced by Adam7: the passes in order, each
// that holds a pixel with a filter byte before each of its rows, `pixel` giving a pixel's bytes.
Bytes adam7(int width, int height, const std::function<Bytes(int x, int y)>& pixel) {
    // Each pass's first column and row, and its steps between columns and between rows.
    const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                              {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    Bytes rows;
    for (const auto& pass : passes) {
        // A pass whose first column or first row falls outside the picture gives no rows. For 4x1
        // this leaves [0,p0], [0,p2], [0,p1,p3]: only the passes starting at (0,0), (2,0) and
        // (1,0) hold pixels.
        for (int y = pass[1]; y < height && pass[0] < width; y += pass[3]) {
            rows.push_back(0);
            for (int x = pass[0]; x < width; x += pass[2]) {
                const Bytes bytes = pixel(x, y);
                rows.insert(rows.end(), bytes.begin(), bytes.end());
            }
        }
    }
    return rows;
}

TEST(PictureImportTest, AlphaBelowHalfBecomesTheMaskColour) {
    FixtureFolder folder;
    // One pixel for each alpha; every one's colour is far from the mask colour.
    const int alphas[] = {0, 127, 128, 255};
    // Alphas 0 and 127 fall below 128 and become the mask; 128 and 255 keep their colour.
    const auto expected = [&](int x) { return alphas[x] < 128 ? mask : Rgb{10 + x, 200, 30 + x}; };
    for (const char* extension : {".png", ".tga"}) {
        SCOPED_TRACE(extension);
        // A 32-bit bitmap, so that both savers write its alpha.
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
            EXPECT_EQ(at(picture.bitmap.get(), x, 0), expected(x));
        }
    }
    // Interlaced, a PNG's pixels come in passes, each with its own alpha.
    SCOPED_TRACE("interlaced .png");
    // Built by hand as an 8-bit RGBA PNG, colour type 6, with the interlace flag set.
    // decodePicture takes the bytes directly, with no file.
    const Bytes passes = adam7(4, 1, [&](int x, int) {
        return Bytes{static_cast<std::uint8_t>(10 + x), 200, static_cast<std::uint8_t>(30 + x),
                     static_cast<std::uint8_t>(alphas[x])};
    });
    Owned bitmap;
    ASSERT_EQ(decodePicture(".png", PictureFileBytes::png(4, 1, 8, 6, passes, {}, true), bitmap), "");
    for (int x = 0; x < 4; ++x) {
        SCOPED_TRACE("alpha " + std::to_string(alphas[x]));
        EXPECT_EQ(at(bitmap.get(), x, 0), expected(x));
    }
}

TEST(PictureImportTest, PalettedPicturesComeThroughTheirPalette) {
    FixtureFolder folder;
    PALETTE palette;
    // The entries are 6-bit, 0 to 63, as an Allegro PALETTE holds them: i/4, 63 - i/4 and i%64 all
    // stay in that range.
    for (int i = 0; i < 256; ++i) {
        palette[i] = RGB{static_cast<unsigned char>(i / 4), static_cast<unsigned char>(63 - i / 4),
                         static_cast<unsigned char>(i % 64), 0};
    }
    const Owned stored(create_bitmap_ex(8, 3, 2));
    const int indices[] = {0, 17, 100, 200, 254, 255};
    for (int i = 0; i < 6; ++i) {
        // The six indices, including 0 and 255, fill the 3x2 bitmap row by row.
        putpixel(stored.get(), i % 3, i / 3, indices[i]);
    }
    for (const char* extension : {".png", ".pcx", ".bmp"}) {
        SCOPED_TRACE(extension);
        const std::string path = folder.path(std::string("paletted") + extension);
        ASSERT_EQ(save(path, stored.get(), palette), 0);
        const ImportedPicture picture = imported(path);
        ASSERT_NE(picture.bitmap, nullptr);
        // The library writes its 6-bit entries out at 8 bits as _rgb_scale_6 scales them.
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
    // A global of the PNG add-on that stays set for the rest of the process. Level 1, zlib's
    // fastest, keeps saving the 4096x4096 picture quick.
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
                // Blue mixes the high bits of x and y, so pixels that share their low bytes still
                // differ. For example, (300, 2) gives (44, 2, 1).
                putpixel(stored.get(), x, y, makecol24(x & 255, y & 255, (x >> 8) ^ (y >> 4)));
            }
        }
        const std::string path = folder.path(size.name);
        ASSERT_EQ(save(path, stored.get(), nullptr), 0);
        const ImportedPicture picture = imported(path);
        ASSERT_NE(picture.bitmap, nullptr);
        ASSERT_EQ(picture.bitmap->w, size.width);
        ASSERT_EQ(picture.bitmap->h, size.height);
        // Counts mismatches instead of expecting each pixel, so a failure at 4096x4096 reports one
        // line, not millions.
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
    // mostSide + 1 pixels on one side; the expected messages give that side as 16385.
    const Owned wide(create_bitmap_ex(24, PictureCanvas::mostSide + 1, 1));
    clear_to_color(wide.get(), makecol24(1, 2, 3));
    save_bitmap(folder.path("wide.bmp").c_str(), wide.get(), nullptr);
    const Owned tall(create_bitmap_ex(24, 1, PictureCanvas::mostSide + 1));
    clear_to_color(tall.get(), makecol24(1, 2, 3));
    save_bitmap(folder.path("tall.pcx").c_str(), tall.get(), nullptr);
    // A link to itself: every lookup through it goes round for ever.
    std::filesystem::create_symlink("loop.png", folder.path("loop.png"));
    const struct {
        const char* name;
        const char* content; // null: the file is made above, or not at all
        std::string message;
    } cases[] = {
        {"text.png", "this is text, not a picture\n",
         ": it is not a PNG picture (it does not begin with the PNG signature)"},
        {"empty.png", "", ": it is not a PNG picture (it does not begin with the PNG signature)"},
        {"text.bmp", "BM but nothing after it", ": the BMP file ends before its pixels do (cut short?)"},
        {"text.lbm", "FORM", ": the LBM file ends before its pixels do (cut short?)"},
        {"notes.txt", "a picture in no format\n",
         " is not a picture that can be read (PNG, BMP, PCX, TGA or LBM, by its name's extension)"},
        {"missing.png", nullptr, " does not exist"},
        {"loop.png", nullptr, " cannot be opened: too many levels of symbolic links"},
        {"wide.bmp", nullptr,
         ": it is 16385x1 pixels: a picture may hold at most 16777216 (4096x4096) and be at most 16384 wide "
         "or tall"},
        {"tall.pcx", nullptr,
         ": it is 1x16385 pixels: a picture may hold at most 16777216 (4096x4096) and be at most 16384 wide "
         "or tall"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.content != nullptr) {
            folder.write(c.name, c.content);
        }
        ImportedPicture picture;
        // importPicture puts the path before each message, and the pixel limit 16777216 is
        // 4096x4096.
        EXPECT_EQ(importPicture(folder.path(c.name), picture), folder.path(c.name) + c.message);
        EXPECT_EQ(picture.bitmap, nullptr);
    }
}

// Colours that 6 bits a channel cannot hold, as a paletted picture's table gives them.
const std::vector<PictureFileBytes::Colour> colours{
    {20, 40, 160}, {255, 254, 1}, {3, 130, 77}, {201, 9, 250}};
// The colour index of each pixel of the 4x2 samples, top row first: no row has padding that a cut
// could fall in unseen.
const int grid[2][4] = {{0, 1, 2, 3}, {3, 3, 1, 0}};

// One byte per pixel, its palette index, as the 8-bit samples store their rows.
Bytes row(int y) {
    return {static_cast<std::uint8_t>(grid[y][0]), static_cast<std::uint8_t>(grid[y][1]),
            static_cast<std::uint8_t>(grid[y][2]), static_cast<std::uint8_t>(grid[y][3])};
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// Row `y` as the planes of ILBM: one line of 16 bits per plane.
Bytes planes(int y, int count) {
    Bytes out;
    for (int plane = 0; plane < count; ++plane) {
        unsigned bits = 0;
        for (int x = 0; x < 4; ++x) {
            bits |= ((static_cast<unsigned>(grid[y][x]) >> plane) & 1U) << (7 - x);
        }
        out.push_back(static_cast<std::uint8_t>(bits));
        out.push_back(0);
    }
    return out;
}

// BMP and TGA store blue first, PNG red first. Four bytes per pixel add an opaque alpha of 255.
Bytes trueColour(int y, bool bgr, int bytesPerPixel) {
    Bytes out;
    for (int x = 0; x < 4; ++x) {
        const auto& c = colours[static_cast<std::size_t>(grid[y][x])];
        const Bytes channels = bgr ? Bytes{c.b, c.g, c.r} : Bytes{c.r, c.g, c.b};
        out.insert(out.end(), channels.begin(), channels.end());
        if (bytesPerPixel == 4) {
            out.push_back(255);
        }
    }
    return out;
}

// A sample's pixel as an opaque PNG pixel of `channels`, red first.
std::function<Bytes(int, int)> opaque(int channels) {
    return [channels](int x, int y) {
        const auto& c = colours[static_cast<std::size_t>(grid[y][x])];
        return channels == 4 ? Bytes{c.r, c.g, c.b, 255} : Bytes{c.r, c.g, c.b};
    };
}

// The three-plane PCX row: all four reds, then all greens, then all blues.
Bytes pcxPlanes(int y) {
    Bytes out;
    for (int channel = 0; channel < 3; ++channel) {
        for (int x = 0; x < 4; ++x) {
            const auto& c = colours[static_cast<std::size_t>(grid[y][x])];
            out.push_back(channel == 0 ? c.r : channel == 1 ? c.g : c.b);
        }
    }
    return out;
}

// The PLTE chunk's body: 8-bit red, green and blue for each of the four colours.
Bytes pngPalette() {
    Bytes out;
    for (const auto& c : colours) {
        out.insert(out.end(), {c.r, c.g, c.b});
    }
    return out;
}

struct Sample {
    const char* extension;
    const char* kind;
    Bytes bytes;
};

void PrintTo(const Sample& sample, std::ostream* out) {
    *out << sample.kind << " " << sample.extension;
}

// The samples above in every format and kind that is read, each the same 4x2 picture.
std::vector<Sample> samples() {
    // Stored bottom-up, so row 1 comes first. The pair 0,4 starts an absolute run of four indices,
    // 0,0 ends a line, and the final 0,1 ends the bitmap. Four is even, so no pad byte follows.
    const Bytes bmpRle8 = concat({{0, 4}, row(1), {0, 0}, {0, 4}, row(0), {0, 0, 0, 1}});
    // Two 4-bit indices per byte, the left pixel in the high nibble. An RLE4 run of count 2 then
    // gives both nibbles of its byte once each.
    const auto nibbles = [](int y) {
        return Bytes{static_cast<std::uint8_t>(grid[y][0] << 4 | grid[y][1]),
                     static_cast<std::uint8_t>(grid[y][2] << 4 | grid[y][3])};
    };
    // Two runs of two alternating nibbles on each row (a literal needs three or more).
    const auto rle4Row = [&](int y) { return concat({{2, nibbles(y)[0]}, {2, nibbles(y)[1]}, {0, 0}}); };
    // Two planes suffice for indices 0 to 3, and the rows go top first.
    const Bytes ilbm = concat({planes(0, 2), planes(1, 2)});
    // Four pixels given, then the second row's two of one colour repeated and its last two given.
    const Bytes second = trueColour(1, true, 3);
    // A TGA packet byte with its high bit clear is a raw packet of n+1 pixels, and with it set a
    // run of (n&0x7f)+1 pixels. So 3 gives row 0's four pixels, 0x81 repeats row 1's first colour
    // twice, and 1 gives its last two.
    const Bytes tgaRuns = concat({{3},
                                  trueColour(0, true, 3),
                                  {0x81},
                                  Bytes(second.begin(), second.begin() + 3),
                                  {1},
                                  Bytes(second.begin() + 6, second.end())});
    // A filter byte of 0, then one index per byte at depth 8. At depth 2 the four indices share
    // one byte, leftmost in the top bits: row 0 gives 27.
    const auto pngRow = [](int y, int depth) {
        if (depth == 8) {
            return concat({{0}, row(y)});
        }
        return Bytes{
            0, static_cast<std::uint8_t>(grid[y][0] << 6 | grid[y][1] << 4 | grid[y][2] << 2 | grid[y][3])};
    };
    // A negative BMP height stores the rows top-down, a positive one bottom-up, so row 1 comes
    // first there. BMP compression 1 is RLE8 and 2 is RLE4. TGA types 1, 2 and 10 are
    // colour-mapped, true colour and run-length true colour. Descriptor 0x20 puts the origin
    // top-left; 0x08, with eight alpha bits, leaves it bottom-left. PNG colour types 3, 2 and 6
    // are paletted, RGB and RGBA.
    return {
        {".bmp", "8-bit", PictureFileBytes::bmp(4, 2, 8, 0, colours, concat({row(1), row(0)}))},
        {".bmp", "8-bit top-down", PictureFileBytes::bmp(4, -2, 8, 0, colours, concat({row(0), row(1)}))},
        {".bmp", "RLE8", PictureFileBytes::bmp(4, 2, 8, 1, colours, bmpRle8)},
        {".bmp", "RLE4",
         PictureFileBytes::bmp(4, 2, 4, 2, colours, concat({rle4Row(1), rle4Row(0), {0, 1}}))},
        {".bmp", "24-bit",
         PictureFileBytes::bmp(4, 2, 24, 0, {}, concat({trueColour(1, true, 3), trueColour(0, true, 3)}))},
        {".tga", "colour-mapped",
         PictureFileBytes::tga(1, 4, 2, 8, 0x20, concat({row(0), row(1)}), colours, 4)},
        {".tga", "run-length true colour", PictureFileBytes::tga(10, 4, 2, 24, 0x20, tgaRuns)},
        {".tga", "32-bit bottom-up",
         PictureFileBytes::tga(2, 4, 2, 32, 0x08, concat({trueColour(1, true, 4), trueColour(0, true, 4)}))},
        {".pcx", "paletted",
         PictureFileBytes::pcx(4, 2, 1, 4, PictureFileBytes::pcxRuns(concat({row(0), row(1)})), colours)},
        {".pcx", "three planes",
         PictureFileBytes::pcx(4, 2, 3, 4, PictureFileBytes::pcxRuns(concat({pcxPlanes(0), pcxPlanes(1)})),
                               {})},
        {".lbm", "ILBM", PictureFileBytes::lbm(false, 4, 2, 2, 0, colours, ilbm)},
        {".lbm", "ILBM ByteRun1",
         PictureFileBytes::lbm(false, 4, 2, 2, 1, colours, PictureFileBytes::byteRun(ilbm))},
        {".lbm", "PBM ByteRun1",
         PictureFileBytes::lbm(true, 4, 2, 8, 1, colours,
                               PictureFileBytes::byteRun(concat({row(0), row(1)})))},
        {".png", "paletted",
         PictureFileBytes::png(4, 2, 8, 3, concat({pngRow(0, 8), pngRow(1, 8)}), {{"PLTE", pngPalette()}})},
        {".png", "2-bit paletted",
         PictureFileBytes::png(4, 2, 2, 3, concat({pngRow(0, 2), pngRow(1, 2)}), {{"PLTE", pngPalette()}})},
        {".png", "RGB",
         PictureFileBytes::png(4, 2, 8, 2,
                               concat({{0}, trueColour(0, false, 3), {0}, trueColour(1, false, 3)}))},
        {".png", "RGBA",
         PictureFileBytes::png(4, 2, 8, 6,
                               concat({{0}, trueColour(0, false, 4), {0}, trueColour(1, false, 4)}))},
        {".png", "interlaced RGB", PictureFileBytes::png(4, 2, 8, 2, adam7(4, 2, opaque(3)), {}, true)},
        {".png", "interlaced RGBA", PictureFileBytes::png(4, 2, 8, 6, adam7(4, 2, opaque(4)), {}, true)},
    };
}

std::string decoded(const Sample& sample, const Bytes& bytes, Owned& bitmap) {
    return decodePicture(sample.extension, bytes, bitmap);
}

// Every colour comes in as the file holds it, a paletted picture's too: the library's 6-bit palette
// entries made (20, 40, 160) into (20, 40, 162).
TEST(PictureImportTest, EveryFormatKeepsEveryColourExactly) {
    // The colours have 8-bit channels that 6 bits cannot hold, so a palette passed through 6-bit
    // entries would fail this exact comparison.
    for (const Sample& sample : samples()) {
        SCOPED_TRACE(::testing::PrintToString(sample));
        Owned bitmap;
        ASSERT_EQ(decoded(sample, sample.bytes, bitmap), "");
        ASSERT_EQ(bitmap->w, 4);
        ASSERT_EQ(bitmap->h, 2);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x) {
                const auto& c = colours[static_cast<std::size_t>(grid[y][x])];
                EXPECT_EQ(at(bitmap.get(), x, y), (Rgb{c.r, c.g, c.b})) << "at (" << x << ", " << y << ")";
            }
        }
    }
}

// A file cut anywhere before its end is refused as cut short, none read with what it lacks guessed.
TEST(PictureImportTest, CutShortFilesOfEveryFormatAreRefused) {
    for (const Sample& sample : samples()) {
        SCOPED_TRACE(::testing::PrintToString(sample));
        // Every prefix from one byte up to one short of the whole is tried. Each must name itself
        // cut short and leave no bitmap, whether the cut falls in a header, a palette or the
        // pixels.
        for (std::size_t length = 1; length < sample.bytes.size(); ++length) {
            const Bytes cut(sample.bytes.begin(), sample.bytes.begin() + static_cast<std::ptrdiff_t>(length));
            Owned bitmap;
            const std::string reason = decoded(sample, cut, bitmap);
            EXPECT_NE(reason.find("cut short"), std::string::npos) << "cut at " << length << ": " << reason;
            EXPECT_EQ(bitmap, nullptr) << "cut at " << length;
        }
    }
}

// Unlike importPicture's messages, decodePicture's start with no path.
const std::string tooLarge =
    " pixels: a picture may hold at most 16777216 (4096x4096) and be at most 16384 wide or tall";

// Headers alone, without a pixel: the size they claim is refused before any is looked for, and
// one within the limits goes on to find the pixels missing.
TEST(PictureImportTest, SizesAreJudgedFromTheHeaderAlone) {
    // 16384x16384 is within the side limit but over the pixel count. 4097x4096 is one pixel past
    // that count. A BMP height of -2147483648 is reported as 2147483648. Headers at the limits
    // pass and then find their pixels missing, and any size with a zero side is refused as empty.
    const struct {
        const char* name;
        const char* extension;
        Bytes bytes;
        std::string reason;
    } cases[] = {
        {"a PNG of 60000x60000", ".png", PictureFileBytes::png(60000, 60000, 8, 6, {}),
         "it is 60000x60000" + tooLarge},
        {"a PNG of 32768x32768", ".png", PictureFileBytes::png(32768, 32768, 8, 6, {}),
         "it is 32768x32768" + tooLarge},
        {"a PNG one pixel past the most", ".png", PictureFileBytes::png(4097, 4096, 8, 2, {}),
         "it is 4097x4096" + tooLarge},
        {"a BMP of 16384x16384", ".bmp", PictureFileBytes::bmp(16384, 16384, 24, 0, {}, {}),
         "it is 16384x16384" + tooLarge},
        {"a BMP one pixel past the most", ".bmp", PictureFileBytes::bmp(4096, 4097, 8, 1, colours, {}),
         "it is 4096x4097" + tooLarge},
        {"a BMP one past the widest", ".bmp", PictureFileBytes::bmp(16385, 1, 24, 0, {}, {}),
         "it is 16385x1" + tooLarge},
        {"a BMP of height -2147483647", ".bmp", PictureFileBytes::bmp(1, -2147483647, 24, 0, {}, {}),
         "it is 1x2147483647" + tooLarge},
        {"a BMP of height -2147483648", ".bmp", PictureFileBytes::bmp(1, -2147483647 - 1, 24, 0, {}, {}),
         "it is 1x2147483648" + tooLarge},
        {"a TGA of 65535x65535", ".tga", PictureFileBytes::tga(10, 65535, 65535, 24, 0, {}),
         "it is 65535x65535" + tooLarge},
        {"a TGA one past the tallest", ".tga", PictureFileBytes::tga(2, 1, 16385, 24, 0, {}),
         "it is 1x16385" + tooLarge},
        {"a PCX of 65536x1", ".pcx", PictureFileBytes::pcx(0, 1, 3, 4, {}, {}), "it is 65536x1" + tooLarge},
        {"an LBM of 8192x8192", ".lbm", PictureFileBytes::lbm(false, 8192, 8192, 8, 1, colours, {}),
         "it is 8192x8192" + tooLarge},
        {"a BMP of the most pixels", ".bmp", PictureFileBytes::bmp(4096, 4096, 24, 0, {}, {}),
         "the BMP file ends before its pixels do (cut short?)"},
        {"a BMP of the widest", ".bmp", PictureFileBytes::bmp(16384, 1024, 8, 1, colours, {}),
         "the BMP file ends before its pixels do (cut short?)"},
        {"a TGA of the most pixels", ".tga", PictureFileBytes::tga(2, 4096, 4096, 24, 0, {}),
         "the TGA file ends before its pixels do (cut short?)"},
        {"a BMP of 0x0", ".bmp", PictureFileBytes::bmp(0, 0, 24, 0, {}, {}),
         "it is 0x0 pixels: a picture must hold at least one"},
        {"a TGA of 0x0", ".tga", PictureFileBytes::tga(2, 0, 0, 24, 0, {}),
         "it is 0x0 pixels: a picture must hold at least one"},
        {"an LBM of 0x0", ".lbm", PictureFileBytes::lbm(false, 0, 0, 1, 0, colours, {}),
         "it is 0x0 pixels: a picture must hold at least one"},
        {"a PNG of 0x0", ".png", PictureFileBytes::png(0, 0, 8, 2, {}),
         "it is 0x0 pixels: a picture must hold at least one"},
        {"a BMP of 4x0", ".bmp", PictureFileBytes::bmp(4, 0, 24, 0, {}, {}),
         "it is 4x0 pixels: a picture must hold at least one"},
    };
    // A header that is refused leaves the bitmap null.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Owned bitmap;
        EXPECT_EQ(decodePicture(c.extension, c.bytes, bitmap), c.reason);
        EXPECT_EQ(bitmap, nullptr);
    }
}

// Run-length BMPs of the most pixels and of the widest side, each a few hundred kilobytes, come in whole.
TEST(PictureImportTest, PicturesAtTheLimitsComeIn) {
    // RLE8 runs of at most 255 pixels. A 4096-wide row takes 16 runs of 255 and one of 16, 36
    // bytes with its end-of-line, about 147 KB for all 4096 rows. A 16384-wide row takes 65 runs.
    for (const auto& [width, height] : {std::pair{4096, 4096}, std::pair{16384, 1024}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Bytes runs;
        for (int y = 0; y < height; ++y) {
            for (int left = width; left > 0; left -= 255) {
                runs.push_back(static_cast<std::uint8_t>(std::min(left, 255)));
                runs.push_back(static_cast<std::uint8_t>(y % 4));
            }
            runs.insert(runs.end(), {0, 0});
        }
        runs.insert(runs.end(), {0, 1});
        Owned bitmap;
        ASSERT_EQ(decodePicture(".bmp", PictureFileBytes::bmp(width, height, 8, 1, colours, runs), bitmap),
                  "");
        EXPECT_EQ(bitmap->w, width);
        EXPECT_EQ(bitmap->h, height);
        // BMP rows are stored bottom-up, so the top row is the last one written, y = height - 1.
        // For 4096 rows that is colours[3].
        const auto& c = colours[(height - 1) % 4];
        EXPECT_EQ(at(bitmap.get(), width - 1, 0), (Rgb{c.r, c.g, c.b}));
    }
}

// Only the last path part is named. It is upper-cased, with a dash, a space or a dot becoming an
// underscore, and an underscore kept, so the dots in the folder name play no part.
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
