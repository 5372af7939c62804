// The check on every prefix of the bundled files: whatever the cut, it ends, and every finding
// stands at a place inside the file it names.
#include "folder/DataCheck.h"
#include "support/ChildProcess.h"
#include "support/FixtureFolder.h"
#include "support/PauseCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace partsprite {
namespace {

const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;
// A datafile of one small entry, so that hundreds of checks stay quick; the sheet findings it
// brings are not what this test looks at.
const std::filesystem::path smallData = std::filesystem::path(PARTSPRITE_TOOL_FIXTURES) / "nobackground.dat";

TEST(CutFiles, TheCheckPlacesEveryFindingInsideTheFileWhereverTheFileIsCut) {
    test::PauseCounter noPauses;
    test::FixtureFolder folder;
    const std::string parts = test::readFile(sampleData / "charparts.txt");
    const std::string sprites = test::readFile(sampleData / "sprits.txt");
    ASSERT_FALSE(parts.empty());
    ASSERT_FALSE(sprites.empty());
    DataFiles files;
    files.parts = folder.path("charparts.txt");
    files.sprites = folder.path("sprits.txt");
    files.data = smallData.string();
    for (const bool cutParts : {true, false}) {
        const std::string& whole = cutParts ? parts : sprites;
        for (std::size_t length = 0; length <= whole.size(); ++length) {
            SCOPED_TRACE((cutParts ? "charparts.txt cut at " : "sprits.txt cut at ") +
                         std::to_string(length));
            const std::string cut = whole.substr(0, length);
            folder.write("charparts.txt", cutParts ? cut : parts);
            folder.write("sprits.txt", cutParts ? sprites : cut);
            DataCheck check(files);
            ASSERT_TRUE(check.run());
            const auto lines = static_cast<std::size_t>(std::count(cut.begin(), cut.end(), '\n')) + 1;
            for (const Finding& finding : check.getFindings()) {
                if (finding.file == (cutParts ? files.parts : files.sprites)) {
                    EXPECT_GE(finding.line, 1u) << finding.message;
                    EXPECT_LE(finding.line, lines) << finding.message;
                }
                EXPECT_FALSE(finding.message.empty());
            }
        }
    }
}

} // namespace
} // namespace partsprite
