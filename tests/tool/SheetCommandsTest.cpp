// partsprite-tool new, sheets and background, run as a user runs them: folders made and changed
// from picture files, refusals that write nothing, and faults that leave the old files.
#include "data/StagedFile.h"
#include "folder/DatafileContents.h"
#include "platform/BitmapDeleter.h"
#include "platform/DatafileDeleter.h"
#include "support/ChildProcess.h"
#include "support/FixtureFolder.h"
#include "support/PackedDatafile.h"
#include "support/PictureFileBytes.h"
#include "support/SmallDisk.h"
#include "tool/ToolRun.h"

#include <gtest/gtest.h>

#include <allegro.h>
#include <grp.h>
#include <loadpng.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace partsprite {
namespace {

namespace fs = std::filesystem;
using test::FixtureFolder;
using test::PictureFileBytes;
using test::runTool;
using Owned = std::unique_ptr<BITMAP, BitmapDeleter>;

// Two parts on sheet 1, one on sheet 3; sheet 2 is used by none.
const char* const catalogue = "3,\n"
                              "left\n"
                              "1,1,0,0,16,16,\n"
                              "right\n"
                              "2,1,1,0,16,16,\n"
                              "far\n"
                              "7,3,1,1,8,8,\n";

// Fills a 24-bit bitmap so that red follows x, green follows y and blue is the seed, each wrapped
// to 0..255. Different seeds give pictures that can be told apart, and a test can rebuild the
// expected pixels by calling it again with the same arguments. For example, seed 70 at (799, 599)
// gives red (2397+70)&255 = 163, green (4193+70)&255 = 167 and blue 70.
Owned patterned(int width, int height, int seed) {
    Owned picture(create_bitmap_ex(24, width, height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            putpixel(picture.get(), x, y, makecol24((x * 3 + seed) & 255, (y * 7 + seed) & 255, seed & 255));
        }
    }
    return picture;
}

// The format is chosen by the name: .png goes through loadpng's save_png, and any other name goes
// through Allegro's save_bitmap, which picks the format from the extension. The ASSERT in this
// void helper ends only the helper, but it still marks the test as failed.
void savePicture(const std::string& path, BITMAP* picture) {
    const int failed = path.ends_with(".png") ? save_png(path.c_str(), picture, nullptr)
                                              : save_bitmap(path.c_str(), picture, nullptr);
    ASSERT_EQ(failed, 0) << path;
}

// Every file of a folder and its bytes, to see that a refusal or a fault wrote nothing.
std::map<std::string, std::string> filesOf(const fs::path& folder) {
    // The map is keyed by file name, so two snapshots compare equal whatever order the directory
    // listing returns.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Sub-folders are skipped because only file bytes are compared, and reading a folder as a
        // file would fail.
        if (!entry.is_directory()) {
            files[entry.path().filename().string()] = test::readFile(entry.path());
        }
    }
    return files;
}

// A folder as dat would make it: a background, three sheets of 32x32, a DATA entry, packed per
// object, and the catalogue above; pictures to bring in beside it.
class SheetCommandsTest : public ::testing::Test {
protected:
    // art holds the source pictures and the packed datafile. data holds the folder the tool works
    // on: a copy of data.dat, the catalogue, and a sprite list whose count is zero.
    void SetUp() override {
        savePicture(art.path("background.bmp"), patterned(640, 480, 1).get());
        for (int i = 1; i <= 3; ++i) {
            savePicture(art.path("sheet" + std::to_string(i) + ".bmp"), patterned(32, 32, 10 * i).get());
        }
        art.write("notes.txt", "notes\n");
        // The second pack adds the DATA entry after the four bitmaps, so entries 0 to 4 are the
        // background, sheets 1 to 3 and the notes, as the listing test expects.
        test::packDatafile(art, "data.dat", "BMP",
                           {"background.bmp", "sheet1.bmp", "sheet2.bmp", "sheet3.bmp"}, {"-c1", "-s1"});
        test::packDatafile(art, "data.dat", "DATA", {"notes.txt"}, {"-c1", "-s1"});
        // The copy is made only after both packs, so the data folder gets the complete datafile.
        fs::copy_file(art.path("data.dat"), data.path("data.dat"));
        data.write("charparts.txt", catalogue);
        data.write("sprits.txt", "0,\n");
        // new.png (24x20) and small.png (8x8) are smaller than the 32x32 sheets. wide.png
        // (800x600) exceeds the 640x480 background minimum. text.png has a PNG name but holds
        // text.
        savePicture(art.path("new.png"), patterned(24, 20, 99).get());
        savePicture(art.path("small.png"), patterned(8, 8, 50).get());
        savePicture(art.path("wide.png"), patterned(800, 600, 70).get());
        art.write("text.png", "not a picture\n");
    }

