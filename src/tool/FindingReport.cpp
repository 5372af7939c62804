#include "tool/FindingReport.h"

namespace partsprite {

namespace {

const char* severityName(Finding::Severity severity) {
    return severity == Finding::Severity::error ? "error" : "warning";
}

std::string counted(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

void writeFindingLines(const std::vector<Finding>& findings, std::ostream& out) {
    for (const Finding& finding : findings) {
        out << finding.file;
        if (finding.line > 0) {
            out << ':' << finding.line << ':' << finding.column;
        }
        out << ": " << severityName(finding.severity) << ": " << finding.message << '\n';
    }
}

std::string findingSummary(int errors, int warnings) {
    return counted(errors, "error", "errors") + ", " + counted(warnings, "warning", "warnings");
}

void writeFindingJson(const std::vector<Finding>& findings, std::ostream& out) {
    out << '[';
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const Finding& finding = findings[i];
        out << (i == 0 ? "\n  " : ",\n  ") << "{\"file\": " << jsonString(finding.file) << ", \"line\": ";
        if (finding.line > 0) {
            out << finding.line << ", \"column\": " << finding.column;
        } else {
            out << "null, \"column\": null";
        }
        out << ", \"severity\": \"" << severityName(finding.severity)
            << "\", \"message\": " << jsonString(finding.message) << '}';
    }
    out << (findings.empty() ? "]\n" : "\n]\n");
}

std::string jsonString(const std::string& text) {
    // Control characters escaped, everything else as it is: messages are plain ASCII, and file
    // names are passed on byte for byte.
    static const char digits[] = "0123456789abcdef";
    std::string result = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            result += "\\\"";
            break;
        case '\\':
            result += "\\\\";
            break;
        case '\n':
            result += "\\n";
            break;
        case '\r':
            result += "\\r";
            break;
        case '\t':
            result += "\\t";
            break;
        default:
            if (byte < 0x20 || byte == 0x7f) {
                result += "\\u00";
                result += digits[byte >> 4];
                result += digits[byte & 15];
            } else {
                result += c;
            }
        }
    }
    return result + "\"";
}

} // namespace partsprite
