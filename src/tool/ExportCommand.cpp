/*
 * Implements partsprite-tool export. run parses and range-checks every option into a Request,
 * refusing bad input through usageError. exportAtlas then runs the data check, loads the folder,
 * animations.txt and pivots.txt, resolves variants and pivots, and makes the atlas in memory. Each
 * page's picture and every file of the format are first written to a StagedFile. Only when all of
 * them are whole does one AllOrNothingWrite, taken under the output folder's lock, put them in
 * place. Errors that the check marks as about the program alone do not block an export.
 */
#include "tool/ExportCommand.h"

#include "data/AllOrNothingWrite.h"
#include "data/FolderLock.h"
#include "data/LowerCase.h"
#include "data/StagedFile.h"
#include "folder/BoundedLoad.h"
#include "folder/DataCheck.h"
#include "folder/FindingText.h"
#include "folder/FindingWriter.h"
#include "folder/LoadedFolder.h"
#include "folder/ReadableFile.h"
#include "folder/RecordSurvey.h"
#include "folder/Utf8Text.h"
#include "scene/AnimationList.h"
#include "scene/Pivot.h"
#include "scene/PivotList.h"
#include "tool/AtlasExport.h"
#include "tool/AtlasFormats.h"
#include "tool/AtlasPacking.h"
#include "tool/AtlasPage.h"
#include "tool/ChosenVariants.h"
#include "tool/ExportPivots.h"
#include "tool/FileOptions.h"
#include "tool/TerminalProgress.h"
#include "tool/ToolCommand.h"
#include "tool/ToolUsage.h"

#include <CLI/CLI.hpp>

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace partsprite {

namespace {

const char* const exportHelp = R"(Usage: partsprite-tool export [FOLDER] --out NAME.png [OPTION]...
Writes a texture atlas for game engines: NAME.png holds a frame of every sprite
of the list, drawn in figure space: every part where its chain of offsets puts
it from the root part, whether or not the program's 640x480 screen would show
it, with transparency where nothing is drawn. The files of the format beside it
describe it (by default NAME.json, in the JSON hash layout that most engines'
atlas loaders read). Frames that one page of --max-size cannot hold go on
further pages, NAME-1.png, NAME-2.png and on, each described by its own
NAME-1.json and so on, which NAME.json links. Each frame gives its place in the
atlas, its trim inside its untrimmed frame (sourceSize, spriteSourceSize), its
pivot as a fraction of that frame and its duration in milliseconds. A sprite's
untrimmed frame is the union of its parts' rectangles; all frames of an
animation share the union of its sprites' and one pivot, so that the figure
stands still as it plays. The pivot is the feet (the middle of the bottom of
that frame) unless one is set.
The frames are named "sprite ID". The program's part swap of sprite 1 is the
animation "swap" (frames "swap #0" on, 350 ms each) when sprite 1 is exported
and the catalogue holds part 5 (--no-swap leaves it out), and every animation
of animations.txt follows under its own name (frames "NAME #0" on, each for its
ticks of 1/60 s, the rounding carried so that the loop keeps its length);
json-hash lists them both as top-level "animations", the frames of one turn in
the order shown (reverse from the last; ping-pong on back down to the second,
as entries "NAME #N" of their own that show the same pixels), and as meta
"frameTags" over the frames in file order with the direction, as aseprite's
tags give it for their loaders to play.
pivots.txt, when the folder has one, gives sprites and animations pivots of
their own (see pivots.txt(5)): an animation's frames take the animation's, a
sprite's frame the sprite's; --pivot overrides them all, and where none is set
the pivot is at the feet.
The data is checked first; nothing is written when the check finds errors,
other than those about the program alone (no sprite 1, ids that do not run
from 1 to the count, a part swap the catalogue cannot serve).

Options:
      --out NAME.png   the atlas; the format's files go beside it
      --format NAME    the format of its description, one of those below
                       (default: json-hash)
      --scale 1|2      2 (the default) as the program draws, parts at twice
                       their cell size; 1 keeps every other pixel of that
      --padding N      transparent pixels between frames and around them, 0 to
                       256 (default 0)
      --extrude N      repeat each frame's edge pixels N times around it, 0 to
                       64 (default 0), against engines sampling a neighbour's
                       pixels at a frame's edge; the frames stay as they are
      --max-size N     the most pixels of a page on each side, 64 to 16384
                       (default 4096)
      --pot            pages of power-of-two sides (about square either way)
      --resolution R   the picture's pixels to a unit of the game, as meta.scale
                       tells the engines, a number above 0 up to 16 (default 1:
                       one to one; 2 shows the frames at half their pixels)
      --sprites IDS    only the sprites with these ids, comma-separated (an
                       animation that shows another sprite is left out)
      --pivot P        the pivot of every frame, over those of pivots.txt: root
                       (the root part's top-left corner), feet (the middle of
                       the bottom of the figure's bounds), center (the middle
                       of its bounds) or X,Y (a point in the program's pixels
                       from the root part's top-left corner, -32768 to 32767;
                       --pivot=-12,150 for one that starts with a minus)
      --variants all|NAME,...
                       also every sprite and animation in each variant of
                       variants.txt named (all: every one; a name may join
                       several with +, hat+red), after the plain frames:
                       "sprite ID/NAME", the animation "ANIMATION/NAME" of
                       frames "ANIMATION/NAME #0" on, each frame saying its
                       variant; a frame that the variant leaves as it is
                       shares the plain frame's pixels, and a mirrored
                       variant's pivot is mirrored with it
      --no-trim        keep every frame whole, its untrimmed frame
      --no-swap        leave out the program's part swap of sprite 1
)";

const char* const helpOption = R"(  -h, --help           show this help and exit
)";