    // The data folder is the working directory, so "." in the arguments names it.
    test::ToolRun tool(const std::vector<std::string>& arguments) { return runTool(arguments, data.root()); }

    // The entries of data.dat as stored.
    DatafileContents entries() {
        DatafileContents contents;
        std::string error;
        // EXPECT rather than ASSERT records a failed read and still returns what was read, so the
        // caller goes on.
        EXPECT_TRUE(contents.read(data.path("data.dat"), error)) << error;
        return contents;
    }

    // One command expected to fail. status is its exit status and message is the only line it may
    // print.
    struct Refusal {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string message;
    };

    // Runs each refusal's command in `folder`: it must end with its status and its one line,
    // leave the data folder as it was, and make no `notMade`.
    void expectRefused(const std::vector<Refusal>& refusals, const fs::path& folder,
                       const fs::path& notMade = {}) {
        // The snapshot is taken once, before all cases. A file written by any earlier refusal
        // therefore also fails every later comparison.
        const auto before = filesOf(data.root());
        for (const Refusal& c : refusals) {
            SCOPED_TRACE(c.name);
            // Relative names such as "fresh" resolve against `folder`, which is the working
            // directory of the run.
            const test::ToolRun run = runTool(c.arguments, folder);
            EXPECT_EQ(run.status, c.status);
            EXPECT_EQ(run.lines, std::vector<std::string>{c.message});
            // With the default empty path, the check that nothing was made is skipped.
            if (!notMade.empty()) {
                EXPECT_FALSE(fs::exists(notMade));
            }
            EXPECT_EQ(filesOf(data.root()), before);
        }
    }

    // The source pictures and scratch datafiles that commands bring in.
    FixtureFolder art;
    // The folder under test, whose files every refusal and fault must leave byte for byte.
    FixtureFolder data;
};

// In each catalogue record the second field is the sheet, so left and right count on sheet 1 and
// far on sheet 3. One part is written "1 part" and any other count "N parts". The DATA entry shows
// no size or depth.
TEST_F(SheetCommandsTest, ListsEveryEntryWithItsParts) {
    const test::ToolRun run = tool({"sheets", "."});
    EXPECT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> expected{
        "0 BMP 640x480 24-bit BACKGROUND_BMP 0 parts",
        "1 BMP 32x32 24-bit SHEET1_BMP 2 parts",
        "2 BMP 32x32 24-bit SHEET2_BMP 0 parts",
        "3 BMP 32x32 24-bit SHEET3_BMP 1 part",
        "4 DATA NOTES_TXT 0 parts",
    };
    EXPECT_EQ(run.lines, expected);
}

// The new sheets go after the DATA entry at index 4, so they become 5 and 6 even though a
// non-bitmap entry sits between them and sheet 3.
TEST_F(SheetCommandsTest, AddAppendsPicturesAndPrintsTheirIndices) {
    const DatafileContents old = entries();
    const test::ToolRun run = tool({"sheets", "add", ".", art.path("new.png"), art.path("small.png")});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.lines, (std::vector<std::string>{"added " + art.path("new.png") + " as sheet 5",
                                                   "added " + art.path("small.png") + " as sheet 6"}));
    const DatafileContents now = entries();
    // 5 old entries plus the 2 added pictures.
    ASSERT_EQ(now.entries.size(), 7u);
    // The entries already present must keep their stored bytes exactly, so adding never repacks
    // them.
    for (std::size_t i = 0; i < old.entries.size(); ++i) {
        EXPECT_EQ(now.entries[i].stored, old.entries[i].stored) << "entry " << i;
    }
    // The entry name comes from the file name, upper-cased with the dot turned into an underscore.
    EXPECT_EQ(now.entries[5].name, "NEW_PNG");
    EXPECT_TRUE(now.entries[5].packed);
    const test::ToolRun listed = tool({"sheets", "."});
    ASSERT_EQ(listed.lines.size(), 7u);
    EXPECT_EQ(listed.lines[5], "5 BMP 24x20 24-bit NEW_PNG 0 parts");
    EXPECT_EQ(listed.lines[6], "6 BMP 8x8 24-bit SMALL_PNG 0 parts");
}

