// A data.dat replaced on disk while the tool reads it: the bytes walked, tried in a child and
// loaded are the ones read first, so the tool either takes the good file or refuses the cut one,
// and never loads a file it did not check.
#include "support/ChildProcess.h"
#include "support/FixtureFolder.h"
#include "tool/ToolRun.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace partsprite {
namespace {

const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

// A process that puts the good file and the cut one in turn in data.dat's place, each whole by
// a rename, until it is stopped. It ends on the runs' progress alone, never on a clock of its own
// (on a slow machine the runs outlast any such clock), and with the test's process if that ends
// first, so that it never swaps on without end.
class Swapper {
public:
    explicit Swapper(const test::FixtureFolder& folder) {
        const std::string good = folder.path("good.dat");
        const std::string cut = folder.path("cut.dat");
        const std::string next = folder.path("next.dat");
        const std::string target = folder.path("data.dat");
        const pid_t parent = getpid();
        child = fork();
        if (child == 0) {
            if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) {
                _exit(1);
            }
            for (long round = 0;; ++round) {
                const std::string& from = round % 2 == 0 ? cut : good;
                if (link(from.c_str(), next.c_str()) != 0 || rename(next.c_str(), target.c_str()) != 0) {
                    _exit(1);
                }
            }
        }
    }
    Swapper(const Swapper&) = delete;
    Swapper& operator=(const Swapper&) = delete;
    /// Whether it was still swapping.
    bool stop() {
        if (child <= 0) {
            return false;
        }
        int status = 0;
        const bool running = waitpid(child, &status, WNOHANG) == 0;
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        child = -1;
        return running;
    }
    ~Swapper() { stop(); }

private:
    pid_t child = -1;
};

TEST(SwappedDatafile, EveryRunTakesTheGoodFileOrRefusesTheCutOneAndNoneCrashes) {
    test::FixtureFolder folder;
    for (const char* name : {"charparts.txt", "sprits.txt"}) {
        std::filesystem::copy_file(sampleData / name, folder.root() / name);
    }
    const std::string whole = test::readFile(sampleData / "data.dat");
    // The sample is packed as a whole; the library's reader crashes on a cut this early in it.
    folder.write("good.dat", whole);
    folder.write("cut.dat", whole.substr(0, 1000));
    folder.write("data.dat", whole);

    Swapper swapper(folder);
    int good = 0;
    int refused = 0;
    constexpr int rounds = 60;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const bool render = round % 2 == 1;
        const test::ToolRun run = render ? test::runTool({"render", folder.root().string(), "--sprite", "1",
                                                          "--out", folder.path("sprite.png")},
                                                         folder.root())
                                         : test::runTool({"check", folder.root().string()}, folder.root());
        if (run.status == 0) {
            ++good;
            EXPECT_EQ(run.output, render ? "" : "0 errors, 0 warnings\n");
        } else {
            ++refused;
            ASSERT_EQ(run.status, 2) << run.output;
            EXPECT_NE(run.output.find("data.dat: cut short: "), std::string::npos) << run.output;
        }
    }
    EXPECT_TRUE(swapper.stop()) << "the swapper failed to link or rename";
    // Both files were seen, so the runs did fall between the swaps.
    EXPECT_GT(good, 0);
    EXPECT_GT(refused, 0);
}

} // namespace
} // namespace partsprite
