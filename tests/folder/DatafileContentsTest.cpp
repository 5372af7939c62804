// Datafiles made by the library's dat tool, changed through DatafileContents, keep every entry
// the change does not touch byte for byte and the way they were packed, and the library reads
// the new entries as the pictures they were made from.
#include "folder/DatafileContents.h"

#include "app/DatafileWalk.h"
#include "data/StagedFile.h"
#include "platform/BitmapDeleter.h"
#include "platform/DatafileDeleter.h"
#include "support/ChildProcess.h"
#include "support/FixtureFolder.h"
#include "support/MemoryAllegro.h"
#include "support/PackedDatafile.h"

#include <gtest/gtest.h>

#include <allegro.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace partsprite {
namespace {

using test::FixtureFolder;

// The grabber's notes on the file, an entry of its own that dat -l does not list.
constexpr std::uint32_t grabberInfo = DAT_ID('i', 'n', 'f', 'o');

struct Layout {
    const char* name;
    std::vector<std::string> options;
    DatafilePacking packing;
};

void PrintTo(const Layout& layout, std::ostream* out) {
    *out << layout.name;
}

std::string signature(const std::string& file) {
    return test::readFile(file).substr(0, 4);
}

// A picture that tells its pixels apart: every pixel's colour follows from its place and `seed`.
std::unique_ptr<BITMAP, BitmapDeleter> patterned(int width, int height, int seed) {
    std::unique_ptr<BITMAP, BitmapDeleter> picture(test::makeBitmap(width, height, 0));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            putpixel(picture.get(), x, y,
                     makecol24((x * 7 + seed) & 255, (y * 5 + seed * 3) & 255, (x + y) & 255));
        }
    }
    return picture;
}

bool samePixels(BITMAP* a, BITMAP* b) {
    if (a->w != b->w || a->h != b->h) {
        return false;
    }
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            if (getpixel(a, x, y) != getpixel(b, x, y)) {
                return false;
            }
        }
    }
    return true;
}

// The names `dat -l` lists, one per entry and nested entry, in its order.
std::vector<std::string> datListing(const FixtureFolder& folder, const std::string& file) {
    test::ChildProcess::Options run;
    run.outputFile = folder.path("listing.txt");
    EXPECT_EQ(test::runCommand({"dat", "-l", file}, run, std::chrono::seconds(20)), 0);
    std::istringstream lines(test::readFile(run.outputFile));
    std::vector<std::string> names;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("- ", 0) == 0) {
            names.push_back(line.substr(0, line.find(" - ", 8)));
        }
    }
    return names;
}

class DatafileContentsTest : public ::testing::TestWithParam<Layout> {
protected:
    // Entry 0 a background, 1 a sheet, 2 a DATA entry, 3 a nested datafile holding a picture;
    // with the grabber's info entry after them where properties are kept.
    void SetUp() override {
        const Layout& layout = GetParam();
        save_bitmap(folder.path("background.bmp").c_str(), patterned(640, 480, 1).get(), nullptr);
        save_bitmap(folder.path("sheet.bmp").c_str(), patterned(64, 32, 2).get(), nullptr);
        save_bitmap(folder.path("inner.bmp").c_str(), patterned(16, 16, 3).get(), nullptr);
        folder.write("notes.txt", "notes that are not a picture\n");
        test::packDatafile(folder, "inner.dat", "BMP", {"inner.bmp"}, {"-s1"});
        file = test::packDatafile(folder, "data.dat", "BMP", {"background.bmp", "sheet.bmp"}, layout.options);
        test::packDatafile(folder, "data.dat", "DATA", {"notes.txt"}, layout.options);
        test::packDatafile(folder, "data.dat", "FILE", {"inner.dat"}, layout.options);
        std::string error;
        ASSERT_TRUE(before.read(file, error)) << error;
        listing = datListing(folder, file);
    }