TEST_F(SheetCommandsTest, ReplaceKeepsThePartsAndIsRefusedWhereThePictureCutsThem) {
    // Sheet 1 is 32x32, its parts 16x16 at (0, 0) and (16, 0): a 24x20 picture holds the first
    // alone, an 8x8 one neither, a 32x32 or larger one both.
    savePicture(art.path("same.png"), patterned(32, 32, 7).get());
    // The prefix of the finding printed for each part that a replacement cuts. The picture's size
    // and the closing words are appended per case.
    const std::string left =
        "charparts.txt:3:5: error: the cell of 16x16 at (0, 0) reaches outside entry 1, ";
    const std::string right =
        "charparts.txt:5:5: error: the cell of 16x16 at (16, 0) reaches outside entry 1, ";
    // Builds the final summary line of a refused replacement. It follows the findings for each cut
    // part, which explains its "(above)".
    const auto refusal = [this](const char* picture, const char* size, const char* parts) {
        return "partsprite-tool sheets: sheet 1 is kept as it was: " + art.path(picture) + " is " + size +
               " and does not hold the cells of " + parts +
               " on it (above), which would never be drawn; give a picture that holds them, or move "
               "or remove those parts first";
    };
    const struct {
        const char* picture;
        const char* listed; // sheet 1's line of the listing after it; null when refused
        std::vector<std::string> lines;
    } cases[] = {
        {"new.png",
         nullptr,
         {right + "which is 24x20, so the part is never drawn", refusal("new.png", "24x20", "1 part")}},
        {"small.png",
         nullptr,
         {left + "which is 8x8, so the part is never drawn",
          right + "which is 8x8, so the part is never drawn", refusal("small.png", "8x8", "2 parts")}},
        {"same.png",
         "1 BMP 32x32 24-bit SAME_PNG 2 parts",
         {"replaced sheet 1 with " + art.path("same.png")}},
        {"wide.png",
         "1 BMP 800x600 24-bit WIDE_PNG 2 parts",
         {"replaced sheet 1 with " + art.path("wide.png")}},
    };
    // The cases run in order on one folder: first the two refusals, then two replacements, the
    // second of which replaces the sheet the first one put there.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        // The snapshot is taken per case, because an accepted case changes data.dat and the next
        // refusal is compared with the folder as it stood just before it.
        const auto before = filesOf(data.root());
        const test::ToolRun run = tool({"sheets", "replace", ".", "1", art.path(c.picture)});
        EXPECT_EQ(run.lines, c.lines);
        // Whether refused or accepted, a replacement never edits the catalogue: the parts stay
        // where they were.
        EXPECT_EQ(data.read("charparts.txt"), catalogue);
        if (c.listed == nullptr) {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(filesOf(data.root()), before);
            continue;
        }
        EXPECT_EQ(run.status, 0) << run.output;
        // at() turns a short listing into a test error rather than a read past the end.
        EXPECT_EQ(tool({"sheets", "."}).lines.at(1), c.listed);
        const test::ToolRun check = tool({"check", "."});
        // After an accepted replacement, the check must find nothing wrong in the catalogue, since
        // both parts now fit inside the new picture.
        EXPECT_EQ(check.output.find("charparts.txt"), std::string::npos) << check.output;
    }
}

// Sheet 2 holds no parts, so its removal is allowed. Entries 3 and 4 move down to 2 and 3, leaving
// 4 entries.
TEST_F(SheetCommandsTest, RemoveMovesTheLaterSheetsAndTheirParts) {
    const DatafileContents old = entries();
    const test::ToolRun run = tool({"sheets", "remove", ".", "2"});
    ASSERT_EQ(run.status, 0) << run.output;
    const DatafileContents now = entries();
    ASSERT_EQ(now.entries.size(), 4u);
    // The moved entries keep their stored bytes; only their positions change.
    EXPECT_EQ(now.entries[2].stored, old.entries[3].stored);
    EXPECT_EQ(now.entries[3].stored, old.entries[4].stored);
    // The part on sheet 3 is now on sheet 2, which holds the same picture.
    EXPECT_EQ(data.read("charparts.txt"),
              "3,\nleft\n1,1,0,0,16,16,\nright\n2,1,1,0,16,16,\nfar\n7,2,1,1,8,8,\n");
    // The check must still accept the catalogue after the sheet numbers were renumbered.
    const test::ToolRun check = tool({"check", "."});
    EXPECT_EQ(check.output.find("charparts.txt"), std::string::npos) << check.output;
}

// Entry 0 is swapped in place: the entry count and every later entry's bytes stay as they were.
TEST_F(SheetCommandsTest, BackgroundReplacesEntryZero) {
    const DatafileContents old = entries();
    const test::ToolRun run = tool({"background", ".", art.path("wide.png")});
    ASSERT_EQ(run.status, 0) << run.output;
    const DatafileContents now = entries();
    ASSERT_EQ(now.entries.size(), old.entries.size());
    // The new background takes its name from the picture file, as sheets do.
    EXPECT_EQ(now.entries[0].name, "WIDE_PNG");
    for (std::size_t i = 1; i < old.entries.size(); ++i) {
        EXPECT_EQ(now.entries[i].stored, old.entries[i].stored) << "entry " << i;
    }
    EXPECT_EQ(tool({"sheets", "."}).lines.at(0), "0 BMP 800x600 24-bit WIDE_PNG 0 parts");
}

