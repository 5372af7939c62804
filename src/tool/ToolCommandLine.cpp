#include "tool/ToolCommandLine.h"

#include "tool/AtlasFormats.h"
#include "tool/PictureFile.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <tuple>

namespace partsprite {

namespace {

constexpr const char* programName = "partsprite-tool";

const char* const toolHelp = R"(Usage: partsprite-tool COMMAND [ARGUMENT]...
Checks and draws the data files of partsprite: the part catalogue charparts.txt,
the sprite list sprits.txt, the datafile data.dat and the animations
animations.txt. Reads them with the
program's own loaders, never pauses and never opens a window.

Commands:
  check [FOLDER]    report everything the program reads differently from what
                    the files seem to mean, and what it will do about it
  render [FOLDER]   draw sprites as the program draws them into a picture file,
                    animate one as the program does, or compare two folders
  export [FOLDER]   write a texture atlas and its JSON for game engines
  new FOLDER        make a data folder: data.dat with a background, and empty
                    charparts.txt and sprits.txt
  sheets FOLDER     list the entries of data.dat, or add, replace or remove
                    sheets from picture files (PNG, BMP, PCX, TGA, LBM)
  background FOLDER PICTURE
                    put a picture in place of the background

Options:
  -h, --help        show this help and exit

Run 'partsprite-tool COMMAND --help' for the arguments of a command.
The file formats are described in the manual pages charparts.txt(5),
sprits.txt(5) and animations.txt(5), and in formats.md (in docs/ of the
sources, in the documentation folder of an installed copy).
)";

const char* const checkHelp = R"(Usage: partsprite-tool check [FOLDER] [OPTION]...
Reads charparts.txt, sprits.txt and data.dat from FOLDER (default: the working
directory) as the program reads them, and animations.txt when there is one, and
prints one line per finding,
  FILE:LINE:COLUMN: error|warning: message
in file order, then a line with the number of errors and warnings. Findings
about the datafile as a whole have no line and column.

Options:
      --parts FILE     the part catalogue (default: FOLDER/charparts.txt)
      --sprites FILE   the sprite list (default: FOLDER/sprits.txt)
      --data FILE      the datafile (default: FOLDER/data.dat)
      --animations FILE  the animations, checked when the file exists
                       (default: FOLDER/animations.txt)
      --format FORMAT  text (the default) or json: the findings as a JSON array
                       of objects with file, line, column, severity and message
  -h, --help           show this help and exit

Exit status: 0 when there is no error (warnings allowed), 1 when there are
errors, 2 when a file cannot be read or the command line is wrong.
)";

const char* const renderHelp =
    R"(Usage: partsprite-tool render [FOLDER] (--sprite ID | --all) --out FILE [OPTION]...
  or:  partsprite-tool render [FOLDER] --sprite ID --animate --out FILE.gif [--crop]
  or:  partsprite-tool render [FOLDER] --animation NAME --out FILE.gif [--crop]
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
      --animation NAME write the animation of that name in animations.txt (the
                       last when two share it) as a GIF that loops for ever:
                       each frame's sprite drawn as the program draws it, for
                       its duration (ticks of 1/60 s, carried to the GIF's
                       hundredths so that the loop keeps its length); with
                       --crop every frame cut to the bounds of all frames
      --diff OLD NEW   draw every sprite id of either folder from both and
                       write a contact sheet of those that differ (old, new,
                       changed pixels in red); prints the ids added, removed
                       and changed
      --parts FILE     the part catalogue (default: FOLDER/charparts.txt)
      --sprites FILE   the sprite list (default: FOLDER/sprits.txt)
      --data FILE      the datafile (default: FOLDER/data.dat)
      --animations FILE  the animations (default: FOLDER/animations.txt)
  -h, --help           show this help and exit

Exit status: 0 when the picture was written, 1 when the data does not allow it
(no such sprite or animation, a frame of a sprite the list lacks, nothing drawn,
a background that does not serve), 2 when a file
cannot be read or written or the command line is wrong. With --diff: 0 when no
sprite differs, 1 when one does, 2 when a file cannot be read or written.
)";

// The export's help: this, the formats that `AtlasFormats` lists, then `exportHelpEnd`.
const char* const exportHelpStart =
    R"(Usage: partsprite-tool export [FOLDER] --out NAME.png [OPTION]...