// After the formats that `AtlasFormats` lists.
const char* const closing = R"(
On a terminal, an export that runs longer than a second shows how many frames
are drawn. Pages are about square and as full as the packer makes them, the
last one cut to what it holds; a frame larger than a page is refused. The
pictures and the format's files are put in place only when all of them were
written whole.

Exit status: 0 when the atlas and its description were written, 1 when the
data has errors, or does not allow the atlas (no such sprite, a frame larger
than a page, pages that the format cannot describe),
2 when a file cannot be read or written or the command line is wrong.
)";

// A line per format: its name, the files it writes for NAME.png and its summary.
std::string formatList() {
    // Format names are padded to the longest one plus two spaces so the file lists line up; e.g.
    // with a widest name of 9 letters, a name of 3 is followed by 8 spaces.
    std::string text = "\nFormats (the files written for --out NAME.png):\n";
    std::size_t widest = 0;
    for (const auto& format : AtlasFormats::registry().all()) {
        widest = std::max(widest, format->name().size());
    }
    for (const auto& format : AtlasFormats::registry().all()) {
        std::string files;
        // Each format is asked for its files for a one-page atlas, so the files of later pages do
        // not show in this list.
        for (const std::string& file : format->files("NAME.png", 1)) {
            files += (files.empty() ? "" : ", ") + file;
        }
        text += "  " + format->name() + std::string(widest + 2 - format->name().size(), ' ') + files + ": " +
                format->summary() + '\n';
    }
    return text;
}

// What one command line asks export to write.
struct Request {
    // The folder's file paths, read from the file options only after every other option has
    // passed.
    DataFiles files;
    /// --out NAME.png.
    std::string out;
    /// --scale, --padding, --extrude, --max-size, --pot, --resolution, --no-trim, --no-swap and
    /// --sprites IDS, as the export takes them; its image and pivots are set once the folder is read.
    AtlasExport::Options atlas;
    /// --pivot P: over every pivot of pivots.txt.
    std::optional<Pivot> pivot;
    /// --variants: the names asked, "all" alone for every one.
    std::vector<std::string> variants;
    /// --format NAME: what describes the atlas beside the picture.
    const AtlasFormat* format = nullptr;
};