TEST_F(SheetCommandsTest, RefusalsWriteNothing) {
    // The reason is appended after the picture's path in the refusal line.
    const std::string notAPicture = ": it is not a PNG picture (it does not begin with the PNG signature)";
    // Status 2 is expected for a picture that does not exist and 1 for every other refusal here.
    // The first case puts a good picture before the bad one, so an add is refused as a whole and
    // its good picture is not added either. In these cases the hint about 'background' comes with
    // replace and not with remove. "1x" is refused rather than read as 1.
    const std::vector<Refusal> refusals = {
        {"a text named .png among pictures",
         {"sheets", "add", ".", art.path("new.png"), art.path("text.png")},
         1,
         "partsprite-tool sheets: " + art.path("text.png") + notAPicture},
        {"a missing picture",
         {"sheets", "add", ".", art.path("none.png")},
         2,
         "partsprite-tool sheets: " + art.path("none.png") + " does not exist"},
        {"the background as a sheet",
         {"sheets", "replace", ".", "0", art.path("new.png")},
         1,
         "partsprite-tool sheets: '0' is not a sheet of data.dat: sheets are its bitmap entries from 1 to "
         "4 "
         "(entry 0 is the background: use 'background')"},
        {"the DATA entry",
         {"sheets", "remove", ".", "4"},
         1,
         "partsprite-tool sheets: '4' is not a sheet of data.dat: sheets are its bitmap entries from 1 to "
         "4"},
        {"an index past the end",
         {"sheets", "remove", ".", "5"},
         1,
         "partsprite-tool sheets: '5' is not a sheet of data.dat: sheets are its bitmap entries from 1 to "
         "4"},
        {"an index that is no number",
         {"sheets", "replace", ".", "1x", art.path("new.png")},
         1,
         "partsprite-tool sheets: '1x' is not a sheet of data.dat: sheets are its bitmap entries from 1 to "
         "4 "
         "(entry 0 is the background: use 'background')"},
        {"a sheet still used",
         {"sheets", "remove", ".", "1"},
         1,
         "partsprite-tool sheets: sheet 1 is still used by 2 parts: 1 left, 2 right; move or remove them "
         "first"},
        {"a small background",
         {"background", ".", art.path("small.png")},
         1,
         "partsprite-tool background: " + art.path("small.png") +
             " is 8x8: the background must be at least 640x480"},
    };
    // These commands all work on the data folder, which no case may change.
    expectRefused(refusals, data.root());
}

