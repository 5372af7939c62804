/*
 * The tool's `new` command: its help text, its options, and a run that checks the command line,
 * makes the folder through DataFolderMaker and names the files made.
 */
#include "tool/NewCommand.h"

#include "folder/DataFiles.h"
#include "folder/DataFolderMaker.h"
#include "tool/ToolCommand.h"
#include "tool/ToolUsage.h"

#include <CLI/CLI.hpp>

namespace partsprite {

namespace {

const char* const newHelp = R"(Usage: partsprite-tool new FOLDER [--background PICTURE]
Makes the data folder FOLDER (which must not exist, or be empty): a data.dat
whose entry 0 is the background, and an empty charparts.txt and sprits.txt.
The background is PICTURE (PNG, BMP, PCX, TGA or LBM, at least 640x480), or a
plain 640x480 picture without --background.

It waits up to PARTSPRITE_LOCK_WAIT seconds (60) for another change of FOLDER
to end, and ends with 2, writing nothing, when that one goes on longer.

Exit status: 0 when the folder was made, 1 when refused (the folder is not
empty, the picture does not serve), 2 when a file cannot be read or written.
)";

} // namespace

std::string NewCommand::help() {
    return newHelp;
}

void NewCommand::options(CLI::App& command) {
    // What the command does not take is told by the command, in its own words.
    command.allow_extras();
    addText(command, "FOLDER");
    addText(command, "--background");
}

int NewCommand::run(const CLI::App& command, std::ostream& out, std::ostream& err) {
    if (const std::vector<std::string> extra = command.remaining(); !extra.empty()) {
        return usageError(err, "new", "unexpected argument '" + extra.front() + "'");
    }
    // FOLDER is read only when it was given; when it is absent or empty, the same usage error
    // follows.
    const std::string folder =
        command.count("FOLDER") > 0 ? command.get_option("FOLDER")->as<std::string>() : "";
    if (folder.empty()) {
        return usageError(err, "new", "give the FOLDER to make");
    }
    // Without --background the picture is empty, which make receives as is.
    const std::string picture =
        command.count("--background") > 0 ? command.get_option("--background")->as<std::string>() : "";
    std::string error;
    // Any non-zero status from make is returned unchanged, after its error is printed under the
    // program and command name.
    if (const int status = DataFolderMaker::make(folder, picture, error); status != 0) {
        err << programName << " new: " << error << '\n';
        return status;
    }
    // The names printed are the ones DataFiles::inFolder derives for the folder; nothing is read
    // back from disk.
    const DataFiles files = DataFiles::inFolder(folder);
    out << "made " << folder << ": " << files.data << ", " << files.parts << " and " << files.sprites << '\n';
    return 0;
}

} // namespace partsprite
