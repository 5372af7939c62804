#pragma once

#include "tool/ToolRun.h"

#include <string>
#include <vector>

namespace partsprite::test {

/// A finding `check` must print.
struct ExpectedFinding {
    const char* place = ""; // "FILE:LINE:COLUMN", or "FILE" for a whole file
    const char* severity = "";
    const char* message = ""; // a part of the message
};

/// A catalogue of five parts of 32x32 on the sample's sheet 3, ids 1 to 5, one per line pair.
std::string fiveParts();

/// Checks that `run` printed `findings` in order and then the line that counts them.
void expectFindings(const ToolRun& run, const std::vector<ExpectedFinding>& findings);

} // namespace partsprite::test
