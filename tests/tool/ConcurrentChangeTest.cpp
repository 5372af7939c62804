// Changes of one folder and exports to one name made at once, and runs interrupted or killed half
// way: no change is ever lost, a pair is always one export's, and no temporary stays behind.
#include "data/FolderLock.h"
#include "data/StaleTemporaries.h"
#include "folder/DatafileContents.h"
#include "platform/BitmapDeleter.h"
#include "support/ChildProcess.h"
#include "support/FixtureFolder.h"
#include "tool/AtlasCheck.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <allegro.h>
#include <loadpng.h>
#include <signal.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace partsprite {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::ChildProcess;
using test::FixtureFolder;

const fs::path sampleData = PARTSPRITE_SAMPLE_DATA;

// Bounds that only a hung run reaches; no loop below ends on time otherwise.
constexpr auto runBound = 120s;

std::vector<std::string> toolCommand(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{PARTSPRITE_TOOL};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

// The names in `folder` of the form the programs give their temporaries.
std::vector<std::string> temporariesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (StaleTemporaries::isOurs(entry.path().filename().string())) {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

// Every file of a folder with its size and a hash of its bytes, to see that a refused change wrote
// nothing (pictures of megabytes would make a failure's message unreadable).
std::map<std::string, std::string> filesOf(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string bytes = entry.is_regular_file() ? test::readFile(entry.path()) : "";
        files[entry.path().filename().string()] =
            std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
    }
    return files;
}

// A picture of `width` x `height` whose pixels differ from place to place, so that it packs slowly
// and a lost one shows.
void savePattern(const std::string& path, int width, int height, int seed) {
    const std::unique_ptr<BITMAP, BitmapDeleter> picture(create_bitmap_ex(24, width, height));
    ASSERT_NE(picture, nullptr);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            putpixel(picture.get(), x, y,
                     makecol24((x * 7 + y * 3 + seed) & 255, (x ^ y) & 255, (seed * y) & 255));
        }
    }
    ASSERT_EQ(save_png(path.c_str(), picture.get(), nullptr), 0) << path;
}

// What the atlas's description says of the picture beside it, against the picture itself.
void expectOnePair(const fs::path& folder) {
    const test::RgbaImage picture = test::readPng(folder / "atlas.png");
    const nlohmann::json description = nlohmann::json::parse(test::readFile(folder / "atlas.json"));
    EXPECT_EQ(description.at("meta").at("size").at("w").get<int>(), picture.width);
    EXPECT_EQ(description.at("meta").at("size").at("h").get<int>(), picture.height);
}

// A copy of the sample folder to change, and pictures to bring in kept apart from it.
class ConcurrentChange : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"data.dat", "charparts.txt", "sprits.txt"}) {
            fs::copy_file(sampleData / name, data.root() / name);
        }
        sheetsBefore = entries().size();
    }

    std::vector<DatafileEntry> entries() const {
        DatafileContents contents;
        std::string error;
        EXPECT_TRUE(contents.read(data.path("data.dat"), error)) << error;
        return contents.entries;
    }

    // Starts the tool in the art folder with its output in `output` there.
    std::unique_ptr<ChildProcess>
    start(const std::vector<std::string>& arguments, const std::string& output,
          const std::map<std::string, std::optional<std::string>>& environment = {}) {
        ChildProcess::Options options;
        options.workingDirectory = art.root();
        options.outputFile = art.path(output);
        options.environment = environment;
        return std::make_unique<ChildProcess>(toolCommand(arguments), options);
    }

    // Waits until the run has staged a temporary in `folder`; false when it ended first.
    static bool waitForTemporary(ChildProcess& run, const fs::path& folder) {
        const auto bound = std::chrono::steady_clock::now() + runBound;
        while (std::chrono::steady_clock::now() < bound) {
            if (!temporariesIn(folder).empty()) {
                return true;
            }
            if (run.waitFor(0ms)) {
                return false;
            }
            std::this_thread::sleep_for(1ms);
        }
        ADD_FAILURE() << "the run staged nothing within its bound";
        return false;
    }

    FixtureFolder data;
    FixtureFolder art;
    std::size_t sheetsBefore = 0;
};

