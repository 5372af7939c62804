#pragma once

#include "folder/DataFiles.h"

#include <ostream>
#include <string>

namespace CLI {
class App;
} // namespace CLI

namespace partsprite {

/// The data folder's files as every command that reads them takes them: FOLDER (default: the
/// working directory), and the option of each row of FolderFiles (--parts, --sprite-list, --data,
/// --animations), which names one file in place of the folder's own.
class FileOptions {
public:
    /// The lines of a command's help that describe the four options, one for each row of
    /// FolderFiles.
    static std::string help();

    /// Declares FOLDER and the four options on `command`.
    static void declare(CLI::App& command);
    /// Declares --sprites FILE, the spelling of --sprite-list that check and render took before
    /// --sprites came to mean sprite ids in every command; it excludes --sprite-list.
    static void declareOldSpelling(CLI::App& command);
    /// Whether the parsed `command` names any file one by one.
    static bool namesFiles(const CLI::App& command);
    /// The files the parsed `command` names. The old spelling, when given, names the sprite list,
    /// and one line on `err` says that it will go.
    static DataFiles read(const CLI::App& command, std::ostream& err);
};

} // namespace partsprite
