// The check of variants.txt, run as users run it: the built tool in a folder of fixture files, each
// finding at the place of the field it is about, the colours looked for in the sample's pictures
// (the legs, part 1, are in the trousers' #3e60b2, the torso, part 2, in the shirt's #ec5846).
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

// The build gives the sample folder's path; each case copies its data.dat, so the colour checks
// look through the sample's pictures.
const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

// Sprites 1 to 3 of the five parts.
const std::string sprites = "3,\n1,0,32,32,2,1,0,0,2,8,-40,\n2,0,32,32,1,3,0,0,\n3,0,32,32,1,4,0,0,\n";

// One parametrised case: a variants.txt, what check should report about it, and the exit status
// expected.
struct VariantCheckCase {
    const char* name;
    std::string variants;
    std::vector<test::ExpectedFinding> findings;
    // In the cases below, 1 goes with any finding of severity error and 0 with warnings or none.
    int status;
};

// Google Test prints a parameter with this overload, so a failing case is named by its label
// instead of by its whole file text.
void PrintTo(const VariantCheckCase& c, std::ostream* out) {
    *out << c.name;
}

// Empty fixture: the cases come from INSTANTIATE_TEST_SUITE_P below, and GetParam hands each one
// to the test body.
class VariantCheckCases : public ::testing::TestWithParam<VariantCheckCase> {};