TEST_F(SheetCommandsTest, NewMakesAFolderTheToolReads) {
    // The first case lets the tool make its own 640x480 background. The second brings in wide.png
    // by a name relative to art, which is the working directory.
    const struct {
        const char* name;
        std::vector<std::string> options;
        int width;
        int height;
    } cases[] = {{"own background", {}, 640, 480}, {"picture", {"--background", "wide.png"}, 800, 600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder names contain a space, so the tool must take each one as a single argument.
        const std::string folder = art.path(std::string("made ") + c.name);
        std::vector<std::string> arguments{"new", folder};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const test::ToolRun run = runTool(arguments, art.root());
        ASSERT_EQ(run.status, 0) << run.output;
        const test::ToolRun listed = runTool({"sheets", folder}, art.root());
        // A new folder's datafile holds only the background entry.
        ASSERT_EQ(listed.lines.size(), 1u) << listed.output;
        // "0 BMP 640x480 24-bit" and "0 BMP 800x600 24-bit" are both 20 characters long, so the
        // entry name and part count after them are not compared.
        EXPECT_EQ(listed.lines[0].substr(0, 20),
                  "0 BMP " + std::to_string(c.width) + "x" + std::to_string(c.height) + " 24-bit");
        // The empty lists are read without a finding of their own; only the missing sprite 1 is told.
        const test::ToolRun check = runTool({"check", folder}, art.root());
        EXPECT_EQ(check.lines.size(), 2u) << check.output;
        // The check must find nothing wrong with the datafile the tool made.
        EXPECT_EQ(check.output.find("data.dat"), std::string::npos) << check.output;
    }
    // The picture's pixels are the background's, read back by the library.
    const std::unique_ptr<DATAFILE, DatafileDeleter> made(
        load_datafile(art.path("made picture/data.dat").c_str()));
    ASSERT_NE(made, nullptr);
    const Owned wide = patterned(800, 600, 70);
    // Entry 0 is the background, so its dat is a BITMAP.
    auto* background = static_cast<BITMAP*>(made.get()[0].dat);
    // A far corner and an inner pixel both match the regenerated pattern, so the picture was
    // neither scaled nor cropped.
    EXPECT_EQ(getpixel(background, 799, 599), getpixel(wide.get(), 799, 599));
    EXPECT_EQ(getpixel(background, 123, 45), getpixel(wide.get(), 123, 45));
}

TEST_F(SheetCommandsTest, NewRefusesFoldersWithFilesAndPicturesThatDoNotServe) {
    // The runs happen in art, so "fresh" and "small.png" name files there. The first case points
    // at the data folder, which already holds files. After every case, no "fresh" folder may
    // exist, not even a partly made one.
    const std::vector<Refusal> refusals = {
        {"a folder with files",
         {"new", data.root().string()},
         1,
         "partsprite-tool new: " + data.root().string() +
             " is not an empty folder: a new data folder is made only in a new or empty one, so that nothing "
             "in "
             "it is overwritten"},
        {"a small background",
         {"new", "fresh", "--background", "small.png"},
         1,
         "partsprite-tool new: small.png is 8x8: the background must be at least 640x480"},
        {"a text background",
         {"new", "fresh", "--background", "text.png"},
         1,
         "partsprite-tool new: text.png: it is not a PNG picture (it does not begin with the PNG signature)"},
    };
    expectRefused(refusals, art.root(), art.path("fresh"));
}

// Pictures that crashed the library's loaders, made it read a header's size whole or took a cut
// file's missing rows as white: each refused with its reason in one line by every command that
// brings a picture in, and nothing written.
TEST_F(SheetCommandsTest, DamagedPicturesAreRefusedWithOneLine) {
    using Bytes = PictureFileBytes::Bytes;
    // A two-colour palette, shared by the paletted BMP and LBM pictures below.
    const std::vector<PictureFileBytes::Colour> grey{{128, 128, 128}, {0, 0, 0}};
    // 32x32 in runs of 32, the data ending after 20 rows.
    Bytes earlyEnd;
    for (int y = 0; y < 20; ++y) {
        earlyEnd.insert(earlyEnd.end(), {32, static_cast<std::uint8_t>(y % 2), 0, 0});
    }
    // This picture is built whole and then cut to its first 1000 bytes in the map.tga case.
    const Bytes fullMap = PictureFileBytes::tga(1, 4, 4, 8, 0, {}, {}, 65535);
    // The size limits: at most 16777216 pixels and no side over 16384. 16384x16384 keeps each side
    // within bounds but holds 268435456 pixels, so it is refused for the count alone.
    const std::string tooLarge =
        " pixels: a picture may hold at most 16777216 (4096x4096) and be at most 16384 wide or tall";
    const std::string cutShort = " file ends before its pixels do (cut short?)";
    // Valid 8x8 pictures with every byte 90. The cut cases drop 30 bytes from the BMP and TGA and
    // 1 byte from the PCX, so only the missing rows make them invalid.
    const Bytes plainBmp = PictureFileBytes::bmp(8, 8, 24, 0, {}, Bytes(8 * 8 * 3, 90));
    const Bytes plainTga = PictureFileBytes::tga(2, 8, 8, 24, 0, Bytes(8 * 8 * 3, 90));
    const Bytes plainPcx =
        PictureFileBytes::pcx(8, 8, 3, 8, PictureFileBytes::pcxRuns(Bytes(8 * 8 * 3, 90)), {});
    // A BMP height of -2147483647, which by the BMP format stores rows top-down, is reported by
    // its magnitude as 1x2147483647. Zero sizes get their own message rather than the cut-short
    // one.
    const struct {
        const char* name;
        Bytes bytes;
        std::string reason;
    } pictures[] = {
        {"huge.png", PictureFileBytes::png(60000, 60000, 8, 2, {}), "it is 60000x60000" + tooLarge},
        {"rgba.png", PictureFileBytes::png(32768, 32768, 8, 6, Bytes(4000, 0)),
         "it is 32768x32768" + tooLarge},
        {"early-end.bmp", PictureFileBytes::bmp(32, 32, 8, 1, grey, earlyEnd), "the BMP" + cutShort},
        {"upside.bmp", PictureFileBytes::bmp(1, -2147483647, 24, 0, {}, {}), "it is 1x2147483647" + tooLarge},
        {"declared.bmp", PictureFileBytes::bmp(16384, 16384, 24, 0, {}, {}), "it is 16384x16384" + tooLarge},
        {"runs.tga", PictureFileBytes::tga(10, 16, 16, 24, 0, {127, 1, 2, 3}), "the TGA" + cutShort},
        {"map.tga", Bytes(fullMap.begin(), fullMap.begin() + 1000), "the TGA" + cutShort},
        {"overrun.lbm", PictureFileBytes::lbm(false, 16, 4, 2, 1, grey, {127, 1, 2, 3}),
         "the LBM" + cutShort},
        {"table.lbm",
         PictureFileBytes::lbm(false, 4, 4, 8, 0,
                               std::vector<PictureFileBytes::Colour>(300, PictureFileBytes::Colour{7, 7, 7}),
                               Bytes(4 * 8 * 2, 0)),
         "its colour map (CMAP) of 300 entries is larger than 256"},
        {"cut.bmp", Bytes(plainBmp.begin(), plainBmp.end() - 30), "the BMP" + cutShort},
        {"cut.tga", Bytes(plainTga.begin(), plainTga.end() - 30), "the TGA" + cutShort},
        {"cut.pcx", Bytes(plainPcx.begin(), plainPcx.end() - 1), "the PCX" + cutShort},
        {"empty.bmp", PictureFileBytes::bmp(0, 0, 24, 0, {}, {}),
         "it is 0x0 pixels: a picture must hold at least one"},
        {"empty.tga", PictureFileBytes::tga(2, 0, 0, 24, 0, {}),
         "it is 0x0 pixels: a picture must hold at least one"},
        {"empty.lbm", PictureFileBytes::lbm(false, 0, 0, 1, 0, grey, {}),
         "it is 0x0 pixels: a picture must hold at least one"},
    };
    std::vector<Refusal> refusals;
    // Each of the 15 pictures goes through all four commands that bring a picture in, giving 60
    // refusals. The add puts the bad picture after a good one.
    for (const auto& picture : pictures) {
        const std::string path = art.path(picture.name);
        art.write(picture.name, PictureFileBytes::text(picture.bytes));
        // Every command gives the same reason; only the "partsprite-tool ..." prefix differs.
        const std::string line = path + ": " + picture.reason;
        refusals.push_back({picture.name,
                            {"sheets", "add", ".", art.path("new.png"), path},
                            1,
                            "partsprite-tool sheets: " + line});
        refusals.push_back(
            {picture.name, {"sheets", "replace", ".", "2", path}, 1, "partsprite-tool sheets: " + line});
        refusals.push_back(
            {picture.name, {"background", ".", path}, 1, "partsprite-tool background: " + line});
        refusals.push_back({picture.name,
                            {"new", art.path("fresh"), "--background", path},
                            1,
                            "partsprite-tool new: " + line});
    }
    // The data folder is the working directory, and "fresh" under art must never be made by any of
    // the new runs.
    expectRefused(refusals, data.root(), art.path("fresh"));
}

// A paletted PNG's colours reach the program as the file holds them: a 6-bit palette on the way
// made (20, 40, 160) into (20, 40, 162).
TEST_F(SheetCommandsTest, PalettedBackgroundsKeepTheirColours) {
    using Bytes = PictureFileBytes::Bytes;
    // A 640x480 picture at one bit per pixel. Each row is PNG's filter byte 0 (none) followed by
    // 640/8 = 80 bytes of pixels.
    Bytes rows;
    for (int y = 0; y < 480; ++y) {
        rows.push_back(0);
        // One bit a pixel: colour 1 in the first 8 pixels of each row, colour 0 after.
        rows.push_back(0xff);
        rows.insert(rows.end(), 640 / 8 - 1, 0);
    }
    // In PLTE, colour 0 is (20, 40, 160) and colour 1 is (201, 9, 250).
    art.write("two.png", PictureFileBytes::text(PictureFileBytes::png(
                             640, 480, 1, 3, rows, {{"PLTE", {20, 40, 160, 201, 9, 250}}})));
    const test::ToolRun run = runTool({"new", "two", "--background", "two.png"}, art.root());
    ASSERT_EQ(run.status, 0) << run.output;
    const std::unique_ptr<DATAFILE, DatafileDeleter> made(load_datafile(art.path("two/data.dat").c_str()));
    ASSERT_NE(made, nullptr);
    auto* background = static_cast<BITMAP*>(made.get()[0].dat);
    // (3, 100) lies within the first 8 pixels of its row, so it is colour 1. (300, 400) lies past
    // them, so it is colour 0.
    const int first = getpixel(background, 3, 100);
    const int rest = getpixel(background, 300, 400);
    EXPECT_EQ((std::vector<int>{getr24(first), getg24(first), getb24(first)}),
              (std::vector<int>{201, 9, 250}));
    EXPECT_EQ((std::vector<int>{getr24(rest), getg24(rest), getb24(rest)}), (std::vector<int>{20, 40, 160}));
}

// A data.dat that is a link is replaced at the end of the link, which stays.
TEST_F(SheetCommandsTest, ALinkedDatafileIsChangedWhereItLeads) {
    // The real file moves to art, and a link to it takes its place in the data folder.
    fs::rename(data.path("data.dat"), art.path("kept.dat"));
    fs::create_symlink(art.path("kept.dat"), data.path("data.dat"));
    const test::ToolRun run = tool({"sheets", "add", ".", art.path("new.png")});
    ASSERT_EQ(run.status, 0) << run.output;
    // The link itself survives the rewrite and is not replaced by a plain file.
    EXPECT_TRUE(fs::is_symlink(data.path("data.dat")));
    // The listing, read through the link, shows the 5 old entries plus the one added, so the write
    // reached the link's target.
    EXPECT_EQ(tool({"sheets", "."}).lines.size(), 6u);
}

// Returns an empty string on success or when not running as root, and the failure otherwise.
// Groups are dropped first and the group before the user, because once the user is changed the
// process may no longer change either.
std::string becomeUnprivileged() {
    if (::geteuid() != 0) {
        return "";
    }
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) {
        return std::string("cannot drop privileges: ") + std::strerror(errno);
    }
    return "";
}

