/*
 * Checks the written forms of findings: jsonString's quoting of arbitrary bytes, the
 * one-line-per-finding text, the JSON array, and the error and warning summary. A finding whose
 * line and column are both 0 names no place: the text form leaves the place out, and the JSON form
 * gives null for both.
 */
#include "folder/FindingReport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace partsprite {
namespace {

TEST(FindingReport, JsonStringsAreValidWhateverTheBytes) {
    struct Case {
        std::string text;
        std::string json;
    };
    const Case cases[] = {
        {"plain 'text'", "\"plain 'text'\""},
        {"a \"b\" c\\d", "\"a \\\"b\\\" c\\\\d\""},
        {"line\nend\r\ttab", "\"line\\nend\\r\\ttab\""},
        {std::string("nul\0one\x01", 8), "\"nul\\u0000one\\u0001\""},
        {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
        // A byte that is not part of well-formed UTF-8 becomes U+FFFD itself.
        {"bad \xff byte, cut \xc3", "\"bad \xef\xbf\xbd byte, cut \xef\xbf\xbd\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The expected text shows that jsonString supplies the surrounding quotes itself.
        EXPECT_EQ(jsonString(c.text), c.json);
    }
}

TEST(FindingReport, LinesNameThePlaceAndWholeFileFindingsHaveNone) {
    const std::vector<Finding> findings{
        {"parts.txt", 3, 7, Finding::Severity::error, "one"},
        {"data.dat", 0, 0, Finding::Severity::warning, "two"},
    };
    std::ostringstream lines;
    writeFindingLines(findings, lines);
    EXPECT_EQ(lines.str(), "parts.txt:3:7: error: one\ndata.dat: warning: two\n");
    std::ostringstream json;
    writeFindingJson(findings, json);
    EXPECT_EQ(json.str(),
              "[\n"
              "  {\"file\": \"parts.txt\", \"line\": 3, \"column\": 7, \"severity\": \"error\", "
              "\"message\": \"one\"},\n"
              "  {\"file\": \"data.dat\", \"line\": null, \"column\": null, \"severity\": \"warning\", "
              "\"message\": \"two\"}\n"
              "]\n");
    std::ostringstream none;
    // With no findings the array closes on the same line, not on a bracket line of its own.
    writeFindingJson({}, none);
    EXPECT_EQ(none.str(), "[]\n");
    // Only a count of exactly 1 is singular, so 0 takes the plural.
    EXPECT_EQ(findingSummary(1, 2), "1 error, 2 warnings");
    EXPECT_EQ(findingSummary(0, 1), "0 errors, 1 warning");
}

} // namespace
} // namespace partsprite
