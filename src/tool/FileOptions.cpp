#include "tool/FileOptions.h"

#include "folder/FolderFiles.h"
#include "tool/ToolCommand.h"
#include "tool/ToolUsage.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstddef>

namespace partsprite {

namespace {

const char* const oldSpelling = "--sprites";
// What tells the old spelling from export's --sprites IDS, which has the name too.
const char* const oldSpellingNote = "the sprite list, as --sprite-list names it now";

// The old spelling, when `command` takes it.
const CLI::Option* oldSpellingOf(const CLI::App& command) {
    const CLI::Option* option = command.get_option_no_throw(oldSpelling);
    return option != nullptr && option->get_description() == oldSpellingNote ? option : nullptr;
}

} // namespace

std::string FileOptions::help() {
    // The layout of the commands' own option lines: the description from the twenty-fourth column,
    // or two spaces after a longer option.
    constexpr std::size_t descriptionColumn = 23;
    std::string lines;
    for (const FolderFile& file : FolderFiles::rows()) {
        std::string line = std::string("      ") + file.option + " FILE";
        line.resize(std::max(descriptionColumn, line.size() + 2), ' ');
        lines += line + file.what + " (default: FOLDER/" + file.defaultName + ")\n";
    }
    return lines;
}

void FileOptions::declare(CLI::App& command) {
    // Room for more than one, so that a second folder is told as such.
    addText(command, "FOLDER")->expected(0, 1)->allow_extra_args();
    for (const FolderFile& file : FolderFiles::rows()) {
        addText(command, file.option);
    }
}

void FileOptions::declareOldSpelling(CLI::App& command) {
    addText(command, oldSpelling)->description(oldSpellingNote)->excludes("--sprite-list");
}

bool FileOptions::namesFiles(const CLI::App& command) {
    std::size_t named = 0;
    for (const FolderFile& file : FolderFiles::rows()) {
        named += command.count(file.option);
    }
    const CLI::Option* old = oldSpellingOf(command);
    return named + (old != nullptr ? old->count() : 0) > 0;
}

DataFiles FileOptions::read(const CLI::App& command, std::ostream& err) {
    const CLI::Option* folder = command.get_option("FOLDER");
    DataFiles files = DataFiles::inFolder(folder->count() > 0 ? folder->as<std::string>() : ".");
    for (const FolderFile& file : FolderFiles::rows()) {
        if (command.count(file.option) > 0) {
            files.*file.path = command.get_option(file.option)->as<std::string>();
        }
    }
    if (const CLI::Option* old = oldSpellingOf(command); old != nullptr && old->count() > 0) {
        files.sprites = old->as<std::string>();
        err << programName << ' ' << command.get_name()
            << ": --sprites FILE is now --sprite-list FILE; the old spelling will go in a later release\n";
    }
    return files;
}

} // namespace partsprite
