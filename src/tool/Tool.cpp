#include "tool/Tool.h"

#include "app/Startup.h"
#include "data/ObservedReader.h"
#include "data/RecordReader.h"
#include "data/SpriteList.h"
#include "data/SpritePartList.h"
#include "tool/BoundedLoad.h"
#include "tool/DataCheck.h"
#include "tool/DataFiles.h"
#include "tool/FindingReport.h"
#include "tool/GameDataFile.h"
#include "tool/PictureFile.h"
#include "tool/ReadLog.h"
#include "tool/ReadableFile.h"
#include "tool/SpriteRender.h"

#include <allegro.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <optional>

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
  render [FOLDER]   draw sprites as the program draws them into a picture file

Options:
  -h, --help        show this help and exit

Run 'partsprite-tool COMMAND --help' for the arguments of a command.
The file formats are described in docs/formats.md.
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
      --crop           cut the frame to the sprite's bounds plus 8 pixels
      --parts FILE     the part catalogue (default: FOLDER/charparts.txt)
      --sprites FILE   the sprite list (default: FOLDER/sprits.txt)
      --data FILE      the datafile (default: FOLDER/data.dat)
  -h, --help           show this help and exit

Exit status: 0 when the picture was written, 1 when the data does not allow it
(no such sprite, nothing drawn, a background that does not serve), 2 when a file
cannot be read or written or the command line is wrong.
)";

// The command line of one command: one optional folder, options with and without values.
struct ParsedArguments {
    std::optional<std::string> folder;
    std::map<std::string, std::string> values;
    std::map<std::string, bool> flags;
    bool help = false;
    std::string error;
};

ParsedArguments parse(const std::vector<std::string>& arguments, const std::vector<std::string>& valueOptions,
                      const std::vector<std::string>& flagOptions) {
    ParsedArguments parsed;
    const auto isOneOf = [](const std::string& name, const std::vector<std::string>& names) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    bool optionsEnded = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            if (parsed.folder) {
                parsed.error = "unexpected argument '" + argument + "': only one FOLDER may be given";
                return parsed;
            }
            parsed.folder = argument;
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "-h" || argument == "--help") {
            parsed.help = true;
            continue;
        }
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        if (isOneOf(name, flagOptions) && equals == std::string::npos) {
            parsed.flags[name] = true;
        } else if (isOneOf(name, valueOptions)) {
            if (equals != std::string::npos) {
                parsed.values[name] = argument.substr(equals + 1);
            } else if (i + 1 < arguments.size()) {
                parsed.values[name] = arguments[++i];
            } else {
                parsed.error = "option '" + name + "' needs a value";
                return parsed;
            }
        } else {
            parsed.error = "unknown option '" + argument + "'";
            return parsed;
        }
    }
    return parsed;
}

DataFiles filesFrom(const ParsedArguments& parsed) {
    DataFiles files = DataFiles::inFolder(parsed.folder.value_or("."));
    for (const auto& [option, file] :
         {std::pair{"--parts", &files.parts}, std::pair{"--sprites", &files.sprites},
          std::pair{"--data", &files.data}}) {
        if (const auto found = parsed.values.find(option); found != parsed.values.end()) {
            *file = found->second;
        }
    }
    return files;
}

struct DataDeleter {
    void operator()(DATAFILE* data) const { unload_datafile(data); }
};

struct BitmapDeleter {
    void operator()(BITMAP* bitmap) const { destroy_bitmap(bitmap); }
};

} // namespace

int Tool::usageError(const std::string& command, const std::string& message) {
    const std::string name = command.empty() ? programName : std::string(programName) + " " + command;
    err << name << ": " << message << "\nTry '" << name << " --help' for more information.\n";
    return 2;
}

int Tool::run(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        return usageError("", "a command is needed: check or render");
    }
    const std::string& command = arguments[0];
    if (command == "-h" || command == "--help") {
        out << toolHelp;
        return 0;
    }
    if (command == "check") {
        return check(arguments);
    }
    if (command == "render") {
        return render(arguments);
    }
    return usageError("", "unknown command '" + command + "'");
}

int Tool::check(const std::vector<std::string>& arguments) {
    const ParsedArguments parsed = parse(arguments, {"--parts", "--sprites", "--data", "--format"}, {});
    if (!parsed.error.empty()) {
        return usageError("check", parsed.error);
    }
    if (parsed.help) {
        out << checkHelp;
        return 0;
    }
    const auto format = parsed.values.find("--format");
    const bool json = format != parsed.values.end() && format->second == "json";
    if (format != parsed.values.end() && !json && format->second != "text") {
        return usageError("check", "unknown format '" + format->second + "': use text or json");
    }
    DataCheck dataCheck(filesFrom(parsed));
    if (!dataCheck.run()) {
        for (const std::string& error : dataCheck.getReadErrors()) {
            err << programName << " check: " << error << '\n';
        }
        return 2;
    }
    const int errors = dataCheck.count(Finding::Severity::error);
    if (json) {
        writeFindingJson(dataCheck.getFindings(), out);
    } else {
        writeFindingLines(dataCheck.getFindings(), out);
        out << findingSummary(errors, dataCheck.count(Finding::Severity::warning)) << '\n';
    }
    return errors > 0 ? 1 : 0;
}

