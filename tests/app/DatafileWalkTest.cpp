// Datafiles cut short or damaged are refused before the library's reader is given them, and whole
// ones, however the library's dat tool packs them, are read as before.
#include "app/DatafileWalk.h"

#include "app/Startup.h"
#include "platform/BitmapDeleter.h"
#include "support/ChildProcess.h"
#include "support/FixtureFolder.h"
#include "support/MemoryAllegro.h"
#include "support/PackedDatafile.h"

#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numeric>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace partsprite {
namespace {

const std::filesystem::path sampleData = std::filesystem::path(PARTSPRITE_SAMPLE_DATA) / "data.dat";

// The bytes of a big-endian number, as the datafile stores it.
void storeLong(std::string& file, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        file[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (24 - 8 * i)) & 0xFFu);
    }
}

std::uint32_t longAt(const std::string& file, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value = (value << 8) | static_cast<unsigned char>(file[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// Cuts `file` to each of `lengths`, the longest first, and expects every cut refused as cut short
// (shorter than its signature, a file is no datafile at all). Stops after ten wrong verdicts.
void expectEveryCutRefused(const std::string& file, std::vector<std::size_t> lengths, std::size_t whole) {
    std::sort(lengths.rbegin(), lengths.rend());
    int wrong = 0;
    for (auto length = lengths.begin(); length != lengths.end() && wrong < 10; ++length) {
        std::filesystem::resize_file(file, *length);
        const std::string problem = DatafileWalk::problem(file.c_str());
        const std::string expected = *length < 4 ? "not an Allegro datafile" : "cut short: ";
        if (problem.rfind(expected, 0) != 0) {
            ADD_FAILURE() << "cut to " << *length << " of " << whole << " bytes: \"" << problem << "\"";
            ++wrong;
        }
    }
}

// A datafile a few hundred bytes long holding every kind of structure the walk follows: a picture,
// a nested datafile with a picture of its own, and a block of data added last, made by the library's
// dat tool with `options`. Small enough to be cut at every byte.
std::string smallByDat(const test::FixtureFolder& folder, const std::string& name,
                       const std::vector<std::string>& options) {
    std::unique_ptr<BITMAP, BitmapDeleter> sheet(test::makeBitmap(8, 4, makecol(200, 0, 0)));
    putpixel(sheet.get(), 3, 1, makecol(0, 255, 0));
    std::filesystem::create_directories(folder.root() / "inner");
    EXPECT_EQ(save_bmp(folder.path("sheet.bmp").c_str(), sheet.get(), nullptr), 0);
    EXPECT_EQ(save_bmp(folder.path("inner/cell.bmp").c_str(), sheet.get(), nullptr), 0);
    folder.write("notes.txt", "a block of data that is not a picture\n");
    std::filesystem::remove(folder.path(name));
    test::packDatafile(folder, name, "BMP", {"sheet.bmp"}, options);
    std::vector<std::string> recursive = options;
    recursive.push_back("-r");
    test::packDatafile(folder, name, "BMP", {"inner"}, recursive);
    return test::packDatafile(folder, name, "DATA", {"notes.txt"}, options);
}

// Every cut of every kind of file, so every byte of every header, property and entry: a cut one
// byte inside any entry is refused here. In a file that is not packed, a cut inside an entry is
// found only by the entry's stored size, with nothing unpacked to come up short.
TEST(DatafileWalk, SmallFilesOfEveryKindAreRefusedWhereverTheyAreCut) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        bool dataLast; // stripped of dat's own object, the file ends with the block of data
    };
    const Case cases[] = {
        {"not packed", {"-c0"}, false},
        {"each object packed on its own", {"-c1"}, false},
        {"packed as a whole", {"-c2"}, false},
        {"every property kept, not packed", {"-c0", "-s0"}, false},
        {"every property stripped, not packed", {"-c0", "-s2"}, true},
        {"every property stripped, each object packed", {"-c1", "-s2"}, false},
    };
    test::FixtureFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = smallByDat(folder, "small.dat", c.options);
        const std::string whole = test::readFile(file);
        ASSERT_LT(whole.size(), 4096u) << "small enough to cut at every byte";
        // Alive: the whole file passes, so a refusal below is the cut's.
        ASSERT_EQ(DatafileWalk::problem(file.c_str()), "");
        if (c.options.front() != "-c2") {
            ASSERT_NE(whole.find("FILE"), std::string::npos)
                << "the nested datafile's type, outside any packing";
        }
        if (c.dataLast) {
            ASSERT_TRUE(whole.ends_with(test::readFile(folder.path("notes.txt"))));
        }
        std::vector<std::size_t> lengths(whole.size());
        std::iota(lengths.begin(), lengths.end(), std::size_t{0});
        expectEveryCutRefused(file, lengths, whole.size());
    }
}

