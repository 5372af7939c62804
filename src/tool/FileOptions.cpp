#include "tool/FileOptions.h"

#include "tool/ToolCommand.h"
#include "tool/ToolUsage.h"

#include <CLI/CLI.hpp>

#include <tuple>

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

const char* const FileOptions::help =
    R"(      --parts FILE     the part catalogue (default: FOLDER/charparts.txt)
      --sprite-list FILE  the sprite list (default: FOLDER/sprits.txt)
      --data FILE      the datafile (default: FOLDER/data.dat)
      --animations FILE  the animations (default: FOLDER/animations.txt)
)";

void FileOptions::declare(CLI::App& command) {
    // Room for more than one, so that a second folder is told as such.
    addText(command, "FOLDER")->expected(0, 1)->allow_extra_args();
    for (const char* option : {"--parts", "--sprite-list", "--data", "--animations"}) {
        addText(command, option);
    }
}

void FileOptions::declareOldSpelling(CLI::App& command) {
    addText(command, oldSpelling)->description(oldSpellingNote)->excludes("--sprite-list");
}

bool FileOptions::namesFiles(const CLI::App& command) {
    std::size_t named = 0;
    for (const char* option : {"--parts", "--sprite-list", "--data", "--animations"}) {
        named += command.count(option);
    }
    const CLI::Option* old = oldSpellingOf(command);
    return named + (old != nullptr ? old->count() : 0) > 0;
}

DataFiles FileOptions::read(const CLI::App& command, std::ostream& err) {
    const CLI::Option* folder = command.get_option("FOLDER");
    DataFiles files = DataFiles::inFolder(folder->count() > 0 ? folder->as<std::string>() : ".");
    for (const auto& [option, file] :
         {std::tuple{"--parts", &files.parts}, std::tuple{"--sprite-list", &files.sprites},
          std::tuple{"--data", &files.data}, std::tuple{"--animations", &files.animations}}) {
        if (command.count(option) > 0) {
            *file = command.get_option(option)->as<std::string>();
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
