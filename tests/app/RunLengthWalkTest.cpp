// The library's reader copies a run-length sprite's runs into a block of the sprite's stored size
// and draws them row by row without looking where a run ends. The walk follows the runs of every
// depth first, so that a sprite whose runs leave its rows, its block or its object is refused.
#include "app/DatafileWalk.h"

#include "app/Startup.h"
#include "platform/BitmapDeleter.h"
#include "platform/DatafileDeleter.h"
#include "support/ChildProcess.h"
#include "support/FixtureFolder.h"
#include "support/MemoryAllegro.h"

#include <gtest/gtest.h>

#include <allegro.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace partsprite {
namespace {

struct Depth {
    int bits;               // as the file gives it: -32 is 32 bits with their alpha kept
    std::size_t countBytes; // the width of a run's count in the file
};

void PrintTo(const Depth& depth, std::ostream* out) {
    *out << depth.bits << " bits";
}

const Depth depths[] = {{8, 1}, {15, 2}, {16, 2}, {24, 4}, {32, 4}, {-32, 4}};

constexpr int spriteWidth = 200;
constexpr int spriteHeight = 5;

// The datafile's numbers are big-endian; the runs' counts little-endian, as the library writes them.
void putLong(std::string& into, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        into[at + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFFu);
    }
}

std::uint32_t longAt(const std::string& from, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = (value << 8) | static_cast<unsigned char>(from[at + i]);
    }
    return value;
}

void putCount(std::string& into, std::size_t at, std::size_t width, std::int32_t count) {
    const auto bits = static_cast<std::uint32_t>(count);
    for (std::size_t i = 0; i < width; ++i) {
        into[at + i] = static_cast<char>((bits >> (8 * i)) & 0xFFu);
    }
}

// Where the parts of a file's only run-length object lie.
struct RunLengthObject {
    std::size_t sizes;    // the object's two sizes
    std::size_t stored;   // the sprite's stored size
    std::size_t firstRun; // the first count of the first row
    explicit RunLengthObject(const std::string& file) {
        const std::size_t type = file.find("RLE ");
        EXPECT_NE(type, std::string::npos);
        sizes = type + 4;
        stored = sizes + 8 + 6;
        firstRun = stored + 4;
    }
};

// A sprite of long runs (an 8-bit count holds at most 127) between runs of the mask colour,
// packed by the library's dat tool at `bits`, each object on its own and unpacked. At -32 bits
// the picture is a 32-bit one with an alpha channel, which the tool keeps.
std::string madeByDat(const test::FixtureFolder& folder, int bits) {
    const bool alpha = bits == -32;
    std::unique_ptr<BITMAP, BitmapDeleter> sprite(
        create_bitmap_ex(alpha ? 32 : 24, spriteWidth, spriteHeight));
    clear_to_color(sprite.get(), bitmap_mask_color(sprite.get()));
    for (int x = 0; x < spriteWidth; ++x) {
        for (int y = 0; y < spriteHeight; ++y) {
            if (x % 61 > 3 + y) {
                putpixel(sprite.get(), x, y,
                         alpha ? makeacol32(x, 40 * y, 255 - x, 100 + y) : makecol24(x, 40 * y, 255 - x));
            }
        }
    }
    const std::string picture = folder.path(alpha ? "sprite.tga" : "sprite.bmp");
    EXPECT_EQ(save_bitmap(picture.c_str(), sprite.get(), nullptr), 0);
    const std::string file = folder.path("sprite" + std::to_string(bits) + ".dat");
    std::filesystem::remove(file);
    // Properties stripped, so that the file holds the sprite's object alone.
    EXPECT_EQ(test::runCommand({"dat", "-bpp", std::to_string(alpha ? 32 : bits), "-t", "RLE", "-c0", "-s2",
                                "-a", file, picture},
                               test::ChildProcess::Options{}, std::chrono::seconds(20)),
              0);
    const std::string made = test::readFile(file);
    const std::size_t depth = made.find("RLE ") + 12;
    EXPECT_EQ(static_cast<std::int16_t>((static_cast<unsigned char>(made.at(depth)) << 8) |
                                        static_cast<unsigned char>(made.at(depth + 1))),
              bits);
    return made;
}

class RunLengthSprite : public testing::TestWithParam<Depth> {
protected:
    test::FixtureFolder folder;
};

TEST_P(RunLengthSprite, MadeByTheLibraryIsWalkedWholeAndLoads) {
    const std::string file = folder.write("whole.dat", madeByDat(folder, GetParam().bits));
    EXPECT_EQ(DatafileWalk::problem(file.c_str()), "");
    const std::unique_ptr<DATAFILE, DatafileDeleter> data(load_datafile(file.c_str()));
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data.get()[0].type, DAT_RLE_SPRITE);
    const auto* sprite = static_cast<const RLE_SPRITE*>(data.get()[0].dat);
    EXPECT_EQ(sprite->w, spriteWidth);
    EXPECT_EQ(sprite->h, spriteHeight);
}