// A place in the bundled file: `share` of its length, plus `bytes`.
struct Mark {
    double share;
    long bytes;
    std::size_t in(std::size_t length) const {
        return static_cast<std::size_t>(static_cast<double>(length) * share + static_cast<double>(bytes));
    }
};

struct CutRange {
    const char* where;
    Mark from; // the shortest length kept
    Mark to;   // one past the longest
    std::size_t step;
};

void PrintTo(const CutRange& range, std::ostream* out) {
    *out << range.where;
}

// Cuts of the bundled file itself, which is packed as a whole: each cut unpacks everything before
// it, so cuts near the end cost a whole unpacking each and are few. Every cut of a stream packed as
// a whole unpacks to a prefix of its contents, and those are cut at every boundary of their entries
// below, where cutting costs no unpacking.
const CutRange cutRanges[] = {
    {"every byte of the first 4 KiB: the signature, the header, the background's first rows",
     {0, 0},
     {0, 4096},
     1},
    {"every 9973rd byte after that: about fifty cuts across the whole file", {0, 4096}, {1, -32}, 9973},
    {"every byte of the last 32: the last sheet's last pixels", {1, -32}, {1, 0}, 1},
};

class CutSample : public testing::TestWithParam<CutRange> {};

TEST_P(CutSample, IsRefusedAsCutShort) {
    const CutRange& range = GetParam();
    test::FixtureFolder folder;
    const std::string whole = test::readFile(sampleData);
    ASSERT_GT(whole.size(), 3 * 4096u);
    const std::string file = folder.write("data.dat", whole);
    // Alive: the whole file passes, so a refusal below is the cut's.
    ASSERT_EQ(DatafileWalk::problem(file.c_str()), "");

    std::vector<std::size_t> lengths;
    for (std::size_t length = range.from.in(whole.size()); length < range.to.in(whole.size());
         length += range.step) {
        lengths.push_back(length);
    }
    ASSERT_FALSE(lengths.empty());
    expectEveryCutRefused(file, lengths, whole.size());
}

INSTANTIATE_TEST_SUITE_P(DatafileWalk, CutSample, testing::ValuesIn(cutRanges));

// The contents after the packfile signature, as the library's own reader unpacks them.
std::string unpackedByTheLibrary(const std::filesystem::path& name) {
    PACKFILE* file = pack_fopen(name.c_str(), F_READ_PACKED);
    EXPECT_NE(file, nullptr) << name;
    std::string contents;
    if (file == nullptr) {
        return contents;
    }
    char piece[65536];
    long got = 0;
    while ((got = pack_fread(piece, static_cast<long>(sizeof piece), file)) > 0) {
        contents.append(piece, static_cast<std::size_t>(got));
    }
    pack_fclose(file);
    return contents;
}

// Where an entry of a datafile's contents lies: its properties and header from `begin`, its stored
// bytes from `data` up to `end`.
struct EntryPlace {
    std::size_t begin = 0;
    std::size_t data = 0;
    std::size_t end = 0;
};

// The places of the top-level entries of `contents`, as far as they lie inside it.
std::vector<EntryPlace> entryPlaces(const std::string& contents) {
    std::vector<EntryPlace> places;
    if (contents.size() < 8) {
        return places;
    }
    const std::uint32_t count = longAt(contents, 4);
    std::size_t at = 8;
    for (std::uint32_t i = 0; i < count; ++i) {
        EntryPlace place{at, 0, 0};
        // Each property: "prop", its type, its size, its text.
        while (at + 12 <= contents.size() && contents.compare(at, 4, "prop") == 0) {
            at += 12 + longAt(contents, at + 8);
        }
        if (at + 12 > contents.size()) {
            break;
        }
        place.data = at + 12;
        place.end = place.data + longAt(contents, at + 4);
        places.push_back(place);
        at = place.end;
    }
    return places;
}