// The ids of --sprites: numbers separated by commas, each once or more.
bool readIds(const std::string& text, std::vector<std::int32_t>& ids) {
    std::size_t start = 0;
    for (;;) {
        // find gives npos when no comma is left, and min turns that into the end of the text, so
        // the last id is read like the others.
        const std::size_t end = std::min(text.find(',', start), text.size());
        std::int32_t id = 0;
        const char* first = text.data() + start;
        const char* last = text.data() + end;
        const auto [stop, error] = std::from_chars(first, last, id);
        // An empty piece (a leading, trailing or doubled comma), a number outside int32, or
        // trailing characters such as 3x refuse the whole list; from_chars takes a leading minus
        // but not a plus.
        if (first == last || error != std::errc() || stop != last) {
            return false;
        }
        // Repeated ids are kept as given.
        ids.push_back(id);
        if (end == text.size()) {
            return true;
        }
        start = end + 1;
    }
}

// Why the atlas's JSON cannot carry a name it would hold (every string of JSON is UTF-8), with
// the exit status; no reason when it can carry them all. Asked before anything is written. The
// check reports such an animation name at its place, and export refuses data with errors, so this
// is for the picture's file name, and for an animations.txt changed since the check.
struct NameRefusal {
    std::string reason;
    int status = 0;
};

NameRefusal refusedJsonName(const std::string& image, const AnimationList& animations,
                            const std::string& animationsPath) {
    // A name that is not UTF-8 gives status 2 for the picture's file name and 1 for an
    // animation's, which is named with its record counted from 1.
    if (!isUtf8Text(image)) {
        return {
            "the picture's file name " + quotedText(image) +
                " is not UTF-8, and the atlas's JSON, which names it, holds only UTF-8: nothing was written",
            2};
    }
    // Only the first animation whose name is not UTF-8 is reported.
    for (std::size_t a = 0; a < static_cast<std::size_t>(animations.count()); ++a) {
        const std::string& name = animations.at(a).name;
        if (!isUtf8Text(name)) {
            return {"record " + std::to_string(a + 1) + " of " + animationsPath + " names an animation " +
                        quotedText(name) +
                        ", which is not UTF-8, and the atlas's JSON holds only UTF-8: nothing was written",
                    1};
        }
    }
    return {};
}

