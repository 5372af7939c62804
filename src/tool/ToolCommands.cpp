/*
 * Keeps the tool's commands as one constant array, in the order the help lists them, and answers
 * every question about them from that array. find returns a pointer into the array, so what it
 * returns stays valid for the whole run. help writes the fixed introduction, then one entry per
 * row through listCommand, then the fixed closing. listCommand pads each name to the summary
 * column and wraps the summary's words at the line width.
 */
#include "tool/ToolCommands.h"

#include "tool/BackgroundCommand.h"
#include "tool/CheckCommand.h"
#include "tool/ExportCommand.h"
#include "tool/NewCommand.h"
#include "tool/RenderCommand.h"
#include "tool/SheetsCommand.h"

#include <algorithm>
#include <sstream>

namespace partsprite {

namespace {

// A new command is one row here and a file of its own.
// clang-format off
const ToolCommand commands[] = {
    {"check", "[FOLDER]",
     "report everything the program reads differently from what the files seem to mean, and what it will do "
     "about it",
     CheckCommand::help, CheckCommand::options, CheckCommand::run},
    {"render", "[FOLDER]",
     "draw sprites as the program draws them into a picture file, animate one as the program does, or compare "
     "two folders",
     RenderCommand::help, RenderCommand::options, RenderCommand::run},
    {"export", "[FOLDER]", "write a texture atlas and its JSON for game engines",
     ExportCommand::help, ExportCommand::options, ExportCommand::run},
    {"new", "FOLDER", "make a data folder: data.dat with a background, and empty charparts.txt and sprits.txt",
     NewCommand::help, NewCommand::options, NewCommand::run},
    {"sheets", "FOLDER",
     "list the entries of data.dat, or add, replace or remove sheets from picture files (PNG, BMP, PCX, TGA, "
     "LBM)",
     SheetsCommand::help, SheetsCommand::options, SheetsCommand::run},
    {"background", "FOLDER PICTURE", "put a picture in place of the background",
     BackgroundCommand::help, BackgroundCommand::options, BackgroundCommand::run},
};
// clang-format on

const char* const introduction = R"(Usage: partsprite-tool COMMAND [ARGUMENT]...
Checks and draws the data files of partsprite: the part catalogue charparts.txt,
the sprite list sprits.txt, the datafile data.dat, the animations
animations.txt and the pivots pivots.txt. Reads them with the
program's own loaders, never pauses and never opens a window.

Commands:
)";

const char* const closing = R"(
Options:
  -h, --help        show this help and exit

Run 'partsprite-tool COMMAND --help' for the arguments of a command.
The file formats are described in the manual pages charparts.txt(5),
sprits.txt(5), animations.txt(5) and pivots.txt(5), and in formats.md (in
docs/ of the sources, in the documentation folder of an installed copy).
)";

// The list's columns: the command from the third, its summary from the twenty-first, to the
// eightieth. Written here, as the parser's own formatter would also list options the list leaves
// out and wraps no text.
constexpr std::size_t summaryColumn = 20;
constexpr std::size_t width = 80;

// Writes one row of the command list: two spaces, the name, then the arguments when there are any,
// followed by the summary's words wrapped at the width.
void listCommand(std::ostream& text, const ToolCommand& command) {
    std::string entry = std::string("  ") + command.name;
    // An empty arguments string adds nothing, not even the separating space.
    if (command.arguments[0] != '\0') {
        entry += std::string(" ") + command.arguments;
    }
    // A command too long for its column has its summary start on the next line.
    if (entry.size() + 2 > summaryColumn) {
        // Worked example: "  check [FOLDER]" is 16 characters, and 16 + 2 ≤ 20, so its summary
        // follows on the same line. "  background FOLDER PICTURE" is 27 characters, so it is
        // written alone, and the cleared entry then becomes 20 spaces. The + 2 keeps at least two
        // spaces before a summary.
        text << entry << '\n';
        entry.clear();
    }
    // Only grows the entry here, since anything longer than 18 was cleared above.
    entry.resize(summaryColumn, ' ');
    std::istringstream words(command.summary);
    std::string line = entry;
    bool first = true;
    for (std::string word; words >> word;) {
        // A word that would carry the line past 80 characters starts a new line indented to the
        // summary column. The first word of a line is never moved, so a single word longer than 60
        // characters still overflows.
        if (!first && line.size() + 1 + word.size() > width) {
            text << line << '\n';
            line = std::string(summaryColumn, ' ');
            first = true;
        }
        line += (first ? "" : " ") + word;
        first = false;
    }
    // The last line is always written, so a row with an empty summary still gets its name and
    // padding.
    text << line << '\n';
}

} // namespace

std::span<const ToolCommand> ToolCommands::all() {
    return commands;
}

const ToolCommand* ToolCommands::find(const std::string& name) {
    // The comparison is exact and case-sensitive, and with duplicate names the first row wins.
    const auto* found = std::find_if(std::begin(commands), std::end(commands),
                                     [&](const ToolCommand& c) { return name == c.name; });
    return found == std::end(commands) ? nullptr : found;
}

std::string ToolCommands::names() {
    std::string text;
    const std::size_t count = std::size(commands);
    for (std::size_t i = 0; i < count; ++i) {
        // No separator goes before the first name, " or " before the last, and ", " before the
        // others. Six rows give "check, render, export, new, sheets or background", and one row
        // gives just its name.
        text += (i == 0 ? "" : i + 1 == count ? " or " : ", ") + std::string(commands[i].name);
    }
    return text;
}

std::string ToolCommands::help() {
    std::ostringstream text;
    text << introduction;
    for (const ToolCommand& command : commands) {
        listCommand(text, command);
    }
    text << closing;
    return text.str();
}

} // namespace partsprite
