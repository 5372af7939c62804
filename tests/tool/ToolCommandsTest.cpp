// The table of partsprite-tool's commands as users meet it: every command reached by its name with
// its own help, the tool's help listing them all, mistakes in the command told in the tool's words,
// and the file options meaning the same in every command (the sprite list's old spelling with
// them, for as long as it is kept).
#include "tool/ToolCommands.h"
#include "support/FixtureFolder.h"
#include "tool/ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace partsprite {
namespace {

namespace fs = std::filesystem;
using test::FixtureFolder;
using test::runTool;

const fs::path sampleData = PARTSPRITE_SAMPLE_DATA;

TEST(ToolCommands, EveryCommandGivesItsOwnHelp) {
    FixtureFolder folder;
    // The table is pinned at six commands, the same six that the tool's help list and the
    // missing-command message name below.
    ASSERT_EQ(ToolCommands::all().size(), 6u);
    for (const ToolCommand& command : ToolCommands::all()) {
        for (const char* flag : {"--help", "-h"}) {
            SCOPED_TRACE(std::string(command.name) + " " + flag);
            const test::ToolRun run = runTool({command.name, flag}, folder.root());
            EXPECT_EQ(run.status, 0);
            // rfind with start 0 is a starts-with check: each help opens with a usage line that
            // names its own command.
            EXPECT_EQ(run.output.rfind("Usage: partsprite-tool " + std::string(command.name) + " ", 0), 0u)
                << run.output;
            // The whole output must be exactly the table's text for that command.
            EXPECT_EQ(run.output, command.help());
        }
    }
    // The help follows the command it is given to, also after arguments and a subcommand of its own.
    const std::string sheets = ToolCommands::find("sheets")->help();
    // In the last case, json is taken as the value of --format, and --help still wins over running
    // the check.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"sheets", "add", "--help"},
                                                      {"sheets", "remove", ".", "-h"},
                                                      {"check", ".", "--format", "json", "--help"}}) {
        // The trace names the command and its first argument, for example "sheets add".
        SCOPED_TRACE(arguments.front() + " " + arguments[1]);
        const test::ToolRun run = runTool(arguments, folder.root());
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, ToolCommands::find(arguments.front())->help());
    }
    // A --help that comes before any command gives the tool's help, not the help of the command
    // that follows it.
    EXPECT_EQ(runTool({"--help", "check"}, folder.root()).output, ToolCommands::help());
}

TEST(ToolCommands, TheToolsHelpListsEveryCommandOfTheTable) {
    FixtureFolder folder;
    const test::ToolRun run = runTool({"--help"}, folder.root());
    EXPECT_EQ(run.status, 0);
    // The list is searched as one block between the two headings, so the order of the commands,
    // their wrapping and their spacing all count.
    const std::string list =
        "\nCommands:\n"
        "  check [FOLDER]    report everything the program reads differently from what\n"
        "                    the files seem to mean, and what it will do about it\n"
        "  render [FOLDER]   draw sprites as the program draws them into a picture file,\n"
        "                    animate one as the program does, or compare two folders\n"
        "  export [FOLDER]   write a texture atlas and its JSON for game engines\n"
        "  new FOLDER        make a data folder: data.dat with a background, and empty\n"
        "                    charparts.txt and sprits.txt\n"
        "  sheets FOLDER     list the entries of data.dat, or add, replace or remove\n"
        "                    sheets from picture files (PNG, BMP, PCX, TGA, LBM)\n"
        "  background FOLDER PICTURE\n"
        "                    put a picture in place of the background\n"
        "\nOptions:\n";
    EXPECT_NE(run.output.find(list), std::string::npos) << run.output;
    EXPECT_EQ(run.output.rfind("Usage: partsprite-tool COMMAND [ARGUMENT]...\n", 0), 0u) << run.output;
    for (const std::string& line : run.lines) {
        // Every line of the tool's help must fit in 80 columns.
        EXPECT_LE(line.size(), 80u) << line;
    }
}

