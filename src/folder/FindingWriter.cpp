/*
 * Counts each finding by severity and writes it at once, so finish only has to close what found
 * began.
 */
#include "folder/FindingWriter.h"

#include "folder/FindingReport.h"

namespace partsprite {

void FindingWriter::found(const Finding& finding) {
    // Taken before the count rises, so only the first finding opens the array; with none, finish
    // writes the whole "[]".
    const bool first = errorCount + warningCount == 0;
    (finding.severity == Finding::Severity::error ? errorCount : warningCount) += 1;
    if (form == Format::lines) {
        writeFindingLine(finding, stream);
        return;
    }
    if (first) {
        stream << '[';
    }
    writeFindingJsonElement(finding, first, stream);
}

void FindingWriter::finish() {
    if (form == Format::lines) {
        stream << findingSummary(errorCount, warningCount) << '\n';
        return;
    }
    stream << (errorCount + warningCount == 0 ? "[]\n" : "\n]\n");
}

} // namespace partsprite
