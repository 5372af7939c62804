#include "folder/FindingReport.h"

#include <nlohmann/json.hpp>

namespace partsprite {

namespace {

const char* severityName(Finding::Severity severity) {
    return severity == Finding::Severity::error ? "error" : "warning";
}

// File names and messages quote the files, which need not be UTF-8: a byte that is not part of
// a well-formed sequence becomes U+FFFD, so that the output is always valid JSON.
std::string dumped(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string counted(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

void writeFindingLines(const std::vector<Finding>& findings, std::ostream& out) {
    for (const Finding& finding : findings) {
        writeFindingLine(finding, out);
    }
}

void writeFindingLine(const Finding& finding, std::ostream& out) {
    out << findingLine(finding) << '\n';
}

std::string findingLine(const Finding& finding) {
    std::string line = finding.file;
    if (finding.line > 0) {
        line += ':' + std::to_string(finding.line) + ':' + std::to_string(finding.column);
    }
    return line + ": " + severityName(finding.severity) + ": " + finding.message;
}

std::string findingSummary(int errors, int warnings) {
    return counted(errors, "error", "errors") + ", " + counted(warnings, "warning", "warnings");
}

void writeFindingJson(const std::vector<Finding>& findings, std::ostream& out) {
    out << '[';
    for (std::size_t i = 0; i < findings.size(); ++i) {
        writeFindingJsonElement(findings[i], i == 0, out);
    }
    out << (findings.empty() ? "]\n" : "\n]\n");
}

void writeFindingJsonElement(const Finding& finding, bool first, std::ostream& out) {
    // One object a line inside the array, members in a fixed order, so that the output reads like
    // the text form and can be written finding by finding; the values are the library's.
    out << (first ? "\n  " : ",\n  ") << "{\"file\": " << jsonString(finding.file) << ", \"line\": ";
    if (finding.line > 0) {
        out << nlohmann::json(finding.line).dump()
            << ", \"column\": " << nlohmann::json(finding.column).dump();
    } else {
        out << "null, \"column\": null";
    }
    out << ", \"severity\": " << jsonString(severityName(finding.severity))
        << ", \"message\": " << jsonString(finding.message) << '}';
}

std::string jsonString(const std::string& text) {
    return dumped(nlohmann::json(text));
}

} // namespace partsprite
