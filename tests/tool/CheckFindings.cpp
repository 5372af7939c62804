/*
 * Helpers shared by the check tests: a five-part catalogue text, and a comparer that matches a
 * run's lines to expected findings in order, then checks the closing line that counts them.
 */
#include "tool/CheckFindings.h"

#include <gtest/gtest.h>

namespace partsprite::test {

std::string fiveParts() {
    return "5,\n"
           "legs\n1,3,0,0,32,32,\n"
           "torso\n2,3,1,0,32,32,\n"
           "head\n3,3,2,0,32,32,\n"
           "arms\n4,3,3,0,32,32,\n"
           "stride\n5,3,4,0,32,32,\n";
}

void expectFindings(const ToolRun& run, const std::vector<ExpectedFinding>& findings) {
    // One line per finding, plus the summary.
    ASSERT_EQ(run.lines.size(), findings.size() + 1) << run.output;
    int errors = 0;
    int warnings = 0;
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const ExpectedFinding& expected = findings[i];
        const std::string head = std::string(expected.place) + ": " + expected.severity + ": ";
        EXPECT_EQ(run.lines[i].substr(0, head.size()), head) << run.lines[i];
        EXPECT_NE(run.lines[i].find(expected.message), std::string::npos) << run.lines[i];
        (std::string(expected.severity) == "error" ? errors : warnings) += 1;
    }
    // Each count takes its own singular, so one error and two warnings give '1 error, 2 warnings'.
    EXPECT_EQ(run.lines.back(), std::to_string(errors) + (errors == 1 ? " error, " : " errors, ") +
                                    std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings"));
}

} // namespace partsprite::test