TEST(ToolCommands, AMissingOrUnknownCommandIsToldWithTheCommandsThereAre) {
    FixtureFolder folder;
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{}, "partsprite-tool: a command is needed: check, render, export, new, sheets or background"},
        {{"draw"}, "partsprite-tool: unknown command 'draw'"},
        {{"Check"}, "partsprite-tool: unknown command 'Check'"},
        {{"--colour", "check"}, "partsprite-tool: unknown command '--colour'"},
        {{""}, "partsprite-tool: unknown command ''"},
    };
    // Command names match case-sensitively, and an option placed before the command is itself
    // taken as the command's name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const test::ToolRun run = runTool(c.arguments, folder.root());
        EXPECT_EQ(run.status, 2);
        // Each mistake gives exactly two lines, and the second points to the tool's help rather
        // than a command's.
        EXPECT_EQ(run.lines, (std::vector<std::string>{c.message, "Try 'partsprite-tool --help' for more "
                                                                  "information."}));
    }
    // A second command's name is an argument of the first: here the folder check reads.
    const test::ToolRun twice = runTool({"check", "render"}, folder.root());
    EXPECT_EQ(twice.status, 2);
    // Here "render" is taken as the folder, so the first thing the run reports is that it cannot
    // read render/charparts.txt.
    EXPECT_EQ(
        twice.output.rfind("partsprite-tool check: cannot read render/charparts.txt: no such file\n", 0), 0u)
        << twice.output;
}

// The commands that change data.dat tell a wrong number of arguments in their own words.
TEST(ToolCommands, DatafileCommandsTellWhatTheyNeed) {
    FixtureFolder folder;
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"sheets"}, "partsprite-tool sheets: give FOLDER, or add, replace or remove"},
        {{"sheets", "a", "b"}, "partsprite-tool sheets: give FOLDER, or add, replace or remove"},
        {{"sheets", "a", "add", "b", "c.png"},
         "partsprite-tool sheets: give FOLDER, or add, replace or remove"},
        {{"sheets", "add", "."}, "partsprite-tool sheets: add needs FOLDER and at least one PICTURE"},
        {{"sheets", "replace", ".", "1"}, "partsprite-tool sheets: replace needs FOLDER, INDEX and PICTURE"},
        {{"sheets", "replace", ".", "1", "a.png", "b.png"},
         "partsprite-tool sheets: replace needs FOLDER, INDEX and PICTURE"},
        {{"sheets", "remove", "."}, "partsprite-tool sheets: remove needs FOLDER and INDEX"},
        {{"background", "."}, "partsprite-tool background: give FOLDER and PICTURE"},
        {{"background", ".", "a.png", "b.png"}, "partsprite-tool background: give FOLDER and PICTURE"},
        {{"new"}, "partsprite-tool new: give the FOLDER to make"},
        {{"new", "a", "b"}, "partsprite-tool new: unexpected argument 'b'"},
        {{"new", "a", "--colour"}, "partsprite-tool new: unexpected argument '--colour'"},
    };
    // The subcommand must come straight after sheets: "sheets a add ..." is refused as a whole,
    // not read as a folder.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const test::ToolRun run = runTool(c.arguments, folder.root());
        EXPECT_EQ(run.status, 2);
        // Exactly two lines are expected: the command's own message, then its hint.
        ASSERT_EQ(run.lines.size(), 2u) << run.output;
        EXPECT_EQ(run.lines[0], c.message);
        const std::string command = c.arguments.front();
        // The hint names the command's own help, not the tool's.
        EXPECT_EQ(run.lines[1], "Try 'partsprite-tool " + command + " --help' for more information.");
    }
    // No refused run may create anything, not even the folder that new was given.
    EXPECT_TRUE(fs::is_empty(folder.root()));
}

// The sample, but with a sprite list of its own that lacks sprite 1 (which render draws) and names
// a part the catalogue lacks (which stops check and export), and the sample's list beside it as
// list.txt: a command reads the right one exactly when its status says so.
class FileOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& entry : fs::directory_iterator(sampleData)) {
            fs::copy_file(entry.path(), folder.root() / entry.path().filename());
        }
        // The rename comes before the write, so the sample's list survives as list.txt instead of
        // being overwritten.
        fs::rename(folder.path("sprits.txt"), folder.path("list.txt"));
        folder.write("sprits.txt", "1,\n7,0,32,32,1,9,0,0,\n");
    }

    // The arguments are taken by value, so appending options never alters the shared command
    // vectors below.
    test::ToolRun tool(std::vector<std::string> arguments, const std::vector<std::string>& more) {
        arguments.insert(arguments.end(), more.begin(), more.end());
        return runTool(arguments, folder.root());
    }

    FixtureFolder folder;
};