// The bundled file's contents cut at every byte of every entry's properties and header, of its
// first and last bytes, at its end (before the next entry), and every 97th byte between: the same
// verdicts as the cut files unpacking to them, without unpacking each.
TEST(DatafileWalk, TheSamplesContentsAreRefusedWhereverAnEntryIsCut) {
    const std::string contents = unpackedByTheLibrary(sampleData);
    ASSERT_EQ(contents.compare(0, 4, "ALL."), 0);
    ASSERT_EQ(DatafileWalk::problemInContents(
                  std::span(reinterpret_cast<const unsigned char*>(contents.data()), contents.size())),
              "");
    const std::vector<EntryPlace> places = entryPlaces(contents);
    ASSERT_EQ(places.size(), longAt(contents, 4));
    ASSERT_EQ(places.back().end, contents.size()) << "the entries fill the contents";

    constexpr std::size_t edge = 16;
    std::set<std::size_t> lengths;
    const auto every = [&](std::size_t from, std::size_t to, std::size_t step) {
        for (std::size_t length = from; length < std::min(to, contents.size()); length += step) {
            lengths.insert(length);
        }
    };
    every(0, 8, 1);
    for (const EntryPlace& place : places) {
        every(place.begin, place.data + edge, 1);
        every(place.end - edge, place.end + 1, 1);
    }
    every(0, contents.size(), 97);
    int wrong = 0;
    for (auto length = lengths.begin(); length != lengths.end() && wrong < 10; ++length) {
        const std::string problem = DatafileWalk::problemInContents(
            std::span(reinterpret_cast<const unsigned char*>(contents.data()), *length));
        if (problem.rfind("cut short: ", 0) != 0) {
            ADD_FAILURE() << "contents cut to " << *length << " of " << contents.size() << " bytes: \""
                          << problem << "\"";
            ++wrong;
        }
    }
}

// A datafile as authors make one: a background, a sheet, a block of data and a nested datafile
// holding one more sheet, packed by the library's dat tool with `options`.
std::string packedByDat(const test::FixtureFolder& folder, const std::string& name,
                        const std::vector<std::string>& options) {
    std::unique_ptr<BITMAP, BitmapDeleter> background(test::makeBitmap(640, 480, makecol(30, 60, 120)));
    std::unique_ptr<BITMAP, BitmapDeleter> sheet(test::makeBitmap(64, 32, makecol(200, 0, 0)));
    for (int x = 0; x < 64; x += 3) {
        putpixel(sheet.get(), x, x / 2, makecol(x * 4, 255, 0));
    }
    std::filesystem::create_directories(folder.root() / "nested");
    EXPECT_EQ(save_bmp(folder.path("background.bmp").c_str(), background.get(), nullptr), 0);
    EXPECT_EQ(save_bmp(folder.path("sheet.bmp").c_str(), sheet.get(), nullptr), 0);
    EXPECT_EQ(save_bmp(folder.path("nested/inner.bmp").c_str(), sheet.get(), nullptr), 0);
    folder.write("notes.txt", "not a picture\n");
    std::filesystem::remove(folder.path(name));
    test::packDatafile(folder, name, "BMP", {"background.bmp", "sheet.bmp"}, options);
    test::packDatafile(folder, name, "DATA", {"notes.txt"}, options);
    std::vector<std::string> recursive = options;
    recursive.push_back("-r");
    return test::packDatafile(folder, name, "BMP", {"nested"}, recursive);
}

TEST(DatafileWalk, WholeFilesMadeByTheDatToolAreAccepted) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        int entries; // the four, and the object dat adds with what it needs to write headers
    };
    const Case cases[] = {
        {"not packed", {"-c0"}, 5},
        {"each object packed on its own", {"-c1"}, 5},
        {"packed as a whole", {"-c2"}, 5},
        {"every property kept, not packed", {"-c0", "-s0"}, 5},
        {"every property stripped, each object packed", {"-c1", "-s2"}, 4},
    };
    test::FixtureFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = packedByDat(folder, "data.dat", c.options);
        EXPECT_EQ(DatafileWalk::problem(file.c_str()), "");
        std::string error;
        DATAFILE* data = loadGameData(file.c_str(), error);
        ASSERT_NE(data, nullptr) << error;
        int entries = 0;
        while (data[entries].type != DAT_END) {
            ++entries;
        }
        EXPECT_EQ(entries, c.entries);
        unload_datafile(data);
    }
}

