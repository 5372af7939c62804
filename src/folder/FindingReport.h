#pragma once

#include "folder/Finding.h"

#include <ostream>
#include <string>
#include <vector>

namespace partsprite {

/// Writes one line per finding, "FILE:LINE:COLUMN: error|warning: message" (a finding that
/// belongs to a whole file has no line and column: "FILE: error: message").
void writeFindingLines(const std::vector<Finding>& findings, std::ostream& out);
/// Writes the line of one finding.
void writeFindingLine(const Finding& finding, std::ostream& out);
/// The line of one finding as text, without the line end.
std::string findingLine(const Finding& finding);

/// "N errors, M warnings", for the line after the findings.
std::string findingSummary(int errors, int warnings);

/// Writes the findings as a JSON array of objects with the members file, line, column (null for
/// a whole file), severity and message.
void writeFindingJson(const std::vector<Finding>& findings, std::ostream& out);
/// Writes one finding's object as an element of that array, after the array's "[" (`first`) or
/// after the element before it; the array ends with "\n]\n", or is "[]\n" when it has none.
void writeFindingJsonElement(const Finding& finding, bool first, std::ostream& out);

/// `text` as a JSON string, quotes included.
std::string jsonString(const std::string& text);

} // namespace partsprite
