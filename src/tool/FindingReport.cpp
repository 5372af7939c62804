/*
 * Writes check findings as text lines or as a JSON array, and counts them in a one-line summary.
 * Each finding becomes one line or one object with its file, position, severity and message; a
 * line of zero or less means no position, written as the file alone or as nulls. jsonString
 * escapes every string put into the JSON, relying on utf8Length to pass well-formed UTF-8 through
 * unchanged.
 */
#include "tool/FindingReport.h"

namespace partsprite {

namespace {

const char* severityName(Finding::Severity severity) {
    return severity == Finding::Severity::error ? "error" : "warning";
}

// For example counted(1, "error", "errors") gives "1 error" and counted(0, ...) gives "0 errors".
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
        // The first object opens on a new line and each later one follows a comma, so no comma
        // trails the last object.
        out << (i == 0 ? "\n  " : ",\n  ") << "{\"file\": " << jsonString(finding.file) << ", \"line\": ";
        if (finding.line > 0) {
            out << finding.line << ", \"column\": " << finding.column;
        } else {
            out << "null, \"column\": null";
        }
        out << ", \"severity\": \"" << severityName(finding.severity)
            << "\", \"message\": " << jsonString(finding.message) << '}';
    }
    // An empty list gives "[]" on one line.
    out << (findings.empty() ? "]\n" : "\n]\n");
}

// The length of the well-formed UTF-8 sequence at `i`, or 0 when the bytes there are not one.
namespace {

std::size_t utf8Length(const std::string& text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Lead bytes 0xc2 to 0xdf start two-byte sequences, 0xe0 to 0xef three and 0xf0 to 0xf4 four;
    // continuation bytes 0x80 to 0xbf and the leads 0xc0 and 0xc1 give 0.
    const std::size_t length = lead >= 0xf0 && lead <= 0xf4  ? 4
                               : lead >= 0xe0                ? 3
                               : lead >= 0xc2 && lead < 0xe0 ? 2
                                                             : 0;
    // A sequence cut short by the end of the text counts as not well-formed.
    if (length == 0 || i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) {
            return 0;
        }
    }
    return length;
}

} // namespace

std::string jsonString(const std::string& text) {
    // Control characters escaped, well-formed UTF-8 passed on, and any other byte (a file name
    // need not be UTF-8) replaced by U+FFFD, so the output is always valid JSON.
    static const char digits[] = "0123456789abcdef";
    std::string result = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            const std::size_t length = utf8Length(text, i);
            if (length == 0) {
                result += "\\ufffd";
            } else {
                result.append(text, i, length);
                // Skips the continuation bytes; the loop's own increment steps past the last one,
                // so for "é" (0xc3 0xa9) i moves on by two in all.
                i += length - 1;
            }
            continue;
        }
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
            if (byte < 0x20) {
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
