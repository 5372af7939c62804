// How the check hands its findings on: in file order, placed by line and column, each as soon as
// nothing still to come can precede it, and written out by the tool the moment it arrives.
#include "folder/DataCheck.h"
#include "folder/FindingReport.h"
#include "folder/FindingWriter.h"
#include "folder/LaterRecords.h"
#include "folder/OrderedFindings.h"
#include "support/FixtureFolder.h"
#include "support/PauseCounter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace partsprite {
namespace {

// The folder holding the sample data.dat, which StreamedCheck uses as its datafile.
const std::filesystem::path sampleData = PARTSPRITE_SAMPLE_DATA;

// Keeps every finding in the order it arrives. After storing one it calls onFinding, so a test can
// act while the check is still running.
class Recorder : public FindingSink {
public:
    void found(const Finding& finding) override {
        findings.push_back(finding);
        // onFinding is empty unless a test sets it.
        if (onFinding) {
            onFinding(finding);
        }
    }
    // "LINE:COLUMN message" of each finding, for comparing with what is expected.
    std::vector<std::string> places() const {
        std::vector<std::string> result;
        for (const Finding& finding : findings) {
            // The tests compare these with rfind(prefix, 0), so a message may carry more text
            // after what is expected.
            result.push_back(std::to_string(finding.line) + ":" + std::to_string(finding.column) + " " +
                             finding.message);
        }
        return result;
    }
    std::vector<Finding> findings;
    std::function<void(const Finding&)> onFinding;
};

TEST(OrderedFindings, HandsOnOnlyWhatComesBeforeTheMarkInFileOrderWithLinesAndColumns) {
    using Order = OrderedFindings::Order;
    // Offsets: a0 b1 \r2 \n3 c4 d5 \n6 e7 f8. Offset 2 is 1:3, 4 is 2:1 and 7 is 3:1. Offset 500,
    // past the end, is placed just after the last byte, at 3:3.
    const std::string text = "ab\r\ncd\nef"; // a carriage return is a column like any byte
    Recorder recorder;
    OrderedFindings found("f.txt", text, recorder);
    found.add(7, Order::records, Finding::Severity::error, "e record", false);
    found.add(7, Order::reading, Finding::Severity::warning, "e read", true);
    found.add(4, Order::shownSprite, Finding::Severity::warning, "c shown", false);
    found.add(4, Order::assembledIds, Finding::Severity::warning, "c ids", false);
    found.add(4, Order::assembledIds, Finding::Severity::warning, "c ids again", false);
    found.add(2, Order::reading, Finding::Severity::error, "cr", true);
    // The mark is exclusive: release(4) hands on only offset 2, and the findings at offset 4 wait.
    found.release(4);
    EXPECT_EQ(recorder.places(), (std::vector<std::string>{"1:3 cr"}));
    // This hands on the three findings at offset 4. At one place they come by Order, not by add
    // order: both assembledIds findings come before shownSprite, and the two keep the order they
    // were added in.
    found.release(7);
    // Added after offset 7 was released, it still comes out, last, because its place is still
    // ahead of every mark.
    found.add(500, Order::reading, Finding::Severity::error, "past the end", true);
    found.releaseAll();
    EXPECT_EQ(recorder.places(),
              (std::vector<std::string>{"1:3 cr", "2:1 c ids", "2:1 c ids again", "2:1 c shown", "3:1 e read",
                                        "3:1 e record", "3:3 past the end"}));
    // Index 4 is "e read" and index 5 is "e record". At offset 7 the reading finding comes first,
    // and each keeps its own fromReading flag.
    EXPECT_TRUE(recorder.findings[4].fromReading);
    EXPECT_FALSE(recorder.findings[5].fromReading);
    EXPECT_EQ(recorder.findings[0].file, "f.txt");
}

// laterOf(record) gives the index of the last record with the same id. It gives nullopt for that
// last record and for any id that never repeats, in whatever order the ids come.
TEST(LaterRecords, NamesTheLastRecordOfEachRepeatedIdWhateverTheOrder) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> ids;
        std::vector<std::optional<std::size_t>> later;
    };
    const Case cases[] = {
        {"ascending, no repeat", {1, 2, 3}, {std::nullopt, std::nullopt, std::nullopt}},
        {"ascending with runs", {1, 1, 2, 5, 5, 5}, {1, std::nullopt, std::nullopt, 5, 5, std::nullopt}},
        {"scattered, negative ids",
         {7, -3, 7, 0, -3, 7},
         {5, 4, 5, std::nullopt, std::nullopt, std::nullopt}},
        {"extremes",
         {2147483647, -2147483647 - 1, 2147483647, -2147483647 - 1},
         {2, 3, std::nullopt, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaterRecords later(c.ids);
        for (std::size_t record = 0; record < c.ids.size(); ++record) {
            EXPECT_EQ(later.laterOf(record), c.later[record]) << record;
        }
    }
}

// Each test writes its own parts and sprite files into a fresh fixture folder, and always reads
// the sample datafile.
class StreamedCheck : public ::testing::Test {
protected:
    StreamedCheck() {
        files.parts = folder.path("charparts.txt");
        files.sprites = folder.path("sprits.txt");
        files.data = (sampleData / "data.dat").string();
    }

    test::PauseCounter noPauses;
    test::FixtureFolder folder;
    DataFiles files;
};

// Findings that the reads, the records' meaning and the datafile give at several places of one
// record, and at one place, come out by place, a read's before the record's.
TEST_F(StreamedCheck, FindingsComeByPlaceWhicheverCheckFindsThem) {
    folder.write("charparts.txt", "3,\na\n1,70000,0,0,32,32,\nb\n1,3,0,0,32,32,\nc\n5,3,1,0,32,32,\n");
    folder.write("sprits.txt", "2,\n1,0,32,32,1,9,0,0,\n2,0,70000,32,1,5,0,0,\n");
    Recorder recorder;
    DataCheck check(files);
    ASSERT_TRUE(check.run(recorder));
    const std::vector<std::string> expected{
        "3:1 part id 1 is given again by record 2", "3:3 the sheet index 70000 is kept as 4464",
        "3:3 sheet index 4464 names no entry",      "2:1 sprite 1 holds neither part 1 nor part 5",
        "2:13 part 9 is not in the catalogue",      "3:5 the second header value 70000 is kept as 4464",
    };
    const std::vector<std::string> places = recorder.places();
    ASSERT_EQ(places.size(), expected.size()) << ::testing::PrintToString(places);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Starts-with check. Findings come grouped by file, parts first, and within a file by
        // place. At 3:3 the read's finding comes before the datafile's.
        EXPECT_EQ(places[i].rfind(expected[i], 0), 0u) << places[i];
    }
    // Findings 0 to 2 come from the parts file and 3 to 5 from the sprite list.
    EXPECT_EQ(recorder.findings[2].file, files.parts);
    EXPECT_EQ(recorder.findings[3].file, files.sprites);
}

