/*
 * Runs the tool's `new`, `sheets` and `background` commands. `run` picks the command and action
 * from the arguments and checks how many there are. Each change of pictures goes through `change`:
 * it reads the folder's datafile contents and parts catalogue into a `Folder`, lets the action
 * edit them in memory, and writes only after the edit succeeds. An edit that refuses reports its
 * own reason and returns its status, so nothing is staged. Results go to `out` and messages to
 * `err`, each message prefixed as "partsprite-tool COMMAND:".
 */
#include "tool/SheetCommands.h"

#include "data/RecordWriter.h"
#include "data/SpriteList.h"
#include "data/SpritePartList.h"
#include "data/StagedFile.h"
#include "folder/DataCheck.h"
#include "folder/DataFiles.h"
#include "folder/DataFolderMaker.h"
#include "folder/DatafileContents.h"
#include "folder/FindingReport.h"
#include "folder/FolderChange.h"
#include "folder/GameDataFile.h"
#include "folder/PictureImport.h"
#include "folder/SheetRefusal.h"
#include "platform/BitmapDeleter.h"
#include "platform/DatafileDeleter.h"

#include <allegro.h>

#include <charconv>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <system_error>

namespace partsprite {

namespace {

namespace fs = std::filesystem;

// Prefix of every message that `usage` and `fail` print.
constexpr const char* programName = "partsprite-tool";

const char* const newHelp = R"(Usage: partsprite-tool new FOLDER [--background PICTURE]
Makes the data folder FOLDER (which must not exist, or be empty): a data.dat
whose entry 0 is the background, and an empty charparts.txt and sprits.txt.
The background is PICTURE (PNG, BMP, PCX, TGA or LBM, at least 640x480), or a
plain 640x480 picture without --background.

Exit status: 0 when the folder was made, 1 when refused (the folder is not
empty, the picture does not serve), 2 when a file cannot be read or written.
)";

const char* const sheetsHelp = R"(Usage: partsprite-tool sheets FOLDER
  or:  partsprite-tool sheets add FOLDER PICTURE...
  or:  partsprite-tool sheets replace FOLDER INDEX PICTURE
  or:  partsprite-tool sheets remove FOLDER INDEX
Lists the entries of FOLDER/data.dat (index, type, size and depth of a bitmap,
its NAME, and how many parts of FOLDER/charparts.txt use it), or changes its
sheets, the bitmap entries from 1 on, from picture files (PNG, BMP, PCX, TGA or
LBM, stored at 24 bits per pixel; alpha below 128 becomes the mask colour).
Every other entry is kept as it is stored.
  add      appends each PICTURE as a new entry and prints its index
  replace  puts PICTURE in place of sheet INDEX; its parts keep their cells,
           and those that now reach outside the picture are reported
  remove   removes sheet INDEX and moves the later entries down one, changing
           the sheet index of every part on a later sheet; refused while a part
           uses the sheet

Exit status: 0 when done, 1 when refused with a reason (nothing written), 2 when
a file cannot be read or written.
)";

const char* const backgroundHelp = R"(Usage: partsprite-tool background FOLDER PICTURE
Puts PICTURE (PNG, BMP, PCX, TGA or LBM, at least 640x480) in place of the
background, entry 0 of FOLDER/data.dat. Every other entry is kept as stored.

Exit status: 0 when done, 1 when refused with a reason (nothing written), 2 when
a file cannot be read or written.
)";

bool isHelp(const std::string& argument) {
    return argument == "-h" || argument == "--help";
}