TEST_P(RunLengthSprite, RunsPastItsRowsOrItsStoredSizeAreRefused) {
    const Depth depth = GetParam();
    const std::string whole = madeByDat(folder, depth.bits);
    const RunLengthObject object(whole);
    const std::uint32_t storedSize = longAt(whole, object.stored);
    const std::string pastPixels = "damaged: entry 0 (RLE) runs past its 200x5 pixels";

    struct Case {
        const char* name;
        std::int32_t firstCount; // 0 keeps the first count
        std::uint32_t storedSize;
        const std::string cause;
    };
    const Case cases[] = {
        {"a run of one pixel more than the row", spriteWidth + 1, storedSize, pastPixels},
        {"a skip of one pixel more than the row", -(spriteWidth + 1), storedSize, pastPixels},
        {"the longest run a count holds",
         depth.countBytes == 1   ? 127
         : depth.countBytes == 2 ? 32767
                                 : 0x7FFFFFFF,
         storedSize, pastPixels},
        {"a stored size that leaves out the last row's end", 0,
         storedSize - static_cast<std::uint32_t>(depth.countBytes),
         "damaged: entry 0 (RLE) runs past its stored size of " +
             std::to_string(storedSize - depth.countBytes) + " bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string damaged = whole;
        if (c.firstCount != 0) {
            putCount(damaged, object.firstRun, depth.countBytes, c.firstCount);
        }
        putLong(damaged, object.stored, c.storedSize);
        const std::string file = folder.write("damaged.dat", damaged);
        EXPECT_EQ(DatafileWalk::problem(file.c_str()), c.cause);
        std::string error;
        const std::unique_ptr<DATAFILE, DatafileDeleter> data(loadGameData(file.c_str(), error));
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(error, "cannot read " + file + ": " + c.cause);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDepth, RunLengthSprite, testing::ValuesIn(depths),
                         [](const testing::TestParamInfo<Depth>& param) {
                             return (param.param.bits < 0 ? "Alpha" + std::to_string(-param.param.bits)
                                                          : std::to_string(param.param.bits)) +
                                    "Bits";
                         });

// At 24 and 32 bits the file keeps a pixel in three bytes of the four it takes in memory, so an
// object can end inside its runs while its stored size still holds them (at the other depths an
// object that holds less than its stored size is refused as a bitmap that holds too little is).
TEST(RunLengthWalk, AnObjectThatEndsInsideItsRunsIsRefused) {
    test::FixtureFolder folder;
    for (const Depth& depth : {depths[3], depths[4]}) { // not -32, which keeps four bytes a pixel
        SCOPED_TRACE(std::to_string(depth.bits) + " bits");
        std::string cut = madeByDat(folder, depth.bits);
        const RunLengthObject object(cut);
        // The last row's end marker dropped from the object and the file.
        cut.resize(cut.size() - depth.countBytes);
        const std::uint32_t objectSize =
            longAt(cut, object.sizes) - static_cast<std::uint32_t>(depth.countBytes);
        putLong(cut, object.sizes, objectSize);
        putLong(cut, object.sizes + 4, objectSize);
        const std::string file = folder.write("cut.dat", cut);
        EXPECT_EQ(DatafileWalk::problem(file.c_str()), "damaged: entry 0 (RLE) runs past the " +
                                                           std::to_string(objectSize - 10) +
                                                           " bytes it holds");
    }
}

// Sixteen bytes of 0x7f as the whole of a 32x32 sprite behind five other entries: at 8 bits the
// first count asks for 127 pixels of a 32-pixel row, at every other depth for more.
TEST(RunLengthWalk, SixteenBytesOfLongRunsAreRefusedAtEveryDepth) {
    for (const Depth& depth : depths) {
        SCOPED_TRACE(std::to_string(depth.bits) + " bits");
        std::string contents(8, '\0');
        putLong(contents, 0, DAT_MAGIC);
        putLong(contents, 4, 6);
        for (int i = 0; i < 5; ++i) {
            std::string entry(12, '\0');
            putLong(entry, 0, DAT_ID('D', 'A', 'T', 'A'));
            contents += entry; // two sizes of 0: an empty object
        }
        std::string sprite(12 + 10, '\0');
        putLong(sprite, 0, DAT_RLE_SPRITE);
        putLong(sprite, 4, 10 + 16);
        putLong(sprite, 8, 10 + 16);
        sprite[12] = static_cast<char>((depth.bits >> 8) & 0xFF);
        sprite[13] = static_cast<char>(depth.bits & 0xFF);
        sprite[15] = 32;
        sprite[17] = 32;
        putLong(sprite, 18, 16);
        contents += sprite + std::string(16, '\x7f');
        const auto* bytes = reinterpret_cast<const unsigned char*>(contents.data());
        EXPECT_EQ(DatafileWalk::problemInContents({bytes, contents.size()}),
                  "damaged: entry 5 (RLE) runs past its 32x32 pixels");
    }
}

} // namespace
} // namespace partsprite
