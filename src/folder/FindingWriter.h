#pragma once

#include "folder/Finding.h"
#include "folder/FindingSink.h"

#include <ostream>

namespace partsprite {

/// Writes each finding the moment it is handed over, as lines or as the elements of a JSON array
/// (FindingReport's forms), and counts them; `finish` ends the report.
class FindingWriter : public FindingSink {
public:
    enum class Format { lines, json };

    /// Writes to `out` (not owned; must outlive this).
    FindingWriter(std::ostream& out, Format format) : stream(out), form(format) {}

    void found(const Finding& finding) override;
    /// Ends the report: the line with the numbers of errors and warnings, or the end of the array.
    void finish();

    int errors() const { return errorCount; }
    int warnings() const { return warningCount; }

private:
    std::ostream& stream;
    Format form;
    int errorCount = 0;
    int warningCount = 0;
};

} // namespace partsprite