// Accepts only a whole non-negative decimal number: "3" gives 3, while "", "3x", "-1" or a value
// too large for int give none, because `from_chars` must succeed and consume every character.
std::optional<int> entryIndex(const std::string& text) {
    int value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || stop != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

// Spells a four-byte datafile type code most significant byte first, with any byte outside
// printable ASCII shown as '?'. For example, the bytes 'B','M','P',' ' print as "BMP".
std::string typeName(std::uint32_t type) {
    std::string name;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto c = static_cast<char>((type >> shift) & 0xFFu);
        name += c >= ' ' && c <= '~' ? c : '?';
    }
    // Trailing spaces are trimmed; a code of four spaces gives npos + 1, which is 0, so the whole
    // name is erased.
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

// The parts of a folder's catalogue in file order, the oldest first.
std::vector<SpritePart> partsOf(const SpritePartList& catalogue) {
    std::vector<SpritePart> parts;
    // The list links from newest to older, so this walk collects the parts newest first; the
    // reversed copy below restores file order.
    for (const SpritePartNode* node = catalogue.getNewest(); node != nullptr; node = node->older()) {
        parts.push_back(node->getPart());
    }
    return {parts.rbegin(), parts.rend()};
}

// Bitmap sizes and depths as stored: the library converts on loading unless told not to.
std::unique_ptr<DATAFILE, DatafileDeleter> loadAsStored(const std::string& path, std::string& error) {
    // The previous conversion mode is put back after loading, so later loads keep it.
    const int conversion = get_color_conversion();
    set_color_conversion(COLORCONV_NONE);
    std::unique_ptr<DATAFILE, DatafileDeleter> data(loadToolData(path, error));
    set_color_conversion(conversion);
    return data;
}

} // namespace

// A folder's datafile and catalogue, read for a change of its pictures.
struct SheetCommands::Folder {
    // Paths of the folder's datafile and catalogue files.
    DataFiles files;
    // Entries of the datafile as read by `DatafileContents`; the edits change this, and `change`
    // stages it.
    DatafileContents contents;
    // Catalogue parts in file order, as `partsOf` returns them.
    std::vector<SpritePart> parts;

    // Only finds the file paths; nothing is read until `read`.
    explicit Folder(const std::string& folder) : files(DataFiles::inFolder(folder)) {}

    // Only a datafile that cannot be read sets `error`; the parts are whatever the catalogue load
    // produced.
    bool read(std::string& error) {
        std::string problem;
        if (!contents.read(files.data, problem)) {
            error = "cannot read " + files.data + ": " + problem;
            return false;
        }
        SpritePartList catalogue;
        catalogue.load(files.parts.c_str());
        parts = partsOf(catalogue);
        return true;
    }

    // Gives "ID name" for each part whose sheet index equals `entry`, in catalogue order; an empty
    // result means no part uses the entry.
    std::vector<std::string> partsOn(std::size_t entry) const {
        std::vector<std::string> names;
        for (const SpritePart& part : parts) {
            if (part.getSheetIndex() == entry) {
                names.push_back(std::to_string(part.getId()) + " " + part.getName());
            }
        }
        return names;
    }

    // The sheet `indexText` names, a bitmap entry after the background; none with `refusal` set
    // (pointing at the background's own command with `backgroundHint`) when it names none.
    std::optional<std::size_t> sheetAt(const std::string& indexText, bool backgroundHint,
                                       std::string& refusal) const {
        // Index 0 (the background), an index past the last entry, and an entry that is not a
        // bitmap are all refused. For example, with three entries, "0" and "3" are both refused.
        const std::optional<int> index = entryIndex(indexText);
        if (!index || *index == 0 || static_cast<std::size_t>(*index) >= contents.entries.size() ||
            contents.entries[static_cast<std::size_t>(*index)].type != DAT_BITMAP) {
            refusal = SheetRefusal::notASheet(indexText, files.data, contents.entries.size(), backgroundHint);
            return std::nullopt;
        }
        return static_cast<std::size_t>(*index);
    }
};

bool SheetCommands::handles(const std::string& command) {
    return command == "new" || command == "sheets" || command == "background";
}

// A wrong command line ends with status 2, the same status as a file that cannot be read or
// written.
int SheetCommands::usage(const std::string& command, const std::string& message) {
    const std::string name = std::string(programName) + " " + command;
    err << name << ": " << message << "\nTry '" << name << " --help' for more information.\n";
    return 2;
}

