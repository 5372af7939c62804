// The check command run as users run it: the built tool in a folder of fixture files, its output
// lines and exit status compared with what each kind of damage must give.
#include "app/DatafileWalk.h"
#include "support/ChildProcess.h"
#include "support/FixtureFolder.h"
#include "tool/CheckFindings.h"
#include "tool/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace partsprite {
namespace {

using test::FixtureFolder;
using test::runTool;

// Folder paths come from the macros PARTSPRITE_SAMPLE_DATA and PARTSPRITE_TOOL_FIXTURES; a case
// with no datafile of its own copies the sample's data.dat.
const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;
const std::filesystem::path fixtureData = PARTSPRITE_TOOL_FIXTURES;

// Five parts on the sample's sheet 3, and sprite 1 built of parts 1 and 2.
const std::string parts = test::fiveParts();
// Read field by field as the findings below name them: the count 1, then sprite id 1, header
// values 0, 32 and 32, part count 2, part 1 at offset (0, 0) and part 2 at (8, -40).
const std::string sprites = "1,\n1,0,32,32,2,1,0,0,2,8,-40,\n";

// `text` with its first `from` replaced by `to`.
std::string changed(std::string text, const std::string& from, const std::string& to) {
    // Only the first occurrence is replaced, so each `from` in the cases carries enough context to
    // pick one place, as '32,32,\nhead' picks the end of the line before the head's name.
    const std::size_t at = text.find(from);
    // A `from` that is missing fails the test yet leaves the text as it was, so the remaining
    // values still build.
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

using Expected = test::ExpectedFinding;

// One parameter of CheckCases: the catalogue and sprite list written into the case's folder, the
// expected findings in print order, and the exit status, which here is 1 when any error is
// expected and 0 for warnings alone.
struct CheckCase {
    const char* name;
    std::string parts;
    std::string sprites;
    // nullptr takes the sample's data.dat; otherwise a file name under the fixtures folder, such
    // as extra.dat or nobackground.dat.
    const char* dataFile; // in the fixture datafiles' folder, or the sample's
    std::vector<Expected> findings;
    int status;
};

// gtest calls this overload to print a parameter, so a failing case is shown by its name rather
// than as raw bytes.
void PrintTo(const CheckCase& checkCase, std::ostream* out) {
    *out << checkCase.name;
}

class CheckCases : public ::testing::TestWithParam<CheckCase> {};

// The three file names are the ones check reads from its working directory when run with no paths,
// so the folder alone steers the run.
TEST_P(CheckCases, ReportsWhatTheLoaderMakesOfTheFilesAtThePlaceWhereItHappens) {
    const CheckCase& c = GetParam();
    FixtureFolder folder;
    folder.write("charparts.txt", c.parts);
    folder.write("sprits.txt", c.sprites);
    // A missing source file makes copy_file throw, and the case fails there instead of checking
    // against the wrong datafile.
    const std::filesystem::path data =
        c.dataFile == nullptr ? sampleData / "data.dat" : fixtureData / c.dataFile;
    std::filesystem::copy_file(data, folder.root() / "data.dat");

    // The tool runs with the case folder as its working directory; its output comes back whole in
    // run.output and by line in run.lines.
    const test::ToolRun run = runTool({"check"}, folder.root());
    // The output is printed on a mismatch, since a wrong status alone says nothing of the cause.
    EXPECT_EQ(run.status, c.status) << run.output;
    // The count of lines is checked before their text, so an extra or missing finding stops the
    // comparison.
    test::expectFindings(run, c.findings);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Tool, CheckCases, ::testing::Values(
    CheckCase{"sound files", parts, sprites, nullptr, {}, 0},
    CheckCase{"missing separator eats the first character of a name",
        changed(parts, "32,32,\nhead", "32,32\nhead"), sprites, nullptr,
        {{"charparts.txt:6:1", "error", "missing ',' after the height: the separator read takes 'h', the first character of the name, which then reads as 'ead'"}}, 1},
    CheckCase{"missing separator takes a one-digit number whole", parts,
        changed(sprites, "2,1,0,0,", "2,1 0,0,"), nullptr,
        {{"sprits.txt:2:15", "error", "takes '0', all of the token meant as the x offset of part 1"},
         {"sprits.txt:2:16", "error", "expected a number for the x offset of part 1, found ',0,2,8,-40,'"}}, 1},
    CheckCase{"not a number: later fields keep the holding value",
        changed(parts, "5,3,4,0,", "5,3,4,x,"), sprites, nullptr,
        {{"charparts.txt:11:7", "error", "found 'x,32,32,': from here on every read fails: the row and every later number of the file keep the value read last into their holding variable (here 4)"}}, 1},
    CheckCase{"number outside its kind's range", parts,
        changed(sprites, "8,-40,", "8,-2147483649,"), nullptr,
        {{"sprits.txt:2:23", "error", "the y offset -2147483649 of part 2 is outside the range of a signed number"}}, 1},
    CheckCase{"value cut to 16 bits", parts, changed(sprites, "1,0,32,", "1,65536,32,"), nullptr,
        {{"sprits.txt:2:3", "warning", "the first header value 65536 is kept as 0"}}, 0},
    CheckCase{"count larger than the records: padding records",
        changed(parts, "5,\n", "7,\n"), sprites, nullptr,
        {{"charparts.txt:12:1", "error", "the count on line 1 says 7, but the file holds 5 records: the load makes 2 more from the values read last, each with an empty name, id 32, sheet index 32, column 32, row 32, width 32 and height 32"}}, 1},
    CheckCase{"a damaged count asks for billions of records, and the check still ends",
        changed(parts, "5,\n", "2147483647,\n"), changed(sprites, "1,\n", "4294967295,\n"), nullptr,
        {{"charparts.txt:12:1", "error", "the load makes 2147483642 more"},
         {"sprits.txt:3:1", "error", "the load makes 2147483646 more from the values read last, each with id 2, header values 2, 2 and 2 and 2 parts, each part 2 at offset (-40, -40)"}}, 1},
    CheckCase{"count smaller than the records: ignored records",
        changed(parts, "5,\n", "4,\n"), sprites, nullptr,
        {{"charparts.txt:10:1", "error", "the count on line 1 says 4, so the load stops here and ignores the 1 record that follows (id 5)"},
         {"sprits.txt:2:1", "error", "swaps part 1 of sprite 1 for part 5, which is not in the catalogue"}}, 1},
    CheckCase{"part count above 10", parts,
        "1,\n1,0,32,32,11,1,0,0,2,8,-40,3,0,0,3,0,0,3,0,0,3,0,0,3,0,0,3,0,0,3,0,0,3,0,0,4,0,0,\n", nullptr,
        {{"sprits.txt:2:11", "error", "a sprite holds at most 10 parts, but the part count is 11: the load reads all 11 parts and keeps the first 10"}}, 1},
    CheckCase{"text after the last record", parts, sprites + "2,\n", nullptr,
        {{"sprits.txt:3:1", "warning", "text after the last record is ignored: '2,'"}}, 0},
    CheckCase{"a name that is a number: the record is shifted by an empty name",
        changed(parts, "stride\n", "\n"), sprites, nullptr,
        {{"charparts.txt:11:1", "error", "the name '5,3,4,0,32,32,' is a line of numbers"},
         {"charparts.txt:12:1", "error", "the file ends inside record 5, where the id is due"},
         {"sprits.txt:2:1", "error", "for part 5, which is not in the catalogue"}}, 1},
    CheckCase{"part id missing from the catalogue", parts, changed(sprites, "2,8,-40", "9,8,-40"), nullptr,
        {{"sprits.txt:2:19", "error", "part 9 is not in the catalogue: every assembly of this sprite pauses one second"}}, 1},
    CheckCase{"the last separator missing at the end costs nothing, and the record is still checked", parts,
        "1,\n1,0,32,32,2,1,0,0,9,8,-40", nullptr,
        {{"sprits.txt:2:19", "error", "part 9 is not in the catalogue"}}, 1},
    CheckCase{"duplicate ids: the later record wins", changed(parts, "4,3,3,", "2,3,3,"), sprites, nullptr,
        {{"charparts.txt:5:1", "warning", "part id 2 is given again by record 4, which every lookup finds instead"}}, 0},
    // The ids a repeat is told by come from a plain load when the catalogue reads whole, from an
    // observed one when a read fails, as a count past the records makes the reads do.
    CheckCase{"duplicate ids in a catalogue whose count asks for two records more",
        changed(changed(parts, "4,3,3,", "2,3,3,"), "5,\n", "7,\n"), sprites, nullptr,
        {{"charparts.txt:5:1", "warning", "part id 2 is given again by record 4, which every lookup finds instead"},
         {"charparts.txt:12:1", "error", "the count on line 1 says 7, but the file holds 5 records"}}, 1},
    CheckCase{"duplicate ids in a catalogue whose count asks for billions of records",
        changed(changed(parts, "4,3,3,", "2,3,3,"), "5,\n", "2147483647,\n"), sprites, nullptr,
        {{"charparts.txt:5:1", "warning", "part id 2 is given again by record 4, which every lookup finds instead"},
         {"charparts.txt:12:1", "error", "the load makes 2147483642 more"}}, 1},
    CheckCase{"no sprite 1", parts, changed(sprites, "\n1,0,", "\n2,0,"), nullptr,
        {{"sprits.txt:1:1", "error", "no sprite has the id 1: the program shows sprite 1, and without it every frame pauses one second"},
         {"sprits.txt:2:1", "warning", "sprite 2 is never assembled"}}, 1},
    CheckCase{"sheet index that names no entry", changed(parts, "2,3,1,", "2,9,1,"), sprites, nullptr,
        {{"charparts.txt:5:3", "error", "sheet index 9 names no entry: data.dat holds entries 0 to 4"}}, 1},
    CheckCase{"sheet index that names an entry that is not a bitmap", changed(parts, "2,3,1,", "2,5,1,"), sprites,
        "extra.dat", {{"charparts.txt:5:3", "error", "entry 5 of data.dat is not a bitmap (its type is DATA)"}}, 1},
    CheckCase{"cell outside its sheet", changed(parts, "2,3,1,0,", "2,3,1,2,"), sprites, nullptr,
        {{"charparts.txt:5:5", "error", "the cell of 32x32 at (32, 64) reaches outside entry 3, which is 160x64"}}, 1},
    CheckCase{"sprite 1 without part 1 or 5: the animation does nothing", parts,
        changed(sprites, "2,1,0,0,2,", "2,2,0,0,3,"), nullptr,
        {{"sprits.txt:2:1", "warning", "sprite 1 holds neither part 1 nor part 5"}}, 0},
    CheckCase{"the animation's pair of parts with cells of two sizes", changed(parts, "5,3,4,0,32,32,", "5,3,4,0,32,48,"),
        sprites, nullptr,
        {{"sprits.txt:2:1", "warning", "swaps part 1 (32x32) and part 5 (32x48) in slot 0 of sprite 1, but their cells differ in size: the figure jumps at every swap"}}, 0},
    CheckCase{"the pair differs in width, and sprite 1 holds part 5 alone",
        changed(parts, "1,3,0,0,32,32,", "1,3,0,0,16,32,"), changed(sprites, "2,1,0,0,2,", "2,2,0,0,5,"), nullptr,
        {{"sprits.txt:2:1", "warning", "swaps part 1 (16x32) and part 5 (32x32) in slot 1 of sprite 1"}}, 0},
    CheckCase{"a separator other than a comma", parts, changed(sprites, "8,-40", "8;-40"), nullptr,
        {{"sprits.txt:2:22", "warning", "';' serves as the separator after the x offset of part 2"}}, 0},
    CheckCase{"an empty sprite list", parts, "", nullptr,
        {{"sprits.txt:1:1", "warning", "the file holds no count"},
         {"sprits.txt:1:1", "error", "no sprite has the id 1"}}, 1},
    CheckCase{"a datafile without a background", "1,\nlegs\n1,3,0,0,32,32,\n", sprites, "nobackground.dat",
        {{"charparts.txt:3:3", "error", "sheet index 3 names no entry: data.dat holds entries 0 to 0"},
         {"sprits.txt:2:1", "error", "for part 5, which is not in the catalogue"},
         {"sprits.txt:2:19", "error", "part 2 is not in the catalogue"},
         {"data.dat", "error", "entry 0 is not a bitmap"}}, 1}),
    [](const ::testing::TestParamInfo<CheckCase>& param) {
        // Turns the case's sentence into a test name; gtest accepts only letters, digits and
        // underscores there, so every other character, spaces and commas included, becomes '_',
        // and 'sound files' gives sound_files.
        std::string name = param.param.name;
        for (char& c : name) {
            // The cast to unsigned char keeps std::isalnum defined for bytes a signed char would
            // hold as negative.
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    });
// clang-format on

TEST(Tool, CheckFindsNothingInTheBundledData) {
    // The sample folder is both the argument and the working directory; a clean run prints only
    // the summary, with the plural used for zero.
    const test::ToolRun run = runTool({"check", sampleData.string()}, sampleData);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "0 errors, 0 warnings\n");
}

// Each file is named by its own option, in both the spaced and the '=' spelling, so the folder
// argument /nonexistent serves no file, yet the run still reaches its findings.
TEST(Tool, CheckTakesEachFileByNameAndNamesThemInItsFindings) {
    FixtureFolder folder;
    folder.write("cat.txt", changed(parts, "2,3,1,", "2,9,1,"));
    folder.write("list.txt", changed(sprites, "1,0,32,", "1,65536,32,"));
    const test::ToolRun run =
        runTool({"check", "/nonexistent", "--parts", "cat.txt", "--sprite-list=list.txt", "--data",
                 (sampleData / "data.dat").string()},
                folder.root());
    EXPECT_EQ(run.status, 1) << run.output;
    // Two findings, the sheet index 9 error in cat.txt and the 65536 warning in list.txt, then the
    // summary.
    ASSERT_EQ(run.lines.size(), 3u) << run.output;
    // rfind(prefix, 0) == 0 is a starts-with test: the findings carry the file names as given on
    // the command line.
    EXPECT_EQ(run.lines[0].rfind("cat.txt:5:3: error: ", 0), 0u) << run.lines[0];
    EXPECT_EQ(run.lines[1].rfind("list.txt:2:3: warning: ", 0), 0u) << run.lines[1];
}

// Status 2 stands apart from 1: a file could not be read at all, and the single line names the
// file and why.
TEST(Tool, FilesThatCannotBeReadAreNamedWithTheReasonAndGiveStatus2) {
    FixtureFolder folder;
    folder.write("charparts.txt", parts);
    // A folder in place of sprits.txt gives the 'it is a folder' reason rather than 'no such
    // file'.
    std::filesystem::create_directory(folder.root() / "sprits.txt");
    // data.dat is broken too, yet only sprits.txt is named: the output is that one line, so a text
    // file's problem is told before the datafile's and alone.
    folder.write("data.dat", "not a datafile\n");
    const test::ToolRun run = runTool({"check"}, folder.root());
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_EQ(run.output, "partsprite-tool check: cannot read sprits.txt: it is a folder, not a file\n");

    // remove deletes the now empty folder as it would a file; without charparts.txt the next run
    // names that file in turn.
    std::filesystem::remove(folder.root() / "sprits.txt");
    std::filesystem::remove(folder.root() / "charparts.txt");
    folder.write("sprits.txt", sprites);
    const test::ToolRun missing = runTool({"check"}, folder.root());
    EXPECT_EQ(missing.status, 2) << missing.output;
    EXPECT_EQ(missing.output, "partsprite-tool check: cannot read charparts.txt: no such file\n");

    // With both text files back, the unreadable datafile is the first problem left.
    folder.write("charparts.txt", parts);
    const test::ToolRun damaged = runTool({"check"}, folder.root());
    EXPECT_EQ(damaged.status, 2) << damaged.output;
    EXPECT_EQ(damaged.output, "partsprite-tool check: cannot read data.dat: not an Allegro datafile\n");

    // Most truncated datafiles crash the library's reader, and the rest read as zeros where the
    // data is missing; the tool must survive to say so, with the cause the program gives.
    const std::string whole = test::readFile(sampleData / "data.dat");
    // 0 stands for a fixed 300 bytes, not an empty file; the others are whole percentages by
    // integer division, so 99 of a 1000-byte file keeps 990.
    for (const std::size_t percent : {0u, 25u, 50u, 75u, 99u}) {
        const std::size_t length = percent == 0 ? 300 : whole.size() * percent / 100;
        SCOPED_TRACE("data.dat cut to " + std::to_string(length) + " bytes");
        const std::string cut = folder.write("data.dat", whole.substr(0, length));
        // The expected cause comes from DatafileWalk::problem on the same cut file, so the tool's
        // message is held to that wording rather than to fixed text.
        const std::string cause = DatafileWalk::problem(cut.c_str());
        // Each length must read as cut short, or the comparison below would test some other
        // failure.
        ASSERT_EQ(cause.rfind("cut short: ", 0), 0u) << cause;
        const test::ToolRun truncated = runTool({"check"}, folder.root());
        EXPECT_EQ(truncated.status, 2) << truncated.output;
        EXPECT_EQ(truncated.output, "partsprite-tool check: cannot read data.dat: " + cause + "\n");
    }
}

// Builds the JSON the tool must print from the text run's own lines, so the two formats are
// compared finding by finding.
TEST(Tool, JsonGivesTheSameFindingsAsTheLines) {
    FixtureFolder folder;
    // Three findings: the missing separator before head, the duplicate id 2, and the ';' separator
    // in the sprite list.
    folder.write("charparts.txt", changed(changed(parts, "32,32,\nhead", "32,32\nhead"), "4,3,3,", "2,3,3,"));
    folder.write("sprits.txt", changed(sprites, "8,-40", "8;-40"));
    std::filesystem::copy_file(sampleData / "data.dat", folder.root() / "data.dat");
    const test::ToolRun lines = runTool({"check"}, folder.root());
    const test::ToolRun json = runTool({"check", "--format", "json"}, folder.root());
    EXPECT_EQ(json.status, lines.status);
    // Three findings and the summary; the summary has no counterpart in the JSON.
    ASSERT_EQ(lines.lines.size(), 4u) << lines.output;

    std::string expected = "[";
    for (std::size_t i = 0; i + 1 < lines.lines.size(); ++i) {
        // FILE:LINE:COLUMN: SEVERITY: MESSAGE, with no colon in the file names here.
        const std::string& line = lines.lines[i];
        // For "sprits.txt:2:22: warning: ';' serves ...", a is 10, b is 12 and c is 15, the colons
        // after file, line and column.
        const std::size_t a = line.find(':');
        const std::size_t b = line.find(':', a + 1);
        const std::size_t c = line.find(':', b + 1);
        // The search starts at c + 2, past the ': ' after the column, so d finds the one after the
        // severity: 24 in the example, leaving 'warning' as severity and the message from 26.
        const std::size_t d = line.find(": ", c + 2);
        std::string message;
        // Only double quotes and backslashes are escaped; every other character goes through as it
        // is.
        for (const char ch : line.substr(d + 2)) {
            message += ch == '"' || ch == '\\' ? std::string("\\") + ch : std::string(1, ch);
        }
        // The first object follows the '[' on a new line indented by two spaces, later ones follow
        // a comma; line and column go in as bare numbers.
        expected += std::string(i == 0 ? "\n  " : ",\n  ") + "{\"file\": \"" + line.substr(0, a) +
                    "\", \"line\": " + line.substr(a + 1, b - a - 1) +
                    ", \"column\": " + line.substr(b + 1, c - b - 1) + ", \"severity\": \"" +
                    line.substr(c + 2, d - c - 2) + "\", \"message\": \"" + message + "\"}";
    }
    // The closing bracket stands on its own line, followed by a newline.
    expected += "\n]\n";
    EXPECT_EQ(json.output, expected);
}

// Every mistake gives status 2 and exactly two lines: the reason, prefixed by the tool and
// command, and a line beginning 'Try 'partsprite-tool'.
TEST(Tool, CommandLineMistakesExplainThemselvesAndGiveStatus2) {
    FixtureFolder folder;
    struct Case {
        std::vector<std::string> arguments;
        const char* firstLine;
    };
    // Among them, a GIF output without --animate is refused as an unknown format, and --animate
    // refuses PNG, so GIF serves only animations.
    const Case cases[] = {
        {{}, "partsprite-tool: a command is needed: check, render, export, new, sheets or background"},
        {{"draw"}, "partsprite-tool: unknown command 'draw'"},
        {{"check", "--colour"}, "partsprite-tool check: The following argument was not expected: --colour"},
        {{"check", "--format", "xml"}, "partsprite-tool check: unknown format 'xml': use text or json"},
        {{"check", "a", "b"}, "partsprite-tool check: FOLDER: At Most 1 required but received 2"},
        {{"check", "--parts"}, "partsprite-tool check: --parts: 1 required TEXT missing"},
        {{"render", "--out", "x.png"}, "partsprite-tool render: give either --sprite ID or --all"},
        {{"render", "--all", "--sprite", "1", "--out", "x.png"},
         "partsprite-tool render: give either --sprite ID or --all"},
        {{"render", "--sprite", "one", "--out", "x.png"},
         "partsprite-tool render: the sprite id 'one' is not a number"},
        {{"render", "--sprite", "1"}, "partsprite-tool render: --out FILE is needed"},
        {{"render", "--all", "--out", "x.jpg"},
         "partsprite-tool render: cannot tell the picture format of 'x.jpg'"},
        {{"render", "--all", "--animate", "--out", "x.gif"},
         "partsprite-tool render: --animate draws one sprite"},
        {{"render", "--sprite", "1", "--animate", "--out", "x.png"},
         "partsprite-tool render: an animation is written as GIF"},
        {{"render", "--sprite", "1", "--out", "x.gif"},
         "partsprite-tool render: cannot tell the picture format"},
        {{"render", "--diff", "old", "--out", "x.png"},
         "partsprite-tool render: --diff: At least 2 required but received 1"},
        {{"render", "here", "--diff", "old", "new", "--out", "x.png"},
         "partsprite-tool render: --diff compares the two folders it is given"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstLine);
        const test::ToolRun run = runTool(c.arguments, folder.root());
        EXPECT_EQ(run.status, 2);
        ASSERT_EQ(run.lines.size(), 2u) << run.output;
        // Each expected text is a prefix of the first line, so messages with a tail may be given
        // in part.
        EXPECT_EQ(run.lines[0].rfind(c.firstLine, 0), 0u) << run.lines[0];
        EXPECT_EQ(run.lines[1].rfind("Try 'partsprite-tool", 0), 0u) << run.lines[1];
    }
}

// Help exits 0 and its output begins with the usage of what was asked, -h serving as well as
// --help.
TEST(Tool, HelpIsGivenForTheToolAndEachCommand) {
    FixtureFolder folder;
    for (const auto& [arguments, usage] :
         {std::pair{std::vector<std::string>{"--help"}, "Usage: partsprite-tool COMMAND"},
          std::pair{std::vector<std::string>{"check", "--help"}, "Usage: partsprite-tool check [FOLDER]"},
          std::pair{std::vector<std::string>{"render", "-h"}, "Usage: partsprite-tool render [FOLDER]"}}) {
        SCOPED_TRACE(usage);
        const test::ToolRun run = runTool(arguments, folder.root());
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output.rfind(usage, 0), 0u) << run.output;
    }
}

} // namespace
} // namespace partsprite