// Both pictures end up in data.dat, each under the index its run printed, whichever way the two
// runs fall in time.
TEST_F(ConcurrentChange, TwoAddsAtOnceBothLandUnderIndicesOfTheirOwn) {
    savePattern(art.path("first.png"), 900, 900, 3);
    savePattern(art.path("second.png"), 900, 900, 5);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::size_t before = entries().size();
        auto first = start({"sheets", "add", data.root().string(), "first.png"}, "first.out");
        auto second = start({"sheets", "add", data.root().string(), "second.png"}, "second.out");
        EXPECT_EQ(first->waitFor(runBound), 0) << test::readFile(art.path("first.out"));
        EXPECT_EQ(second->waitFor(runBound), 0) << test::readFile(art.path("second.out"));
        const std::set<std::string> said{test::readFile(art.path("first.out")),
                                         test::readFile(art.path("second.out"))};
        const std::set<std::string> expected{
            "added first.png as sheet " + std::to_string(before) + "\n",
            "added second.png as sheet " + std::to_string(before + 1) + "\n",
        };
        const std::set<std::string> swapped{
            "added first.png as sheet " + std::to_string(before + 1) + "\n",
            "added second.png as sheet " + std::to_string(before) + "\n",
        };
        EXPECT_TRUE(said == expected || said == swapped) << *said.begin() << *said.rbegin();
        const std::vector<DatafileEntry> now = entries();
        ASSERT_EQ(now.size(), before + 2);
        const std::set<std::string> names{now[before].name, now[before + 1].name};
        EXPECT_EQ(names, (std::set<std::string>{"FIRST_PNG", "SECOND_PNG"}));
        EXPECT_TRUE(temporariesIn(data.root()).empty());
    }
}

// Exports of two scales to one name at once: the description beside the picture is always of
// that picture.
TEST_F(ConcurrentChange, TwoExportsToOneNameLeaveOneExportsPair) {
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        auto small =
            start({"export", data.root().string(), "--out", "atlas.png", "--scale", "1"}, "small.out");
        auto large = start({"export", data.root().string(), "--out", "atlas.png"}, "large.out");
        EXPECT_EQ(small->waitFor(runBound), 0) << test::readFile(art.path("small.out"));
        EXPECT_EQ(large->waitFor(runBound), 0) << test::readFile(art.path("large.out"));
        expectOnePair(art.root());
        EXPECT_TRUE(temporariesIn(art.root()).empty());
    }
}

// While another program holds a folder's lock past the wait, every change of it and every export
// into it ends with 2 and its reason, and writes nothing.
TEST_F(ConcurrentChange, ALockHeldPastTheWaitRefusesEveryChangeAndWritesNothing) {
    savePattern(art.path("sheet.png"), 40, 30, 9);
    savePattern(art.path("background.png"), 640, 480, 2);
    fs::create_directory(art.root() / "empty");
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        fs::path locked;
    };
    const Case cases[] = {
        {"sheets add", {"sheets", "add", data.root().string(), "sheet.png"}, data.root()},
        {"sheets replace", {"sheets", "replace", data.root().string(), "1", "sheet.png"}, data.root()},
        {"sheets remove",
         {"sheets", "remove", data.root().string(), std::to_string(sheetsBefore - 1)},
         data.root()},
        {"background", {"background", data.root().string(), "background.png"}, data.root()},
        {"new", {"new", (art.root() / "empty").string()}, art.root() / "empty"},
        {"export", {"export", data.root().string(), "--out", art.path("atlas.png")}, art.root()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dataBefore = filesOf(data.root());
        const auto artBefore = filesOf(art.root());
        const FolderLock held(c.locked, 0ms);
        ASSERT_FALSE(held.busy());
        auto run = start(c.arguments, "run.out", {{"PARTSPRITE_LOCK_WAIT", "1"}});
        EXPECT_EQ(run->waitFor(runBound), 2);
        const std::string said = test::readFile(art.path("run.out"));
        EXPECT_NE(said.find(c.locked.string() + " is being changed by another program"), std::string::npos)
            << said;
        EXPECT_NE(said.find("nothing was written"), std::string::npos) << said;
        EXPECT_EQ(filesOf(data.root()), dataBefore);
        auto artNow = filesOf(art.root());
        artNow.erase("run.out");
        auto artThen = artBefore;
        artThen.erase("run.out");
        EXPECT_EQ(artNow, artThen);
        EXPECT_TRUE(fs::is_empty(art.root() / "empty"));
    }
}

