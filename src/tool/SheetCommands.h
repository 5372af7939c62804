#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace partsprite {

class FolderChange;
struct SheetFolder;
struct ImportedPicture;

/// partsprite-tool `new`, `sheets` (list, add, replace, remove) and `background`: a data folder
/// made and its datafile's pictures changed from picture files, every other entry kept as stored.
/// Expects the library started as `Tool` does; writes results to `out` and errors to `err`.
class SheetCommands {
public:
    SheetCommands(std::ostream& output, std::ostream& errors) : out(output), err(errors) {}

    /// Whether `command` is one of these commands.
    static bool handles(const std::string& command);

    /// Runs `arguments` (the command first). Returns 0 when done, 1 when refused with a reason
    /// (nothing written), 2 when a file cannot be read or written or the command line is wrong.
    int run(const std::vector<std::string>& arguments);

private:
    int makeFolder(const std::vector<std::string>& arguments);
    int list(const std::string& folder);
    int add(const std::string& folder, const std::vector<std::string>& pictures);
    int replace(const std::string& folder, const std::string& index, const std::string& picture);
    int remove(const std::string& folder, const std::string& index);
    int background(const std::string& folder, const std::string& picture);

    /// Reads `folder`, runs `edit` on it (0 when its change is ready, else the status of a refusal
    /// it has reported) and writes the change as a whole; 0, or the status after reporting why not.
    int change(const std::string& command, const std::string& folder,
               const std::function<int(SheetFolder&, FolderChange&)>& edit);
    /// Reads `picture` into `imported`; 0, or 1 (no picture) or 2 (unreadable) after reporting it.
    int import(const std::string& command, const std::string& picture, ImportedPicture& imported);
    int usage(const std::string& command, const std::string& message);
    int fail(const std::string& command, int status, const std::string& message);

    std::ostream& out;
    std::ostream& err;
};

} // namespace partsprite
