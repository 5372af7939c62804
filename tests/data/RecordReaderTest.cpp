/*
 * Checks RecordReader's reads of signed and unsigned 32-bit numbers, separators and words against
 * a table of texts, each row a sequence of reads with its expected success and result. runSteps
 * drives every read of a row and checks both the returned flag and failed() after it, so the table
 * shows that failure sticks: after one failed read, later reads fail too, numbers keep their 77
 * and words come back as "". The same runner then checks reading a file through fromFile and
 * handing a text on through takeText.
 */
#include "data/RecordReader.h"

#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace partsprite {
namespace {

// One read: 's' signed number, 'u' unsigned number, ',' separator, 'w' word. Numbers are read into
// a destination holding 77 and words into one holding "stale"; `after` is the destination's
// content afterwards (unchecked for separators).
struct Step {
    // One of 's', 'u', ',' or 'w'; any other letter fails the test.
    char read;
    // Also fixes what failed() must report after the read: its negation.
    bool succeeds;
    // Null skips the content check; separator steps always pass null, since they have no
    // destination.
    const char* after;
};

struct ReaderCase {
    const char* name;
    const char* text;
    std::vector<Step> steps;
};

// Lets googletest show a row by its name in failure messages instead of dumping its bytes.
void PrintTo(const ReaderCase& readerCase, std::ostream* out) {
    *out << readerCase.name;
}

// Each step calls the reader named by its letter on a fresh destination, so a value can only come
// from that one read.
void runSteps(RecordReader& reader, const std::vector<Step>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        // Names the step's index and letter, so a failure points at the one read in the row that
        // went wrong.
        SCOPED_TRACE("read " + std::to_string(i) + " '" + step.read + "'");
        bool succeeded = false;
        std::string after;
        switch (step.read) {
        case 's': {
            // The 77 sentinel shows whether a failed read left its destination alone: "77"
            // afterwards means it did.
            std::int32_t value = 77;
            succeeded = reader.readSigned(value);
            after = std::to_string(value);
            break;
        }
        case 'u': {
            std::uint32_t value = 77;
            succeeded = reader.readUnsigned(value);
            after = std::to_string(value);
            break;
        }
        case ',':
            succeeded = reader.readSeparator();
            break;
        case 'w': {
            std::string value = "stale";
            succeeded = reader.readWord(value);
            after = value;
            break;
        }
        default:
            // FAIL() returns from runSteps, so the remaining steps of the row are not run.
            FAIL() << "unknown read";
        }
        EXPECT_EQ(succeeded, step.succeeds);
        // Checking failed() after every step, not just the returned flag, is what shows that a
        // failure stays set for the later reads of the row.
        EXPECT_EQ(reader.failed(), !step.succeeds);
        if (step.after != nullptr) {
            EXPECT_EQ(after, step.after);
        }
    }
}

class RecordReaderCases : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(RecordReaderCases, ReadsAsTheFormatSays) {
    // Each row gets a fresh reader over its own text, so no failure carries over between rows.
    RecordReader reader = RecordReader::fromText(GetParam().text);
    runSteps(reader, GetParam().steps);
}

