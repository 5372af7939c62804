/*
 * Implements the render command. run turns the parsed command line into a Request, refuses any
 * conflicting mix of options with a usage error, then hands the request to exactly one Render
 * method: diff, renderAnimation, animate, or render (which passes --figure on to renderFigure).
 * Each method loads its folder with LoadedFolder, assembles the sprites it draws against the
 * catalogue, draws them through SpriteRender, and writes a picture with savePicture or a GIF with
 * AnimatedGif::save. chooseVariant has to run after the folder loads and before renderOf, since
 * the variant's figures are built on that folder's catalogue. Messages go to the error stream;
 * only diff writes to the output stream.
 */
#include "tool/RenderCommand.h"

#include "data/LowerCase.h"
#include "data/SpriteList.h"
#include "data/SpritePartList.h"
#include "folder/BoundedLoad.h"
#include "folder/DataFiles.h"
#include "folder/FindingText.h"
#include "folder/LoadedFolder.h"
#include "folder/ReadableFile.h"
#include "folder/RecordSurvey.h"
#include "platform/BitmapDeleter.h"
#include "scene/AnimationList.h"
#include "scene/Figure.h"
#include "scene/VariantFigures.h"
#include "tool/AnimatedGif.h"
#include "tool/AnimationRender.h"
#include "tool/ChosenVariants.h"
#include "tool/FileOptions.h"
#include "tool/GifDelays.h"
#include "tool/PictureFile.h"
#include "tool/SpriteDiff.h"
#include "tool/SpriteRender.h"
#include "tool/SwapAnimation.h"
#include "tool/ToolCommand.h"
#include "tool/ToolUsage.h"

#include <CLI/CLI.hpp>
#include <allegro.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace partsprite {

namespace {

// Named when the one asked for is not there, so that a mistyped name needs no second look into
// the file: the names in file order, each once, the first `shownNames` of them on a long list.
std::string heldAnimations(const AnimationList& list) {
    // Ten names at most are listed; the rest are only counted.
    constexpr std::size_t shownNames = 10;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < static_cast<std::size_t>(list.count()); ++i) {
        const std::string& name = list.at(i).name;
        // A linear search drops repeated names, so each name keeps the place of its first
        // appearance.
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    }
    if (names.empty()) {
        return "it holds none";
    }
    const std::size_t shown = std::min(names.size(), shownNames);
    // The total is given only when the list is cut. With 13 names the text is "it holds 13: ",
    // then ten names joined by commas, then " and 3 more". With 3 names it reads "it holds a, b
    // and c".
    std::string text = names.size() > shown ? "it holds " + std::to_string(names.size()) + ": " : "it holds ";
    for (std::size_t i = 0; i < shown; ++i) {
        // A name is the file's text: quoted as the check quotes it, so that none of its bytes
        // reaches the terminal as a control.
        text += (i == 0                                    ? ""
                 : i + 1 == shown && shown == names.size() ? " and "
                                                           : ", ") +
                quotedText(names[i]);
    }
    if (names.size() > shown) {
        text += " and " + std::to_string(names.size() - shown) + " more";
    }
    return text;
}

const char* const description =
    R"(Usage: partsprite-tool render [FOLDER] (--sprite ID | --all) --out FILE [OPTION]...
  or:  partsprite-tool render [FOLDER] (--sprite ID | --all) --figure --out FILE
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
      --figure         draw the sprite in figure space instead, as export draws
                       it: every part where its chain of offsets puts it from
                       the root part, none lost past the screen's edges, on a
                       picture of the union of its parts' rectangles, with
                       transparency (magenta outside PNG) where nothing is
                       drawn; with --all, every sprite so on the contact sheet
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
                       --crop every frame cut to the bounds of all frames;
                       a NAME the file lacks is refused, naming those it holds
      --variant NAME   with --sprite, --all or --animation: draw in the variant
                       of that name in variants.txt, its parts in place of
                       theirs, its colours, and flipped left to right about
                       the root part's left edge when it mirrors; names
                       joined with + (hat+red) apply in turn; a NAME the file
                       lacks is refused, naming those it holds
      --diff OLD NEW   draw every sprite id of either folder from both and
                       write a contact sheet of those that differ (old, new,
                       changed pixels in red); prints the ids added, removed
                       and changed
)";