TEST(DatafileWalk, DamagedStructureIsRefusedWithItsCause) {
    test::FixtureFolder folder;
    const std::string plain = test::readFile(packedByDat(folder, "plain.dat", {"-c0"}));
    const std::string packed = test::readFile(packedByDat(folder, "packed.dat", {"-c1"}));
    // Each object's type comes right before its two sizes; a picture's depth, width and height
    // begin its contents. The background is the first picture, the nested sheet the last.
    const std::size_t background = plain.find("BMP ");
    const std::size_t inner = plain.rfind("BMP ");
    const std::size_t packedBackground = packed.find("BMP ");
    ASSERT_NE(background, std::string::npos);
    ASSERT_NE(inner, background);
    ASSERT_NE(packedBackground, std::string::npos);
    ASSERT_EQ(longAt(plain, 8), 5u)
        << "the number of entries (dat adds one of its own) follows the signatures";

    struct Case {
        const char* name;
        const std::string& file;
        std::size_t at;
        std::uint32_t value; // stored as a number at `at`, or as a 16-bit word at `at` + 2 with `word`
        bool word;
        const char* cause;
    };
    const Case cases[] = {
        {"more entries than the file holds", plain, 8, 6, false, "cut short: it ends before entry 5 of 6"},
        {"a negative number of entries", plain, 8, 0xFFFFFFFFu, false,
         "damaged: it gives -1 as its number of entries"},
        {"a stored size past the end of the file", plain, background + 4, 0x7FFFFFFFu, false,
         "cut short: it ends inside entry 0 (BMP), after "},
        {"two sizes that disagree", plain, background + 8, longAt(plain, background + 8) + 1, false,
         "damaged: entry 0 (BMP) gives two sizes that disagree"},
        {"a picture taller than its pixels", plain, background + 14, 481, true,
         "damaged: entry 0 (BMP) is 640x481 at 24 bits per pixel but holds 921600 of the 923520 bytes"},
        {"a depth the library does not have", plain, background + 10, 7, true,
         "damaged: entry 0 (BMP) gives 7 bits per pixel"},
        {"a nested picture wider than its pixels", plain, inner + 12, 65, true,
         "damaged: entry 3.0 (BMP) is 65x32"},
        {"packed data that unpacks to less than it says", packed, packedBackground + 8,
         longAt(packed, packedBackground + 8) - 1000, false,
         "damaged: the packed data of entry 0 (BMP) unpacks to 921606 of its 922606 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string damaged = c.file;
        if (c.word) {
            damaged[c.at + 2] = static_cast<char>((c.value >> 8) & 0xFFu);
            damaged[c.at + 3] = static_cast<char>(c.value & 0xFFu);
        } else {
            storeLong(damaged, c.at, c.value);
        }
        const std::string file = folder.write("damaged.dat", damaged);
        EXPECT_EQ(DatafileWalk::problem(file.c_str()).rfind(c.cause, 0), 0u)
            << DatafileWalk::problem(file.c_str());
        std::string error;
        EXPECT_EQ(loadGameData(file.c_str(), error), nullptr);
        EXPECT_EQ(error, "cannot read " + file + ": " + DatafileWalk::problem(file.c_str()));
    }
}

// A run-length sprite stores its size as it takes it in memory: at 24 and 32 bits four bytes for
// every run length and pixel, while the file keeps a pixel in three. A whole sprite therefore
// holds less than its stored size there; one that holds less than three quarters of it is damaged.
TEST(DatafileWalk, RunLengthSpritesAreAcceptedAtEveryDepthAndRefusedWhenTheyHoldTooLittle) {
    test::FixtureFolder folder;
    // Runs of the mask colour between runs of pixels, so that the file has both kinds of run.
    std::unique_ptr<BITMAP, BitmapDeleter> sprite(test::makeBitmap(16, 8, makecol(255, 0, 255)));
    for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 8; ++y) {
            if ((x * y) % 5 != 1) {
                putpixel(sprite.get(), x, y, makecol(x * 16, y * 32, 90));
            }
        }
    }
    ASSERT_EQ(save_bmp(folder.path("sprite.bmp").c_str(), sprite.get(), nullptr), 0);
    for (const char* depth : {"8", "15", "16", "24", "32"}) {
        SCOPED_TRACE(std::string(depth) + " bits per pixel");
        const std::string file = folder.path("sprite.dat");
        std::filesystem::remove(file);
        // At a depth of its own, which the packing helper does not take; properties stripped, so
        // that the file holds the sprite's object alone.
        ASSERT_EQ(test::runCommand({"dat", "-bpp", depth, "-t", "RLE", "-c0", "-s2", "-a", file,
                                    folder.path("sprite.bmp")},
                                   test::ChildProcess::Options{}, std::chrono::seconds(20)),
                  0);
        EXPECT_EQ(DatafileWalk::problem(file.c_str()), "");

        // The type, the two sizes of the object, then depth, width and height, then the stored size.
        std::string damaged = test::readFile(file);
        const std::size_t size = damaged.find("RLE ") + 18;
        ASSERT_LT(size + 4, damaged.size());
        storeLong(damaged, size, 2 * longAt(damaged, size));
        const std::string damagedFile = folder.write("damaged.dat", damaged);
        const std::string expected =
            "damaged: entry 0 (RLE) is 16x8 at " + std::string(depth) + " bits per pixel but holds ";
        EXPECT_EQ(DatafileWalk::problem(damagedFile.c_str()).rfind(expected, 0), 0u)
            << DatafileWalk::problem(damagedFile.c_str());
    }
}