// A folder that cannot be written and a disk that runs full leave every old file as it was.
TEST_F(SheetCommandsTest, FaultsLeaveTheOldFiles) {
    // The snapshot against which the read-only run is judged.
    const auto before = filesOf(data.root());
    // The report string returned here is what the expectations below compare.
    const std::string readOnly = test::reportFromChild([&] {
        // The data folder becomes read and search only for everyone. Root ignores these bits, so
        // the run first gives root up, and the tool then cannot create files there.
        fs::permissions(data.root(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                         fs::perms::others_exec | fs::perms::group_read |
                                         fs::perms::group_exec);
        // art is opened fully so that the unprivileged run can still read new.png.
        fs::permissions(art.root(), fs::perms::all);
        std::string dropped = becomeUnprivileged();
        if (!dropped.empty()) {
            return dropped;
        }
        const test::ToolRun run =
            runTool({"sheets", "add", data.root().string(), art.path("new.png")}, art.root());
        return std::to_string(run.status) + " " + run.output;
    });
    // Owner rights are given back so that the snapshot below, and the fixture's own cleanup, can
    // reach the folder.
    fs::permissions(data.root(), fs::perms::owner_all);
    // A write fault ends the run with status 2 and a "cannot write" line, and leaves the folder as
    // the snapshot shows.
    EXPECT_EQ(readOnly.substr(0, 2), "2 ") << readOnly;
    EXPECT_NE(readOnly.find("cannot write"), std::string::npos) << readOnly;
    EXPECT_EQ(filesOf(data.root()), before);

    // A datafile small enough for the small disk: two sheets and no background.
    const std::string small = test::readFile(
        test::packDatafile(art, "small.dat", "BMP", {"sheet1.bmp", "sheet2.bmp"}, {"-c1", "-s1"}));
    const std::map<std::string, std::string> smallFolder{
        {"data.dat", small}, {"charparts.txt", catalogue}, {"sprits.txt", "0,\n"}};
    const std::string full = test::reportFromChild([&] {
        // The folder's files are written through this lambda, and the result describes how the
        // disk was filled. That description is included in the report only when the old files
        // changed.
        const std::string how = test::makeDiskFull(data.root(), [&] {
            for (const auto& [name, content] : smallFolder) {
                data.write(name, content);
            }
        });
        const test::ToolRun run =
            runTool({"sheets", "add", data.root().string(), art.path("wide.png")}, art.root());
        std::string report = std::to_string(run.status) + " " + run.output;
        std::map<std::string, std::string> now = filesOf(data.root());
        // A file named "filler" is left out of the comparison, so only the folder's own files are
        // judged.
        now.erase("filler");
        if (now != smallFolder) {
            report += " (the old files changed, on " + how + ")";
        }
        return report;
    });
    // A full disk ends with status 2, like the read-only folder, and the note about changed files
    // must be absent.
    EXPECT_EQ(full.substr(0, 2), "2 ") << full;
    EXPECT_EQ(full.find("old files changed"), std::string::npos) << full;
}

// The sheet commands read a folder through the guards the check reads with: a pipe in the place of
// data.dat is refused at once rather than waited on, and a catalogue that cannot be read is not
// taken for one without parts.
TEST_F(SheetCommandsTest, SpecialAndUnreadableFilesAreRefusedAtOnce) {
    struct Case {
        const char* name;
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"a pipe as the datafile", "data.dat", "it is a pipe, not a file"},
        {"a pipe as the catalogue", "charparts.txt", "it is a pipe, not a file"},
        {"a folder as the catalogue", "charparts.txt", "it is a folder, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The original bytes are kept so the file can be restored before the next case.
        const std::string original = data.read(c.file);
        fs::remove(data.path(c.file));
        if (std::string(c.reason).find("pipe") != std::string::npos) {
            // Opening a pipe for reading waits until a writer appears, so a tool that opened it
            // would hang this test rather than fail it.
            ASSERT_EQ(mkfifo(data.path(c.file).c_str(), 0600), 0) << std::strerror(errno);
        } else {
            fs::create_directory(data.path(c.file));
        }
        const std::string line = std::string("cannot read ") + c.file + ": " + c.reason;
        // Each command, including the plain listing, must stop with status 2 at the first file it
        // cannot read and print only that line.
        const std::vector<std::pair<std::vector<std::string>, std::string>> commands = {
            {{"sheets", "remove", ".", "2"}, "sheets"},
            {{"sheets", "add", ".", art.path("new.png")}, "sheets"},
            {{"background", ".", art.path("wide.png")}, "background"},
            {{"sheets", "."}, "sheets"},
        };
        for (const auto& [arguments, command] : commands) {
            SCOPED_TRACE(arguments[1]);
            const test::ToolRun run = tool(arguments);
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.lines, std::vector<std::string>{"partsprite-tool " + command + ": " + line});
        }
        // The names are sorted because directory order is unspecified. The folder must hold
        // exactly its three files, with no other file left beside them.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(data.root())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"charparts.txt", "data.dat", "sprits.txt"}));
        fs::remove_all(data.path(c.file));
        data.write(c.file, original);
    }
}

