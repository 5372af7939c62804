// The frame times export writes for animations whose frames the player holds longer than written:
// a duration of 0 is played for one tick, and so it is exported, carried like any other tick.
#include "support/FixtureFolder.h"
#include "tool/ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace partsprite {
namespace {

using test::FixtureFolder;
using test::runTool;

const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

TEST(ExportTiming, AFrameOfNoDurationLastsOneTick) {
    const struct {
        const char* name;
        const char* animations;
        std::vector<int> milliseconds;
    } cases[] = {
        // One tick, then six in all: 16.7 ms and 100 ms.
        {"first frame of 0 ticks", "1,\nblink\n2,1,0,2,5,\n", {17, 83}},
        {"last frame of 0 ticks", "1,\nblink\n2,1,5,2,0,\n", {83, 17}},
        {"every frame of 0 ticks", "1,\nblink\n3,1,0,2,0,3,0,\n", {17, 16, 17}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        for (const char* file : {"data.dat", "charparts.txt", "sprits.txt"}) {
            std::filesystem::copy_file(sampleData / file, folder.root() / file);
        }
        folder.write("animations.txt", c.animations);
        const test::ToolRun run =
            runTool({"export", folder.root().string(), "--out", "atlas.png"}, folder.root());
        ASSERT_EQ(run.status, 0) << run.output;
        const nlohmann::json atlas = nlohmann::json::parse(folder.read("atlas.json"));
        std::vector<int> milliseconds;
        for (const auto& name : atlas.at("animations").at("blink")) {
            milliseconds.push_back(atlas.at("frames").at(name.get<std::string>()).at("duration").get<int>());
        }
        EXPECT_EQ(milliseconds, c.milliseconds);
    }
}

} // namespace
} // namespace partsprite
