#include "tool/Tool.h"

#include "data/SpriteList.h"
#include "data/SpritePartList.h"
#include "data/StagedFile.h"
#include "folder/BoundedLoad.h"
#include "folder/DataCheck.h"
#include "folder/DataFiles.h"
#include "folder/FindingWriter.h"
#include "folder/LoadedFolder.h"
#include "folder/ReadableFile.h"
#include "folder/RecordSurvey.h"
#include "platform/BitmapDeleter.h"
#include "scene/AnimationList.h"
#include "tool/AnimatedGif.h"
#include "tool/AnimationRender.h"
#include "tool/AtlasExport.h"
#include "tool/GifDelays.h"
#include "tool/PictureFile.h"
#include "tool/SheetCommands.h"
#include "tool/SpriteDiff.h"
#include "tool/SpriteRender.h"
#include "tool/SwapAnimation.h"
#include "tool/TerminalProgress.h"
#include "tool/ToolCommandLine.h"

#include <allegro.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

namespace partsprite {

namespace {

constexpr const char* programName = "partsprite-tool";

// Every way of rendering names each of a folder's load errors the same way.
void writeLoadErrors(std::ostream& err, const LoadedFolder& folder) {
    for (const std::string& error : folder.getErrors()) {
        err << programName << " render: " << error << '\n';
    }
}

// What `render` says of the animated GIF it wrote of `frames` frames: 2 when it could not be
// written; a warning, and 0, when some frames lost colours.
int reportGif(std::ostream& err, const ToolRequest& request, const AnimatedGif::Written& written,
              std::size_t frames) {
    if (!written.error.empty()) {
        err << programName << " render: cannot write " << request.out << ": " << written.error << '\n';
        return 2;
    }
    if (written.quantisedFrames > 0) {
        err << programName << " render: " << written.quantisedFrames << " of " << frames
            << " frames hold more than 256 colours and were reduced to 256 in " << request.out
            << (request.crop ? "" : " (--crop leaves out most of the background)") << '\n';
    }
    return 0;
}

} // namespace

int Tool::run(const std::vector<std::string>& arguments) {
    if (!arguments.empty() && SheetCommands::handles(arguments[0])) {
        return SheetCommands(out, err).run(arguments);
    }
    int status = 0;
    const std::optional<ToolRequest> request = ToolCommandLine::read(arguments, out, err, status);
    if (!request) {
        return status;
    }
    if (request->command == ToolRequest::Command::check) {
        return check(*request);
    }
    if (request->command == ToolRequest::Command::exportAtlas) {
        return exportAtlas(*request);
    }
    if (request->diff) {
        return diff(*request);
    }
    if (request->animation) {
        return renderAnimation(*request);
    }
    return request->animate ? animate(*request) : render(*request);
}

int Tool::check(const ToolRequest& request) {
    // Each finding is written as soon as the check is sure of its place, so that a large folder's
    // report costs no memory of its own.
    FindingWriter writer(out, request.json ? FindingWriter::Format::json : FindingWriter::Format::lines);
    DataCheck dataCheck(request.files);
    if (!dataCheck.run(writer)) {
        for (const std::string& error : dataCheck.getReadErrors()) {
            err << programName << " check: " << error << '\n';
        }
        return 2;
    }
    writer.finish();
    return writer.errors() > 0 ? 1 : 0;
}

int Tool::render(const ToolRequest& request) {
    const bool all = request.all;
    const std::int32_t spriteId = request.sprite.value_or(0);
    const std::string& outFile = request.out;
    LoadedFolder folder(request.files, all ? std::nullopt : std::optional<std::int32_t>(spriteId));
    if (!folder.isLoaded()) {
        writeLoadErrors(err, folder);
        return folder.isReadError() ? 2 : 1;
    }
    const DataFiles& files = request.files;
    SpritePartList& catalogue = folder.getCatalogue();
    SpriteList& sprites = folder.getSprites();
    // Each sprite drawn is assembled as the program assembles it at start (assembly depends on the
    // sprite's own part ids and the catalogue alone), including sprites the program never assembles.

    const SpriteRender spriteRender(folder.getData());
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
        if (picture != nullptr && request.crop) {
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

int Tool::animate(const ToolRequest& request) {
    const std::int32_t spriteId = request.sprite.value_or(0);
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
    if (frames.empty()) {
        err << programName << " render: not enough memory for the pictures\n";
        return 2;
    }
    if (request.crop) {
        // One area for all frames, so that the figure stays in place from frame to frame.
        SpriteRender::Area area;
        for (const SwapAnimation::Picture& frame : frames) {
            area = SpriteRender::unite(area, spriteRender.boundsOf(frame.get()));
        }
        if (area.empty()) {
            err << programName << " render: sprite " << spriteId
                << " draws nothing inside the 640x480 frame, so there is nothing to crop to\n";
            return 1;
        }
        for (SwapAnimation::Picture& frame : frames) {
            frame.reset(SpriteRender::crop(frame.get(), area));
            if (frame == nullptr) {
                err << programName << " render: not enough memory for the pictures\n";
                return 2;
            }
        }
    }
    std::vector<BITMAP*> pictures;
    for (const SwapAnimation::Picture& frame : frames) {
        pictures.push_back(frame.get());
    }
    return reportGif(err, request, AnimatedGif::save(pictures, SwapAnimation::frameMilliseconds, request.out),
                     pictures.size());
}

int Tool::renderAnimation(const ToolRequest& request) {
    const std::string& animations = request.files.animations;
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
    SpriteAnimation* animation = list.find(*request.animation);
    if (animation == nullptr) {
        err << programName << " render: " << animations << " holds no animation named '" << *request.animation
            << "'\n";
        return 1;
    }
    const SpriteRender spriteRender(folder.getData());
    AnimationRender::Frames frames = AnimationRender::draw(*animation, folder.getSprites(),
                                                           folder.getCatalogue(), spriteRender, request.crop);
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
    return reportGif(err, request,
                     AnimatedGif::save(pictures, GifDelays::hundredths(frames.ticks), request.out),
                     pictures.size());
}

int Tool::diff(const ToolRequest& request) {
    LoadedFolder before(DataFiles::inFolder(request.diff->first));
    LoadedFolder after(DataFiles::inFolder(request.diff->second));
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
    if (const std::string problem = savePicture(result.sheet.get(), request.out); !problem.empty()) {
        err << programName << " render: cannot write " << request.out << ": " << problem << '\n';
        return 2;
    }
    return result.differs() ? 1 : 0;
}

int Tool::exportAtlas(const ToolRequest& request) {
    const std::string name = std::string(programName) + " export: ";
    // An atlas made of data the check calls wrong would carry the fault into a game unseen.
    DataCheck dataCheck(request.files);
    if (!dataCheck.run()) {
        for (const std::string& error : dataCheck.getReadErrors()) {
            err << name << error << '\n';
        }
        return 2;
    }
    if (const int errors = dataCheck.count(Finding::Severity::error); errors > 0) {
        FindingWriter writer(err, FindingWriter::Format::lines);
        for (const Finding& finding : dataCheck.getFindings()) {
            if (finding.severity == Finding::Severity::error) {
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
        return folder.isReadError() ? 2 : 1;
    }
    AnimationList animations;
    if (std::filesystem::exists(request.files.animations)) {
        if (const std::string reason = unreadableReason(request.files.animations); !reason.empty()) {
            err << name << "cannot read " << request.files.animations << ": " << reason << '\n';
            return 2;
        }
        RecordSurvey bound;
        loadBounded(animations, request.files.animations, bound);
    }
    AtlasExport::Options options;
    options.scale = request.scale;
    options.padding = request.padding;
    options.trim = request.trim;
    options.sprites = request.spriteIds;
    options.image = std::filesystem::path(request.out).filename().string();
    // The count goes on from the layout's drawings to the picture's, each shown while it runs.
    const auto counted = [](TerminalProgress& progress) {
        return [&progress](std::size_t done, std::size_t total) { progress.update(done, total); };
    };
    const bool terminal = isatty(STDERR_FILENO) == 1;
    AtlasExport::Atlas atlas;
    {
        TerminalProgress progress(err, terminal, name + "frames drawn, twice each");
        atlas = AtlasExport::make(folder, animations, options, counted(progress));
    }
    for (const std::string& note : atlas.notes) {
        err << name << note << '\n';
    }
    if (atlas.outOfMemory) {
        err << name << "not enough memory for the atlas\n";
        return 2;
    }
    if (!atlas.error.empty()) {
        err << name << atlas.error << '\n';
        return 1;
    }
    // Both files are written whole before either replaces its target, so that an engine never finds
    // a picture and a description of two different exports.
    const std::string jsonPath = std::filesystem::path(request.out).replace_extension(".json").string();
    StagedFile picture(request.out);
    if (picture.ok()) {
        TerminalProgress progress(err, terminal, name + "frames drawn, twice each");
        if (!AtlasExport::writePng(atlas, folder, picture, counted(progress)) && picture.ok()) {
            picture.fail("the picture could not be encoded");
        }
    }
    if (!picture.finish()) {
        err << name << "cannot write " << request.out << ": " << picture.error() << '\n';
        return 2;
    }
    StagedFile description(jsonPath);
    description.write(atlas.json);
    if (!description.finish()) {
        err << name << "cannot write " << jsonPath << ": " << description.error() << '\n';
        return 2;
    }
    if (!picture.commit()) {
        err << name << "cannot write " << request.out << ": " << picture.error() << '\n';
        return 2;
    }
    if (!description.commit()) {
        err << name << "cannot write " << jsonPath << ": " << description.error() << '\n';
        return 2;
    }
    return 0;
}

} // namespace partsprite
