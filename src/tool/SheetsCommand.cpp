#include "tool/SheetsCommand.h"

#include "data/RecordWriter.h"
#include "data/SpritePartList.h"
#include "folder/DataCheck.h"
#include "folder/DataFiles.h"
#include "folder/DatafileContents.h"
#include "folder/FindingReport.h"
#include "folder/FindingText.h"
#include "folder/FolderChange.h"
#include "folder/GameDataFile.h"
#include "folder/PictureImport.h"
#include "folder/SheetFolder.h"
#include "folder/SheetRefusal.h"
#include "platform/DatafileDeleter.h"
#include "tool/PictureChange.h"
#include "tool/ToolCommand.h"
#include "tool/ToolUsage.h"

#include <CLI/CLI.hpp>
#include <allegro.h>

#include <map>
#include <memory>
#include <optional>

namespace partsprite {

namespace {

const char* const sheetsHelp = R"(Usage: partsprite-tool sheets FOLDER
  or:  partsprite-tool sheets add FOLDER PICTURE...
  or:  partsprite-tool sheets replace FOLDER INDEX PICTURE
  or:  partsprite-tool sheets remove FOLDER INDEX
Lists the entries of FOLDER/data.dat (index, type, size and depth of a bitmap,
its NAME, and how many parts of FOLDER/charparts.txt use it), or changes its
sheets, the bitmap entries from 1 on, from picture files (PNG, BMP, PCX, TGA or
LBM, stored at 24 bits per pixel; alpha below 128 becomes the mask colour). A
picture may hold at most 16777216 pixels (4096x4096) and be at most 16384 wide
or tall; a larger, damaged or cut-short one is refused. Every other entry is
kept as it is stored.
  add      appends each PICTURE as a new entry and prints its index
  replace  puts PICTURE in place of sheet INDEX; its parts keep their cells, so
           a PICTURE that does not hold the cell of every part on the sheet is
           refused (those parts named) and the folder kept as it was
  remove   removes sheet INDEX and moves the later entries down one, changing
           the sheet index of every part on a later sheet; refused while a part
           uses the sheet

A change waits up to PARTSPRITE_LOCK_WAIT seconds (60) for another change of
FOLDER to end, and ends with 2, writing nothing, when that one goes on longer.

Exit status: 0 when done, 1 when refused with a reason (nothing written), 2 when
a file cannot be read or written.
)";

std::string typeName(std::uint32_t type) {
    std::string name;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto c = static_cast<char>((type >> shift) & 0xFFu);
        name += c >= ' ' && c <= '~' ? c : '?';
    }
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

// Bitmap sizes and depths as stored: the library converts on loading unless told not to.
std::unique_ptr<DATAFILE, DatafileDeleter> loadAsStored(const std::string& path, std::string& error) {
    const int conversion = get_color_conversion();
    set_color_conversion(COLORCONV_NONE);
    std::unique_ptr<DATAFILE, DatafileDeleter> data(loadToolData(path, error));
    set_color_conversion(conversion);
    return data;
}

int list(const std::string& folderName, std::ostream& out, PictureChange& sheets) {
    SheetFolder folder(folderName);
    if (const std::string error = folder.read(); !error.empty()) {
        return sheets.fail(2, error);
    }
    std::string error;
    const std::unique_ptr<DATAFILE, DatafileDeleter> data = loadAsStored(folder.files.data, error);
    if (data == nullptr) {
        return sheets.fail(2, error);
    }
    std::map<std::size_t, int> users;
    for (const SpritePart& part : folder.parts) {
        ++users[part.getSheetIndex()];
    }
    for (std::size_t i = 0; data.get()[i].type != DAT_END; ++i) {
        const DATAFILE& entry = data.get()[i];
        out << i << ' ' << typeName(static_cast<std::uint32_t>(entry.type));
        if (entry.type == DAT_BITMAP) {
            auto* bitmap = static_cast<BITMAP*>(entry.dat);
            out << ' ' << bitmap->w << 'x' << bitmap->h << ' ' << bitmap_color_depth(bitmap) << "-bit";
        }
        const char* name = get_datafile_property(&entry, DAT_ID('N', 'A', 'M', 'E'));
        // A name is the datafile's bytes: shown as the check shows the files' text, so that none of
        // them reaches the terminal as a control.
        out << ' ' << (name != nullptr && name[0] != '\0' ? shownText(name) : "-") << ' ' << users[i]
            << (users[i] == 1 ? " part" : " parts") << '\n';
    }
    return 0;
}

int add(const std::string& folderName, const std::vector<std::string>& pictures, std::ostream& out,
        PictureChange& sheets) {
    std::vector<std::size_t> added;
    const int status = sheets.change(folderName, [&](SheetFolder& folder, FolderChange&) {
        for (const std::string& picture : pictures) {
            ImportedPicture imported;
            if (const int refused = sheets.import(picture, imported); refused != 0) {
                return refused;
            }
            added.push_back(folder.contents.entries.size());
            folder.contents.entries.push_back(DatafileContents::bitmapEntry(
                imported.bitmap.get(), imported.name, imported.origin, folder.contents.packsNewEntries()));
        }
        return 0;
    });
    if (status != 0) {
        return status;
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        out << "added " << pictures[i] << " as sheet " << added[i] << '\n';
    }
    return 0;
}

// Entry `index` of `data` shows `picture` (not owned) while this lives, and its own bitmap again
// after, so that the datafile unloads what it loaded.
class SwappedEntry {
public:
    SwappedEntry(DATAFILE* data, std::size_t index, BITMAP* picture) : entry(data[index]), own(entry.dat) {
        entry.dat = picture;
    }
    SwappedEntry(const SwappedEntry&) = delete;
    SwappedEntry& operator=(const SwappedEntry&) = delete;
    ~SwappedEntry() { entry.dat = own; }

private:
    DATAFILE& entry;
    void* own;
};

// The check's findings about the parts on sheet `at` whose cells `picture` would not hold, were
// it the sheet: the folder's own check, run on its datafile with the picture in place of the
// sheet, so that a replacement is refused for exactly what `check` and `export` would then refuse.
int cellsOutside(const SheetFolder& folder, std::size_t at, BITMAP* picture, PictureChange& sheets,
                 std::vector<Finding>& outside) {
    std::string error;
    const std::unique_ptr<DATAFILE, DatafileDeleter> data(loadToolData(folder.files.data, error));
    if (data == nullptr) {
        return sheets.fail(2, error);
    }
    DataCheck check(folder.files, data.get());
    const SwappedEntry swapped(data.get(), at, picture);
    if (!check.run()) {
        return sheets.fail(2, check.getReadErrors().front());
    }
    const std::string reaches = "reaches outside entry " + std::to_string(at) + ",";
    for (const Finding& finding : check.getFindings()) {
        if (finding.message.find(reaches) != std::string::npos) {
            outside.push_back(finding);
        }
    }
    return 0;
}

int replace(const std::string& folderName, const std::string& indexText, const std::string& picture,
            std::ostream& out, std::ostream& err, PictureChange& sheets) {
    std::size_t at = 0;
    const int status = sheets.change(folderName, [&](SheetFolder& folder, FolderChange&) {
        std::string refusal;
        const std::optional<std::size_t> sheet = folder.sheetAt(indexText, /*backgroundHint=*/true, refusal);
        if (!sheet) {
            return sheets.fail(1, refusal);
        }
        at = *sheet;
        ImportedPicture imported;
        if (const int refused = sheets.import(picture, imported); refused != 0) {
            return refused;
        }
        // Parts keep their cells: a picture that cannot hold them all would leave parts that are
        // never drawn and a folder that check and export refuse, and the sheet it replaced would
        // be gone. It is refused instead, and the folder kept, so that nothing is lost.
        std::vector<Finding> outside;
        if (const int failed = cellsOutside(folder, at, imported.bitmap.get(), sheets, outside);
            failed != 0) {
            return failed;
        }
        if (!outside.empty()) {
            for (const Finding& finding : outside) {
                err << findingLine(finding) << '\n';
            }
            return sheets.fail(1, SheetRefusal::cutsParts(at, picture, imported.bitmap->w, imported.bitmap->h,
                                                          outside.size()));
        }
        folder.contents.entries[at] = DatafileContents::bitmapEntry(
            imported.bitmap.get(), imported.name, imported.origin, folder.contents.entries[at].packed);
        return 0;
    });
    if (status != 0) {
        return status;
    }
    out << "replaced sheet " << at << " with " << picture << '\n';
    return 0;
}

int remove(const std::string& folderName, const std::string& indexText, std::ostream& out, std::ostream& err,
           PictureChange& sheets) {
    std::size_t at = 0;
    const int status = sheets.change(folderName, [&](SheetFolder& folder, FolderChange& staged) {
        std::string refusal;
        const std::optional<std::size_t> sheet = folder.sheetAt(indexText, /*backgroundHint=*/false, refusal);
        if (!sheet) {
            return sheets.fail(1, refusal);
        }
        at = *sheet;
        const std::vector<std::string> users = folder.partsOn(at);
        if (!users.empty()) {
            return sheets.fail(1, SheetRefusal::stillUsed(at, users));
        }
        folder.contents.entries.erase(folder.contents.entries.begin() + static_cast<std::ptrdiff_t>(at));
        bool moved = false;
        SpritePartList renumbered;
        for (SpritePart part : folder.parts) {
            if (part.getSheetIndex() > at) {
                part.setSheetIndex(static_cast<std::uint16_t>(part.getSheetIndex() - 1));
                moved = true;
            }
            renumbered.append(part);
        }
        if (moved) {
            // The catalogue is written anew from what the loader made of it: where that differs
            // from its text (a count that asks for records the file lacks, records or notes past
            // the count), the rewrite would lose or make up records, so it is refused.
            if (const std::vector<Finding> losses = folder.rewriteLosses(); !losses.empty()) {
                for (const Finding& finding : losses) {
                    err << findingLine(finding) << '\n';
                }
                return sheets.fail(
                    1, "the parts on later sheets would move down one, but " + folder.files.parts +
                           " does not read as written (the lines above): rewriting it would "
                           "change more than their sheets; mend it first ('partsprite-tool check' "
                           "shows every finding)");
            }
            RecordWriter partsText(folder.files.parts.c_str());
            renumbered.write(partsText);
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

// The arguments `names` of `command`, when the command line gave every one of them and no more.
std::optional<std::vector<std::string>> allOf(const CLI::App& command,
                                              std::initializer_list<const char*> names) {
    std::vector<std::string> values;
    for (const char* name : names) {
        const CLI::Option* option = command.get_option(name);
        if (option->count() == 0) {
            return std::nullopt;
        }
        for (const std::string& value : option->as<std::vector<std::string>>()) {
            values.push_back(value);
        }
    }
    if (!command.remaining().empty()) {
        return std::nullopt;
    }
    return values;
}

} // namespace

std::string SheetsCommand::help() {
    return sheetsHelp;
}

void SheetsCommand::options(CLI::App& command) {
    // A wrong number of arguments is told by the command, in its own words.
    command.allow_extras();
    command.require_subcommand(0, 1);
    addText(command, "FOLDER");
    CLI::App* add = command.add_subcommand("add");
    add->allow_extras();
    addText(*add, "FOLDER");
    addText(*add, "PICTURE")->expected(0, -1)->allow_extra_args();
    CLI::App* replace = command.add_subcommand("replace");
    replace->allow_extras();
    for (const char* name : {"FOLDER", "INDEX", "PICTURE"}) {
        addText(*replace, name);
    }
    CLI::App* remove = command.add_subcommand("remove");
    remove->allow_extras();
    for (const char* name : {"FOLDER", "INDEX"}) {
        addText(*remove, name);
    }
}

int SheetsCommand::run(const CLI::App& command, std::ostream& out, std::ostream& err) {
    PictureChange sheets("sheets", err);
    const auto usage = [&err](const std::string& message) { return usageError(err, "sheets", message); };
    // The folder goes after add, replace or remove, never before them.
    const bool bare = command.count("FOLDER") == 0 && command.remaining().empty();
    if (!command.get_subcommands().empty() && !bare) {
        return usage("give FOLDER, or add, replace or remove");
    }
    if (const CLI::App* chosen = command.get_subcommand("add"); chosen->parsed()) {
        const auto given = allOf(*chosen, {"FOLDER", "PICTURE"});
        return given ? add(given->front(), {given->begin() + 1, given->end()}, out, sheets)
                     : usage("add needs FOLDER and at least one PICTURE");
    }
    if (const CLI::App* chosen = command.get_subcommand("replace"); chosen->parsed()) {
        const auto given = allOf(*chosen, {"FOLDER", "INDEX", "PICTURE"});
        return given ? replace((*given)[0], (*given)[1], (*given)[2], out, err, sheets)
                     : usage("replace needs FOLDER, INDEX and PICTURE");
    }
    if (const CLI::App* chosen = command.get_subcommand("remove"); chosen->parsed()) {
        const auto given = allOf(*chosen, {"FOLDER", "INDEX"});
        return given ? remove((*given)[0], (*given)[1], out, err, sheets)
                     : usage("remove needs FOLDER and INDEX");
    }
    const auto folder = allOf(command, {"FOLDER"});
    return folder ? list(folder->front(), out, sheets) : usage("give FOLDER, or add, replace or remove");
}

} // namespace partsprite
