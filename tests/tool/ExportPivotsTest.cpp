// The pivots an export is given: --pivot over every other, the folder's pivots.txt through the
// look-ups of the export's options, and what export refuses of either.
#include "tool/ExportPivots.h"
#include "data/RecordReader.h"
#include "scene/PivotList.h"
#include "support/FixtureFolder.h"
#include "tool/AtlasExport.h"
#include "tool/ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace partsprite {
namespace {

using test::FixtureFolder;
using test::runTool;

// The sample's data folder, from a compile-time definition; each fixture copies its three data
// files from here.
const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

// Loads a PivotList from text by the same RecordReader path a file takes, so each test's text
// starts with its count line ("5,") and then one record per line.
PivotList listOf(const std::string& text) {
    PivotList list;
    RecordReader reader = RecordReader::fromText(text);
    list.load(reader);
    return list;
}

TEST(ExportPivots, TheFilesPivotsAreLookedUpByIdAndByNameAndThePivotOptionIsKept) {
    AtlasExport::Options options;
    {
        // The list goes before the options are asked: they keep what they need.
        const PivotList list = listOf("5,\nsprite 4, root\nsprite 4, point -12,150,\nsprite 9, center\n"
                                      "animation walk feet\nsprite 7, top\n");
        // into sets options.pivot from the given pivot and makes the sprite and animation look-ups
        // from the list. The list is destroyed at the closing brace, so the checks below pass only
        // if the look-ups keep copies of what they need.
        ExportPivots::into(options, Pivot{Pivot::Mode::center}, list);
    }
    EXPECT_EQ(options.pivot, Pivot{Pivot::Mode::center});
    ASSERT_TRUE(options.spritePivot);
    ASSERT_TRUE(options.animationPivot);
    // Sprite 4 has two records, and the look-up returns the later one, the point, not root.
    EXPECT_EQ(options.spritePivot(4), (Pivot{Pivot::Mode::point, -12, 150}));
    EXPECT_EQ(options.spritePivot(9), Pivot{Pivot::Mode::center});
    EXPECT_EQ(options.spritePivot(7), std::nullopt); // a mode the look-ups pass over
    EXPECT_EQ(options.spritePivot(1), std::nullopt);
    // Animation records are looked up by name, apart from sprite records, which are looked up by
    // id.
    EXPECT_EQ(options.animationPivot("walk"), Pivot{Pivot::Mode::feet});
    EXPECT_EQ(options.animationPivot("idle"), std::nullopt);
    // A copy of the options looks up the same.
    const AtlasExport::Options copy = options;
    // The look-ups are copied with the options, so a copy must answer from its own captured
    // pivots.
    EXPECT_EQ(copy.spritePivot(4), (Pivot{Pivot::Mode::point, -12, 150}));
}

// into replaces the look-ups rather than adding to them. A list with no sprite records clears a
// look-up set earlier, and an empty list clears both.
TEST(ExportPivots, NoPivotsLeaveTheLookUpsEmpty) {
    AtlasExport::Options options;
    // A look-up that returns a pivot for every sprite, so that it visibly survives if into does
    // not reset it.
    options.spritePivot = [](std::int32_t) { return std::optional<Pivot>(Pivot{}); };
    ExportPivots::into(options, std::nullopt, listOf("1,\nanimation walk center\n"));
    EXPECT_EQ(options.pivot, std::nullopt);
    EXPECT_FALSE(options.spritePivot);
    ASSERT_TRUE(options.animationPivot);
    ExportPivots::into(options, std::nullopt, PivotList());
    EXPECT_FALSE(options.spritePivot);
    EXPECT_FALSE(options.animationPivot);
}

class ExportPivotRuns : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* file : {"data.dat", "charparts.txt", "sprits.txt"}) {
            std::filesystem::copy_file(sampleData / file, folder.root() / file);
        }
    }

    // Runs the built tool in its own process with the folder as its working directory, so the
    // relative "atlas.png" lands in the folder.
    test::ToolRun exportAtlas(const std::vector<std::string>& options) {
        std::vector<std::string> arguments{"export", folder.root().string(), "--out", "atlas.png"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return runTool(arguments, folder.root());
    }

    FixtureFolder folder;
};

