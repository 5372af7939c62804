#include "tool/ToolCommandLine.h"

#include "tool/PictureFile.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>

namespace partsprite {

namespace {

constexpr const char* programName = "partsprite-tool";

const char* const toolHelp = R"(Usage: partsprite-tool COMMAND [ARGUMENT]...
Checks and draws the data files of partsprite: the part catalogue charparts.txt,
the sprite list sprits.txt and the datafile data.dat. Reads them with the
program's own loaders, never pauses and never opens a window.

Commands:
  check [FOLDER]    report everything the program reads differently from what
                    the files seem to mean, and what it will do about it
  render [FOLDER]   draw sprites as the program draws them into a picture file,
                    animate one as the program does, or compare two folders
  new FOLDER        make a data folder: data.dat with a background, and empty
                    charparts.txt and sprits.txt
  sheets FOLDER     list the entries of data.dat, or add, replace or remove
                    sheets from picture files (PNG, BMP, PCX, TGA, LBM)
  background FOLDER PICTURE
                    put a picture in place of the background

Options:
  -h, --help        show this help and exit

Run 'partsprite-tool COMMAND --help' for the arguments of a command.
The file formats are described in the manual pages charparts.txt(5) and
sprits.txt(5), and in formats.md (in docs/ of the sources, in the documentation
folder of an installed copy).
)";

const char* const checkHelp = R"(Usage: partsprite-tool check [FOLDER] [OPTION]...
Reads charparts.txt, sprits.txt and data.dat from FOLDER (default: the working
directory) as the program reads them, and prints one line per finding,
  FILE:LINE:COLUMN: error|warning: message
in file order, then a line with the number of errors and warnings. Findings
about the datafile as a whole have no line and column.

Options:
      --parts FILE     the part catalogue (default: FOLDER/charparts.txt)
      --sprites FILE   the sprite list (default: FOLDER/sprits.txt)
      --data FILE      the datafile (default: FOLDER/data.dat)
      --format FORMAT  text (the default) or json: the findings as a JSON array
                       of objects with file, line, column, severity and message
  -h, --help           show this help and exit

Exit status: 0 when there is no error (warnings allowed), 1 when there are
errors, 2 when a file cannot be read or the command line is wrong.
)";

const char* const renderHelp =
    R"(Usage: partsprite-tool render [FOLDER] (--sprite ID | --all) --out FILE [OPTION]...
  or:  partsprite-tool render [FOLDER] --sprite ID --animate --out FILE.gif [--crop]
  or:  partsprite-tool render --diff OLD_FOLDER NEW_FOLDER --out FILE
Loads charparts.txt, sprits.txt and data.dat from FOLDER (default: the working
directory), assembles the sprites as the program does and draws them as the
program draws them, over the background and without its status texts.

Options:
      --sprite ID      draw the sprite with this id (the one the program finds,
                       the last in the file when two share the id) at the
                       catalogue position of its root part, in the 640x480 frame
      --all            draw every sprite of the list, in file order, each cut to
                       its bounds and labelled with its id, on one contact sheet
      --out FILE       the picture to write: PNG when FILE ends in .png, else
                       BMP, PCX or TGA by its extension
      --crop           cut the frame to the sprite's bounds plus 8 pixels (with
                       --animate, every frame to the bounds of all frames)
      --animate        write the program's animation of the sprite as a GIF
                       that loops for ever: the frames it shows between its
                       part swaps (part 1 for part 5 and back, every 350 ms),
                       exact up to 256 colours a frame, reduced beyond
      --diff OLD NEW   draw every sprite id of either folder from both and
                       write a contact sheet of those that differ (old, new,
                       changed pixels in red); prints the ids added, removed
                       and changed
      --parts FILE     the part catalogue (default: FOLDER/charparts.txt)
      --sprites FILE   the sprite list (default: FOLDER/sprits.txt)
      --data FILE      the datafile (default: FOLDER/data.dat)
  -h, --help           show this help and exit

Exit status: 0 when the picture was written, 1 when the data does not allow it
(no such sprite, nothing drawn, a background that does not serve), 2 when a file
cannot be read or written or the command line is wrong. With --diff: 0 when no
sprite differs, 1 when one does, 2 when a file cannot be read or written.
)";

bool usage(std::ostream& err, const std::string& command, const std::string& message, int& status) {
    const std::string name = command.empty() ? programName : std::string(programName) + " " + command;
    err << name << ": " << message << "\nTry '" << name << " --help' for more information.\n";
    status = 2;
    return false;
}

bool endsInGif(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return extension == ".gif";
}

// The options every command shares: one FOLDER and the three files in it.
struct FileOptions {
    std::vector<std::string> folder;
    std::string parts;
    std::string sprites;
    std::string data;

    void addTo(CLI::App& app) {
        app.add_option("FOLDER", folder)->expected(0, 1);
        app.add_option("--parts", parts);
        app.add_option("--sprites", sprites);
        app.add_option("--data", data);
    }

    bool namesFiles(const CLI::App& app) const {
        return app.count("--parts") + app.count("--sprites") + app.count("--data") > 0;
    }