// help() places the file options' own help between the description and these closing lines.
const char* const closing = R"(  -h, --help           show this help and exit

Exit status: 0 when the picture was written, 1 when the data does not allow it
(no such sprite, animation or variant, a frame of a sprite the list lacks, nothing drawn,
a background that does not serve), 2 when a file
cannot be read or written or the command line is wrong. With --diff: 0 when no
sprite differs, 1 when one does, 2 when a file cannot be read or written.
)";

// What one command line asks render to draw.
struct Request {
    // Filled last in run, from FOLDER and the file options, once every other check has passed.
    DataFiles files;
    /// --sprite ID; none with --all, --animation or --diff.
    std::optional<std::int32_t> sprite;
    bool all = false;
    bool crop = false;
    bool animate = false;
    /// --figure: the sprite in figure space rather than on the program's screen.
    bool figure = false;
    /// --animation NAME: the animation of animations.txt written as a GIF.
    std::optional<std::string> animation;
    /// --variant NAME: drawn under that variant, or those joined with `+`.
    std::optional<std::string> variant;
    /// --diff OLD NEW: the folders compared.
    std::optional<std::pair<std::string, std::string>> diff;
    // Never empty once run hands the request on, and its extension already matches what is
    // written.
    std::string out;
};

bool endsInGif(const std::string& path) {
    return lowerExtension(path) == ".gif";
}

// The drawings render makes, each from a request read whole.
class Render {
public:
    // Both streams are held by reference and must outlive the Render.
    Render(std::ostream& output, std::ostream& errors) : out(output), err(errors) {}

    /// The variant the request names, or none; false (with the message written and `status` set)
    /// when it cannot be had. The figures point into `folder`'s catalogue.
    bool chooseVariant(const Request& request, LoadedFolder& folder, int& status);
    /// The render of `folder` under the variant chosen, if any.
    SpriteRender renderOf(LoadedFolder& folder) const {
        // variant is null unless chooseVariant set it, so the render is built with no variant when
        // none was asked for.
        return SpriteRender(folder.getData(), nullptr, variant.get());
    }

    int render(const Request& request);
    int renderFigure(const Figure& figure, const Request& request);
    int animate(const Request& request);
    int renderAnimation(const Request& request);
    int diff(const Request& request);

private:
    std::ostream& out;
    std::ostream& err;
    // Owned here and set only by chooseVariant, built on the catalogue of the folder passed to it.
    std::unique_ptr<VariantFigures> variant;
};

bool Render::chooseVariant(const Request& request, LoadedFolder& folder, int& status) {
    if (!request.variant) {
        return true;
    }
    // The whole --variant text goes in as one name. ChosenVariants reports what cannot be had,
    // together with the status to exit with.
    ChosenVariants chosen = ChosenVariants::of(request.files, {*request.variant});
    if (!chosen.error.empty()) {
        err << programName << " render: " << chosen.error << '\n';
        status = chosen.status;
        return false;
    }
    // Only the first variant of the choice is kept.
    variant = std::make_unique<VariantFigures>(std::move(chosen.variants.front()), folder.getCatalogue());
    return true;
}

// Every way of rendering names each of a folder's load errors the same way.
void writeLoadErrors(std::ostream& err, const LoadedFolder& folder) {
    for (const std::string& error : folder.getErrors()) {
        err << programName << " render: " << error << '\n';
    }
}

// What `render` says of the animated GIF it wrote of `frames` frames: 2 when it could not be
// written; a warning, and 0, when some frames lost colours.
int reportGif(std::ostream& err, const Request& request, const AnimatedGif::Written& written,
              std::size_t frames) {
    if (!written.error.empty()) {
        err << programName << " render: cannot write " << request.out << ": " << written.error << '\n';
        return 2;
    }
    // Reduced colours are a warning, not a failure: the status stays 0. The hint about --crop is
    // added only when the frames were not cropped.
    if (written.quantisedFrames > 0) {
        err << programName << " render: " << written.quantisedFrames << " of " << frames
            << " frames hold more than 256 colours and were reduced to 256 in " << request.out
            << (request.crop ? "" : " (--crop leaves out most of the background)") << '\n';
    }
    return 0;
}