// A catalogue whose count does not match its records reads as other records than it holds: a
// removal that must rewrite it refuses, naming what would change, rather than write the made-up
// records; a damaged count is not followed into billions of records.
TEST_F(SheetCommandsTest, ACatalogueThatDoesNotReadAsWrittenIsNotRewritten) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The records without the leading "3,\n" count line.
    const std::string records = std::string(catalogue).substr(3);
    // The first case counts more records than it holds, the second fewer, and the third ends with
    // text that is no record.
    const Case cases[] = {
        {"a count above the records", "100000,\n" + records},
        {"records past the count", "1,\nfar\n7,3,1,1,8,8,\nleft\n1,1,0,0,16,16,\n"},
        {"a note after the records", std::string(catalogue) + "notes of the artist\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The snapshot is taken after the odd catalogue is written, so only changes made by the
        // tool count.
        data.write("charparts.txt", c.text);
        const auto before = filesOf(data.root());
        // Removing sheet 2 would move far from sheet 3 to 2, so the catalogue would have to be
        // rewritten.
        const test::ToolRun run = tool({"sheets", "remove", ".", "2"});
        EXPECT_EQ(run.status, 1) << run.output;
        ASSERT_FALSE(run.lines.empty());
        // rfind at position 0 tests that the last line starts with the message.
        EXPECT_EQ(run.lines.back().rfind(
                      "partsprite-tool sheets: the parts on later sheets would move down one, but "
                      "charparts.txt does not read as written",
                      0),
                  0u)
            << run.output;
        EXPECT_GE(run.lines.size(), 2u) << "the findings of the reading are named";
        EXPECT_TRUE(filesOf(data.root()) == before) << "the folder changed";
    }
    // A count of a billion with three records: the listing must still finish with status 0.
    data.write("charparts.txt", "1000000000,\n" + records);
    const test::ToolRun listed = tool({"sheets", "."});
    EXPECT_EQ(listed.status, 0) << listed.output;
    ASSERT_GE(listed.lines.size(), 2u) << listed.output;
    // The last 7 characters of sheet 1's line show that its two parts are still counted from the
    // records actually present.
    EXPECT_EQ(listed.lines[1].substr(listed.lines[1].size() - 7), "2 parts") << listed.output;
}