int SheetCommands::fail(const std::string& command, int status, const std::string& message) {
    err << programName << " " << command << ": " << message << '\n';
    return status;
}

// `at(0)` throws std::out_of_range when `arguments` is empty.
int SheetCommands::run(const std::vector<std::string>& arguments) {
    const std::string& command = arguments.at(0);
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    // `new` gets all its arguments, help included, because `makeFolder` parses its own options.
    if (command == "new") {
        return makeFolder(rest);
    }
    // Help counts only as the first argument; any command other than `sheets` that reaches here is
    // `background`.
    if (!rest.empty() && isHelp(rest[0])) {
        out << (command == "sheets" ? sheetsHelp : backgroundHelp);
        return 0;
    }
    if (command == "background") {
        return rest.size() == 2 ? background(rest[0], rest[1]) : usage(command, "give FOLDER and PICTURE");
    }
    // With no arguments the action is empty, so control falls through to the listing, which then
    // refuses.
    const std::string action = rest.empty() ? "" : rest[0];
    if (action == "add") {
        return rest.size() >= 3 ? add(rest[1], {rest.begin() + 2, rest.end()})
                                : usage(command, "add needs FOLDER and at least one PICTURE");
    }
    if (action == "replace") {
        return rest.size() == 4 ? replace(rest[1], rest[2], rest[3])
                                : usage(command, "replace needs FOLDER, INDEX and PICTURE");
    }
    if (action == "remove") {
        return rest.size() == 3 ? remove(rest[1], rest[2]) : usage(command, "remove needs FOLDER and INDEX");
    }
    // A lone folder named "add", "replace" or "remove" is taken as that action, so it is refused
    // for lacking arguments and never listed.
    return rest.size() == 1 ? list(rest[0]) : usage(command, "give FOLDER, or add, replace or remove");
}

int SheetCommands::makeFolder(const std::vector<std::string>& arguments) {
    std::string folder;
    std::string picture;
    // Help anywhere on the line wins. A repeated `--background` keeps the last picture. A second
    // folder, or a `--background` with no value after it, is an unexpected argument.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (isHelp(arguments[i])) {
            out << newHelp;
            return 0;
        }
        if (arguments[i] == "--background" && i + 1 < arguments.size()) {
            picture = arguments[++i];
        } else if (folder.empty() && arguments[i].rfind("--", 0) != 0) {
            folder = arguments[i];
        } else {
            return usage("new", "unexpected argument '" + arguments[i] + "'");
        }
    }
    if (folder.empty()) {
        return usage("new", "give the FOLDER to make");
    }
    std::string error;
    // Without `--background`, `picture` stays empty. The maker's status (1 or 2) becomes the exit
    // status.
    const int status = DataFolderMaker::make(folder, picture, error);
    if (status != 0) {
        return fail("new", status, error);
    }
    const DataFiles files = DataFiles::inFolder(folder);
    out << "made " << folder << ": " << files.data << ", " << files.parts << " and " << files.sprites << '\n';
    return 0;
}