// Why the figure of sprite `id` is too large to draw, or nothing: parts ten offsets apart can
// span more than memory holds, so a figure is bounded as a picture brought in is.
std::string oversized(const Figure::Box& bounds, std::int32_t id) {
    // 4096 squared is the 16777216 the message names. The product is taken in long long so that,
    // say, 50000 by 50000 pixels (2.5 billion) cannot overflow an int and pass the test.
    constexpr long long mostPixels = 4096LL * 4096;
    if (static_cast<long long>(bounds.width) * bounds.height <= mostPixels) {
        return {};
    }
    return "sprite " + std::to_string(id) + "'s figure spans " + std::to_string(bounds.width) + "x" +
           std::to_string(bounds.height) + " pixels, more than the 16777216 a picture may hold";
}

int Render::render(const Request& request) {
    const bool all = request.all;
    const std::int32_t spriteId = request.sprite.value_or(0);
    const std::string& outFile = request.out;
    LoadedFolder folder(request.files, all ? std::nullopt : std::optional<std::int32_t>(spriteId));
    if (!folder.isLoaded()) {
        writeLoadErrors(err, folder);
        // A file that cannot be read exits with 2; data that loads but does not serve exits with
        // 1.
        return folder.isReadError() ? 2 : 1;
    }
    const DataFiles& files = request.files;
    SpritePartList& catalogue = folder.getCatalogue();
    SpriteList& sprites = folder.getSprites();
    // Each sprite drawn is assembled as the program assembles it at start (assembly depends on the
    // sprite's own part ids and the catalogue alone), including sprites the program never assembles.
    if (int status = 0; !chooseVariant(request, folder, status)) {
        return status;
    }
    const SpriteRender spriteRender = renderOf(folder);
    std::unique_ptr<BITMAP, BitmapDeleter> picture;
    if (all) {
        std::vector<SpriteRender::Labelled> labelled;
        // The list is walked from its newest sprite to its oldest, assembling each one before it
        // is drawn. Reversing afterwards lays the sheet out in the file order that --all promises.
        for (SpriteNode* node = sprites.getNewest(); node != nullptr; node = node->older()) {
            node->getSprite().assemble(catalogue);
            labelled.push_back({&node->getSprite(), "sprite " + std::to_string(node->getSprite().getId())});
        }
        std::reverse(labelled.begin(), labelled.end());
        // An empty list leaves nothing to draw and ends with 1.
        if (labelled.empty()) {
            err << programName << " render: " << files.sprites << " holds no sprites\n";
            return 1;
        }
        if (request.figure) {
            // Every figure is measured before anything is drawn, so a single sprite that is too
            // large stops the command with 1 and no sheet is made.
            for (const SpriteRender::Labelled& entry : labelled) {
                const std::string reason =
                    oversized(spriteRender.figureOf(*entry.sprite).bounds(), entry.sprite->getId());
                if (!reason.empty()) {
                    err << programName << " render: " << reason << '\n';
                    return 1;
                }
            }
        }
        // A null sheet is reported below as a lack of memory.
        picture.reset(spriteRender.contactSheet(labelled, request.figure));
    } else {
        // An id the list lacks ends with 1 before findSprite is asked for it.
        if (!sprites.contains(spriteId)) {
            err << programName << " render: " << files.sprites << " holds no sprite with the id " << spriteId
                << '\n';
            return 1;
        }
        Sprite& sprite = sprites.findSprite(spriteId);
        sprite.assemble(catalogue);
        if (request.figure) {
            // The figure path writes its picture and reports on its own; run has already refused
            // --crop with --figure.
            return renderFigure(spriteRender.figureOf(sprite), request);
        }
        picture.reset(spriteRender.frame(sprite));
        // Cropping is tried only on a frame that was drawn; a null frame falls through to the
        // memory message.
        if (picture != nullptr && request.crop) {
            const SpriteRender::Area area = spriteRender.bounds(sprite);
            if (area.empty()) {
                err << programName << " render: sprite " << spriteId
                    << " draws nothing inside the 640x480 frame, so there is nothing to crop to\n";
                return 1;
            }
            // crop makes a new picture, and reset frees the full frame. A null result becomes the
            // memory failure below.
            picture.reset(SpriteRender::crop(picture.get(), area));
        }
    }
    if (picture == nullptr) {
        err << programName << " render: not enough memory for the picture\n";
        return 2;
    }
    // Written without mask transparency, unlike a figure.
    if (const std::string problem = savePicture(picture.get(), outFile); !problem.empty()) {
        err << programName << " render: cannot write " << outFile << ": " << problem << '\n';
        return 2;
    }
    return 0;
}