// Checks, loads, makes and writes the atlas that a Request describes, stopping at the first
// failure with its status and a line on `err`; nothing is put in place before the final commit.
int exportAtlas(const Request& request, std::ostream& err) {
    const std::string name = std::string(programName) + " export: ";
    // An atlas made of data the check calls wrong would carry the fault into a game unseen.
    DataCheck dataCheck(request.files);
    // The check's read failures end the export with 2 before the folder is loaded.
    if (!dataCheck.run()) {
        for (const std::string& error : dataCheck.getReadErrors()) {
            err << name << error << '\n';
        }
        return 2;
    }
    // What the check says of the program alone (its sprite 1, its swap, the ids it assembles) is
    // no fault of an atlas's frames: a game's folder need not serve the program.
    const auto blocks = [](const Finding& finding) {
        return finding.severity == Finding::Severity::error && !finding.aboutProgram;
    };
    const auto& findings = dataCheck.getFindings();
    // Only blocking errors count; e.g. two errors about the program alone plus a warning leave the
    // count at 0, and the export goes on.
    if (const auto errors = std::count_if(findings.begin(), findings.end(), blocks); errors > 0) {
        // The blocking findings are printed in the check's line format and followed by their
        // count, with "error" in the singular for one.
        FindingWriter writer(err, FindingWriter::Format::lines);
        for (const Finding& finding : findings) {
            if (blocks(finding)) {
                writer.found(finding);
            }
        }
        err << name << "the data has " << errors << (errors == 1 ? " error" : " errors")
            << ", so nothing was written ('partsprite-tool check' lists every finding)\n";
        return 1;
    }
    LoadedFolder folder(request.files);
    if (!folder.isLoaded()) {
        for (const std::string& error : folder.getErrors()) {
            err << name << error << '\n';
        }
        // A folder that fails to load gives 2 for a read failure and 1 otherwise.
        return folder.isReadError() ? 2 : 1;
    }
    AnimationList animations;
    // Without animations.txt, no animations come from the file; a file that exists but cannot be
    // read stops the export with 2.
    if (std::filesystem::exists(request.files.animations)) {
        if (const std::string reason = unreadableReason(request.files.animations); !reason.empty()) {
            err << name << "cannot read " << request.files.animations << ": " << reason << '\n';
            return 2;
        }
        RecordSurvey bound;
        // Loaded bounded, as the check loads it; the returned reader is not needed here.
        loadBounded(animations, request.files.animations, bound);
    }
    // The pivots are the tools' own file, which the check has reviewed; a folder may lack it.
    PivotList pivots;
    if (std::filesystem::exists(request.files.pivots)) {
        if (const std::string reason = unreadableReason(request.files.pivots); !reason.empty()) {
            err << name << "cannot read " << request.files.pivots << ": " << reason << '\n';
            return 2;
        }
        RecordSurvey bound;
        loadBounded(pivots, request.files.pivots, bound);
    }
    // Only the file name, without its folder, is checked and given to the export as the image its
    // description names.
    const std::string image = std::filesystem::path(request.out).filename().string();
    if (const NameRefusal refusal = refusedJsonName(image, animations, request.files.animations);
        !refusal.reason.empty()) {
        err << name << refusal.reason << '\n';
        return refusal.status;
    }
    // The request's options are copied, so that the image, variants and pivots are filled in on
    // the copy.
    AtlasExport::Options options = request.atlas;
    options.image = image;
    if (!request.variants.empty()) {
        // allOfThem is passed as true, so --variants all stands for every variant of the file.
        ChosenVariants chosen = ChosenVariants::of(request.files, request.variants, true);
        if (!chosen.error.empty()) {
            err << name << chosen.error << '\n';
            return chosen.status;
        }
        options.variants = std::move(chosen.variants);
    }
    // --pivot, when given, goes in with pivots.txt, and ExportPivots::into sets the resulting
    // pivots on `options`.
    ExportPivots::into(options, request.pivot, pivots);
    // The count goes on from the layout's drawings to the picture's, each shown while it runs.
    const auto counted = [](TerminalProgress& progress) {
        // The callback holds a reference to its TerminalProgress, so each one is used only inside
        // the block where that progress object lives.
        return [&progress](std::size_t done, std::size_t total) { progress.update(done, total); };
    };
    // Progress is shown only when `err` is a terminal.
    const bool terminal = isatty(STDERR_FILENO) == 1;
    AtlasExport::Atlas atlas;
    {
        TerminalProgress progress(err, terminal, name + "frames drawn, twice each");
        // The block ends the progress display before notes and errors are printed.
        atlas = AtlasExport::make(folder, animations, options, counted(progress));
    }
    for (const std::string& note : atlas.notes) {
        err << name << note << '\n';
    }
    // Notes are printed first in every case; then running out of memory gives 2 and any other
    // atlas error gives 1.
    if (atlas.outOfMemory) {
        err << name << "not enough memory for the atlas\n";
        return 2;
    }
    if (!atlas.error.empty()) {
        err << name << atlas.error << '\n';
        return 1;
    }
    const std::size_t pages = atlas.model.pages.size();
    // A multi-page atlas in a format that cannot describe pages is refused before any file is
    // staged, and the message suggests the default format.
    if (pages > 1 && !request.format->describesPages()) {
        err << name << "the atlas takes " << pages << " pages of --max-size " << request.atlas.maxSize
            << ", and the format " << request.format->name()
            << " describes one picture: raise --max-size, choose fewer sprites (--sprites) or a smaller "
               "scale, or use --format "
            << AtlasFormats::registry().byDefault().name() << '\n';
        return 1;
    }
    // The pictures and the format's files are all written whole before any replaces its target, so
    // that an engine never finds a picture and a description of two different exports.
    std::vector<std::string> pictureNames;
    std::vector<StagedFile> pictures;
    // Reserved for every page, so adding a page never reallocates the vector and moves the staged
    // files already in it.
    pictures.reserve(pages);
    for (std::size_t page = 0; page < pages; ++page) {
        // Page 0 is --out itself; later pages are NAME-1.png and so on, in its folder.
        pictureNames.push_back(AtlasPage::pictureOf(request.out, page));
        StagedFile& picture = pictures.emplace_back(pictureNames.back());
        // Drawing is skipped when the staged file is not ok; finish below then decides whether the
        // export goes on.
        if (picture.ok()) {
            TerminalProgress progress(err, terminal, name + "frames drawn, twice each");
            // A failed encoding is given its reason only when the file has none of its own yet, so
            // an earlier write error keeps its message.
            if (!AtlasExport::writePng(atlas, page, folder, picture, counted(progress)) && picture.ok()) {
                picture.fail("the picture could not be encoded");
            }
        }
        // The first page that cannot be finished ends the export with 2.
        if (!picture.finish()) {
            err << name << "cannot write " << pictureNames.back() << ": " << picture.error() << '\n';
            return 2;
        }
    }
    const std::vector<std::string> names = request.format->files(request.out, pages);
    std::vector<StagedFile> description;
    description.reserve(names.size());
    for (const std::string& file : names) {
        description.emplace_back(file);
    }
    // description[i] was staged for names[i], and the loop further down pairs them the same way
    // when adding them to the change.
    request.format->write(atlas.model, description);
    // Put in place as one change under the lock of the folder they go to, so that two exports to
    // one name leave one export's files, and a failed rename of a later one puts the first back.
    const FolderLock lock(FolderLock::folderOf(request.out));
    // A busy lock ends the export with 2, with nothing put in place.
    if (lock.busy()) {
        err << name << lock.error() << '\n';
        return 2;
    }
    if (!lock.note().empty()) {
        err << name << lock.note() << '\n';
    }
    AllOrNothingWrite change;
    for (std::size_t page = 0; page < pages; ++page) {
        // Pictures are added first, then the description files, and all of them are committed as
        // one change.
        change.add(pictureNames[page], std::move(pictures[page]));
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        change.add(names[i], std::move(description[i]));
    }
    // commit gives an empty string when every file was put in place, and the reason otherwise.
    if (const std::string failed = change.commit(); !failed.empty()) {
        err << name << failed << '\n';
        return 2;
    }
    return 0;
}

} // namespace