    // Writes `contents` in place of the file and reads it back.
    DatafileContents rewritten(const DatafileContents& contents) {
        StagedFile staged(file);
        EXPECT_TRUE(contents.writeTo(staged)) << staged.error();
        EXPECT_TRUE(staged.commit()) << staged.error();
        EXPECT_EQ(DatafileWalk::problem(file.c_str()), "");
        DatafileContents after;
        std::string error;
        EXPECT_TRUE(after.read(file, error)) << error;
        return after;
    }

    FixtureFolder folder;
    std::string file;
    DatafileContents before;
    std::vector<std::string> listing;
};

TEST_P(DatafileContentsTest, ReadsTheLayoutDatMade) {
    EXPECT_EQ(before.packing, GetParam().packing);
    ASSERT_GE(before.entries.size(), 4u);
    EXPECT_EQ(before.entries[2].type, static_cast<std::uint32_t>(DAT_DATA));
    EXPECT_EQ(before.entries[3].type, static_cast<std::uint32_t>(DAT_FILE));
    // dat lists the nested picture too, and the grabber's info entry (last, where kept) not.
    const bool keepsInfo = GetParam().options.back() == "-s0";
    EXPECT_EQ(before.entries.size(), listing.size() - 1 + (keepsInfo ? 1 : 0));
    EXPECT_EQ(before.entries.back().type, keepsInfo ? grabberInfo : static_cast<std::uint32_t>(DAT_FILE));
    EXPECT_EQ(before.entries[1].name, GetParam().options.back() == "-s2" ? "" : "SHEET_BMP");
}

TEST_P(DatafileContentsTest, WritingBackUnchangedKeepsTheFileAsDatWroteIt) {
    const std::string old = test::readFile(file);
    rewritten(before);
    if (GetParam().packing == DatafilePacking::whole) {
        // The packer may choose other matches than dat did; the contents are what must agree.
        EXPECT_EQ(signature(file), old.substr(0, 4));
    } else {
        EXPECT_EQ(test::readFile(file), old);
    }
}

enum class Kind { add, replace, remove, background };

// The entry of the old file that each place of the changed one holds, -1 for the new picture.
std::vector<int> placesAfter(Kind kind, int count) {
    std::vector<int> from;
    for (int i = 0; i < count; ++i) {
        from.push_back(i);
    }
    switch (kind) {
    case Kind::add:
        from.push_back(-1);
        break;
    case Kind::replace:
        from[1] = -1;
        break;
    case Kind::remove:
        from.erase(from.begin() + 1);
        break;
    case Kind::background:
        from[0] = -1;
        break;
    }
    return from;
}