int Render::renderFigure(const Figure& figure, const Request& request) {
    const Figure::Box bounds = figure.bounds();
    // A figure with empty bounds has no part that draws, and ends with 1.
    if (bounds.empty()) {
        err << programName << " render: sprite " << request.sprite.value_or(0)
            << " has no part that draws, so its figure is empty\n";
        return 1;
    }
    // The sprite id only names the sprite in messages; renderFigure is reached only with --sprite.
    if (const std::string reason = oversized(bounds, request.sprite.value_or(0)); !reason.empty()) {
        err << programName << " render: " << reason << '\n';
        return 1;
    }
    // Sized exactly to the figure's bounds, at the depth Figure draws in.
    const std::unique_ptr<BITMAP, BitmapDeleter> picture(
        create_bitmap_ex(Figure::depth, bounds.width, bounds.height));
    if (picture == nullptr) {
        err << programName << " render: not enough memory for the picture\n";
        return 2;
    }
    // Cleared to the mask colour first, so every pixel no part covers becomes transparent once
    // savePicture is told to keep the mask as transparency.
    clear_to_color(picture.get(), bitmap_mask_color(picture.get()));
    figure.draw(picture.get(), bounds.x, bounds.y);
    // true: a PNG keeps the mask colour as transparent pixels, while the other formats keep it as
    // magenta.
    if (const std::string problem = savePicture(picture.get(), request.out, true); !problem.empty()) {
        err << programName << " render: cannot write " << request.out << ": " << problem << '\n';
        return 2;
    }
    return 0;
}

int Render::animate(const Request& request) {
    const std::int32_t spriteId = request.sprite.value_or(0);
    // No variant is chosen here, since run refuses --variant with --animate.
    LoadedFolder folder(request.files, spriteId);
    if (!folder.isLoaded()) {
        writeLoadErrors(err, folder);
        return folder.isReadError() ? 2 : 1;
    }
    if (!folder.getSprites().contains(spriteId)) {
        err << programName << " render: " << request.files.sprites << " holds no sprite with the id "
            << spriteId << '\n';
        return 1;
    }
    const SpriteRender spriteRender(folder.getData());
    std::vector<SwapAnimation::Picture> frames =
        SwapAnimation::loop(folder.getSprites().findSprite(spriteId), folder.getCatalogue(), spriteRender);
    // An empty set of frames is taken as a lack of memory.
    if (frames.empty()) {
        err << programName << " render: not enough memory for the pictures\n";
        return 2;
    }
    if (request.crop) {
        // One area for all frames, so that the figure stays in place from frame to frame.
        SpriteRender::Area area;
        for (const SwapAnimation::Picture& frame : frames) {
            // The area starts empty and grows by each frame's drawn bounds.
            area = SpriteRender::unite(area, spriteRender.boundsOf(frame.get()));
        }
        // Frames that draw nothing anywhere leave the area empty, which ends with 1.
        if (area.empty()) {
            err << programName << " render: sprite " << spriteId
                << " draws nothing inside the 640x480 frame, so there is nothing to crop to\n";
            return 1;
        }
        for (SwapAnimation::Picture& frame : frames) {
            // Each frame is replaced by its cropped copy; a null copy stops the GIF with 2.
            frame.reset(SpriteRender::crop(frame.get(), area));
            if (frame == nullptr) {
                err << programName << " render: not enough memory for the pictures\n";
                return 2;
            }
        }
    }
    // The GIF gets borrowed pointers. `frames` still owns the pictures until this method returns,
    // which is after the save.
    std::vector<BITMAP*> pictures;
    for (const SwapAnimation::Picture& frame : frames) {
        pictures.push_back(frame.get());
    }
    // Every frame lasts the same SwapAnimation::frameMilliseconds.
    return reportGif(err, request, AnimatedGif::save(pictures, SwapAnimation::frameMilliseconds, request.out),
                     pictures.size());
}