// Status 2 is a usage error. Modes are matched exactly, including case, and both coordinates must
// lie in -32768..32767: "0,32768" is refused while "-32768,32767" is taken. A leading space, a
// third number or an empty value is refused too.
TEST_F(ExportPivotRuns, EveryModeOfThePivotOptionIsTakenAndAnythingElseIsAUsageError) {
    const struct {
        std::vector<std::string> options;
        int status;
        const char* message;
    } cases[] = {
        {{"--pivot", "root"}, 0, ""},
        {{"--pivot", "feet"}, 0, ""},
        {{"--pivot", "center"}, 0, ""},
        {{"--pivot", "12,150"}, 0, ""},
        // A point that starts with a minus is given with '=', as any value that looks like an option.
        {{"--pivot=-32768,32767"}, 0, ""},
        {{"--pivot", "top"}, 2, "the pivot 'top' is none of root, feet, center and X,Y"},
        {{"--pivot", "Feet"}, 2, "the pivot 'Feet' is none of"},
        {{"--pivot", "0,32768"}, 2, "the pivot '0,32768' is none of"},
        {{"--pivot", "1,2,3"}, 2, "the pivot '1,2,3' is none of"},
        {{"--pivot", " 1,2"}, 2, "the pivot ' 1,2' is none of"},
        {{"--pivot", ""}, 2, "the pivot '' is none of"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.back());
        // Removed first, so the check below sees only this run's picture.
        std::filesystem::remove(folder.root() / "atlas.png");
        const test::ToolRun run = exportAtlas(c.options);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        // A refused option leaves no picture behind.
        EXPECT_EQ(std::filesystem::exists(folder.root() / "atlas.png"), c.status == 0);
    }
}

// The pivots written into the atlas, from the file and from the option, as fractions of each
// frame's untrimmed frame: the sample's figures from their root parts' corners, sprite 1 0,-76
// 72x140, sprite 2 0,-82 72x146, the cat 0,0 64x64, and the walk of the two the union of theirs.
TEST_F(ExportPivotRuns, TheAtlasHoldsThePivotsOfTheFileOrOfTheOption) {
    // Sprite 2 has no record, so it takes the default, the feet (0.5, 1.0). The walk shows sprites
    // 1 and 2 for 6 ticks each.
    folder.write("pivots.txt", "3,\nsprite 1, point 10,-20,\nsprite 3, root\nanimation walk center\n");
    folder.write("animations.txt", "1,\nwalk\n2,1,6,2,6,\n");
    struct Expected {
        const char* frame;
        double x;
        double y;
    };
    const struct {
        std::vector<std::string> options;
        std::vector<Expected> pivots;
    } cases[] = {
        {{},
         {{"sprite 1", 10.0 / 72, 56.0 / 140},
          {"sprite 2", 0.5, 1.0},
          {"sprite 3", 0.0, 0.0},
          {"walk #0", 0.5, 0.5},
          {"walk #1", 0.5, 0.5}}},
        {{"--pivot", "root"},
         {{"sprite 1", 0.0, 76.0 / 140},
          {"sprite 2", 0.0, 82.0 / 146},
          {"sprite 3", 0.0, 0.0},
          {"walk #0", 0.0, 82.0 / 146},
          {"walk #1", 0.0, 82.0 / 146}}},
        {{"--pivot=-36,0"},
         {{"sprite 1", -0.5, 76.0 / 140}, {"sprite 3", -36.0 / 64, 0.0}, {"walk #1", -0.5, 82.0 / 146}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.empty() ? "the file's" : c.options.back());
        const test::ToolRun run = exportAtlas(c.options);
        ASSERT_EQ(run.status, 0) << run.output;
        // The default format writes frames as an object keyed by frame name, so each expected
        // frame is found by its name.
        const nlohmann::json frames = nlohmann::json::parse(folder.read("atlas.json"))["frames"];
        for (const Expected& pivot : c.pivots) {
            SCOPED_TRACE(pivot.frame);
            ASSERT_TRUE(frames.contains(pivot.frame));
            EXPECT_DOUBLE_EQ(frames[pivot.frame]["pivot"]["x"].get<double>(), pivot.x);
            EXPECT_DOUBLE_EQ(frames[pivot.frame]["pivot"]["y"].get<double>(), pivot.y);
        }
    }
}

// Status 1 means the data has errors. A count that disagrees with the records ("2," over one
// record) is itself counted as an error.
TEST_F(ExportPivotRuns, APivotsFileWithErrorsIsRefusedAndOneWithWarningsIsNot) {
    const struct {
        const char* pivots;
        int status;
        const char* message;
    } cases[] = {
        {"2,\nsprite 1, point 0,-40,\nsprite 3, feet\n", 0, ""},
        // A sprite the list does not hold is a warning: the file may be ahead of the list.
        {"1,\nsprite 9999, feet\n", 0, ""},
        {"1,\nsprite 1, top\n", 1, "pivots.txt:2:11: error: the pivot 'top' is none of"},
        {"2,\nsprite 1, feet\n", 1, "the data has 1 error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pivots);
        // Cleared so that an earlier successful case cannot satisfy the check for a refused one.
        std::filesystem::remove(folder.root() / "atlas.png");
        folder.write("pivots.txt", c.pivots);
        const test::ToolRun run = exportAtlas({});
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_EQ(std::filesystem::exists(folder.root() / "atlas.png"), c.status == 0);
    }
}

TEST_F(ExportPivotRuns, AnUnreadablePivotsFileIsAReadError) {
    // A directory stands where pivots.txt should be, so the file exists but cannot be read. That
    // is status 2, not a data error, and no picture is written.
    std::filesystem::create_directory(folder.root() / "pivots.txt");
    const test::ToolRun run = exportAtlas({});
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("cannot read"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(folder.root() / "atlas.png"));
}

} // namespace
} // namespace partsprite