// The library's unpacker leaves the end of its window unset until a stream writes it, so a
// damaged stream that copies from there first would unpack to whatever that memory held last. It
// gets one verdict, whatever the walks before it unpacked, in an object and in a file packed as a
// whole.
TEST(DatafileWalk, AStreamCopyingFromItsUnwrittenWindowGetsOneVerdict) {
    test::FixtureFolder folder;
    // Its last object's packed data leaves a picture's header where the window's end lies.
    const std::string sound = packedByDat(folder, "packed.dat", {"-c1"});
    const auto number = [](std::uint32_t value) {
        std::string bytes(4, '\0');
        storeLong(bytes, 0, value);
        return bytes;
    };
    // A flag byte with every bit clear makes the next items copies; this one's two bytes give the
    // window position 4078, where a stream writes its first byte, and 18 bytes, the most one takes.
    const std::string copyFromTheStart = std::string("\x00\xEE\xFF", 3);
    const std::string inAnObject =
        "slh.ALL." + number(1) + "BMP " + number(3) + number(0xFFFFFFEEu) + copyFromTheStart;
    // Packed as a whole: sixteen bytes of the contents as literals, then 18 copied from position
    // 4094, whose first two are still unset, into the object's unpacked size.
    const std::string literals = "ALL." + number(1) + "BMP " + number(6);
    const std::string asAWhole = "slh!" + std::string(1, '\xFF') + literals.substr(0, 8) +
                                 std::string(1, '\xFF') + literals.substr(8) + std::string("\x00\xFE\xFF", 3);
    struct Case {
        const char* name;
        const std::string& bytes;
        const char* cause;
    };
    const Case cases[] = {
        {"in an object", inAnObject, "damaged: entry 0 (BMP) gives 0 bits per pixel"},
        {"packed as a whole", asAWhole,
         "damaged: entry 0 (BMP) gives two sizes that disagree (6 bytes stored, 0 bytes in all)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder.write("damaged.dat", c.bytes);
        for (int run = 0; run < 3; ++run) {
            SCOPED_TRACE("after " + std::to_string(run) + " walks of a sound file");
            EXPECT_EQ(DatafileWalk::problem(file.c_str()), c.cause);
            ASSERT_EQ(DatafileWalk::problem(sound.c_str()), "");
        }
    }
}

} // namespace
} // namespace partsprite