int Render::renderAnimation(const Request& request) {
    const std::string& animations = request.files.animations;
    // animations.txt is tested first, so an unreadable file is reported with its reason and exit
    // status 2 before the folder is loaded.
    if (const std::string reason = unreadableReason(animations); !reason.empty()) {
        err << programName << " render: cannot read " << animations << ": " << reason << '\n';
        return 2;
    }
    LoadedFolder folder(request.files);
    if (!folder.isLoaded()) {
        writeLoadErrors(err, folder);
        return folder.isReadError() ? 2 : 1;
    }
    AnimationList list;
    // Bounded as the check bounds it, following the reads without keeping them.
    RecordSurvey bound;
    loadBounded(list, animations, bound);
    const Animation* animation = list.find(*request.animation);
    if (animation == nullptr) {
        err << programName << " render: " << animations << " holds no animation named '" << *request.animation
            << "': " << heldAnimations(list) << '\n';
        return 1;
    }
    // The variant is chosen after the animation is found, so a missing animation is reported even
    // when the variant is also wrong.
    if (int status = 0; !chooseVariant(request, folder, status)) {
        return status;
    }
    const SpriteRender spriteRender = renderOf(folder);
    AnimationRender::Frames frames = AnimationRender::draw(*animation, folder.getSprites(),
                                                           folder.getCatalogue(), spriteRender, request.crop);
    // A lack of memory is checked before the animation's own error, so it exits with 2 rather than
    // 1.
    if (frames.outOfMemory) {
        err << programName << " render: not enough memory for the pictures\n";
        return 2;
    }
    if (!frames.error.empty()) {
        err << programName << " render: " << frames.error << '\n';
        return 1;
    }
    std::vector<BITMAP*> pictures;
    for (const auto& picture : frames.pictures) {
        pictures.push_back(picture.get());
    }
    // GifDelays turns the frames' durations in ticks into GIF hundredths.
    return reportGif(err, request,
                     AnimatedGif::save(pictures, GifDelays::hundredths(frames.ticks), request.out),
                     pictures.size());
}

int Render::diff(const Request& request) {
    // Each folder's files are found by that folder's path; run has refused FOLDER and the file
    // options with --diff.
    LoadedFolder before(DataFiles::inFolder(request.diff->first));
    LoadedFolder after(DataFiles::inFolder(request.diff->second));
    // A failure in either folder ends with 2, whatever its kind, after both folders' errors have
    // been written.
    if (!before.isLoaded() || !after.isLoaded()) {
        writeLoadErrors(err, before);
        writeLoadErrors(err, after);
        return 2;
    }
    const SpriteDiff::Result result = SpriteDiff::compare(before, after);
    if (result.sheet == nullptr) {
        err << programName << " render: not enough memory for the picture\n";
        return 2;
    }
    // Prints one line per kind, such as "added: 4, 7", "removed: none" and "changed: 2".
    for (const auto& [kind, ids] : {std::pair{"added", &result.added}, std::pair{"removed", &result.removed},
                                    std::pair{"changed", &result.changed}}) {
        out << kind << ':';
        if (ids->empty()) {
            out << " none";
        }
        for (std::size_t i = 0; i < ids->size(); ++i) {
            out << (i == 0 ? " " : ", ") << (*ids)[i];
        }
        out << '\n';
    }
    // The sheet is written whether or not any sprite differs.
    if (const std::string problem = savePicture(result.sheet.get(), request.out); !problem.empty()) {
        err << programName << " render: cannot write " << request.out << ": " << problem << '\n';
        return 2;
    }
    // Here 1 means the folders differ, not that anything failed.
    return result.differs() ? 1 : 0;
}

} // namespace

std::string RenderCommand::help() {
    return std::string(description) + FileOptions::help() + closing;
}

void RenderCommand::options(CLI::App& command) {
    FileOptions::declare(command);
    FileOptions::declareOldSpelling(command);
    // Taken as text, so that a wrong id gets a message that says what an id may be.
    addText(command, "--sprite");
    addText(command, "--animation");
    addText(command, "--variant");
    command.add_flag("--all");
    command.add_flag("--crop");
    command.add_flag("--animate");
    command.add_flag("--figure");
    // Takes two values, OLD and NEW, which run reads back with at(0) and at(1).
    addText(command, "--diff")->expected(2);
    addText(command, "--out");
}