// clang-format off
const ReaderCase readerCases[] = {
    {"SignsAndLeadingZeros", "+7,007,-0012,-0,+0,",
     {{'s', true, "7"}, {',', true, nullptr}, {'s', true, "7"}, {',', true, nullptr}, {'s', true, "-12"},
      {',', true, nullptr}, {'s', true, "0"}, {',', true, nullptr}, {'s', true, "0"}, {',', true, nullptr}}},
    {"ZerosBeyondAnyWidth", "0000000000000000000000000042,",
     {{'u', true, "42"}, {',', true, nullptr}}},
    {"AnyCharacterIsASeparator", "12;5",
     {{'s', true, "12"}, {',', true, nullptr}, {'s', true, "5"}}},
    {"MinusOneInBothKinds", "-1,-1,",
     {{'s', true, "-1"}, {',', true, nullptr}, {'u', true, "4294967295"}, {',', true, nullptr}}},
    {"SignedLimitsAndOverflow", "2147483647,-2147483648,2147483648,1,",
     {{'s', true, "2147483647"}, {',', true, nullptr}, {'s', true, "-2147483648"}, {',', true, nullptr},
      {'s', false, "77"}, {',', false, nullptr}, {'s', false, "77"}}},
    {"SignedNegativeOverflow", "-2147483649,1,",
     {{'s', false, "77"}, {'s', false, "77"}}},
    {"UnsignedLimitsAndOverflow", "+4294967295,4294967296,1,",
     {{'u', true, "4294967295"}, {',', true, nullptr}, {'u', false, "77"}, {',', false, nullptr},
      {'u', false, "77"}}},
    {"OverflowBeyondSixtyFourBits", "99999999999999999999999,",
     {{'u', false, "77"}}},
    {"CommaIsNeverPartOfANumber", ",5,",
     {{'s', false, "77"}, {',', false, nullptr}, {'s', false, "77"}}},
    {"SignWithoutDigits", "+,5",
     {{'s', false, "77"}, {'s', false, "77"}}},
    {"DoubleSign", "--5",
     {{'s', false, "77"}}},
    {"FailureIsStickyForEveryKind", "x 5, torso",
     {{'s', false, "77"}, {'u', false, "77"}, {',', false, nullptr}, {'w', false, ""}}},
    {"EveryKindOfWhiteSpace", " \t\v\f\r\n7 \r\n,\n8",
     {{'s', true, "7"}, {',', true, nullptr}, {'s', true, "8"}}},
    {"BlankSeparatedNumbersLoseTheirFirstDigit", "10 20 3 4,",
     {{'s', true, "10"}, {',', true, nullptr}, {'s', true, "0"}, {',', true, nullptr}, {'s', true, "4"},
      {',', true, nullptr}, {',', false, nullptr}}},
    {"NumberEndsAtTheFirstOtherCharacter", "12abc def",
     {{'s', true, "12"}, {',', true, nullptr}, {'w', true, "bc"}, {'w', true, "def"}}},
    {"WordKeepsCommasAndStopsAtCarriageReturn", "left,arm\r\n1,\r\n",
     {{'w', true, "left,arm"}, {'s', true, "1"}, {',', true, nullptr}, {'w', false, ""}}},
    {"WordAtTheEndIsDeliveredAndTheNextReadFails", "  torso",
     {{'w', true, "torso"}, {'w', false, ""}, {'s', false, "77"}}},
    {"NumberAtTheEndIsDeliveredAndTheNextReadFails", "42",
     {{'u', true, "42"}, {',', false, nullptr}, {'u', false, "77"}}},
    {"EmptyText", "",
     {{'s', false, "77"}, {'w', false, ""}}},
    {"WhiteSpaceOnly", " \r\n ",
     {{'w', false, ""}, {',', false, nullptr}}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, RecordReaderCases, ::testing::ValuesIn(readerCases),
                         [](const ::testing::TestParamInfo<ReaderCase>& tested) {
                             // googletest requires these names to be unique and made of letters,
                             // digits and underscores, which each row's name must keep.
                             return tested.param.name;
                         });

TEST(RecordReader, FileIsReadLikeTextAndAMissingFileFailsAtOnce) {
    test::FixtureFolder folder;
    // Mixes CRLF line ends, a word holding a comma and a number at the very end of the file, with
    // no separator after it.
    const std::string fileName = folder.write("numbers.txt", "2,\r\nleft,arm\r\n-5,70000");
    RecordReader file = RecordReader::fromFile(fileName.c_str());
    runSteps(file, {{'u', true, "2"},
                    {',', true, nullptr},
                    {'w', true, "left,arm"},
                    {'s', true, "-5"},
                    {',', true, nullptr},
                    {'s', true, "70000"},
                    {',', false, nullptr}});

    // A file that cannot be opened marks the reader failed at once, before any read is tried.
    RecordReader missing = RecordReader::fromFile(folder.path("missing.txt").c_str());
    EXPECT_TRUE(missing.failed());
    runSteps(missing, {{'s', false, "77"}, {'w', false, ""}});
}

TEST(RecordReader, ATakenTextIsWholeAndReadsAgainFromItsStart) {
    // The text ends in "7," so the second reader gets further than the first did before the text
    // was handed on.
    const std::string text = "2,\nleft 7,";
    RecordReader first = RecordReader::fromText(text);
    runSteps(first, {{'u', true, "2"}, {',', true, nullptr}, {'w', true, "left"}});
    // takeText hands over the whole text, the part already read included, so the second reader
    // starts again at the beginning.
    RecordReader second = RecordReader::fromText(first.takeText());
    EXPECT_EQ(second.text(), text);
    runSteps(second, {{'u', true, "2"}, {',', true, nullptr}, {'w', true, "left"}, {'s', true, "7"}});
    // What gave its text away reads nothing more.
    EXPECT_TRUE(first.failed());
    runSteps(first, {{'s', false, "77"}});
}

} // namespace
} // namespace partsprite