int Tool::render(const std::vector<std::string>& arguments) {
    const ParsedArguments parsed =
        parse(arguments, {"--parts", "--sprites", "--data", "--sprite", "--out"}, {"--all", "--crop"});
    if (!parsed.error.empty()) {
        return usageError("render", parsed.error);
    }
    if (parsed.help) {
        out << renderHelp;
        return 0;
    }
    const auto spriteOption = parsed.values.find("--sprite");
    const bool all = parsed.flags.count("--all") > 0;
    if ((spriteOption == parsed.values.end()) == !all) {
        return usageError("render", "give either --sprite ID or --all");
    }
    std::int32_t spriteId = 0;
    if (spriteOption != parsed.values.end()) {
        const std::string& text = spriteOption->second;
        const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), spriteId);
        if (text.empty() || error != std::errc() || stop != text.data() + text.size()) {
            return usageError("render",
                              "the sprite id '" + text + "' is not a number from -2147483648 to 2147483647");
        }
    }
    const auto outOption = parsed.values.find("--out");
    if (outOption == parsed.values.end() || outOption->second.empty()) {
        return usageError("render", "--out FILE is needed");
    }
    const std::string& outFile = outOption->second;
    if (!isPictureName(outFile)) {
        return usageError("render", "cannot tell the picture format of '" + outFile +
                                        "': end its name in .png, .bmp, .pcx or .tga");
    }

    const DataFiles files = filesFrom(parsed);
    bool unreadable = false;
    for (const std::string* path : {&files.parts, &files.sprites, &files.data}) {
        const std::string reason = unreadableReason(*path);
        if (!reason.empty()) {
            err << programName << " render: cannot read " << *path << ": " << reason << '\n';
            unreadable = true;
        }
    }
    if (unreadable) {
        return 2;
    }
    std::string dataError;
    const std::unique_ptr<DATAFILE, DataDeleter> data(loadToolData(files.data, dataError));
    if (data == nullptr) {
        err << programName << " render: " << dataError << '\n';
        return 2;
    }
    if (const std::string problem = backgroundProblem(data.get()); !problem.empty()) {
        err << programName << " render: " << files.data << ": " << problem << '\n';
        return 1;
    }

    SpritePartList catalogue;
    ReadLog partsLog(ReadLog::Limit::onePaddingRecord);
    loadBounded(catalogue, files.parts, partsLog);
    SpriteList sprites;
    ReadLog spritesLog(ReadLog::Limit::onePaddingRecord);
    loadBounded(sprites, files.sprites, spritesLog);
    // Each sprite drawn is assembled as the program assembles it at start (assembly depends on the
    // sprite's own part ids and the catalogue alone), including sprites the program never assembles.

    const SpriteRender spriteRender(data.get());
    std::unique_ptr<BITMAP, BitmapDeleter> picture;
    if (all) {
        std::vector<SpriteRender::Labelled> labelled;
        for (SpriteNode* node = sprites.getNewest(); node != nullptr; node = node->older()) {
            node->getSprite().assemble(catalogue);
            labelled.push_back({&node->getSprite(), "sprite " + std::to_string(node->getSprite().getId())});
        }
        std::reverse(labelled.begin(), labelled.end());
        if (labelled.empty()) {
            err << programName << " render: " << files.sprites << " holds no sprites\n";
            return 1;
        }
        picture.reset(spriteRender.contactSheet(labelled));
    } else {
        if (!sprites.contains(spriteId)) {
            err << programName << " render: " << files.sprites << " holds no sprite with the id " << spriteId
                << '\n';
            return 1;
        }
        Sprite& sprite = sprites.findSprite(spriteId);
        sprite.assemble(catalogue);
        picture.reset(spriteRender.frame(sprite));
        if (picture != nullptr && parsed.flags.count("--crop") > 0) {
            const SpriteRender::Area area = spriteRender.bounds(sprite);
            if (area.empty()) {
                err << programName << " render: sprite " << spriteId
                    << " draws nothing inside the 640x480 frame, so there is nothing to crop to\n";
                return 1;
            }
            picture.reset(SpriteRender::crop(picture.get(), area));
        }
    }
    if (picture == nullptr) {
        err << programName << " render: not enough memory for the picture\n";
        return 2;
    }
    if (const std::string problem = savePicture(picture.get(), outFile); !problem.empty()) {
        err << programName << " render: cannot write " << outFile << ": " << problem << '\n';
        return 2;
    }
    return 0;
}

} // namespace partsprite
