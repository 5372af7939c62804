/*
 * Replaces entry 0 of a folder's data.dat with an imported picture. run checks that exactly FOLDER
 * and PICTURE were given, then background hands PictureChange::change a lambda that is called with
 * the loaded folder. The lambda imports the picture, refuses one smaller than the program's
 * background size, and builds the new entry packed or unpacked as the datafile packs new entries.
 * Any non-zero status, whether from the lambda or from the change itself, is returned as it is,
 * and the summary line goes to `out` only after a status of 0.
 */
#include "tool/BackgroundCommand.h"

#include "folder/DatafileContents.h"
#include "folder/FolderChange.h"
#include "folder/PictureImport.h"
#include "folder/SheetFolder.h"
#include "folder/SheetRefusal.h"
#include "tool/PictureChange.h"
#include "tool/ToolCommand.h"
#include "tool/ToolUsage.h"

#include <CLI/CLI.hpp>

namespace partsprite {

namespace {

const char* const backgroundHelp = R"(Usage: partsprite-tool background FOLDER PICTURE
Puts PICTURE (PNG, BMP, PCX, TGA or LBM, at least 640x480) in place of the
background, entry 0 of FOLDER/data.dat. Every other entry is kept as stored.

A change waits up to PARTSPRITE_LOCK_WAIT seconds (60) for another change of
FOLDER to end, and ends with 2, writing nothing, when that one goes on longer.

Exit status: 0 when done, 1 when refused with a reason (nothing written), 2 when
a file cannot be read or written.
)";

int background(const std::string& folderName, const std::string& picture, std::ostream& out,
               PictureChange& edit) {
    // A non-zero result, from the lambda or from the change around it, ends the command below
    // without the summary line.
    const int status = edit.change(folderName, [&](SheetFolder& folder, FolderChange&) {
        ImportedPicture imported;
        // import reports its own reason on `err`, and its status is passed on unchanged;
        // `imported` is read only when that status is 0.
        if (const int refused = edit.import(picture, imported); refused != 0) {
            return refused;
        }
        // Too small on either side is enough to refuse with status 1, e.g. a picture of 800x400
        // fails on its height alone.
        if (imported.bitmap->w < SheetRefusal::backgroundWidth ||
            imported.bitmap->h < SheetRefusal::backgroundHeight) {
            return edit.fail(
                1, SheetRefusal::backgroundTooSmall(picture, imported.bitmap->w, imported.bitmap->h));
        }
        // Whether the entry is packed follows what folder.contents says of new entries, not how
        // the old entry 0 was stored.
        DatafileEntry entry = DatafileContents::bitmapEntry(
            imported.bitmap.get(), imported.name, imported.origin, folder.contents.packsNewEntries());
        // An empty datafile gets the picture as its first and only entry, so the background is
        // entry 0 either way.
        if (folder.contents.entries.empty()) {
            folder.contents.entries.push_back(std::move(entry));
        } else {
            folder.contents.entries[0] = std::move(entry);
        }
        return 0;
    });
    if (status != 0) {
        return status;
    }
    out << "replaced the background with " << picture << '\n';
    return 0;
}

} // namespace

std::string BackgroundCommand::help() {
    return backgroundHelp;
}

void BackgroundCommand::options(CLI::App& command) {
    // A wrong number of arguments is told by the command, in its own words.
    command.allow_extras();
    addText(command, "FOLDER");
    addText(command, "PICTURE");
}

int BackgroundCommand::run(const CLI::App& command, std::ostream& out, std::ostream& err) {
    // Since options allowed extras, a third argument shows up in remaining() and is refused here,
    // together with a missing FOLDER or PICTURE.
    if (command.count("FOLDER") == 0 || command.count("PICTURE") == 0 || !command.remaining().empty()) {
        return usageError(err, "background", "give FOLDER and PICTURE");
    }
    PictureChange edit("background", err);
    return background(command.get_option("FOLDER")->as<std::string>(),
                      command.get_option("PICTURE")->as<std::string>(), out, edit);
}

} // namespace partsprite