Writes a texture atlas for game engines: NAME.png holds a frame of every sprite
of the list, drawn as the program draws it, with transparency where nothing is
drawn, and the files of the format beside it describe it (by default NAME.json,
in the JSON hash layout that most engines' atlas loaders read). Each frame gives
its place in the atlas, its trim inside the 640x480 frame (sourceSize,
spriteSourceSize), its pivot (where the root part stands, as a fraction of that
frame) and its duration in milliseconds.
The frames are named "sprite ID". The program's part swap of sprite 1 is the
animation "swap" (frames "swap #0" on, 350 ms each), and every animation of
animations.txt follows under its own name (frames "NAME #0" on, each for its
ticks of 1/60 s, the rounding carried so that the loop keeps its length);
json-hash lists them both as top-level "animations" and as meta "frameTags".
The data is checked first; nothing is written when the check finds errors.

Options:
      --out NAME.png   the atlas; the format's files go beside it
      --format NAME    the format of its description, one of those below
                       (default: json-hash)
      --scale 1|2      2 (the default) as the program draws, parts at twice
                       their cell size; 1 keeps every other pixel of that
      --padding N      transparent pixels between frames and around them, 0 to
                       256 (default 0)
      --sprites IDS    only the sprites with these ids, comma-separated (an
                       animation that shows another sprite is left out)
      --no-trim        keep every frame whole (640x480, or 320x240 at scale 1)
      --parts FILE     the part catalogue (default: FOLDER/charparts.txt)
      --sprite-list FILE  the sprite list (default: FOLDER/sprits.txt), as
                       --sprites names the sprites here
      --data FILE      the datafile (default: FOLDER/data.dat)
      --animations FILE  the animations (default: FOLDER/animations.txt)
  -h, --help           show this help and exit
)";

const char* const exportHelpEnd = R"(
On a terminal, an export that runs longer than a second shows how many frames
are drawn. The atlas is at most 4096x4096 pixels; more frames than fit are
refused, with how many would fit. The picture and the format's files are put in
place only when all of them were written whole.

Exit status: 0 when the atlas and its description were written, 1 when the
data has errors, or does not allow the atlas (no such sprite, too many frames),
2 when a file cannot be read or written or the command line is wrong.
)";

std::string exportHelp() {
    std::string text = std::string(exportHelpStart) + "\nFormats (the files written for --out NAME.png):\n";
    std::size_t widest = 0;
    for (const auto& format : AtlasFormats::registry().all()) {
        widest = std::max(widest, format->name().size());
    }
    for (const auto& format : AtlasFormats::registry().all()) {
        std::string files;
        for (const std::string& file : format->files("NAME.png")) {
            files += (files.empty() ? "" : ", ") + file;
        }
        text += "  " + format->name() + std::string(widest + 2 - format->name().size(), ' ') + files + ": " +
                format->summary() + '\n';
    }
    return text + exportHelpEnd;
}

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
    std::string animations;

    void addTo(CLI::App& app) {
        app.add_option("FOLDER", folder)->expected(0, 1);
        app.add_option("--parts", parts);
        app.add_option("--sprites", sprites);
        app.add_option("--data", data);
        app.add_option("--animations", animations);
    }

    bool namesFiles(const CLI::App& app) const {
        return app.count("--parts") + app.count("--sprites") + app.count("--data") +
                   app.count("--animations") >
               0;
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
        if (app.count("--animations") > 0) {
            result.animations = animations;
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
    std::string animation;
    app.add_option("--sprite", sprite);
    app.add_option("--animation", animation);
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
    const bool byAnimation = app.count("--animation") > 0;
    if ((bySprite ? 1 : 0) + (request.all ? 1 : 0) + (byDiff ? 1 : 0) + (byAnimation ? 1 : 0) != 1) {
        return usage(err, "render",
                     "give either --sprite ID or --all, or --animation NAME, or --diff OLD_FOLDER NEW_FOLDER",
                     status);
    }
    if (byAnimation) {
        if (request.animate) {
            return usage(err, "render", "--animation writes a GIF of its own: give no --animate with it",
                         status);
        }
        request.animation = animation;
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
    if ((request.animate || byAnimation) && !endsInGif(request.out)) {
        return usage(err, "render",
                     "an animation is written as GIF: end the name of '" + request.out + "' in .gif", status);
    }
    if (!request.animate && !byAnimation && !isPictureName(request.out)) {
        return usage(err, "render",
                     "cannot tell the picture format of '" + request.out +
                         "': end its name in .png, .bmp, .pcx or .tga (or .gif, with --animate)",
                     status);
    }
    request.command = ToolRequest::Command::render;
    request.files = files.files(app);
    return true;
}

// The ids of --sprites: numbers separated by commas, each once or more.
bool readIds(const std::string& text, std::vector<std::int32_t>& ids) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        std::int32_t id = 0;
        const char* first = text.data() + start;
        const char* last = text.data() + end;
        const auto [stop, error] = std::from_chars(first, last, id);
        if (first == last || error != std::errc() || stop != last) {
            return false;
        }
        ids.push_back(id);
        if (end == text.size()) {
            return true;
        }
        start = end + 1;
    }
}