    DataFiles files(const CLI::App& app) const {
        DataFiles result = DataFiles::inFolder(folder.empty() ? "." : folder.front());
        if (app.count("--parts") > 0) {
            result.parts = parts;
        }
        if (app.count("--sprites") > 0) {
            result.sprites = sprites;
        }
        if (app.count("--data") > 0) {
            result.data = data;
        }
        return result;
    }
};

// Parses `arguments` after the command name into `app`; false after the help or a mistake.
bool parsed(CLI::App& app, const std::vector<std::string>& arguments, const std::string& command,
            const char* help, std::ostream& out, std::ostream& err, int& status) {
    // The library's parser takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend() - 1);
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << help;
        status = 0;
        return false;
    } catch (const CLI::ParseError& error) {
        return usage(err, command, error.what(), status);
    }
    return true;
}

bool readCheck(const std::vector<std::string>& arguments, ToolRequest& request, std::ostream& out,
               std::ostream& err, int& status) {
    CLI::App app{"", std::string(programName) + " check"};
    FileOptions files;
    files.addTo(app);
    std::string format = "text";
    app.add_option("--format", format);
    if (!parsed(app, arguments, "check", checkHelp, out, err, status)) {
        return false;
    }
    if (format != "text" && format != "json") {
        return usage(err, "check", "unknown format '" + format + "': use text or json", status);
    }
    request.command = ToolRequest::Command::check;
    request.files = files.files(app);
    request.json = format == "json";
    return true;
}

bool readRender(const std::vector<std::string>& arguments, ToolRequest& request, std::ostream& out,
                std::ostream& err, int& status) {
    CLI::App app{"", std::string(programName) + " render"};
    FileOptions files;
    files.addTo(app);
    // Taken as text, so that a wrong id gets a message that says what an id may be.
    std::string sprite;
    std::vector<std::string> diff;
    app.add_option("--sprite", sprite);
    app.add_flag("--all", request.all);
    app.add_flag("--crop", request.crop);
    app.add_flag("--animate", request.animate);
    app.add_option("--diff", diff)->expected(2);
    app.add_option("--out", request.out);
    if (!parsed(app, arguments, "render", renderHelp, out, err, status)) {
        return false;
    }
    const bool bySprite = app.count("--sprite") > 0;
    const bool byDiff = app.count("--diff") > 0;
    if ((bySprite ? 1 : 0) + (request.all ? 1 : 0) + (byDiff ? 1 : 0) != 1) {
        return usage(err, "render", "give either --sprite ID or --all, or --diff OLD_FOLDER NEW_FOLDER",
                     status);
    }
    if (bySprite) {
        std::int32_t id = 0;
        const auto [stop, error] = std::from_chars(sprite.data(), sprite.data() + sprite.size(), id);
        if (sprite.empty() || error != std::errc() || stop != sprite.data() + sprite.size()) {
            return usage(err, "render",
                         "the sprite id '" + sprite + "' is not a number from -2147483648 to 2147483647",
                         status);
        }
        request.sprite = id;
    }
    if (byDiff) {
        if (!files.folder.empty() || files.namesFiles(app)) {
            return usage(err, "render",
                         "--diff compares the two folders it is given: give no FOLDER, --parts, "
                         "--sprites or --data with it",
                         status);
        }
        if (request.animate || request.crop) {
            return usage(err, "render", "--diff draws whole frames: give no --animate or --crop with it",
                         status);
        }
        request.diff = std::pair{diff[0], diff[1]};
    }
    if (request.animate && !bySprite) {
        return usage(err, "render", "--animate draws one sprite: give --sprite ID", status);
    }
    if (request.out.empty()) {
        return usage(err, "render", "--out FILE is needed", status);
    }
    if (request.animate && !endsInGif(request.out)) {
        return usage(err, "render",
                     "an animation is written as GIF: end the name of '" + request.out + "' in .gif", status);
    }
    if (!request.animate && !isPictureName(request.out)) {
        return usage(err, "render",
                     "cannot tell the picture format of '" + request.out +
                         "': end its name in .png, .bmp, .pcx or .tga (or .gif, with --animate)",
                     status);
    }
    request.command = ToolRequest::Command::render;
    request.files = files.files(app);
    return true;
}

} // namespace

std::optional<ToolRequest> ToolCommandLine::read(const std::vector<std::string>& arguments, std::ostream& out,
                                                 std::ostream& err, int& status) {
    status = 0;
    if (arguments.empty()) {
        usage(err, "", "a command is needed: check, render, new, sheets or background", status);
        return std::nullopt;
    }
    const std::string& command = arguments[0];
    if (command == "-h" || command == "--help") {
        out << toolHelp;
        return std::nullopt;
    }
    ToolRequest request;
    if (command == "check"    ? readCheck(arguments, request, out, err, status)
        : command == "render" ? readRender(arguments, request, out, err, status)
                              : usage(err, "", "unknown command '" + command + "'", status)) {
        return request;
    }
    return std::nullopt;
}

} // namespace partsprite