TEST_P(DatafileContentsTest, ChangesKeepEveryOtherEntryByteForByte) {
    const std::string original = test::readFile(file);
    const std::unique_ptr<BITMAP, BitmapDeleter> picture = patterned(40, 24, 9);
    const std::unique_ptr<BITMAP, BitmapDeleter> wide = patterned(700, 500, 4);
    const auto count = static_cast<int>(before.entries.size());
    // The lines dat listed for each old entry: none for the grabber's info entry, two for the
    // nested datafile and its picture.
    std::vector<std::vector<std::string>> linesOf;
    std::size_t line = 0;
    for (const DatafileEntry& entry : before.entries) {
        const std::size_t lines = entry.type == grabberInfo ? 0 : entry.type == DAT_FILE ? 2 : 1;
        ASSERT_LE(line + lines, listing.size());
        linesOf.emplace_back(listing.begin() + static_cast<std::ptrdiff_t>(line),
                             listing.begin() + static_cast<std::ptrdiff_t>(line + lines));
        line += lines;
    }
    ASSERT_EQ(line, listing.size());
    const struct {
        const char* name;
        Kind kind;
    } changes[] = {{"add", Kind::add},
                   {"replace", Kind::replace},
                   {"remove", Kind::remove},
                   {"background", Kind::background}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        folder.write("data.dat", original);
        DatafileContents contents = before;
        BITMAP* made = change.kind == Kind::background ? wide.get() : picture.get();
        DatafileEntry entry =
            DatafileContents::bitmapEntry(made, "NEW_PNG", "/somewhere/new.png", contents.packsNewEntries());
        switch (change.kind) {
        case Kind::add:
            contents.entries.push_back(entry);
            break;
        case Kind::replace:
            contents.entries[1] = entry;
            break;
        case Kind::remove:
            contents.entries.erase(contents.entries.begin() + 1);
            break;
        case Kind::background:
            contents.entries[0] = entry;
            break;
        }
        const std::vector<int> from = placesAfter(change.kind, count);
        const DatafileContents after = rewritten(contents);
        EXPECT_EQ(after.packing, before.packing);
        ASSERT_EQ(after.entries.size(), from.size());
        int newAt = -1;
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < from.size(); ++i) {
            SCOPED_TRACE("entry " + std::to_string(i));
            if (from[i] < 0) {
                newAt = static_cast<int>(i);
                EXPECT_EQ(after.entries[i].name, "NEW_PNG");
                EXPECT_EQ(after.entries[i].packed, before.packing == DatafilePacking::perObject);
                expected.push_back("- BMP  - NEW_PNG");
            } else {
                const auto old = static_cast<std::size_t>(from[i]);
                EXPECT_EQ(after.entries[i].stored, before.entries[old].stored);
                expected.insert(expected.end(), linesOf[old].begin(), linesOf[old].end());
            }
        }
        // dat lists the old entries as before and the new one by its name.
        // Entries without a NAME are listed by their place, which a change moves; their types
        // are what is compared then.
        const bool named = GetParam().options.back() != "-s2";
        std::vector<std::string> names = datListing(folder, file);
        for (std::vector<std::string>* lines : {&names, &expected}) {
            for (std::string& name : *lines) {
                name.erase(named ? name.find_last_not_of(' ') + 1 : 6);
            }
        }
        EXPECT_EQ(names, expected);
        if (newAt < 0) {
            continue;
        }
        // The library reads the new entry as the picture it was made from, at 24 bits.
        set_color_conversion(COLORCONV_NONE);
        const std::unique_ptr<DATAFILE, DatafileDeleter> data(load_datafile(file.c_str()));
        set_color_conversion(COLORCONV_TOTAL);
        ASSERT_NE(data, nullptr);
        const DATAFILE& loaded = data.get()[newAt];
        ASSERT_EQ(loaded.type, DAT_BITMAP);
        EXPECT_EQ(bitmap_color_depth(static_cast<BITMAP*>(loaded.dat)), 24);
        EXPECT_TRUE(samePixels(static_cast<BITMAP*>(loaded.dat), made));
        EXPECT_STREQ(get_datafile_property(&loaded, DAT_ID('O', 'R', 'I', 'G')), "/somewhere/new.png");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, DatafileContentsTest,
    ::testing::Values(Layout{"plain", {"-c0", "-s1"}, DatafilePacking::none},
                      Layout{"plainWithProperties", {"-c0", "-s0"}, DatafilePacking::none},
                      Layout{"perObject", {"-c1", "-s1"}, DatafilePacking::perObject},
                      Layout{"perObjectWithoutProperties", {"-c1", "-s2"}, DatafilePacking::perObject},
                      Layout{"whole", {"-c2", "-s1"}, DatafilePacking::whole},
                      Layout{"wholeWithProperties", {"-c2", "-s0"}, DatafilePacking::whole}),
    [](const ::testing::TestParamInfo<Layout>& row) { return std::string(row.param.name); });

// A file the walk finds damaged is refused with the walk's reason, and nothing is read.
TEST(DatafileContentsReadTest, RefusesWhatTheWalkRefuses) {
    FixtureFolder folder;
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"text", "not a datafile at all\n"},
        {"empty", ""},
        {"cut", std::string("slh.ALL.\0\0\0\2", 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder.write(std::string(c.name) + ".dat", c.content);
        DatafileContents contents;
        std::string error;
        EXPECT_FALSE(contents.read(file, error));
        EXPECT_EQ(error, DatafileWalk::problem(file.c_str()));
        EXPECT_NE(error, "");
    }
}

} // namespace
} // namespace partsprite