// A run stopped by the user removes what it had staged before it ends, and leaves the old files
// or the whole new ones.
TEST_F(ConcurrentChange, AnInterruptedAddOrExportLeavesNoTemporary) {
    savePattern(art.path("big.png"), 2500, 2500, 7);
    const auto originalData = test::readFile(data.path("data.dat"));
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        fs::path staged;
    };
    const Case commands[] = {
        {"sheets add", {"sheets", "add", data.root().string(), "big.png"}, data.root()},
        {"export", {"export", data.root().string(), "--out", "atlas.png"}, art.root()},
    };
    for (const Case& c : commands) {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(std::string(c.what) + ", signal " + std::to_string(signal));
            // A run that ends before its staging is seen is tried again: how fast it is decides
            // nothing.
            bool interrupted = false;
            for (int attempt = 0; attempt < 5 && !interrupted; ++attempt) {
                auto run = start(c.arguments, "run.out");
                if (!waitForTemporary(*run, c.staged)) {
                    continue;
                }
                interrupted = true;
                // To its process group, as a terminal sends it, so that a reader it started is
                // stopped too.
                ::kill(-run->pid(), signal);
                const std::optional<int> status = run->waitFor(runBound);
                ASSERT_TRUE(status.has_value());
                // It ends by the signal, or had just finished when the signal came.
                EXPECT_TRUE(*status == 128 + signal || *status == 0) << *status;
            }
            EXPECT_TRUE(interrupted) << "every run ended before it staged a file";
            EXPECT_EQ(temporariesIn(data.root()), std::vector<std::string>{});
            EXPECT_EQ(temporariesIn(art.root()), std::vector<std::string>{});
            const std::size_t now = entries().size();
            EXPECT_TRUE(now == sheetsBefore || now == sheetsBefore + 1) << now;
            if (fs::exists(art.root() / "atlas.png")) {
                expectOnePair(art.root());
            }
            // The next case starts from the sample's folder again.
            data.write("data.dat", originalData);
            fs::remove(art.root() / "atlas.png");
            fs::remove(art.root() / "atlas.json");
        }
    }
}

// A run killed outright cannot clean up; the next run in the folder removes what it left, once it
// is old enough that no live run can be about to claim it.
TEST_F(ConcurrentChange, WhatAKilledRunLeftIsSweptByTheNextRun) {
    savePattern(art.path("big.png"), 2500, 2500, 11);
    savePattern(art.path("sheet.png"), 40, 30, 9);
    std::vector<std::string> left;
    for (int attempt = 0; attempt < 5 && left.empty(); ++attempt) {
        auto run = start({"sheets", "add", data.root().string(), "big.png"}, "run.out");
        if (waitForTemporary(*run, data.root())) {
            ::kill(-run->pid(), SIGKILL);
            ASSERT_TRUE(run->waitFor(runBound).has_value());
            left = temporariesIn(data.root());
        }
    }
    ASSERT_FALSE(left.empty()) << "no run was killed while it had a file staged";
    for (const std::string& name : left) {
        fs::last_write_time(data.root() / name, fs::file_time_type::clock::now() - std::chrono::minutes(2));
    }
    auto next = start({"sheets", "add", data.root().string(), "sheet.png"}, "next.out");
    EXPECT_EQ(next->waitFor(runBound), 0) << test::readFile(art.path("next.out"));
    EXPECT_EQ(temporariesIn(data.root()), std::vector<std::string>{});
}

} // namespace
} // namespace partsprite
