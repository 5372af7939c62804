#include "tool/Tool.h"

#include "data/AnimationList.h"
#include "data/StagedFile.h"
#include "tool/AtlasExport.h"
#include "tool/BoundedLoad.h"
#include "tool/DataCheck.h"
#include "tool/FindingWriter.h"
#include "tool/LoadedFolder.h"
#include "tool/ReadLog.h"
#include "tool/ReadableFile.h"
#include "tool/TerminalProgress.h"
#include "tool/ToolUsage.h"

#include <unistd.h>

#include <filesystem>

namespace partsprite {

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
        ReadLog log(ReadLog::Limit::onePaddingRecord);
        loadBounded(animations, request.files.animations, log);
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