int SheetCommands::list(const std::string& folderName) {
    Folder folder(folderName);
    std::string error;
    if (!folder.read(error)) {
        return fail("sheets", 2, error);
    }
    // The datafile is loaded a second time through the library so that bitmap sizes and depths
    // show as stored; `folder.read` has already checked it can be read.
    const std::unique_ptr<DATAFILE, DatafileDeleter> data = loadAsStored(folder.files.data, error);
    if (data == nullptr) {
        return fail("sheets", 2, error);
    }
    // `operator[]` inserts 0 for entries that no part uses, so each line shows a count. Parts on
    // indexes past the last entry are counted but never printed.
    std::map<std::size_t, int> users;
    for (const SpritePart& part : folder.parts) {
        ++users[part.getSheetIndex()];
    }
    // The loaded array ends with a `DAT_END` entry, which stops the walk.
    for (std::size_t i = 0; data.get()[i].type != DAT_END; ++i) {
        const DATAFILE& entry = data.get()[i];
        out << i << ' ' << typeName(static_cast<std::uint32_t>(entry.type));
        if (entry.type == DAT_BITMAP) {
            auto* bitmap = static_cast<BITMAP*>(entry.dat);
            out << ' ' << bitmap->w << 'x' << bitmap->h << ' ' << bitmap_color_depth(bitmap) << "-bit";
        }
        const char* name = get_datafile_property(&entry, DAT_ID('N', 'A', 'M', 'E'));
        // A missing or empty NAME property shows as "-".
        out << ' ' << (name != nullptr && name[0] != '\0' ? name : "-") << ' ' << users[i]
            << (users[i] == 1 ? " part" : " parts") << '\n';
    }
    return 0;
}

int SheetCommands::change(const std::string& command, const std::string& folderName,
                          const std::function<int(Folder&, FolderChange&)>& edit) {
    Folder folder(folderName);
    std::string error;
    if (!folder.read(error)) {
        return fail(command, 2, error);
    }
    FolderChange change(folder.files);
    // A nonzero status from `edit` is returned as it is; `edit` has already printed the reason.
    if (const int refused = edit(folder, change); refused != 0) {
        return refused;
    }
    // Commit runs only after staging succeeds. Either failure is reported from `change.error` with
    // status 2.
    if (!change.stageData(folder.contents) || !change.commit()) {
        return fail(command, 2, change.error);
    }
    return 0;
}

int SheetCommands::import(const std::string& command, const std::string& picture, ImportedPicture& imported) {
    // An empty problem means the picture was imported.
    const std::string problem = importPicture(picture, imported);
    if (problem.empty()) {
        return 0;
    }
    // A file that is there but no picture is refused; one that cannot be read at all is a failure.
    std::error_code failure;
    return fail(command, fs::is_regular_file(picture, failure) ? 1 : 2, problem);
}

int SheetCommands::add(const std::string& folderName, const std::vector<std::string>& pictures) {
    std::vector<std::size_t> added;
    // Pictures are imported in order. The first one that fails ends the edit with its status, so
    // no picture of the batch is written, even those imported before it.
    const int status = change("sheets", folderName, [&](Folder& folder, FolderChange&) {
        for (const std::string& picture : pictures) {
            ImportedPicture imported;
            if (const int refused = import("sheets", picture, imported); refused != 0) {
                return refused;
            }
            // The new index is the entry count before the push. For example, with entries 0 to 2,
            // the first picture added becomes 3 and the next 4.
            added.push_back(folder.contents.entries.size());
            folder.contents.entries.push_back(DatafileContents::bitmapEntry(
                imported.bitmap.get(), imported.name, imported.origin, folder.contents.packsNewEntries()));
        }
        return 0;
    });
    if (status != 0) {
        return status;
    }
    // `added` holds one index per picture whenever the change succeeded, so `added[i]` pairs with
    // `pictures[i]`.
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        out << "added " << pictures[i] << " as sheet " << added[i] << '\n';
    }
    return 0;
}