// Each case gets a new folder, so no variants.txt or tool output from an earlier case is left in
// it.
TEST_P(VariantCheckCases, ReportsAtThePlaceWhereItHappens) {
    const VariantCheckCase& c = GetParam();
    FixtureFolder folder;
    // The catalogue and sprites are the same for every case, so only variants.txt changes what
    // check reports.
    folder.write("charparts.txt", test::fiveParts());
    folder.write("sprits.txt", sprites);
    folder.write("variants.txt", c.variants);
    std::filesystem::copy_file(sampleData / "data.dat", folder.root() / "data.dat");

    const test::ToolRun run = runTool({"check"}, folder.root());
    // Streaming the whole output shows every finding the tool gave when the status is not the one
    // expected.
    EXPECT_EQ(run.status, c.status) << run.output;
    // The findings are compared against the output lines that runTool split.
    test::expectFindings(run, c.findings);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Tool, VariantCheckCases, ::testing::Values(
    VariantCheckCase{"sound variants of every kind",
        "3,\nblue\n0,0,\n2,\n#ec5846 #2040c0\n#3E60B2 #000000\n2,2,1,\nskin\n0,2,1,5,5,1,\n0,\n0,\nleft\n1,0,\n0,\n0,\n", {}, 0},
    VariantCheckCase{"no variants", "0,\n", {}, 0},
    VariantCheckCase{"names that join variants or part their frames", "2,\nhat+red\n0,0,\n0,\n0,\nwalk/left\n1,0,\n0,\n0,\n",
        {{"variants.txt:2:1", "error", "the variant name 'hat+red' holds a '+' or a '/': '+' joins variants on the command line and '/' parts an animation's name from its variant's in an export, so no command can name it"},
         {"variants.txt:6:1", "error", "the variant name 'walk/left' holds a '+' or a '/'"}}, 1},
    VariantCheckCase{"a name given three times", "3,\nleft\n1,0,\n0,\n0,\nleft\n0,0,\n0,\n0,\nleft\n1,0,\n0,\n0,\n",
        {{"variants.txt:2:1", "warning", "the variant name left is given again by record 2, which every look-up by name finds instead, so this record is never used"},
         {"variants.txt:6:1", "warning", "the variant name left is given again by record 3"}}, 0},
    VariantCheckCase{"parts the catalogue does not hold", "1,\nskin\n0,2,1,9,8,2,\n1,\n#ec5846 #000000\n2,2,7,\n",
        {{"variants.txt:3:7", "error", "substitution 1 draws part 9, which the catalogue does not hold: the slot draws the default part, as a missing part draws"},
         {"variants.txt:3:9", "error", "substitution 2 replaces part 8, which the catalogue does not hold: no slot draws it, so it replaces nothing"},
         {"variants.txt:6:5", "error", "the catalogue holds no part 7 to recolour: no slot draws it"}}, 1},
    VariantCheckCase{"colour words that are not #rrggbb", "1,\nred\n0,0,\n3,\nred #ec5846\n#3e60b2 #12345\n#ec5846 #ec58467\n0,\n",
        {{"variants.txt:5:1", "error", "the colour 'red' is not #rrggbb (# and six hexadecimal digits): drawing passes the pair over"},
         {"variants.txt:6:9", "error", "the colour '#12345' is not #rrggbb"},
         {"variants.txt:7:9", "error", "the colour '#ec58467' is not #rrggbb"}}, 1},
    VariantCheckCase{"colours no picture holds", "2,\nnone\n0,0,\n1,\n#a03020 #000000\n0,\nlegs\n0,0,\n2,\n#ec5846 #000000\n#3e60b2 #000000\n1,1,\n",
        {{"variants.txt:5:1", "warning", "no part's picture holds the colour #a03020: the pair changes nothing"},
         {"variants.txt:10:1", "warning", "no picture of the parts recoloured holds the colour #ec5846: the pair changes nothing"}}, 0},
    VariantCheckCase{"the mask colour", "1,\nmask\n0,0,\n2,\n#FF00FF #000000\n#ec5846 #ff00ff\n0,\n",
        {{"variants.txt:5:1", "error", "the colour #FF00FF is the mask colour, which drawing leaves out and no variant recolours: the pair does nothing"},
         {"variants.txt:6:9", "warning", "the pixels of #ec5846 are drawn in the mask colour #ff00ff, which drawing leaves out: they vanish"}}, 1},
    VariantCheckCase{"a part and a colour given twice in one variant", "1,\ntwice\n0,2,1,2,1,3,\n2,\n#ec5846 #000000\n#EC5846 #ffffff\n0,\n",
        {{"variants.txt:3:5", "warning", "part 1 is replaced again by substitution 2, which is used instead"},
         {"variants.txt:5:1", "warning", "the colour #ec5846 is mapped again by colour pair 2, which is used instead"}}, 0},
    VariantCheckCase{"an odd mirror flag and negative counts", "1,\nodd\n-1,-2,\n-3,\n-4,\n",
        {{"variants.txt:3:1", "warning", "the mirror flag -1 is neither 0 nor 1: the variant mirrors the figure as 1 does"},
         {"variants.txt:3:4", "warning", "the substitution count -2 is negative: the variant holds none"},
         {"variants.txt:4:1", "warning", "the colour pair count -3 is negative: the variant holds none"},
         {"variants.txt:5:1", "warning", "the recoloured part count -4 is negative: the variant holds none"}}, 0},
    VariantCheckCase{"a count above the records", "2,\nleft\n1,0,\n0,\n0,\n",
        {{"variants.txt:6:1", "error", "the count on line 1 says 2, but the file holds 1 record: the load makes 1 more from the values read last, each named '' with the mirror flag 0, 0 substitutions, 0 colour pairs and 0 parts recoloured"}}, 1},
    // The second pair takes the counts that follow for its parts, and the file ends before them.
    VariantCheckCase{"a substitution count above the pairs", "1,\nskin\n0,2,1,5,\n0,\n0,\n",
        {{"variants.txt:6:1", "error", "the file ends inside record 1, where the colour pair count is due: it and the rest of the record take the value read last into their holding variable (0)"}}, 1}));
// clang-format on

TEST(VariantCheck, AnUnreadableVariantsFileIsAReadError) {
    // The catalogue, sprites and data are the ones the cases use, so only the unreadable variants
    // file can make the read fail.
    FixtureFolder folder;
    folder.write("charparts.txt", test::fiveParts());
    folder.write("sprits.txt", sprites);
    // A directory under the file's name makes the path exist yet leaves nothing to read as a file.
    std::filesystem::create_directory(folder.root() / "variants.txt");
    std::filesystem::copy_file(sampleData / "data.dat", folder.root() / "data.dat");

    const test::ToolRun run = runTool({"check"}, folder.root());
    // Status 2 here, where a file with error findings gives 1, keeps a failed read apart from a
    // file read with errors.
    EXPECT_EQ(run.status, 2) << run.output;
    // The phrase and the file name are looked for apart, so the words around them can change
    // without breaking the test.
    EXPECT_NE(run.output.find("cannot read"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("variants.txt"), std::string::npos) << run.output;
}

} // namespace
} // namespace partsprite
