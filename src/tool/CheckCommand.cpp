/*
 * Runs the data check for partsprite-tool check and writes its findings to `out`, as lines or as a
 * JSON array. run validates --format, reads the file options, and hands a FindingWriter to
 * DataCheck::run, which writes each finding as it goes. When a file cannot be read, the read
 * errors go to `err` and the status is 2. Otherwise finish ends the report, and the count of
 * errors chooses 1 or 0.
 */
#include "tool/CheckCommand.h"

#include "folder/DataCheck.h"
#include "folder/FindingWriter.h"
#include "tool/FileOptions.h"
#include "tool/ToolCommand.h"
#include "tool/ToolUsage.h"

#include <CLI/CLI.hpp>

namespace partsprite {

namespace {

const char* const description = R"(Usage: partsprite-tool check [FOLDER] [OPTION]...
Reads charparts.txt, sprits.txt and data.dat from FOLDER (default: the working
directory) as the program reads them, and animations.txt and pivots.txt when
there are, and prints one line per finding,
  FILE:LINE:COLUMN: error|warning: message
in file order, then a line with the number of errors and warnings. Findings
about the datafile as a whole have no line and column.

Options:
)";

const char* const ownOptions =
    R"(      --format FORMAT  text (the default) or json: the findings as a JSON array
                       of objects with file, line, column, severity and message
  -h, --help           show this help and exit

Exit status: 0 when there is no error (warnings allowed), 1 when there are
errors, 2 when a file cannot be read or the command line is wrong.
)";

} // namespace

std::string CheckCommand::help() {
    // The help is put together in a fixed order: the description, the shared file options' help,
    // then this command's own options and exit statuses.
    return std::string(description) + FileOptions::help() + ownOptions;
}

void CheckCommand::options(CLI::App& command) {
    FileOptions::declare(command);
    FileOptions::declareOldSpelling(command);
    addText(command, "--format")->default_str("text");
}

int CheckCommand::run(const CLI::App& command, std::ostream& out, std::ostream& err) {
    const std::string format = command.get_option("--format")->as<std::string>();
    // The format is refused before any file is read, through usageError with its own message.
    if (format != "text" && format != "json") {
        return usageError(err, "check", "unknown format '" + format + "': use text or json");
    }
    const DataFiles files = FileOptions::read(command, err);
    // Each finding is written as soon as the check is sure of its place, so that a large folder's
    // report costs no memory of its own.
    FindingWriter writer(out, format == "json" ? FindingWriter::Format::json : FindingWriter::Format::lines);
    DataCheck dataCheck(files);
    // A failed run returns 2 without finish being called on the writer.
    if (!dataCheck.run(writer)) {
        for (const std::string& error : dataCheck.getReadErrors()) {
            err << programName << " check: " << error << '\n';
        }
        return 2;
    }
    // finish comes before errors() is read; warnings alone leave the status at 0.
    writer.finish();
    return writer.errors() > 0 ? 1 : 0;
}

} // namespace partsprite