int SheetCommands::replace(const std::string& folderName, const std::string& indexText,
                           const std::string& picture) {
    std::size_t at = 0;
    const int status = change("sheets", folderName, [&](Folder& folder, FolderChange&) {
        std::string refusal;
        // With the hint, asking for entry 0 points at the `background` command.
        const std::optional<std::size_t> sheet = folder.sheetAt(indexText, /*backgroundHint=*/true, refusal);
        if (!sheet) {
            return fail("sheets", 1, refusal);
        }
        at = *sheet;
        ImportedPicture imported;
        if (const int refused = import("sheets", picture, imported); refused != 0) {
            return refused;
        }
        // The replaced entry keeps its own packed flag, instead of taking the setting for new
        // entries.
        folder.contents.entries[at] = DatafileContents::bitmapEntry(
            imported.bitmap.get(), imported.name, imported.origin, folder.contents.entries[at].packed);
        return 0;
    });
    if (status != 0) {
        return status;
    }
    out << "replaced sheet " << at << " with " << picture << '\n';
    // Parts keep their cells; the check tells which of them the new picture no longer holds.
    DataCheck check(DataFiles::inFolder(folderName));
    // The check reads the folder from disk after the commit, so it sees the new picture. The
    // trailing comma in the searched text keeps entry 1 from matching findings about entry 12. If
    // the check cannot run, nothing is listed and the status is still 0.
    if (check.run()) {
        const std::string outside = "reaches outside entry " + std::to_string(at) + ",";
        for (const Finding& finding : check.getFindings()) {
            if (finding.message.find(outside) != std::string::npos) {
                writeFindingLine(finding, out);
            }
        }
    }
    return 0;
}

int SheetCommands::remove(const std::string& folderName, const std::string& indexText) {
    std::size_t at = 0;
    const int status = change("sheets", folderName, [&](Folder& folder, FolderChange& staged) {
        std::string refusal;
        // No background hint here: removing entry 0 is refused like any other index that names no
        // sheet.
        const std::optional<std::size_t> sheet = folder.sheetAt(indexText, /*backgroundHint=*/false, refusal);
        if (!sheet) {
            return fail("sheets", 1, refusal);
        }
        at = *sheet;
        const std::vector<std::string> users = folder.partsOn(at);
        if (!users.empty()) {
            return fail("sheets", 1, SheetRefusal::stillUsed(at, users));
        }
        // Erasing shifts every later entry down one, so sheet indexes in the catalogue must
        // follow.
        folder.contents.entries.erase(folder.contents.entries.begin() + static_cast<std::ptrdiff_t>(at));
        bool moved = false;
        SpritePartList renumbered;
        // Each part is copied and appended in file order, so the rewritten catalogue keeps its
        // order. For example, removing sheet 2 moves a part on sheet 5 to 4 and leaves a part on
        // sheet 1 as it is.
        for (SpritePart part : folder.parts) {
            if (part.getSheetIndex() > at) {
                part.setSheetIndex(static_cast<std::uint16_t>(part.getSheetIndex() - 1));
                moved = true;
            }
            renumbered.append(part);
        }
        // The catalogue is staged only when some index changed; otherwise only the datafile is
        // written.
        if (moved) {
            RecordWriter partsText(folder.files.parts.c_str());
            renumbered.write(partsText);
            // Staged on the same `FolderChange` that `change` commits, so it is written together
            // with the datafile.
            staged.stageText(folder.files.parts, partsText.getText());
        }
        return 0;
    });
    if (status != 0) {
        return status;
    }
    out << "removed sheet " << at << '\n';
    return 0;
}

int SheetCommands::background(const std::string& folderName, const std::string& picture) {
    const int status = change("background", folderName, [&](Folder& folder, FolderChange&) {
        ImportedPicture imported;
        if (const int refused = import("background", picture, imported); refused != 0) {
            return refused;
        }
        // The picture must be at least the `SheetRefusal` minimum in both width and height.
        if (imported.bitmap->w < SheetRefusal::backgroundWidth ||
            imported.bitmap->h < SheetRefusal::backgroundHeight) {
            return fail("background", 1,
                        SheetRefusal::backgroundTooSmall(picture, imported.bitmap->w, imported.bitmap->h));
        }
        // Unlike a sheet replacement, the background takes the packing setting for new entries,
        // not the old entry's flag.
        DatafileEntry entry = DatafileContents::bitmapEntry(
            imported.bitmap.get(), imported.name, imported.origin, folder.contents.packsNewEntries());
        // In an empty datafile the background becomes its only entry; otherwise entry 0 is
        // overwritten, whatever its type.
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

} // namespace partsprite