// None of these names a folder, so each run uses the folder that tool() runs it in, and its output
// files land there too, which is where the checks after the loop look.
const std::vector<std::string> checkAll = {"check"};
const std::vector<std::string> renderOne = {"render", "--sprite", "1", "--out", "one.png"};
const std::vector<std::string> exportAll = {"export", "--out", "atlas.png"};

TEST_F(FileOptionsTest, TheSpriteListIsNamedAlikeInEveryCommand) {
    for (const std::vector<std::string>& command : {checkAll, renderOne, exportAll}) {
        SCOPED_TRACE(command.front());
        const test::ToolRun own = tool(command, {});
        // Without a list option the command reads the folder's own sprits.txt and stops with
        // status 1.
        EXPECT_EQ(own.status, 1) << own.output;
        for (const std::vector<std::string>& list : {std::vector<std::string>{"--sprite-list", "list.txt"},
                                                     {"--sprite-list=list.txt"},
                                                     {".", "--sprite-list", "list.txt"}}) {
            SCOPED_TRACE(list.front());
            const test::ToolRun named = tool(command, list);
            EXPECT_EQ(named.status, 0) << named.output;
            // The output must not mention --sprite at all, so no notice about the old spelling and
            // no option error.
            EXPECT_EQ(named.output.find("--sprite"), std::string::npos) << named.output;
        }
    }
    EXPECT_TRUE(fs::exists(folder.path("one.png")));
    // Writing atlas.png is expected to produce atlas.json beside it.
    EXPECT_TRUE(fs::exists(folder.path("atlas.json")));
    // In export --sprites keeps naming sprite ids, never a file.
    const test::ToolRun ids = tool(exportAll, {"--sprites", "list.txt"});
    // A list file given to export's --sprites is a usage error with status 2, not a list.
    EXPECT_EQ(ids.status, 2);
    EXPECT_NE(ids.output.find("the sprite ids 'list.txt' are not numbers"), std::string::npos) << ids.output;
}

TEST_F(FileOptionsTest, TheOldSpellingStillNamesTheListAndSaysOnceThatItWillGo) {
    // Export is left out because there --sprites still names sprite ids.
    for (const std::vector<std::string>& command : {checkAll, renderOne}) {
        SCOPED_TRACE(command.front());
        const std::string notice =
            "partsprite-tool " + command.front() +
            ": --sprites FILE is now --sprite-list FILE; the old spelling will go in a "
            "later release";
        // This run with the new spelling is the baseline each old-spelling run must match.
        const test::ToolRun named = tool(command, {"--sprite-list", "list.txt"});
        for (const std::vector<std::string>& old :
             {std::vector<std::string>{"--sprites", "list.txt"}, {"--sprites=list.txt"}}) {
            SCOPED_TRACE(old.front());
            const test::ToolRun run = tool(command, old);
            EXPECT_EQ(run.status, named.status);
            // The notice appears exactly once, whichever of the two forms is used.
            EXPECT_EQ(std::count(run.lines.begin(), run.lines.end(), notice), 1) << run.output;
            std::vector<std::string> rest = run.lines;
            rest.erase(std::remove(rest.begin(), rest.end(), notice), rest.end());
            // With the notice removed, the output must match the baseline line for line, in order.
            EXPECT_EQ(rest, named.lines);
        }
        // The status is the one the list gives, not one of the spelling's.
        const test::ToolRun own = tool(command, {"--sprites", "sprits.txt"});
        // With the old spelling naming the faulty list, the run still gives status 1, and the
        // notice comes before any finding.
        EXPECT_EQ(own.status, 1) << own.output;
        EXPECT_EQ(own.lines.front(), notice);

        const test::ToolRun both = tool(command, {"--sprites", "list.txt", "--sprite-list", "list.txt"});
        // Giving both spellings is a usage error with status 2 and two lines, whatever the list
        // holds.
        EXPECT_EQ(both.status, 2);
        ASSERT_EQ(both.lines.size(), 2u) << both.output;
        EXPECT_EQ(both.lines[0], "partsprite-tool " + command.front() + ": --sprite-list excludes --sprites");
    }
}

} // namespace
} // namespace partsprite