bool readExport(const std::vector<std::string>& arguments, ToolRequest& request, std::ostream& out,
                std::ostream& err, int& status) {
    CLI::App app{"", std::string(programName) + " export"};
    std::vector<std::string> folder;
    std::string parts;
    std::string spriteList;
    std::string data;
    std::string animations;
    std::string scale = "2";
    std::string padding = "0";
    std::string ids;
    bool noTrim = false;
    std::string format = AtlasFormats::registry().byDefault().name();
    app.add_option("FOLDER", folder)->expected(0, 1);
    app.add_option("--parts", parts);
    app.add_option("--sprite-list", spriteList);
    app.add_option("--data", data);
    app.add_option("--animations", animations);
    app.add_option("--out", request.out);
    app.add_option("--scale", scale);
    app.add_option("--padding", padding);
    app.add_option("--sprites", ids);
    app.add_flag("--no-trim", noTrim);
    app.add_option("--format", format);
    if (!parsed(app, arguments, "export", exportHelp().c_str(), out, err, status)) {
        return false;
    }
    if (AtlasFormats::registry().find(format) == nullptr) {
        return usage(err, "export",
                     "unknown format '" + format + "': use " + AtlasFormats::registry().names(), status);
    }
    request.format = format;
    if (scale != "1" && scale != "2") {
        return usage(err, "export", "the scale '" + scale + "' is neither 1 nor 2", status);
    }
    int paddingValue = 0;
    const auto [stop, error] = std::from_chars(padding.data(), padding.data() + padding.size(), paddingValue);
    if (padding.empty() || error != std::errc() || stop != padding.data() + padding.size() ||
        paddingValue < 0 || paddingValue > 256) {
        return usage(err, "export", "the padding '" + padding + "' is not a number from 0 to 256", status);
    }
    if (app.count("--sprites") > 0) {
        std::vector<std::int32_t> chosen;
        if (!readIds(ids, chosen)) {
            return usage(err, "export",
                         "the sprite ids '" + ids +
                             "' are not numbers from -2147483648 to 2147483647 separated by commas",
                         status);
        }
        request.spriteIds = std::move(chosen);
    }
    if (request.out.empty()) {
        return usage(err, "export", "--out NAME.png is needed", status);
    }
    std::string extension = std::filesystem::path(request.out).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    if (extension != ".png") {
        return usage(err, "export",
                     "the atlas is written as PNG: end the name of '" + request.out + "' in .png", status);
    }
    request.command = ToolRequest::Command::exportAtlas;
    request.files = DataFiles::inFolder(folder.empty() ? "." : folder.front());
    for (const auto& [option, value, file] :
         {std::tuple{"--parts", &parts, &request.files.parts},
          std::tuple{"--sprite-list", &spriteList, &request.files.sprites},
          std::tuple{"--data", &data, &request.files.data},
          std::tuple{"--animations", &animations, &request.files.animations}}) {
        if (app.count(option) > 0) {
            *file = *value;
        }
    }
    request.scale = scale == "1" ? 1 : 2;
    request.padding = paddingValue;
    request.trim = !noTrim;
    return true;
}

} // namespace

std::optional<ToolRequest> ToolCommandLine::read(const std::vector<std::string>& arguments, std::ostream& out,
                                                 std::ostream& err, int& status) {
    status = 0;
    if (arguments.empty()) {
        usage(err, "", "a command is needed: check, render, export, new, sheets or background", status);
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
        : command == "export" ? readExport(arguments, request, out, err, status)
                              : usage(err, "", "unknown command '" + command + "'", status)) {
        return request;
    }
    return std::nullopt;
}

} // namespace partsprite