std::string ExportCommand::help() {
    return std::string(exportHelp) + FileOptions::help() + helpOption + formatList() + closing;
}

void ExportCommand::options(CLI::App& command) {
    FileOptions::declare(command);
    addText(command, "--out");
    addText(command, "--format")->default_str(AtlasFormats::registry().byDefault().name());
    addText(command, "--scale")->default_str("2");
    addText(command, "--padding")->default_str("0");
    addText(command, "--extrude")->default_str("0");
    addText(command, "--max-size")->default_str(std::to_string(AtlasPacking::largestSide));
    addText(command, "--resolution")->default_str("1");
    command.add_flag("--pot");
    addText(command, "--sprites");
    addText(command, "--pivot");
    addText(command, "--variants");
    command.add_flag("--no-trim");
    command.add_flag("--no-swap");
}

int ExportCommand::run(const CLI::App& command, std::ostream&, std::ostream& err) {
    // Reads an option's text; the defaults set in options stand in when an option was not given.
    const auto text = [&command](const char* option) {
        return command.get_option(option)->as<std::string>();
    };
    const auto usage = [&err](const std::string& message) { return usageError(err, "export", message); };
    Request request;
    const std::string format = text("--format");
    // The format is checked first, so an unknown one is reported before any other option.
    request.format = AtlasFormats::registry().find(format);
    if (request.format == nullptr) {
        return usage("unknown format '" + format + "': use " + AtlasFormats::registry().names());
    }
    const std::string scale = text("--scale");
    if (scale != "1" && scale != "2") {
        return usage("the scale '" + scale + "' is neither 1 nor 2");
    }
    // Each entry writes straight into the request through `value`, so after the loop the padding,
    // extrude and max-size hold their parsed values.
    const struct {
        const char* option;
        const char* what;
        int least;
        int most;
        int& value;
    } numbers[] = {
        {"--padding", "the padding", 0, 256, request.atlas.padding},
        {"--extrude", "the extruded edge", 0, 64, request.atlas.extrude},
        {"--max-size", "the page size", 64, 16384, request.atlas.maxSize},
    };
    for (const auto& number : numbers) {
        const std::string given = text(number.option);
        const auto [stop, error] = std::from_chars(given.data(), given.data() + given.size(), number.value);
        // Empty text, a non-number, trailing characters such as 8px, or a value outside the range
        // are refused with one message; e.g. --max-size 32 is below 64.
        if (given.empty() || error != std::errc() || stop != given.data() + given.size() ||
            number.value < number.least || number.value > number.most) {
            return usage(std::string(number.what) + " '" + given + "' is not a number from " +
                         std::to_string(number.least) + " to " + std::to_string(number.most));
        }
    }
    const std::string resolution = text("--resolution");
    const auto [stop, error] =
        std::from_chars(resolution.data(), resolution.data() + resolution.size(), request.atlas.resolution);
    // Written as JSON's numbers are: no hexadecimal, no infinity, no exponent.
    if (resolution.empty() || error != std::errc() || stop != resolution.data() + resolution.size() ||
        resolution.find_first_not_of("0123456789.") != std::string::npos ||
        !(request.atlas.resolution > 0.0) || request.atlas.resolution > 16.0) {
        return usage("the resolution '" + resolution + "' is not a number above 0 and up to 16");
    }
    if (command.count("--sprites") > 0) {
        const std::string ids = text("--sprites");
        std::vector<std::int32_t> chosen;
        // Only a list that reads whole is moved into the options.
        if (!readIds(ids, chosen)) {
            return usage("the sprite ids '" + ids +
                         "' are not numbers from -2147483648 to 2147483647 separated by commas");
        }
        request.atlas.sprites = std::move(chosen);
    }
    if (command.count("--pivot") > 0) {
        const std::string pivot = text("--pivot");
        // An empty result means the text is none of the forms the message lists.
        request.pivot = Pivot::parse(pivot);
        if (!request.pivot) {
            return usage("the pivot '" + pivot +
                         "' is none of root, feet, center and X,Y (whole numbers from -32768 to 32767)");
        }
    }
    if (command.count("--variants") > 0) {
        const std::string names = text("--variants");
        // Split as readIds splits: each comma ends a name and the end of the text ends the last
        // one, so hat,,red or a trailing comma gives an empty name and is refused.
        for (std::size_t start = 0;;) {
            const std::size_t comma = std::min(names.find(',', start), names.size());
            request.variants.push_back(names.substr(start, comma - start));
            if (request.variants.back().empty()) {
                return usage("the variants '" + names + "' are not all or names separated by commas");
            }
            if (comma == names.size()) {
                break;
            }
            start = comma + 1;
        }
        // "all" among other names is refused; "all" alone is left for ChosenVariants to expand.
        if (request.variants.size() > 1 &&
            std::find(request.variants.begin(), request.variants.end(), "all") != request.variants.end()) {
            return usage("--variants all means every variant: give it alone, or the names");
        }
    }
    request.out = text("--out");
    // An absent --out reads as empty text, so a missing name and an empty one are both refused
    // here.
    if (request.out.empty()) {
        return usage("--out NAME.png is needed");
    }
    // Lowered once: the file's name decides both whether it ends in .png and whether that is all.
    const std::string file = lowerCase(std::filesystem::path(request.out).filename().string());
    // Lowering lets Atlas.PNG pass as atlas.png, while atlas.jpg and a name with no extension are
    // refused.
    if (std::filesystem::path(file).extension() != ".png") {
        // ".png" alone is a hidden file's name with no extension: the name before it is missing.
        return usage(file == ".png"
                         ? "'" + request.out +
                               "' gives the atlas no name before .png: name it, as in atlas.png"
                         : "the atlas is written as PNG: end the name of '" + request.out + "' in .png");
    }
    // The file paths are read from the options only after every other option has passed.
    request.files = FileOptions::read(command, err);
    request.atlas.scale = scale == "1" ? 1 : 2;
    // Flags are counted, so an absent --no-trim means trimming and an absent --no-swap means the
    // swap is exported.
    request.atlas.trim = command.count("--no-trim") == 0;
    request.atlas.swap = command.count("--no-swap") == 0;
    request.atlas.powerOfTwo = command.count("--pot") > 0;
    return exportAtlas(request, err);
}

} // namespace partsprite