int RenderCommand::run(const CLI::App& command, std::ostream& out, std::ostream& err) {
    // Reads an option back as its text.
    const auto text = [&command](const char* option) {
        return command.get_option(option)->as<std::string>();
    };
    // Every refusal below is reported through usageError and returns its status.
    const auto usage = [&err](const std::string& message) { return usageError(err, "render", message); };
    Request request;
    request.all = command.count("--all") > 0;
    request.crop = command.count("--crop") > 0;
    request.animate = command.count("--animate") > 0;
    request.figure = command.count("--figure") > 0;
    request.out = text("--out");
    const bool bySprite = command.count("--sprite") > 0;
    const bool byDiff = command.count("--diff") > 0;
    const bool byAnimation = command.count("--animation") > 0;
    // Exactly one way of choosing must be given: --sprite 3 --all counts 2 and is refused, as is a
    // command with none of them.
    if ((bySprite ? 1 : 0) + (request.all ? 1 : 0) + (byDiff ? 1 : 0) + (byAnimation ? 1 : 0) != 1) {
        return usage(
            "give either --sprite ID or --all, or --animation NAME, or --diff OLD_FOLDER NEW_FOLDER");
    }
    if (byAnimation) {
        if (request.animate) {
            return usage("--animation writes a GIF of its own: give no --animate with it");
        }
        request.animation = text("--animation");
    }
    if (bySprite) {
        const std::string sprite = text("--sprite");
        std::int32_t id = 0;
        // The whole text must be a number that fits. "12x" stops early at x, "99999999999" is out
        // of range, and "+5" fails at once because from_chars takes no plus sign; each is refused.
        const auto [stop, error] = std::from_chars(sprite.data(), sprite.data() + sprite.size(), id);
        if (sprite.empty() || error != std::errc() || stop != sprite.data() + sprite.size()) {
            return usage("the sprite id '" + sprite + "' is not a number from -2147483648 to 2147483647");
        }
        request.sprite = id;
    }
    if (byDiff) {
        // --diff finds each folder's files by that folder's path, so FOLDER and the file options
        // are refused with it.
        if (command.count("FOLDER") > 0 || FileOptions::namesFiles(command)) {
            return usage("--diff compares the two folders it is given: give no FOLDER, --parts, "
                         "--sprite-list or --data with it");
        }
        if (request.animate || request.crop) {
            return usage("--diff draws whole frames: give no --animate or --crop with it");
        }
        const auto folders = command.get_option("--diff")->as<std::vector<std::string>>();
        // expected(2) leaves two values, so both at() calls find one.
        request.diff = std::pair{folders.at(0), folders.at(1)};
    }
    // --figure needs --sprite or --all. With --animation it is refused, as it is with --animate or
    // --crop.
    if (request.figure && (!(bySprite || request.all) || request.animate || request.crop)) {
        return usage(
            "--figure draws sprites whole: give --sprite ID or --all, and no --animate or --crop with it");
    }
    if (command.count("--variant") > 0) {
        // Refusing --variant with --animate lets animate run without chooseVariant.
        if (byDiff || request.animate) {
            return usage("--variant draws sprites and animations of one folder: give no --diff or "
                         "--animate with it");
        }
        request.variant = text("--variant");
    }
    if (request.animate && !bySprite) {
        return usage("--animate draws one sprite: give --sprite ID");
    }
    if (request.out.empty()) {
        return usage("--out FILE is needed");
    }
    // Animations must go to a .gif name, and every other picture to a name isPictureName accepts.
    // For example, --sprite 3 --out a.gif without --animate is refused by the second test.
    if ((request.animate || byAnimation) && !endsInGif(request.out)) {
        return usage("an animation is written as GIF: end the name of '" + request.out + "' in .gif");
    }
    if (!request.animate && !byAnimation && !isPictureName(request.out)) {
        return usage("cannot tell the picture format of '" + request.out +
                     "': end its name in .png, .bmp, .pcx or .tga (or .gif, with --animate)");
    }
    // The files are read only once the command line is known to be consistent.
    request.files = FileOptions::read(command, err);
    Render render(out, err);
    // --diff and --animation are tested first; --animate and a plain render are told apart last.
    if (request.diff) {
        return render.diff(request);
    }
    if (request.animation) {
        return render.renderAnimation(request);
    }
    return request.animate ? render.animate(request) : render.render(request);
}

} // namespace partsprite