// The catalogue's findings are handed on while the check runs, not once it is over: the
// animations, read after them, are the ones the sink put in their place.
TEST_F(StreamedCheck, TheCataloguesFindingsArriveBeforeTheAnimationsAreRead) {
    folder.write("charparts.txt", "2,\nlegs\n1;3,0,0,32,32,\nstride\n5,3,1,0,32,32,\n");
    folder.write("sprits.txt", "1,\n1,0,32,32,1,1,0,0,\n");
    files.animations = folder.write("animations.txt", "1,\nwalk\n1,1,10,\n");
    Recorder recorder;
    // When a parts finding arrives, animations.txt is rewritten so that its frame shows sprite 9,
    // which does not exist. The sprite-9 finding can only appear if the animations are read after
    // that finding was handed on. Had it been held to the end, the original file's sprite 1 would
    // pass, and only one finding would arrive.
    recorder.onFinding = [this](const Finding& finding) {
        if (finding.file == files.parts) {
            folder.write("animations.txt", "1,\nwalk\n1,9,10,\n");
        }
    };
    DataCheck check(files);
    ASSERT_TRUE(check.run(recorder));
    const std::vector<std::string> places = recorder.places();
    ASSERT_EQ(places.size(), 2u) << ::testing::PrintToString(places);
    EXPECT_EQ(places[0].rfind("3:2 ';' serves as the separator after the id", 0), 0u) << places[0];
    EXPECT_NE(places[1].find("frame 1 shows sprite 9, which the sprite list does not hold"),
              std::string::npos)
        << places[1];
}

// The writer's output must equal the report functions' output for the whole list. The text taken
// after the first finding shows that the first was written at once and the second not yet.
TEST(FindingWriter, WritesEachFindingAsItArrivesInTheFormsOfTheReport) {
    const std::vector<Finding> findings{
        {"parts.txt", 3, 7, Finding::Severity::error, "one"},
        {"data.dat", 0, 0, Finding::Severity::warning, "two \"quoted\""},
    };
    for (const bool json : {false, true}) {
        SCOPED_TRACE(json ? "json" : "lines");
        std::ostringstream written;
        FindingWriter writer(written, json ? FindingWriter::Format::json : FindingWriter::Format::lines);
        writer.found(findings[0]);
        const std::string afterFirst = written.str();
        writer.found(findings[1]);
        // finish closes the JSON array, or in the text form adds the summary line, so the text is
        // whole only after it.
        writer.finish();
        std::ostringstream whole;
        if (json) {
            writeFindingJson(findings, whole);
        } else {
            writeFindingLines(findings, whole);
            whole << findingSummary(1, 1) << '\n';
        }
        EXPECT_EQ(written.str(), whole.str());
        EXPECT_NE(afterFirst.find("one"), std::string::npos) << afterFirst;
        EXPECT_EQ(afterFirst.find("two"), std::string::npos) << afterFirst;
        EXPECT_EQ(writer.errors(), 1);
        EXPECT_EQ(writer.warnings(), 1);
    }
    std::ostringstream none;
    // With no findings, finish alone still gives the empty array, "[]\n", just as writeFindingJson
    // does for an empty list.
    FindingWriter empty(none, FindingWriter::Format::json);
    empty.finish();
    EXPECT_EQ(none.str(), "[]\n");
}

} // namespace
} // namespace partsprite