// An entry's name is the datafile's bytes: the listing shows it as the check shows the files' text,
// so that no control sequence in it reaches the terminal.
TEST_F(SheetCommandsTest, TheListingShowsEntryNamesWithoutTheirControlBytes) {
    DatafileContents contents = entries();
    // Entry 2 gets a name holding an escape sequence that clears the screen and an
    // operating-system command ended by a BEL byte.
    contents.entries[2] =
        DatafileContents::bitmapEntry(patterned(8, 8, 5).get(), "\x1b[2Jsheet\x1b]0;owned\x07", "", false);
    StagedFile staged(data.path("data.dat"));
    // The staged file takes the place of data.dat only when both the write and the commit succeed.
    ASSERT_TRUE(contents.writeTo(staged) && staged.commit()) << staged.error();
    const test::ToolRun run = tool({"sheets", "."});
    EXPECT_EQ(run.status, 0) << run.output;
    ASSERT_GE(run.lines.size(), 3u) << run.output;
    // Each control byte is shown as \x and two hex digits, while printable bytes stay as they are.
    EXPECT_EQ(run.lines[2], "2 BMP 8x8 24-bit \\x1b[2Jsheet\\x1b]0;owned\\x07 0 parts");
    // No raw escape byte appears anywhere in the output, not just on the line compared above.
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
}

} // namespace
} // namespace partsprite
